#include "text/code_page_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte, against the code page's characters written out as themselves:
// ASCII and A0 to FF are the code points of the same number; 80 to 9F as
// below, where NUL stands for a byte of no character.
TEST(CodePage1252Test, MapsEveryByteAsTheCodePageDoes) {
  const std::u16string high(u"€\0‚ƒ„…†‡ˆ‰Š‹Œ\0Ž\0\0‘’“”•–—˜™š›œ\0žŸ", 32);
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t expected = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<char32_t>(byte);
    char32_t codePoint = 0x1234;
    const bool mapped = fromCodePage1252(static_cast<unsigned char>(byte), codePoint);
    EXPECT_EQ(mapped, byte == 0 || expected != 0) << byte;
    EXPECT_EQ(codePoint, mapped ? expected : 0x1234) << byte;
  }
}

}  // namespace
