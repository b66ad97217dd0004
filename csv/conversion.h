// A sheet turned into the lines of a file enroll reads, row by row: a
// course's line, `NAME CAPACITY`, or a request's, `COURSE STUDENT`.
//
// Rows are read as they come (csv/sheet_reader.h), with the separator the
// first line shows (csv/sheet_layout.h); blank rows -- every cell empty --
// are skipped, and cells past the last that is not empty are not counted.
// The first row that is not blank is the header, unless the options say the
// sheet has none; it chooses the columns (csv/column_choice.h). Every other
// row must have no more cells than the header, and its two cells must pass
// their checks (csv/row_checks.h). The first row at fault stops the
// conversion: what was written of the lines is then not to be used.

#ifndef ENROLL_CSV_CONVERSION_H_
#define ENROLL_CSV_CONVERSION_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "csv/column_choice.h"
#include "csv/row_checks.h"
#include "csv/sheet_layout.h"
#include "csv/sheet_reader.h"
#include "csv/sheet_text.h"

// What the user asked for. Intentionally copyable.
struct ConversionOptions {
  SheetKind kind = SheetKind::requests;
  bool header = true;
  bool titlesNamed = false;  // the columns are chosen by titles[]
  std::string_view titles[2];
  bool windows1252 = false;
  // When not empty, each blank in a course name is written as this.
  std::string_view blanks;
};

// Why a conversion stopped.
enum class SheetFault {
  none,
  empty,           // no row at all where a header row was expected
  unclosedQuote,   // RowRead::unclosedQuote
  textAfterQuote,  // RowRead::textAfterQuote
  header,          // Conversion::header says why
  tooManyCells,    // a row has cells past the header's
  course,          // Conversion::cell says what is wrong with the course cell
  second,          // and with the capacity or student cell
};

// What a conversion found, and how far it came.
struct Conversion {
  SheetFault fault = SheetFault::none;
  HeaderFault header = HeaderFault::none;
  CellFault cell = CellFault::none;
  std::size_t title = 0;  // which named title a header fault is about
  SheetLayout layout;
  SheetEncoding encoding = SheetEncoding::utf8;
  ColumnChoice columns;
  SheetRow headerRow;  // when the sheet has one
  SheetRow row;        // the row last read: the one at fault, if one is
  int rowsRead = 0;    // rows of the sheet, blank ones and the header included
  int blankRows = 0;
  int linesWritten = 0;
};

// Converts text to lines, written to lines as LF-ended text, into
// conversion. Returns whether it came to the sheet's end with no fault; a
// failure to read is text's.
bool convertSheet(SheetText& text, const ConversionOptions& options, std::ostream& lines, Conversion& conversion);

#endif  // ENROLL_CSV_CONVERSION_H_
