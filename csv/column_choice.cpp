/*
 * Picks the two columns to convert by holding the header row either to the two-title rule or to
 * the wanted titles, and returns at the first fault.
 */
#include "csv/column_choice.h"

#include "csv/row_checks.h"

HeaderFault chooseColumns(const SheetRow& header, SheetKind kind, const std::string_view* wanted, ColumnChoice& choice,
                          std::size_t& title) {
  choice.width = header.filledCells();
  if (wanted == nullptr) {
    if (choice.width != 2) {
      return HeaderFault::notTwoTitles;
    }
    int capacity = 0;
    if (kind == SheetKind::courses && checkCapacity(header.cell(1), capacity) == CellFault::none) {
      return HeaderFault::numberAsTitle;
    }
    choice.first = 0;
    choice.second = 1;
    return HeaderFault::none;
  }
  // The caller's title is the loop counter, so an early return leaves it at the title at fault,
  // such as 1 for the second.
  for (title = 0; title < 2; ++title) {
    // The width is one past the last usable column, so it stands for not found yet.
    std::size_t found = choice.width;
    for (std::size_t column = 0; column < choice.width; ++column) {
      if (header.cell(column) != wanted[title]) {
        continue;
      }
      if (found != choice.width) {
        return HeaderFault::twoSuchTitles;
      }
      found = column;
    }
    if (found == choice.width) {
      return HeaderFault::noSuchTitle;
    }
    (title == 0 ? choice.first : choice.second) = found;
  }
  return HeaderFault::none;
}
