#include "csv/output_shapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string kMark = "\xEF\xBB\xBF";

template <class Shape>
bool holds(const std::string& text, bool bytewise) {
  Shape shape;
  if (bytewise) {
    for (const char c : text) {
      shape.take(&c, 1);
    }
  } else {
    shape.take(text.data(), text.size());
  }
  return shape.holds();
}

struct Case {
  std::string text;
  bool courseFile;
  bool enrollmentFile;
};

TEST(OutputShapesTest, TellsCourseFilesAndEnrollmentFilesFromOtherText) {
  const Case cases[] = {
      {"", true, true},
      {"2\nMATH 3\nCS 2\n", true, false},
      {"2\r\nMATH 3\r\nCS 2\r\n", true, false},
      {"2 MATH 3 CS 2", true, false},       // spread over lines differently
      {"5\nMATH 3\n", true, false},         // a count that does not match is still a count
      {"2\nMATH 3\nCS\n", true, false},     // a name without its capacity: a count first
      {"1\nMATH-101-01;2\n", true, false},  // a semicolon sheet through the old tail-and-tr recipe
      {"+3\n", true, false},
      {"3\n", true, false},  // a count alone begins a course file
      {"-\nA 1\n", false, false},
      {"3x\nA 1\n", false, true},  // not a count: a course named 3x
      {"CS Ada Lovelace\nMATH Alan\n", false, true},
      {"CS Ada Lovelace\r\n\r\nMATH St. John, Chlo\xC3\xA9\r\n", false, true},
      {"CS Ada\n3 Bo\n", false, true},  // a number later is a course name
      {"CS\n", false, true},            // a course with no student, as enroll reads it
      {"MATH-101-01\r\nCS-101-01 Alan Turing\r\n", false, true},
      {"\"CS\",2\n\"MATH\",0\n", false, false},  // an enroll report
      {"Course,Student\nCS,Ada\n", false, false},
      {"Course;Student\nCS;Ada\n", false, false},
      {"Course\tStudent\nCS\tAda\n", false, false},
      {kMark + "CS Ada\n", false, false},  // a sheet's mark
      {kMark + "3\nA 1\n", false, false},
      {"\xFF\xFE"
       "C\0S\0"s,
       false, false},
      {"CS Ada\0\n"s, false, false},
  };
  for (const Case& c : cases) {
    for (const bool bytewise : {false, true}) {
      EXPECT_EQ(holds<CourseFileShape>(c.text, bytewise), c.courseFile) << c.text;
      EXPECT_EQ(holds<EnrollmentFileShape>(c.text, bytewise), c.enrollmentFile) << c.text;
    }
  }
}

}  // namespace
