// Text for a Windows console.
//
// A console shows UTF-16. Bytes written to it with _write are read in the
// console's code page, so UTF-8 names would show mangled (Zoë as ZoÃ«).
// When standard output or standard error is a console, each line therefore
// goes out as UTF-16 through WriteConsoleW: its bytes read as UTF-8 where
// they are valid UTF-8, and in the ANSI code page where they are not, a LF as
// CR LF. To a file or a pipe every byte is written as it is.

#ifndef ENROLL_DRIVER_CONSOLE_H_
#define ENROLL_DRIVER_CONSOLE_H_

#include <cstddef>

// How many bytes the valid UTF-8 sequence at the start of bytes takes (1 to
// 4), or 0 when they do not begin with one: a stray continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF, or a sequence cut off
// by the end of the size bytes. The code point goes to codePoint.
std::size_t utf8Sequence(const char* bytes, std::size_t size, char32_t& codePoint);

// Writes codePoint (at most U+10FFFF, no surrogate) as UTF-16 into units:
// one unit, or a surrogate pair beyond U+FFFF. Returns how many.
std::size_t utf16Units(char32_t codePoint, char16_t units[2]);

// Whether fd is a Windows console; never elsewhere.
bool isConsole(int fd);

// Writes size bytes to the console on fd as described above, in one call of
// WriteConsoleW for a line of up to about 2,000 characters. Returns 0, or the
// errno value of the failure. Elsewhere the bytes are written as they are.
int writeToConsole(int fd, const char* data, std::size_t size);

#endif  // ENROLL_DRIVER_CONSOLE_H_
