// A count in decimal, written into a buffer of the caller's: the numbers of
// the tool's messages, which may allocate nothing.

#ifndef ENROLL_TEXT_DECIMAL_H_
#define ENROLL_TEXT_DECIMAL_H_

#include <cstddef>

// Room for any int's digits and the terminating NUL, without and with a
// comma between each three digits.
constexpr std::size_t kDecimalSize = 11;
constexpr std::size_t kGroupedSize = 14;
constexpr std::size_t kLongGroupedSize = 27;

// Writes count in decimal ("48000") into digits, which holds kDecimalSize
// bytes, and returns where the digits begin.
// REQUIRES: count >= 0.
const char* decimal(int count, char* digits);

// The same with a comma between each three digits ("48,000"), into digits of
// kGroupedSize bytes.
// REQUIRES: count >= 0.
const char* grouped(int count, char* digits);

// The same for a long long count, into digits of kLongGroupedSize bytes.
// REQUIRES: count >= 0.
const char* groupedLong(long long count, char* digits);

#endif  // ENROLL_TEXT_DECIMAL_H_
