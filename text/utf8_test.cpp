#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string bytes;
  std::size_t length;  // 0: not valid UTF-8 at the start
  char32_t codePoint;
};

TEST(Utf8Test, ReadsValidUtf8AndNothingElse) {
  const Case cases[] = {
      {"A", 1, U'A'},
      {"\xC3\xAB", 2, U'\u00EB'},              // ë
      {"\xE8\xAA\xB2", 3, U'\u8AB2'},          // 課
      {"\xF0\x9F\x8E\x93", 4, U'\U0001F393'},  // 🎓
      {"\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},  // the last code point
      {"\xC3\xABrest", 2, U'\u00EB'},          // only the first is taken
      {"\xEB", 0, 0},                          // ë in Latin-1
      {"\xC3", 0, 0},                          // cut off
      {"\xE8\xAA", 0, 0},
      {"\x80", 0, 0},      // a continuation byte alone
      {"\xC0\xAB", 0, 0},  // overlong
      {"\xE0\x80\xAF", 0, 0},
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
      {"\xC3\x41", 0, 0},          // no continuation
      {"\x83\x4E", 0, 0},          // ク in code page 932
  };
  for (const Case& c : cases) {
    char32_t codePoint = 0;
    EXPECT_EQ(utf8Sequence(c.bytes.data(), c.bytes.size(), codePoint), c.length) << c.bytes;
    if (c.length > 0) {
      EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
    }
  }
}

TEST(Utf8Test, ChecksWholeTexts) {
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_TRUE(isValidUtf8("Zo\xC3\xAB \xF0\x9F\x8E\x93"));
  EXPECT_FALSE(isValidUtf8("Zo\xC3"));        // cut off at the end
  EXPECT_FALSE(isValidUtf8("Chlo\xE9 Ada"));  // windows-1252
  EXPECT_FALSE(isValidUtf8("ok\xC3\xAB\x80"));
}

// Each boundary between lengths, written and read back.
TEST(Utf8Test, WritesEachCodePointInTheShortestForm) {
  const struct {
    char32_t codePoint;
    std::string bytes;
  } cases[] = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'\u00EB', "\xC3\xAB"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {U'\u20AC', "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    char bytes[4] = {};
    const std::size_t count = utf8Bytes(c.codePoint, bytes);
    EXPECT_EQ(std::string(bytes, count), c.bytes) << static_cast<unsigned long>(c.codePoint);
    char32_t back = 0;
    EXPECT_EQ(utf8Sequence(bytes, count, back), count);
    EXPECT_EQ(back, c.codePoint);
  }
}

}  // namespace
