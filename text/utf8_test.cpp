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

TEST(Utf8Test, WritesUtf16WithSurrogatePairsBeyondTheBmp) {
  const struct {
    char32_t codePoint;
    std::u16string units;
  } cases[] = {
      {U'A', u"A"},
      {U'\u00EB', u"\u00EB"},
      {U'\uFFFD', u"\uFFFD"},
      {U'\U0001F393', u"\xD83C\xDF93"},
      {U'\U00010000', u"\xD800\xDC00"},
      {U'\U0010FFFF', u"\xDBFF\xDFFF"},
  };
  for (const auto& c : cases) {
    char16_t units[2] = {};
    const std::size_t count = utf16Units(c.codePoint, units);
    EXPECT_EQ(std::u16string(units, count), c.units) << static_cast<unsigned long>(c.codePoint);
  }
}

}  // namespace
