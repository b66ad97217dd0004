// Which two columns of a sheet are converted, chosen from its header row:
// the only two there are, or the two the user named by their titles.

#ifndef ENROLL_CSV_COLUMN_CHOICE_H_
#define ENROLL_CSV_COLUMN_CHOICE_H_

#include <cstddef>
#include <string_view>

#include "csv/sheet_reader.h"

// What a sheet lists: courses (name, capacity) or requests (course,
// student).
enum class SheetKind { courses, requests };

// The columns used, from 0, and how many the sheet has.
// Intentionally copyable.
struct ColumnChoice {
  std::size_t first = 0;   // the course
  std::size_t second = 1;  // the capacity, or the student
  std::size_t width = 2;
};

// Why a header row chooses no columns.
enum class HeaderFault {
  none,
  notTwoTitles,   // no titles were named, and the header has more or fewer than two
  numberAsTitle,  // a course sheet's capacity title is a number: the sheet likely has no header
  noSuchTitle,    // no column has a title that was named
  twoSuchTitles,  // two columns have it
};

// Chooses the columns from header: by the two titles in wanted when it is
// not null (titles compare exactly), else the header's two columns. On a
// fault, title is the index in wanted of the title at fault.
HeaderFault chooseColumns(const SheetRow& header, SheetKind kind, const std::string_view* wanted, ColumnChoice& choice,
                          std::size_t& title);

#endif  // ENROLL_CSV_COLUMN_CHOICE_H_
