// Which separator a sheet uses, found from its first line: the `sep=X` line
// some spreadsheet programs write first, or else the one of `,`, `;` and tab
// that stands most often outside quotes in the header row (`,` when none
// does, or on a tie of `,` with another; `;` before tab).

#ifndef ENROLL_CSV_SHEET_LAYOUT_H_
#define ENROLL_CSV_SHEET_LAYOUT_H_

#include <cstddef>

struct SheetLayout {
  char separator = ',';
  // How many bytes of the text the `sep=X` line takes, its line end
  // included; 0 when there is none.
  std::size_t directiveSize = 0;
};

// The layout of the text whose start, as far as its first line at least, is
// the size bytes at text.
SheetLayout findLayout(const char* text, std::size_t size);

#endif  // ENROLL_CSV_SHEET_LAYOUT_H_
