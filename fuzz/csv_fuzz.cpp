// The converter's reader (csv/sheet_reader.h) under arbitrary bytes, two
// ways. The first byte chooses the separator, the line end and how many
// bytes a read returns at most; the rest is split into rows (at byte 01)
// and cells (at byte 00).
//
// Round trip: those cells, written by a plain quoting writer -- a cell is
// quoted, its quotes doubled, when it is empty or holds the separator, a
// quote, a line end or blanks at its ends --, read back as the same rows of
// the same cells. Then the rest read as a sheet and converted
// (csv/conversion.h) must end, at a fault or at the end, without breaking a
// sanitizer's rule, and every line written must be one enroll reads as one
// request: no line break inside, a course of one word.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "csv/conversion.h"
#include "csv/sheet_reader.h"
#include "csv/sheet_text.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Source {
  const std::string* bytes;
  std::size_t most;
  std::size_t at = 0;

  static long read(void* source, char* data, std::size_t size) {
    auto& from = *static_cast<Source*>(source);
    const std::size_t count = std::min({size, from.most, from.bytes->size() - from.at});
    from.bytes->copy(data, count, from.at);
    from.at += count;
    return static_cast<long>(count);
  }
};

using Rows = std::vector<std::vector<std::string>>;

Rows splitRows(const std::string& data) {
  Rows rows;
  if (data.empty()) {
    return rows;
  }
  rows.emplace_back(1);
  for (const char c : data) {
    if (c == '\x01') {
      rows.emplace_back(1);
    } else if (c == '\0') {
      rows.back().emplace_back();
    } else {
      rows.back().back().push_back(c);
    }
  }
  return rows;
}

bool isBlank(char c, char separator) { return c == ' ' || (c == '\t' && separator != '\t'); }

std::string quoted(const std::string& cell, char separator, bool first) {
  const bool plain = !cell.empty() && cell.find_first_of(std::string("\"\r\n") + separator) == std::string::npos &&
                     !isBlank(cell.front(), separator) && !isBlank(cell.back(), separator) &&
                     // a first byte that a byte order mark may begin with
                     !(first && (cell[0] == '\xEF' || cell[0] == '\xFE' || cell[0] == '\xFF'));
  if (plain) {
    return cell;
  }
  std::string out = "\"";
  for (const char c : cell) {
    out += c == '"' ? "\"\"" : std::string(1, c);
  }
  return out + "\"";
}

std::string written(const Rows& rows, char separator, const char* lineEnd) {
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) {
        text += separator;
      }
      text += quoted(row[i], separator, text.empty());
    }
    text += lineEnd;
  }
  return text;
}

Rows readBack(const std::string& text, char separator, std::size_t most) {
  Source source{&text, most};
  SheetText sheet(Source::read, &source, false, most);
  SheetReader reader(sheet, separator);
  Rows rows;
  SheetRow row;
  RowRead read = RowRead::row;
  while ((read = reader.next(row)) == RowRead::row) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.cells(); ++i) {
      cells.emplace_back(row.cell(i));
    }
    rows.push_back(cells);
  }
  check(read == RowRead::end);
  return rows;
}

void convertRaw(const std::string& data, std::uint8_t choice, std::size_t most) {
  ConversionOptions options;
  options.kind = (choice & 0x40) != 0 ? SheetKind::courses : SheetKind::requests;
  options.header = (choice & 0x80) == 0;
  options.windows1252 = (choice & 0x20) != 0;
  Source source{&data, most};
  SheetText sheet(Source::read, &source, options.windows1252, most);
  std::ostringstream lines;
  Conversion conversion;
  convertSheet(sheet, options, lines, conversion);
  std::istringstream in(lines.str());
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    ++count;
    const std::size_t blank = line.find(' ');
    check(blank != std::string::npos && blank > 0 && line.find('\r') == std::string::npos);
    check(line.find_first_of(" \t\v\f") == blank);
  }
  check(count == conversion.linesWritten);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t choice = data[0];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char separators[] = {',', ';', '\t'};
  const char separator = separators[choice % 3];
  const char* const lineEnds[] = {"\n", "\r\n", "\r"};
  const char* const lineEnd = lineEnds[(choice / 3) % 3];
  const std::size_t most = 1 + (choice / 9) % 7;

  const Rows rows = splitRows(rest);
  check(readBack(written(rows, separator, lineEnd), separator, most) == rows);
  convertRaw(rest, choice, most);
  return 0;
}
