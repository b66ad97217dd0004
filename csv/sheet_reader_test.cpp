/*
 * Runs byte strings through SheetText and SheetReader together and compares the rows, the last
 * RowRead and the row number with what is expected. readRows() does this for all tests but the
 * last, which looks at SheetText alone. Source takes the place of a file and gives its bytes out
 * in small pieces, so that the decoder has to carry its state from one block to the next.
 */
#include "csv/sheet_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "csv/sheet_text.h"

namespace {

// Bytes handed out at most chunk at a time, as a pipe might.
struct Source {
  std::string bytes;
  // Has to be above 0: a read that returns 0 means the end of the text.
  std::size_t chunk;
  std::size_t at = 0;
};

long readSource(void* source, char* data, std::size_t size) {
  auto& s = *static_cast<Source*>(source);
  // The smallest limit wins: with 10 bytes, a chunk of 3 and at at 9, one byte goes out. Once at
  // reaches the size the count is 0, which SheetText takes as the end.
  const std::size_t count = std::min({size, s.chunk, s.bytes.size() - s.at});
  std::memcpy(data, s.bytes.data() + s.at, count);
  s.at += count;
  return static_cast<long>(count);
}

using Rows = std::vector<std::vector<std::string>>;

// The rows of bytes, read with separator; the failure, if one stops it, and
// the number of the row it stopped at.
Rows readRows(const std::string& bytes, char separator, std::size_t chunk, RowRead& last, int& lastRow,
              bool windows1252 = false) {
  Source source{bytes, chunk};
  // chunk is also the block size, so SheetText asks for no more than that once it has looked for a
  // mark. It keeps the pointer to source, which must therefore outlive it.
  SheetText text(readSource, &source, windows1252, chunk);
  SheetReader reader(text, separator);
  Rows rows;
  SheetRow row;
  while ((last = reader.next(row)) == RowRead::row) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.cells(); ++i) {
      // cell() returns a view into row.text, which the next call of next() clears, so the bytes
      // are copied into a string here.
      cells.emplace_back(row.cell(i));
    }
    rows.push_back(cells);
    lastRow = row.number;
  }
  // A failed row was already counted by next(), so its number is the one to report. At the end of
  // the text lastRow stays at the last row read, or as the caller set it if there was none.
  if (last != RowRead::end) {
    lastRow = row.number;
  }
  return rows;
}

