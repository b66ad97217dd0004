// UTF-8 read and UTF-16 written, one code point at a time: what a Windows
// console needs of the tool's UTF-8 (platform/console.h). Plain functions on
// bytes, the same on every platform.

#ifndef ENROLL_TEXT_UTF8_H_
#define ENROLL_TEXT_UTF8_H_

#include <cstddef>

// How many bytes the valid UTF-8 sequence at the start of bytes takes (1 to
// 4), or 0 when they do not begin with one: a stray continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF, or a sequence cut off
// by the end of the size bytes. The code point goes to codePoint.
std::size_t utf8Sequence(const char* bytes, std::size_t size, char32_t& codePoint);

// Writes codePoint (at most U+10FFFF, no surrogate) as UTF-16 into units:
// one unit, or a surrogate pair beyond U+FFFF. Returns how many.
std::size_t utf16Units(char32_t codePoint, char16_t units[2]);

#endif  // ENROLL_TEXT_UTF8_H_
