/*
 * Checks a cell and returns the first fault found, so the order of the tests decides which one is
 * told. The checks do not trim: a cell of blanks alone counts as empty only after
 * withoutBlanksAround.
 */
#include "csv/row_checks.h"

#include <algorithm>
#include <cstddef>

#include "text/utf8.h"
#include "text/whitespace.h"

namespace {

bool hasLineBreak(std::string_view cell) { return cell.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string_view withoutBlanksAround(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  // For " CS 1 " the first kept index is 1 and the last 4, so 4 bytes remain. The view still
  // points into the caller's text.
  return cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
}

CellFault checkCourseName(std::string_view cell) {
  if (cell.empty()) {
    return CellFault::empty;
  }
  if (hasLineBreak(cell)) {
    return CellFault::lineBreak;
  }
  if (std::any_of(cell.begin(), cell.end(), isInlineWhitespace)) {
    return CellFault::blank;
  }
  return isValidUtf8(cell) ? CellFault::none : CellFault::notUtf8;
}

CellFault checkStudentName(std::string_view cell) {
  if (cell.empty()) {
    return CellFault::empty;
  }
  if (hasLineBreak(cell)) {
    return CellFault::lineBreak;
  }
  return isValidUtf8(cell) ? CellFault::none : CellFault::notUtf8;
}

CellFault checkCapacity(std::string_view cell, int& capacity) {
  if (cell.empty()) {
    return CellFault::empty;
  }
  std::size_t at = 0;
  const bool negative = cell[0] == '-';
  if (cell[0] == '-' || cell[0] == '+') {
    at = 1;
  }
  if (at == cell.size()) {
    return CellFault::notWhole;
  }
  long long value = 0;
  for (; at < cell.size(); ++at) {
    const char c = cell[at];
    if (c < '0' || c > '9') {
      return CellFault::notWhole;
    }
    // Past the limit the value stops growing, so it cannot overflow however many digits follow;
    // the loop goes on so that a later letter still gives notWhole.
    if (value <= 2147483648LL) {
      value = value * 10 + (c - '0');
    }
  }
  if (negative) {
    value = -value;
  }
  if (value > 2147483647LL || value < -2147483648LL) {
    return CellFault::outOfRange;
  }
  capacity = static_cast<int>(value);
  return CellFault::none;
}
