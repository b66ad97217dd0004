// What a cell must be to go into a file enroll reads: a course name is one
// word, a student's name one line, a capacity a whole number that fits in
// 32 bits, and every one of them valid UTF-8.

#ifndef ENROLL_CSV_ROW_CHECKS_H_
#define ENROLL_CSV_ROW_CHECKS_H_

#include <string_view>

// Why a cell cannot be written.
enum class CellFault {
  none,
  empty,       // nothing in it
  lineBreak,   // a LF or CR inside it (a quoted cell)
  blank,       // a course name with a blank, tab or other whitespace inside
  notWhole,    // a capacity that is not a whole number
  outOfRange,  // a whole number that does not fit in 32 bits
  notUtf8,     // bytes that are not valid UTF-8
};

// The fault of a course name, if it has one.
CellFault checkCourseName(std::string_view cell);

// The fault of a student's name, if it has one.
CellFault checkStudentName(std::string_view cell);

// The fault of a capacity, if it has one; otherwise the number goes to
// capacity. An optional sign, then decimal digits, nothing else.
CellFault checkCapacity(std::string_view cell, int& capacity);

// The cell without the spaces and tabs around it, inside its quotes too:
// what is checked and written of it.
std::string_view withoutBlanksAround(std::string_view cell);

#endif  // ENROLL_CSV_ROW_CHECKS_H_
