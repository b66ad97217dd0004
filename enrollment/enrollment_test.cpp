#include "enrollment/enrollment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/capture_stdout.h"
#include "tests/support/table_of.h"

namespace {

struct Outcome {
  std::string output;
  std::vector<int> enrolled;  // per table slot
  int withoutStudent = 0;     // what processEnrollments returned
};

// Decides requests against a table given in name order as name/capacity pairs.
Outcome decide(const std::vector<std::pair<std::string, int>>& catalogue, const std::string& requests) {
  std::vector<Course> records;
  for (const auto& [name, capacity] : catalogue) {
    records.emplace_back(name);
    records.back().capacity = capacity;
  }
  const auto table = tableOf(records);
  std::istringstream in(requests);
  Outcome outcome;
  {
    const CaptureStdout capture;
    outcome.withoutStudent = processEnrollments(in, table->size(), *table);
    outcome.output = capture.text();
  }
  for (const Course& course : recordsOf(*table)) {
    outcome.enrolled.push_back(course.enrolled);
  }
  return outcome;
}

struct DecideCase {
  const char* what;
  std::string requests;
  std::string output;
  std::vector<int> enrolled;  // ART (capacity 2), BIO (capacity 0), CS101 (capacity 1)
  int withoutStudent = 0;     // requests with no student name on their line
};

TEST(ProcessEnrollmentsTest, DecidesEachRequestInFileOrder) {
  const std::vector<DecideCase> cases = {
      {"empty file", "", "", {0, 0, 0}},
      {"only whitespace", " \n\t\n\r\n", "", {0, 0, 0}},
      {"first come first served",
       "ART Ann Lee\nART Bo\nART Cy\n",
       "Ann Lee has enrolled in ART\nBo has enrolled in ART\nCy cannot be enrolled in ART\n",
       {2, 0, 0}},
      {"unknown, wrong case, capacity 0",
       "GEO Al\ncs101 Al\nBIO Al\n",
       "Al cannot be enrolled in GEO\nAl cannot be enrolled in cs101\nAl cannot be enrolled in BIO\n",
       {0, 0, 0}},
      {"same student twice counts twice",
       "ART Al\nART Al\n",
       "Al has enrolled in ART\nAl has enrolled in ART\n",
       {2, 0, 0}},
      {"trailing blanks and tabs stay", "CS101 Al Bo \t\n", "Al Bo \t has enrolled in CS101\n", {0, 0, 1}},
      {"leading whitespace and blank lines skipped",
       "\n\n  ART \t Al\n\n\n ART\tBo\n",
       "Al has enrolled in ART\nBo has enrolled in ART\n",
       {2, 0, 0}},
      {"no final line feed", "ART Al\nCS101 Bo", "Al has enrolled in ART\nBo has enrolled in CS101\n", {1, 0, 1}},
      {"course alone on its line takes the next line as the name",
       "ART\n\nCS101 Bo\nCS101 Cy\n",
       "CS101 Bo has enrolled in ART\nCy has enrolled in CS101\n",
       {1, 0, 1},
       1},
      {"last request without a student name",
       "ART Al\nCS101",
       "Al has enrolled in ART\n has enrolled in CS101\n",
       {1, 0, 1},
       1},
      {"last request followed by blanks only", "CS101  \n \n", " has enrolled in CS101\n", {0, 0, 1}, 1},
      {"a carriage return not before a line feed stays", "ART A\rB\n", "A\rB has enrolled in ART\n", {1, 0, 0}},
  };
  for (const DecideCase& c : cases) {
    const Outcome outcome = decide({{"ART", 2}, {"BIO", 0}, {"CS101", 1}}, c.requests);
    EXPECT_EQ(outcome.output, c.output) << c.what;
    EXPECT_EQ(outcome.enrolled, c.enrolled) << c.what;
    EXPECT_EQ(outcome.withoutStudent, c.withoutStudent) << c.what;
  }
}

TEST(ProcessEnrollmentsTest, EmptyCatalogueRefusesEverything) {
  const Outcome outcome = decide({}, "ART Al\n");
  EXPECT_EQ(outcome.output, "Al cannot be enrolled in ART\n");
}

TEST(ProcessEnrollmentsTest, DuplicateNamesUseTheFirstRecordOnly) {
  const Outcome outcome = decide({{"ART", 1}, {"ART", 5}}, "ART Al\nART Bo\n");
  EXPECT_EQ(outcome.output, "Al has enrolled in ART\nBo cannot be enrolled in ART\n");
  EXPECT_EQ(outcome.enrolled, (std::vector<int>{1, 0}));
}

TEST(ProcessEnrollmentsTest, NegativeCapacityRefuses) {
  const Outcome outcome = decide({{"ART", -1}}, "ART Al\n");
  EXPECT_EQ(outcome.output, "Al cannot be enrolled in ART\n");
  EXPECT_EQ(outcome.enrolled, (std::vector<int>{0}));
}

TEST(ProcessEnrollmentsTest, FailedStandardOutputChangesNoDecision) {
  Course art("ART");
  art.capacity = 1;
  const auto table = tableOf({art});
  std::istringstream in("ART Al\nART Bo\n");
  std::cout.setstate(std::ios::badbit);
  processEnrollments(in, 1, *table);
  std::cout.clear();
  EXPECT_EQ((*table)[0].enrolled, 1);
}

}  // namespace
