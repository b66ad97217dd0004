#include "csv/sheet_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SheetLayoutTest, FindsTheSeparatorFromTheFirstLine) {
  struct Case {
    std::string text;
    char separator;
    std::size_t directive;
  };
  const Case cases[] = {
      {"Course,Capacity\nA,1\n", ',', 0},
      {"Course;Capacity\r\nA;1,5\r\n", ';', 0},
      {"Course\tStudent\r\n", '\t', 0},
      {"Course\n", ',', 0},                    // one column: a comma
      {"\"Name; first\",Capacity\n", ',', 0},  // a separator inside quotes does not count
      {"\"a\"\"b;c\",d\n", ',', 0},            // nor one after a doubled quote
      {"Course,Capacity\na;b;c;d\n", ',', 0},  // only the first line counts
      {"a;b,c;d\n", ';', 0},
      {"a,b;c\n", ',', 0},   // a tie of comma and another: comma
      {"a;b\tc\n", ';', 0},  // semicolon before tab
      {"sep=;\r\nCourse;Capacity\r\n", ';', 7},
      {"sep=\t\nCourse\tCapacity\n", '\t', 6},
      {"sep=,", ',', 5},
      {"sep=|\nA,B\n", ',', 0},  // not a separator this reads
      {"sep=;x\n", ';', 0},      // not the whole line
  };
  for (const Case& c : cases) {
    const SheetLayout layout = findLayout(c.text.data(), c.text.size());
    EXPECT_EQ(layout.separator, c.separator) << c.text;
    EXPECT_EQ(layout.directiveSize, c.directive) << c.text;
  }
}

}  // namespace
