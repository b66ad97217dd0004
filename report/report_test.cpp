/*
 * Checks the exact text of report lines, that each line is flushed by itself, and that records
 * come out in table order, including nameless ones and an empty table.
 */
#include "report/report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/table_of.h"

namespace {

std::string lineOf(const Course& course) {
  std::ostringstream out;
  out << course;
  return out.str();
}

TEST(ReportTest, CourseLineIsQuotedNameCommaCount) {
  Course course("CS101");
  course.capacity = 30;
  course.enrolled = 2;
  EXPECT_EQ(lineOf(course), "\"CS101\",2");
  EXPECT_EQ(lineOf(Course()), "\"\",0");
  Course odd("a\"b,c");
  odd.enrolled = 12345;
  EXPECT_EQ(lineOf(odd), "\"a\"b,c\",12345");  // written unchanged
}

// Keeps what was written at each flush.
class FlushRecorder : public std::stringbuf {
 public:
  std::vector<std::string> flushed;

 protected:
  // std::endl ends up here through the stream's flush; str() is the whole text so far, so later
  // entries repeat the earlier lines.
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

TEST(ReportTest, EachLineIsFlushedOnItsOwn) {
  const auto table = tableOf({Course("A"), Course("B")});
  FlushRecorder recorder;
  std::ostream out(&recorder);
  writeReport(out, 2, *table);
  EXPECT_EQ(recorder.flushed, (std::vector<std::string>{"\"A\",0\n", "\"A\",0\n\"B\",0\n"}));
}

TEST(ReportTest, OneLinePerSlotInTableOrder) {
  const auto table = tableOf({Course(), Course("A"), Course("B")});
  // Seven requests for slot 2, which is B, so that only its count becomes 7 while the others stay
  // 0.
  for (int k = 0; k < 7; ++k) {
    table->enrollOne(2);
  }
  std::ostringstream out;
  writeReport(out, 3, *table);
  EXPECT_EQ(out.str(), "\"\",0\n\"A\",0\n\"B\",7\n");

  std::ostringstream empty;
  writeReport(empty, 0, CourseTable(0));
  EXPECT_EQ(empty.str(), "");
}

}  // namespace
