/*
 * Feeds readCourses course text held in memory and compares the table it fills and the reading it
 * returns with what is expected. The first two tests run lists of cases through read, which builds
 * the stream and the table, loads one from the other and returns the records in table order, with
 * the reading passed out through an optional pointer. The last test calls readCourses itself,
 * because it needs the stream afterwards to see where reading stopped.
 */
#include "catalogue/course_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/table_of.h"

namespace {

using Records = std::vector<std::pair<std::string, int>>;

struct ReadCase {
  const char* what;
  int numCourses;
  std::string records;  // the file after its count
  Records expected;     // name and capacity, in table order
  CourseFileEnd end;
  // Can be less than the rows in expected, which always number numCourses: "short file" has 2
  // whole records but 3 rows, the unread one being an empty name with capacity 0.
  int wholeRecords;
};

Records read(int numCourses, const std::string& text, CourseFileReading* reading = nullptr) {
  std::istringstream in(text);
  CourseTable table(numCourses);
  const CourseFileReading result = readCourses(in, numCourses, table);
  if (reading != nullptr) {
    *reading = result;
  }
  // Holds copies of the names, since the table is gone when read returns.
  Records records;
  for (const Course& course : recordsOf(table)) {
    EXPECT_EQ(course.enrolled, 0);
    records.emplace_back(course.name, course.capacity);
  }
  return records;
}

TEST(ReadCoursesTest, ReadsRecordsIntoNameOrder) {
  // A capacity ends at the first character that cannot continue an integer, and the next name
  // starts there: "12abc 5" gives A 12, then abc 5. Where no integer can be read the stream has
  // failed: after "B many", B has 0, C is never read, and the empty record in its place sorts
  // ahead of A.
  const std::vector<ReadCase> cases = {
      {"reverse order",
       3,
       "\nMATH 2\nCS101 3\nART 1\n",
       {{"ART", 1}, {"CS101", 3}, {"MATH", 2}},
       CourseFileEnd::asCounted,
       3},
      {"one line", 3, " MATH 2 CS101 3 ART 1", {{"ART", 1}, {"CS101", 3}, {"MATH", 2}}, CourseFileEnd::asCounted, 3},
      {"tabs and spread lines", 2, "\tB\n\n 7\tA\r\n\v\f4\r\n", {{"A", 4}, {"B", 7}}, CourseFileEnd::asCounted, 2},
      {"count of 0", 0, "\nA 1\n", {}, CourseFileEnd::textAfter, 0},
      {"short file", 3, "\nB 2\nA 1\n", {{"", 0}, {"A", 1}, {"B", 2}}, CourseFileEnd::endsEarly, 2},
      {"long file", 2, "\nD 4\nC 3\nB 2\nA 1\n", {{"C", 3}, {"D", 4}}, CourseFileEnd::textAfter, 2},
      {"duplicates keep file order",
       3,
       "\nX 1\nA 9\nX 5\n",
       {{"A", 9}, {"X", 1}, {"X", 5}},
       CourseFileEnd::asCounted,
       3},
      {"zero and negative capacity", 2, "\nA 0\nB -3\n", {{"A", 0}, {"B", -3}}, CourseFileEnd::asCounted, 2},
      {"sign", 1, "\nA +4\n", {{"A", 4}}, CourseFileEnd::asCounted, 1},
      {"non-numeric capacity",
       3,
       "\nA 1\nB many\nC 3\n",
       {{"", 0}, {"A", 1}, {"B", 0}},
       CourseFileEnd::unreadableCapacity,
       1},
      {"digits then letters", 2, "\nA 12abc 5\n", {{"A", 12}, {"abc", 5}}, CourseFileEnd::asCounted, 2},
      {"a point ends the capacity", 2, "\nA 2.5 3\n", {{".5", 3}, {"A", 2}}, CourseFileEnd::asCounted, 2},
      {"capacity over 32 bits", 2, "\nA 2147483648\nB 1\n", {{"", 0}, {"A", 0}}, CourseFileEnd::unreadableCapacity, 0},
      {"largest capacity", 1, "\nA 2147483647\n", {{"A", 2147483647}}, CourseFileEnd::asCounted, 1},
      {"name without capacity at the end", 3, "\nB 2\nA", {{"", 0}, {"A", 0}, {"B", 2}}, CourseFileEnd::endsEarly, 1},
      {"count of 0, whitespace after", 0, " \n\t\r\n", {}, CourseFileEnd::asCounted, 0},
      {"a number too large at the end", 1, "\nA 99999999999", {{"A", 0}}, CourseFileEnd::unreadableCapacity, 0},
  };
  for (const ReadCase& c : cases) {
    CourseFileReading reading;
    EXPECT_EQ(read(c.numCourses, c.records, &reading), c.expected) << c.what;
    EXPECT_EQ(reading.end, c.end) << c.what;
    EXPECT_EQ(reading.wholeRecords, c.wholeRecords) << c.what;
  }
}

// Names listed more than once are counted once each, the first of them in
// name order named; the empty names of a short file are no twins.
TEST(ReadCoursesTest, CountsNamesListedMoreThanOnce) {
  struct Case {
    const char* what;
    int numCourses;
    std::string records;
    int twinNames;
    std::string firstTwin;
  };
  // The NUL case passes its length, 11, because a string made from the literal alone would end at
  // the first NUL and hold just "A".
  const std::vector<Case> cases = {
      {"none", 3, "C 1 B 2 A 3", 0, ""},
      {"one name twice", 3, "\xC3\x96KON-207-05 60\nA 1\n\xC3\x96KON-207-05 999\n", 1, "\xC3\x96KON-207-05"},
      {"one name three times", 3, "X 1 X 2 X 3", 1, "X"},
      {"two names, the first in name order", 5, "ZED 1 ABC 1 ZED 2 Q 1 ABC 2", 2, "ABC"},
      {"differ in case", 2, "a 1 A 1", 0, ""},
      {"a prefix is no twin", 2, "AB 1 A 1", 0, ""},
      {"the empty names of a short file", 4, "A 1", 0, ""},
      {"a name and its twin with a NUL", 2, std::string("A\0B 1 A\0B 2", 11), 1, std::string("A\0B", 3)},
  };
  for (const Case& c : cases) {
    CourseFileReading reading;
    read(c.numCourses, c.records, &reading);
    EXPECT_EQ(reading.twinNames, c.twinNames) << c.what;
    EXPECT_EQ(reading.firstTwin, c.firstTwin) << c.what;
  }
}

TEST(ReadCoursesTest, ReadsNothingAfterTheLastRecord) {
  std::istringstream in("A 1 B 2 rest of file");
  CourseTable table(2);
  EXPECT_EQ(readCourses(in, 2, table).end, CourseFileEnd::textAfter);
  std::string next;
  in >> next;
  // Looking for text after the last record may skip the space but must leave the "r" in the
  // stream; had it been extracted, next would be "est".
  EXPECT_EQ(next, "rest");
}

}  // namespace
