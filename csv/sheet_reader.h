// The rows of a sheet saved as CSV (RFC 4180), one at a time.
//
// A row ends at a line end outside quotes: LF, CR LF or a CR alone. Cells
// are parted by the separator; a cell whose first byte past any blanks is a
// double quote is quoted, and holds everything up to the quote that closes
// it -- separators, line ends and blanks as they stand, and a doubled quote
// as one quote. Blanks (spaces, and tabs where tab is not the separator)
// around an unquoted cell, and outside the quotes of a quoted one, are not
// part of the cell; a quote inside an unquoted cell is part of it. Each row
// keeps its number in the sheet, from 1: a row whose cells hold line ends is
// still one row. Memory grows with the longest row, never with the sheet.
// Not copyable.

#ifndef ENROLL_CSV_SHEET_READER_H_
#define ENROLL_CSV_SHEET_READER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "csv/sheet_text.h"

// One row: its cells' bytes one after another, and where each ends.
// Intentionally copyable.
struct SheetRow {
  int number = 0;  // its row in the sheet, from 1
  std::string text;
  std::vector<std::size_t> ends;

  std::size_t cells() const { return ends.size(); }
  std::string_view cell(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends[index - 1];
    return std::string_view(text).substr(begin, ends[index] - begin);
  }
  // How many cells it has up to its last that is not empty.
  std::size_t filledCells() const;
};

enum class RowRead {
  row,             // a row was read
  end,             // the sheet has no more rows
  unclosedQuote,   // a quote opened in the row never closes
  textAfterQuote,  // a quoted cell goes on past its closing quote
};

class SheetReader {
 public:
  SheetReader(SheetText& text, char separator) : text_(text), separator_(separator) {}
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;
  ~SheetReader() = default;

  // Reads the next row into row; on a failure row.number says where it was.
  RowRead next(SheetRow& row);

 private:
  // Whether c is a blank that pads a cell: a space, or a tab where tab is
  // not the separator.
  bool isPadding(int c) const { return c == ' ' || (c == '\t' && separator_ != '\t'); }
  RowRead quotedCell(SheetRow& row, int& after);

  SheetText& text_;
  char separator_;
  int rows_ = 0;
};

#endif  // ENROLL_CSV_SHEET_READER_H_
