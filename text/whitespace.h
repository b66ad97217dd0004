// The two sets of whitespace bytes the programs read text by: ASCII
// whitespace, which parts enroll's tokens (the set that formatted extraction
// skips in the "C" locale), and the part of it that ends no line, which
// stands between the words of one line (a blank line of a report, a blank
// inside a sheet's course name). Inline: enroll's token reading tests every
// byte.

#ifndef ENROLL_TEXT_WHITESPACE_H_
#define ENROLL_TEXT_WHITESPACE_H_

#include <cstdint>

// ASCII whitespace as bits of the byte values up to 32: space, horizontal
// tab, line feed, vertical tab, form feed and carriage return. One compare
// and one bit test.
constexpr std::uint64_t kWhitespaceBits = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') |
                                          (std::uint64_t{1} << '\n') | (std::uint64_t{1} << '\v') |
                                          (std::uint64_t{1} << '\f') | (std::uint64_t{1} << '\r');

// Whether c is ASCII whitespace.
inline bool isAsciiWhitespace(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && ((kWhitespaceBits >> byte) & 1U) != 0;
}

// Whether c is ASCII whitespace that ends no line: space, horizontal tab,
// vertical tab or form feed.
inline bool isInlineWhitespace(char c) { return c != '\n' && c != '\r' && isAsciiWhitespace(c); }

#endif  // ENROLL_TEXT_WHITESPACE_H_
