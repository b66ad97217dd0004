/*
 * Runs tables of literal cells through the three checks and compares the fault each returns. The
 * cells are passed as they stand, untrimmed, and each failure prints its cell, so a new case is
 * one more row.
 */
#include "csv/row_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RowChecksTest, CapacityIsAWholeNumberIn32Bits) {
  struct Case {
    const char* cell;
    CellFault fault;
    int capacity;
  };
  // The smallest capacity is written as -2147483647 - 1 because 2147483648 does not fit an int
  // literal. The limits stand beside their neighbours one step outside, and the long run of nines
  // exceeds even a long long.
  const Case cases[] = {
      {"3", CellFault::none, 3},
      {"0", CellFault::none, 0},
      {"007", CellFault::none, 7},
      {"+5", CellFault::none, 5},
      {"-1", CellFault::none, -1},  // stored as read; enroll lets nobody in
      {"2147483647", CellFault::none, 2147483647},
      {"-2147483648", CellFault::none, -2147483647 - 1},
      {"2147483648", CellFault::outOfRange, 0},
      {"-2147483649", CellFault::outOfRange, 0},
      {"99999999999999999999999", CellFault::outOfRange, 0},
      {"", CellFault::empty, 0},
      {"3.5", CellFault::notWhole, 0},
      {"3.0", CellFault::notWhole, 0},
      {"1,000", CellFault::notWhole, 0},
      {"12abc", CellFault::notWhole, 0},
      {"-", CellFault::notWhole, 0},
      {"three", CellFault::notWhole, 0},
  };
  for (const Case& c : cases) {
    int capacity = 0;
    EXPECT_EQ(checkCapacity(c.cell, capacity), c.fault) << c.cell;
    // checkCapacity sets the number only when there is no fault, so the 0 in the other rows is a
    // filler that is not compared.
    if (c.fault == CellFault::none) {
      EXPECT_EQ(capacity, c.capacity) << c.cell;
    }
  }
}

TEST(RowChecksTest, CourseIsOneWordAndStudentOneLine) {
  struct Case {
    const char* cell;
    CellFault course;
    CellFault student;
  };
  // The two expectations differ just where a blank stands inside the cell. The literal with \x89
  // is split because the C after it would be read as another hex digit.
  const Case cases[] = {
      {"MATH-101-01", CellFault::none, CellFault::none},
      {"\xC3\x89"
       "CON-321",
       CellFault::none, CellFault::none},
      {"MATH 101", CellFault::blank, CellFault::none},
      {"MATH\t101", CellFault::blank, CellFault::none},
      {"MATH\v101", CellFault::blank, CellFault::none},
      {"", CellFault::empty, CellFault::empty},
      {"Bob\nSmith", CellFault::lineBreak, CellFault::lineBreak},
      {"Bob\rSmith", CellFault::lineBreak, CellFault::lineBreak},
      {"Chlo\xE9", CellFault::notUtf8, CellFault::notUtf8},  // windows-1252 read as UTF-8
      {"a\xFF", CellFault::notUtf8, CellFault::notUtf8},
      {"\xC0\xAF", CellFault::notUtf8, CellFault::notUtf8},  // overlong
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkCourseName(c.cell), c.course) << c.cell;
    EXPECT_EQ(checkStudentName(c.cell), c.student) << c.cell;
  }
}

}  // namespace
