/*
 * Checks utf16Units with code points of one unit and of two, and Utf16Decoder with whole texts.
 * Each decoder row is written as units, turned into bytes by bytesOf in either byte order and fed
 * through decoded in blocks of several sizes; the code points must be the same each time.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(Utf16Test, WritesUtf16WithSurrogatePairsBeyondTheBmp) {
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

// The bytes of units in the byte order asked for.
std::string bytesOf(const std::u16string& units, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // The unit 20AC becomes the bytes 20 AC when big-endian and AC 20 when little-endian.
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// What the decoder makes of bytes fed block bytes at a time, its end
// included.
std::u32string decoded(const std::string& bytes, bool bigEndian, std::size_t block) {
  Utf16Decoder decoder(bigEndian);
  std::u32string out;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); at += block) {
    decoder.decode(data + at, std::min(block, bytes.size() - at), [&out](char32_t c) { out.push_back(c); });
  }
  // finish only reports that something was left over, so the kNoCharacter it stands for is added
  // here.
  if (decoder.finish()) {
    out.push_back(Utf16Decoder::kNoCharacter);
  }
  return out;
}

TEST(Utf16Test, ReadsUnitsAndPairsAcrossAnyBlocks) {
  constexpr char32_t kNo = Utf16Decoder::kNoCharacter;
  // In the row D83D D83C DF93 the second high surrogate shows that the first has no pair, which
  // gives kNo; it is then held itself and pairs with DF93.
  const struct {
    const char* what;
    std::u16string units;
    std::string after;  // bytes after the units
    std::u32string codePoints;
  } cases[] = {
      {"characters of one unit", u"Zo\u00EB\u20AC\uFEFF\uFFFF", "", U"Zo\u00EB\u20AC\uFEFF\uFFFF"},
      {"a pair", u"a\xD83C\xDF93z", "", U"a\U0001F393z"},
      {"the first and the last pair", u"\xD800\xDC00\xDBFF\xDFFF", "", U"\U00010000\U0010FFFF"},
      {"a high surrogate alone", u"y\xD800z", "", {U'y', kNo, U'z'}},
      {"a high surrogate before a pair", u"\xD83D\xD83C\xDF93", "", {kNo, U'\U0001F393'}},
      {"a low surrogate alone", u"y\xDC00z", "", {U'y', kNo, U'z'}},
      {"a high surrogate at the end", u"y\xD83C", "", {U'y', kNo}},
      {"an odd last byte", u"a", "x", {U'a', kNo}},
      {"nothing", u"", "", U""},
  };
  for (const auto& c : cases) {
    for (const bool bigEndian : {false, true}) {
      const std::string bytes = bytesOf(c.units, bigEndian) + c.after;
      // Blocks of one byte cut every unit in two, blocks of three cut units and pairs at shifting
      // places, and the last size hands over everything in one call.
      for (const std::size_t block : {std::size_t{1}, std::size_t{3}, bytes.size() + 1}) {
        EXPECT_EQ(decoded(bytes, bigEndian, block), c.codePoints) << c.what << ", blocks of " << block;
      }
    }
  }
}

}  // namespace
