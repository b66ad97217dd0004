// The whitespace of the tool's text: space, horizontal tab, line feed,
// vertical tab, form feed and carriage return, the set that formatted
// extraction skips in the "C" locale.

#ifndef ENROLL_TEXT_WHITESPACE_H_
#define ENROLL_TEXT_WHITESPACE_H_

#include <cstdint>

// The set as bits of the byte values up to 32: one compare and one bit test.
constexpr std::uint64_t kWhitespaceBits = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') |
                                          (std::uint64_t{1} << '\n') | (std::uint64_t{1} << '\v') |
                                          (std::uint64_t{1} << '\f') | (std::uint64_t{1} << '\r');

// Whether c is whitespace.
inline bool isWhitespace(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && ((kWhitespaceBits >> byte) & 1U) != 0;
}

// Whether c is whitespace that ends no line: neither LF nor CR.
inline bool isBlank(char c) { return c != '\n' && c != '\r' && isWhitespace(c); }

#endif  // ENROLL_TEXT_WHITESPACE_H_
