/*
 * Splits text into rows, one per call of next, gathering a row's cells in one string with the end
 * of each in ends. The row passed in is cleared and reused, so its former cells are gone after the
 * call.
 */
#include "csv/sheet_reader.h"

std::size_t SheetRow::filledCells() const {
  std::size_t count = ends.size();
  while (count > 0 && cell(count - 1).empty()) {
    --count;
  }
  return count;
}

// Reads the rest of a quoted cell, its opening quote taken, and the blanks
// after its closing quote; after is the byte that ends the cell.
RowRead SheetReader::quotedCell(SheetRow& row, int& after) {
  for (;;) {
    const int c = text_.next();
    if (c < 0) {
      return RowRead::unclosedQuote;
    }
    if (c == '"') {
      // Two quotes in a row stand for one, so "a""b" is read as a"b.
      if (text_.peek() != '"') {
        break;
      }
      text_.next();
    }
    row.text.push_back(static_cast<char>(c));
  }
  int c = text_.next();
  while (isPadding(c)) {
    c = text_.next();
  }
  if (c >= 0 && c != separator_ && c != '\n' && c != '\r') {
    return RowRead::textAfterQuote;
  }
  after = c;
  return RowRead::row;
}

RowRead SheetReader::next(SheetRow& row) {
  row.text.clear();
  row.ends.clear();
  // Tested before the row is counted, so a line end that closes the text adds no empty row.
  if (text_.peek() < 0) {
    return RowRead::end;
  }
  row.number = ++rows_;
  for (;;) {
    int c = text_.next();
    while (isPadding(c)) {
      c = text_.next();
    }
    if (c == '"') {
      const RowRead read = quotedCell(row, c);
      if (read != RowRead::row) {
        return read;
      }
    } else {
      const std::size_t start = row.text.size();
      while (c >= 0 && c != separator_ && c != '\n' && c != '\r') {
        row.text.push_back(static_cast<char>(c));
        c = text_.next();
      }
      std::size_t end = row.text.size();
      // Stopping at start keeps the trimming out of the cell before.
      while (end > start && isPadding(static_cast<unsigned char>(row.text[end - 1]))) {
        --end;
      }
      row.text.resize(end);
    }
    row.ends.push_back(row.text.size());
    // Another cell is read even at the end of the text, so "A," has two cells, the second empty.
    if (c == separator_) {
      continue;
    }
    if (c == '\r' && text_.peek() == '\n') {
      text_.next();
    }
    return RowRead::row;
  }
}
