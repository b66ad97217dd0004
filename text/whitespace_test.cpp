#include "text/whitespace.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Against the C library's isspace in the "C" locale, over every byte: the
// high bytes of UTF-8 and the NUL are never whitespace.
TEST(WhitespaceTest, SetsAreAsciiWhitespaceAndThePartThatEndsNoLine) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<char>(byte);
    const bool ascii = byte < 0x80 && std::isspace(byte) != 0;
    EXPECT_EQ(isAsciiWhitespace(c), ascii) << byte;
    EXPECT_EQ(isInlineWhitespace(c), ascii && c != '\n' && c != '\r') << byte;
  }
}

}  // namespace
