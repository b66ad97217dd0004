/*
 * Turns sheet rows into output lines in one pass. convertSheet finds the layout, drops the
 * directive, then pulls rows until the end or the first fault; the first row that is not blank may
 * choose the columns, and the others go through convertRow. Both record the reason for a stop in
 * the Conversion, which the caller reads after a false return.
 */
#include "csv/conversion.h"

#include "text/whitespace.h"

namespace {

// The course name as it is to be written: with each blank as the options
// say, when they say, into spelled.
std::string_view spelledCourse(std::string_view cell, std::string_view blanks, std::string& spelled) {
  // The result views either the cell or spelled, so it holds only until the next row reuses that
  // string. With blanks "_", "MATH 42" becomes "MATH_42", and two blanks in a row become two
  // underscores.
  if (blanks.empty()) {
    return cell;
  }
  spelled.clear();
  for (const char c : cell) {
    if (isInlineWhitespace(c)) {
      spelled.append(blanks);
    } else {
      spelled.push_back(c);
    }
  }
  return spelled;
}

// Checks one row's cells and writes its line; false, with the fault kept,
// when they cannot be written.
bool convertRow(const ConversionOptions& options, std::ostream& lines, Conversion& conversion, std::string& spelled) {
  const SheetRow& row = conversion.row;
  if (row.filledCells() > conversion.columns.width) {
    conversion.fault = SheetFault::tooManyCells;
    return false;
  }
  const std::string_view none;
  // A row may be shorter than the header; a missing cell is taken as empty, and the checks below
  // judge it.
  const std::string_view first =
      withoutBlanksAround(conversion.columns.first < row.cells() ? row.cell(conversion.columns.first) : none);
  const std::string_view second =
      withoutBlanksAround(conversion.columns.second < row.cells() ? row.cell(conversion.columns.second) : none);
  const std::string_view course = spelledCourse(first, options.blanks, spelled);
  conversion.cell = checkCourseName(course);
  if (conversion.cell != CellFault::none) {
    conversion.fault = SheetFault::course;
    return false;
  }
  int capacity = 0;
  conversion.cell = options.kind == SheetKind::courses ? checkCapacity(second, capacity) : checkStudentName(second);
  if (conversion.cell != CellFault::none) {
    conversion.fault = SheetFault::second;
    return false;
  }
  // Both cells have passed by now, so a refused row leaves no partial line.
  lines.write(course.data(), static_cast<std::streamsize>(course.size()));
  lines.put(' ');
  if (options.kind == SheetKind::courses) {
    lines << capacity;
  } else {
    lines.write(second.data(), static_cast<std::streamsize>(second.size()));
  }
  lines.put('\n');
  ++conversion.linesWritten;
  return true;
}

}  // namespace

bool convertSheet(SheetText& text, const ConversionOptions& options, std::ostream& lines, Conversion& conversion) {
  std::size_t size = 0;
  const char* const start = text.ahead(size);
  conversion.layout = findLayout(start, size);
  conversion.encoding = text.encoding();
  text.skip(conversion.layout.directiveSize);
  SheetReader reader(text, conversion.layout.separator);
  // With no header expected, the default columns stand: cells 0 and 1, width 2.
  bool headerTaken = !options.header;
  std::string spelled;
  for (;;) {
    const RowRead read = reader.next(conversion.row);
    switch (read) {
      case RowRead::row:
        break;
      case RowRead::end:
        // A sheet of blank rows alone also ends here; without a header it converts to zero lines.
        if (!headerTaken) {
          conversion.fault = SheetFault::empty;
          return false;
        }
        return true;
      case RowRead::unclosedQuote:
        conversion.fault = SheetFault::unclosedQuote;
        return false;
      case RowRead::textAfterQuote:
        conversion.fault = SheetFault::textAfterQuote;
        return false;
    }
    conversion.rowsRead = conversion.row.number;
    if (conversion.row.filledCells() == 0) {
      ++conversion.blankRows;
      continue;
    }
    if (!headerTaken) {
      headerTaken = true;
      // Kept as a copy, because the next read refills conversion.row.
      conversion.headerRow = conversion.row;
      conversion.header =
          chooseColumns(conversion.headerRow, options.kind, options.titlesNamed ? options.titles : nullptr,
                        conversion.columns, conversion.title);
      if (conversion.header != HeaderFault::none) {
        conversion.fault = SheetFault::header;
        return false;
      }
      continue;
    }
    if (!convertRow(options, lines, conversion, spelled)) {
      return false;
    }
  }
}
