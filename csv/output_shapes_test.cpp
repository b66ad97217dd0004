#include "csv/output_shapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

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
      {"2 MATH 3 CS 2", true, false},     // spread over lines differently
      {"5\nMATH 3\n", true, false},       // a count that does not match is still a count
      {"2\nMATH 3\nCS\n", false, false},  // a name without its capacity
      {"2\nMATH three\n", false, false},
      {"CS Ada Lovelace\nMATH Alan\n", false, true},
      {"CS Ada Lovelace\r\n\r\nMATH St. John, Chlo\xC3\xA9\r\n", false, true},
      {"\"CS\",2\n\"MATH\",0\n", false, false},  // an enroll report
      {"Course,Student\nCS,Ada\n", false, false},
      {"Course;Student\nCS;Ada\n", false, false},
      {"Course\tStudent\nCS\tAda\n", false, false},
      {"\xEF\xBB\xBF"
       "CS Ada\n",
       false, false},  // a sheet's mark
      {"\xFF\xFE"
       "C\0S\0"s,
       false, false},
      {"CS\n", false, false},  // a course with no student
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