std::string utf16(const std::u16string& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    // Shifting instead of copying memory makes the bytes the same on every machine: 00EB becomes
    // EB 00 in little-endian order and 00 EB in big-endian order.
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Kept as a string of its own, since in one literal with "a,b" the a would be read as another hex
// digit of \xBF.
const std::string kMark = "\xEF\xBB\xBF";

struct Case {
  const char* what;
  std::string bytes;
  char separator;
  Rows rows;
};

TEST(SheetReaderTest, ReadsCellsAsSpreadsheetsWriteThem) {
  const Case cases[] = {
      {"plain cells, LF", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}},
      {"CR LF", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
      {"CR alone (classic Mac)", "a,b\rc,d\r", ',', {{"a", "b"}, {"c", "d"}}},
      {"no line end at the end", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
      {"quoted separator", "\"St. John, Chlo\xC3\xA9\",x\n", ',', {{"St. John, Chlo\xC3\xA9", "x"}}},
      {"doubled quotes", "\"Robert \"\"Bob\"\"\",1\n", ',', {{"Robert \"Bob\"", "1"}}},
      {"line ends inside quotes", "\"a\nb\",\"c\r\nd\"\ne,f\n", ',', {{"a\nb", "c\r\nd"}, {"e", "f"}}},
      {"an empty quoted cell", "\"\",x\n", ',', {{"", "x"}}},
      {"blank rows are rows of one empty cell", "a\n\n\r\nb\n", ',', {{"a"}, {""}, {""}, {"b"}}},
      {"trailing empty cells", "a,b,,\n", ',', {{"a", "b", "", ""}}},
      {"blanks around cells are trimmed", "  a , b\t\n", ',', {{"a", "b"}}},
      {"blanks outside quotes go, inside stay", " \" a \" ,b\n", ',', {{" a ", "b"}}},
      {"a quote inside an unquoted cell is text", "Bo \"B\" x,1\n", ',', {{"Bo \"B\" x", "1"}}},
      {"semicolons", "a;b,c\n", ';', {{"a", "b,c"}}},
      {"tabs, not trimmed as blanks", "a\t\tb\n", '\t', {{"a", "", "b"}}},
      {"UTF-8 byte order mark", kMark + "a,b\n", ',', {{"a", "b"}}},
      {"a mark later on is text", "a\n" + kMark + "b\n", ',', {{"a"}, {kMark + "b"}}},
      {"UTF-16 little-endian", utf16(u"Zo\u00EB\t\U0001F600\r\n", true), '\t', {{"Zo\xC3\xAB", "\xF0\x9F\x98\x80"}}},
      {"UTF-16 big-endian", utf16(u"a\tb\r\nc\td", false), '\t', {{"a", "b"}, {"c", "d"}}},
      {"a lone surrogate becomes a byte no UTF-8 has", utf16(u"y\xD800z", true), '\t', {{"y\xFFz"}}},
      {"an odd last byte of UTF-16", utf16(u"a", true) + "x", '\t', {{"a\xFF"}}},
      {"empty", "", ',', {}},
  };
  for (const Case& c : cases) {
    // Past the first three bytes, a chunk of 1 cuts every UTF-16 unit and CR LF in two. A chunk of
    // 3, being odd, ends blocks now inside a unit and now between two.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, SheetText::kBlockSize}) {
      RowRead last = RowRead::row;
      int lastRow = 0;
      EXPECT_EQ(readRows(c.bytes, c.separator, chunk, last, lastRow), c.rows) << c.what << ", chunk " << chunk;
      EXPECT_EQ(last, RowRead::end) << c.what;
    }
  }
}

TEST(SheetReaderTest, NumbersRowsAsTheSheetDoes) {
  RowRead last = RowRead::row;
  int lastRow = 0;
  // The blank row counts too: h is row 1, the quoted cell row 2, the blank row 3 and x row 4,
  // though x stands on the fifth line of the text.
  readRows("h\n\"two\nlines\"\n\nx\n", ',', 2, last, lastRow);
  EXPECT_EQ(lastRow, 4);  // the row with a line break in it is one row
}

TEST(SheetReaderTest, StopsAtQuotesThatDoNotClose) {
  struct Fault {
    const char* bytes;
    RowRead read;
    int row;
  };
  const Fault faults[] = {
      {"a,b\nc,\"d\ne,f\n", RowRead::unclosedQuote, 2},  // the row where the quote opened
      {"\"", RowRead::unclosedQuote, 1},
      {"a\n\"b\"c,d\n", RowRead::textAfterQuote, 2},
      {"\"b\" \"c\",d\n", RowRead::textAfterQuote, 1},
  };
  // In the last case the blank after the closing quote is skipped first, and it is the second
  // opening quote that stops the row.
  for (const Fault& f : faults) {
    RowRead last = RowRead::row;
    int lastRow = 0;
    readRows(f.bytes, ',', 2, last, lastRow);
    EXPECT_EQ(last, f.read) << f.bytes;
    EXPECT_EQ(lastRow, f.row) << f.bytes;
  }
}

TEST(SheetTextTest, TurnsWindows1252IntoUtf8) {
  RowRead last = RowRead::row;
  int lastRow = 0;
  // é, the euro sign, and 0x81, which stands for nothing.
  EXPECT_EQ(readRows("\xE9\x80\x81\n", ',', 4, last, lastRow, true), (Rows{{"\xC3\xA9\xE2\x82\xAC\xFF"}}));
  // A byte order mark decides over the option.
  EXPECT_EQ(readRows("\xEF\xBB\xBF\xC3\xA9\n", ',', 4, last, lastRow, true), (Rows{{"\xC3\xA9"}}));
}

TEST(SheetTextTest, ShowsTheFirstLineAheadAcrossBlocks) {
  // The first read takes 3 bytes, and 14 blocks of 7 bring the other 98 up to and including the
  // line end, so ahead() has to decode many times.
  Source source{std::string(100, 'x') + "\nrest", 7};
  SheetText text(readSource, &source, false, 7);
  std::size_t size = 0;
  const char* ahead = text.ahead(size);
  // An assertion that ends the test, because the next check reads 101 bytes from ahead.
  ASSERT_GE(size, 101u);
  EXPECT_EQ(std::string(ahead, 101), std::string(100, 'x') + "\n");
  EXPECT_EQ(text.next(), 'x');
}

}  // namespace
