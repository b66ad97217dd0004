/*
 * Runs convertSheet on sheets held in memory and compares its result, fault and written lines with
 * what is expected. Small helpers build the options, and readSource feeds a Source's bytes to
 * SheetText in place of a file. One test walks a table of sheets, good and faulty; the other
 * follows a single sheet through the counts and the layout kept in the Conversion.
 */
#include "csv/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace {

struct Source {
  std::string bytes;
  std::size_t at = 0;
};

// Hands out at most size of the bytes not yet taken and moves the position on; when none are left
// it returns 0, which marks the end of the sheet.
long readSource(void* source, char* data, std::size_t size) {
  auto& s = *static_cast<Source*>(source);
  const std::size_t count = std::min(size, s.bytes.size() - s.at);
  std::memcpy(data, s.bytes.data() + s.at, count);
  s.at += count;
  return static_cast<long>(count);
}

ConversionOptions courses() {
  ConversionOptions options;
  options.kind = SheetKind::courses;
  return options;
}

ConversionOptions requests() { return ConversionOptions(); }

// Takes the options by value and returns them changed, so that calls nest, as in
// withoutHeader(courses()).
ConversionOptions withoutHeader(ConversionOptions options) {
  options.header = false;
  return options;
}

// The options hold views of the titles, so the strings passed in must outlive them; the cases pass
// literals. The same goes for blanksAs.
ConversionOptions titled(ConversionOptions options, const char* first, const char* second) {
  options.titlesNamed = true;
  options.titles[0] = first;
  options.titles[1] = second;
  return options;
}

ConversionOptions blanksAs(ConversionOptions options, const char* blanks) {
  options.blanks = blanks;
  return options;
}

struct Case {
  const char* what;
  ConversionOptions options;
  std::string sheet;
  std::string lines;  // what is written before the fault, if any
  SheetFault fault;
  int row;  // of the fault
};

