/*
 * Checks the exact wording of the catalogue warnings. Each test runs a table of cases: it fills a
 * CourseFileReading by hand, passes it to warnAboutCatalogue with the sink of a fresh ReasonLines,
 * and compares the collected text. Each sets just the fields of one kind of warning and leaves the
 * other kind at its defaults, so a stray second warning would fail the comparison.
 */
#include "catalogue/catalogue_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/reason_lines.h"

namespace {

// The counts in the warnings, in words that agree with them: 0 and 1 are
// where a slip in the plural shows.
TEST(CatalogueWarningsTest, CountInWordsThatAgree) {
  struct Case {
    int numCourses;
    CourseFileEnd end;
    int wholeRecords;
    std::string lines;
  };
  // An unreadable capacity is reported for the record after the whole ones, so 0 whole records
  // name course 1. A file that matches its count must produce no text at all.
  const std::vector<Case> cases = {
      {0, CourseFileEnd::textAfter, 0, "warning: text after the last of the 0 courses is ignored\n"},
      {1, CourseFileEnd::textAfter, 1, "warning: text after the last of the 1 course is ignored\n"},
      {2, CourseFileEnd::textAfter, 2, "warning: text after the last of the 2 courses is ignored\n"},
      {1, CourseFileEnd::endsEarly, 0, "warning: the count says 1 course but the file ends after 0\n"},
      {2, CourseFileEnd::endsEarly, 1, "warning: the count says 2 courses but the file ends after 1\n"},
      {3, CourseFileEnd::unreadableCapacity, 0,
       "warning: the capacity of course 1 cannot be read; the rest of the file is ignored\n"},
      {0, CourseFileEnd::asCounted, 0, ""},
  };
  for (const Case& c : cases) {
    CourseFileReading catalogue;
    catalogue.end = c.end;
    catalogue.wholeRecords = c.wholeRecords;
    const ReasonLines said;
    warnAboutCatalogue(c.numCourses, catalogue, said.sink());
    EXPECT_EQ(said.lines(), c.lines);
  }
}

// The names listed twice: the count grouped in threes, singular for 1, the
// name as it stands in the file.
TEST(CatalogueWarningsTest, NameTheFirstTwin) {
  struct Case {
    int twinNames;
    std::string firstTwin;
    std::string lines;
  };
  // The explicit lengths 3 and 87 carry the NUL byte into the strings; built from the literal
  // alone, they would end at the A.
  const std::vector<Case> cases = {
      {2, "\xC3\x96KON-207-05",
       "warning: 2 course names are listed more than once (the first: \"\xC3\x96KON-207-05\"); "
       "only the first of each takes students\n"},
      {1, "A", "warning: 1 course name is listed more than once (\"A\"); only the first takes students\n"},
      {1234, "A",
       "warning: 1,234 course names are listed more than once (the first: \"A\"); only the first of "
       "each takes students\n"},
      {1, std::string("A\0B", 3),
       std::string("warning: 1 course name is listed more than once (\"A\0B\"); only the first takes students\n", 87)},
  };
  for (const Case& c : cases) {
    CourseFileReading catalogue;
    catalogue.twinNames = c.twinNames;
    catalogue.firstTwin = c.firstTwin;
    const ReasonLines said;
    // The count of 0 never shows, since a reading that ends as counted prints no count.
    warnAboutCatalogue(0, catalogue, said.sink());
    EXPECT_EQ(said.lines(), c.lines);
  }
}

}  // namespace
