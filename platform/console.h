// Text for a Windows console.
//
// A console shows UTF-16. Bytes written to it with _write are read in the
// console's code page, so UTF-8 names would show mangled (Zoë as ZoÃ«).
// When standard output or standard error is a console, each line therefore
// goes out as UTF-16 through WriteConsoleW: its bytes read as UTF-8 where
// they are valid UTF-8 (text/utf8.h), and in the ANSI code page where they
// are not, a LF as CR LF. To a file or a pipe every byte is written as it is.
// Elsewhere there is no such console.

#ifndef ENROLL_PLATFORM_CONSOLE_H_
#define ENROLL_PLATFORM_CONSOLE_H_

#include <cstddef>

#include "platform/descriptor.h"

// Whether fd is a Windows console; never elsewhere.
bool isConsole(int fd);

// Whether fd is a terminal (on Windows: a console), where a line may be
// rewritten in place.
bool isTerminal(int fd);

// Writes size bytes to the console on fd as described above, in one call of
// WriteConsoleW for a line of up to about 2,000 characters. Returns 0, or the
// errno value of the failure. Elsewhere the bytes are written as they are.
int writeToConsole(int fd, const char* data, std::size_t size);

// Writes the count pieces to fd as one line: to a console, joined a few KiB
// at a time and handed to writeToConsole; elsewhere as writeAllGathered
// does, in one write on POSIX, and on Windows in one write where the line
// fits in a few KiB. Returns 0, or the errno value of the failure.
// REQUIRES: count <= kMostGatheredPieces.
int writeLine(int fd, const Bytes pieces[], std::size_t count);

#endif  // ENROLL_PLATFORM_CONSOLE_H_
