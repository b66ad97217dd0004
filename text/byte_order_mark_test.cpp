/*
 * Runs a table of short byte strings through byteOrderMarkAt and mayBeginAByteOrderMark together,
 * then checks the size of each mark. No row expects both a mark and a part of one: once a mark is
 * whole, nothing more need be read.
 */
#include "text/byte_order_mark.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteOrderMarkTest, TellsTheMarkFromTheFirstBytes) {
  // A literal is split before its A because a hex escape takes in every hex digit after it. The
  // row that starts with NUL gives its length, since the NUL would otherwise end the string.
  const struct {
    std::string bytes;
    ByteOrderMark mark;
    bool mayBeginOne;  // a part of a mark: more must be read to tell
  } cases[] = {
      {"\xEF\xBB\xBF", ByteOrderMark::utf8, false},
      {"\xEF\xBB\xBF"
       "A",
       ByteOrderMark::utf8, false},
      {"\xFF\xFE", ByteOrderMark::utf16Little, false},
      {"\xFF\xFE"
       "A",
       ByteOrderMark::utf16Little, false},
      {"\xFE\xFF", ByteOrderMark::utf16Big, false},
      {"", ByteOrderMark::none, true},
      {"\xEF", ByteOrderMark::none, true},
      {"\xEF\xBB", ByteOrderMark::none, true},
      {"\xFF", ByteOrderMark::none, true},
      {"\xFE", ByteOrderMark::none, true},
      {"\xEF\xBB\xBE", ByteOrderMark::none, false},
      {"\xEF\xBF", ByteOrderMark::none, false},
      {"\xFF\xFF", ByteOrderMark::none, false},
      {"\xFE\xFE", ByteOrderMark::none, false},
      {"A\xEF\xBB\xBF", ByteOrderMark::none, false},  // later on, it is text
      {std::string("\0\xFF", 2), ByteOrderMark::none, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(byteOrderMarkAt(c.bytes.data(), c.bytes.size()), c.mark) << c.bytes;
    EXPECT_EQ(mayBeginAByteOrderMark(c.bytes.data(), c.bytes.size()), c.mayBeginOne) << c.bytes;
  }
  EXPECT_EQ(byteOrderMarkSize(ByteOrderMark::none), 0u);
  EXPECT_EQ(byteOrderMarkSize(ByteOrderMark::utf8), 3u);
  EXPECT_EQ(byteOrderMarkSize(ByteOrderMark::utf16Little), 2u);
  EXPECT_EQ(byteOrderMarkSize(ByteOrderMark::utf16Big), 2u);
}

}  // namespace
