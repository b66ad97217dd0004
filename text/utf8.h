// UTF-8 read, checked and written, one code point at a time. Plain functions
// on bytes, the same on every platform.

#ifndef ENROLL_TEXT_UTF8_H_
#define ENROLL_TEXT_UTF8_H_

#include <cstddef>
#include <string_view>

// How many bytes the valid UTF-8 sequence at the start of bytes takes (1 to
// 4), or 0 when they do not begin with one: a stray continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF, or a sequence cut off
// by the end of the size bytes. The code point goes to codePoint.
std::size_t utf8Sequence(const char* bytes, std::size_t size, char32_t& codePoint);

// Whether all of text is valid UTF-8 (utf8Sequence, one sequence after
// another).
bool isValidUtf8(std::string_view text);

// Writes codePoint as UTF-8 into bytes: 1 to 4 of them. Returns how many.
// REQUIRES: codePoint <= U+10FFFF.
std::size_t utf8Bytes(char32_t codePoint, char bytes[4]);

#endif  // ENROLL_TEXT_UTF8_H_