TEST(ConversionTest, WritesWhatEnrollReadsOrStopsAtTheRowAtFault) {
  // Some cases rest on a rule that is easy to miss. With the titles Student and Course, the
  // columns are 3 and 1, so the lines follow the order of the titles, not of the sheet: Al A. The
  // unquoted St. John, Chlo\xC3\xA9 splits in two, which gives row 3 three cells against a width
  // of 2, after A Al is already written. Blank rows keep their numbers, so MATH 101 is at fault on
  // row 4, not 3. The capacity 2147483648 is one more than a 32-bit int can hold.
  const Case cases[] = {
      {"courses", courses(), "Course,Capacity\nMATH,3\nCS,2\n", "MATH 3\nCS 2\n", SheetFault::none, 0},
      {"requests keep commas of a name", requests(), "Course,Student\nCS,\"St. John, Chlo\xC3\xA9\"\n",
       "CS St. John, Chlo\xC3\xA9\n", SheetFault::none, 0},
      {"blank rows anywhere, the header after some", requests(), "\n,\nCourse,Student\n\nA,Al\n,,\n", "A Al\n",
       SheetFault::none, 0},
      {"the header alone", courses(), "Course,Capacity\n", "", SheetFault::none, 0},
      {"blanks inside quotes around a name go too", requests(), "C,S\n\" A \",\"\tAl Bo  \"\n", "A Al Bo\n",
       SheetFault::none, 0},
      {"capacity written in plain decimal", courses(), "C;N\nA; +007 \n", "A 7\n", SheetFault::none, 0},
      {"no header row", withoutHeader(courses()), "MATH,3\nCS,2\n", "MATH 3\nCS 2\n", SheetFault::none, 0},
      {"an empty sheet without a header", withoutHeader(requests()), "", "", SheetFault::none, 0},
      {"columns by title", titled(requests(), "Student", "Course"), "ID,Course,Email,Student\n1,A,a@x,Al\n2,B,,Bo\n",
       "Al A\nBo B\n", SheetFault::none, 0},
      {"blanks replaced when asked", blanksAs(courses(), "-"), "C,N\nMATH 101,3\n", "MATH-101 3\n", SheetFault::none,
       0},
      {"an empty sheet", courses(), "", "", SheetFault::empty, 0},
      {"only blank rows", courses(), "\n,\n", "", SheetFault::empty, 0},
      {"a number as the capacity's title", courses(), "MATH,3\nCS,2\n", "", SheetFault::header, 1},
      {"three titles, none named", requests(), "ID,Course,Student\n", "", SheetFault::header, 1},
      {"one title", requests(), "Course\nA\n", "", SheetFault::header, 1},
      {"a title not there", titled(requests(), "Course", "Name"), "Course,Student\n", "", SheetFault::header, 1},
      {"a title twice", titled(requests(), "Course", "Student"), "Course,Student,Student\n", "", SheetFault::header, 1},
      {"an unquoted comma in a name", requests(), "Course,Student\nA,Al\nB,St. John, Chlo\xC3\xA9\n", "A Al\n",
       SheetFault::tooManyCells, 3},
      {"more cells than a sheet with no header", withoutHeader(requests()), "A,Al,x\n", "", SheetFault::tooManyCells,
       1},
      {"a course with a blank", courses(), "C,N\nA,1\n\nMATH 101,3\n", "A 1\n", SheetFault::course, 4},
      {"an empty course", requests(), "C,S\n,Al\n", "", SheetFault::course, 2},
      {"an empty student", requests(), "C,S\nA,\nB,Bo\n", "", SheetFault::second, 2},
      {"a missing student", requests(), "C,S\nA\n", "", SheetFault::second, 2},
      {"a line break in a student", requests(), "C,S\nA,\"Bob\nSmith\"\n", "", SheetFault::second, 2},
      {"a line break in a course", requests(), "C,S\n\"A\nB\",Al\n", "", SheetFault::course, 2},
      {"a capacity not whole", courses(), "C,N\nA,2.5\n", "", SheetFault::second, 2},
      {"a capacity too large", courses(), "C,N\nA,2147483648\n", "", SheetFault::second, 2},
      {"text not UTF-8", requests(), "C,S\nA,Chlo\xE9\n", "", SheetFault::second, 2},
      {"a quote that never closes", requests(), "C,S\nA,\"Al\nB,Bo\n", "", SheetFault::unclosedQuote, 2},
  };
  for (const Case& c : cases) {
    Source source{c.sheet};
    SheetText text(readSource, &source, c.options.windows1252);
    std::ostringstream lines;
    Conversion conversion;
    const bool converted = convertSheet(text, c.options, lines, conversion);
    EXPECT_EQ(converted, c.fault == SheetFault::none) << c.what;
    EXPECT_EQ(conversion.fault, c.fault) << c.what;
    EXPECT_EQ(lines.str(), c.lines) << c.what;
    // A clean conversion and an empty sheet have no row at fault, so the 0 in those cases is not
    // compared.
    if (c.fault != SheetFault::none && c.fault != SheetFault::empty) {
      EXPECT_EQ(conversion.row.number, c.row) << c.what;
    }
  }
}

// Follows one sheet through the counts. After the sep= line come five rows: the header, A, an
// empty line, B, and ;; with three empty cells. Two of them are blank and one is the header, which
// leaves two lines written.
TEST(ConversionTest, CountsWhatItTook) {
  // The sheet ends its lines with CRLF, yet the lines expected from it end with LF alone.
  Source source{"sep=;\r\nCourse;Capacity\r\nA;1\r\n\r\nB;2\r\n;;\r\n"};
  SheetText text(readSource, &source, false);
  std::ostringstream lines;
  Conversion conversion;
  ASSERT_TRUE(convertSheet(text, courses(), lines, conversion));
  EXPECT_EQ(conversion.layout.separator, ';');
  EXPECT_EQ(conversion.headerRow.number, 1);  // the sep= line is no row
  EXPECT_EQ(conversion.rowsRead, 5);
  EXPECT_EQ(conversion.blankRows, 2);
  EXPECT_EQ(conversion.linesWritten, 2);
  EXPECT_EQ(lines.str(), "A 1\nB 2\n");
}

}  // namespace
