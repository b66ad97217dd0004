#include "report/report_shape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool holdsWhole(const std::string& text) {
  ReportShape shape;
  shape.take(text.data(), text.size());
  return shape.holds();
}

// The same text handed over one byte at a time must be judged the same.
bool holdsBytewise(const std::string& text) {
  ReportShape shape;
  for (const char c : text) {
    shape.take(&c, 1);
  }
  return shape.holds();
}

struct Case {
  const char* text;
  bool report;
};

TEST(ReportShapeTest, TellsReportsFromOtherText) {
  const std::string nul("\"a\0b\",3\n", 8);
  const Case cases[] = {
      {"", true},
      {"\"CS101\",2\n\"CS102\",0\n", true},
      {"\"\",0\n", true},                        // a nameless course
      {"\"a\",1\r\n\"b\",22\r\n", true},         // CR LF
      {"\"a\",1", true},                         // no line end at the end
      {"\n\"a\",1\n  \n\t\n\"b\",2\n\n", true},  // blank lines
      {"\"a\",1\",2\n", true},                   // a name holding `",1`
      {"\"x,y\"\",10\n", true},                  // quotes and commas in a name
      {"CHEM1010 Ada Lovelace\n", false},        // requests
      {"3\nA 1\nB 2\nC 3\n", false},             // a catalogue
      {"\"a\",1\nnotes\n", false},               // one stray line
      {"\"a\",\n", false},                       // no count
      {"\",1\n", false},                         // one quote only
      {"\"a\"1\n", false},                       // no comma
      {"\"a b\",1\n", false},                    // whitespace in a name
      {"\"a\",1 \n", false},                     // after the count
      {" \"a\",1\n", false},                     // before the quote
      {"\"a\",-1\n", false},
      {"\"a\",1x\n", false},
      {"\"a\",1\r", false},  // a CR with no LF after it
      {"\"a\r\",1\n", false},
      {"\xEF\xBB\xBF\"a\",1\n", true},  // saved again by an editor that adds the mark
      {"\xEF\xBB\xBF", true},
      {"\xEF\xBB\"a\",1\n", false},  // part of a mark
      {"\xEF", false},
      {"\"a\",1\n\xEF\xBB\xBF\"b\",2\n", false},  // a mark later on is text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holdsWhole(c.text), c.report) << c.text;
    EXPECT_EQ(holdsBytewise(c.text), c.report) << c.text;
  }
  EXPECT_TRUE(holdsWhole(nul));
  EXPECT_TRUE(holdsBytewise(nul));
}

TEST(ReportShapeTest, StopsAtTheFirstLineThatIsNoReportLine) {
  ReportShape shape;
  EXPECT_TRUE(shape.take("\"a\",1\n", 6));
  EXPECT_FALSE(shape.take("hello\n\"b\",2\n", 12));
  EXPECT_FALSE(shape.take("\"c\",3\n", 6));  // once broken, always
  EXPECT_FALSE(shape.holds());
}

}  // namespace
