#include "driver/run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/capture_stdout.h"

namespace {

struct RunResult {
  RunStatus status;
  std::string output;
  std::string report;
};

RunResult run(const std::string& courses, const std::string& requests) {
  std::istringstream coursesIn(courses);
  std::istringstream enrollmentIn(requests);
  std::ostringstream reportOut;
  const CaptureStdout capture;
  const RunStatus status = runEnrollment(coursesIn, enrollmentIn, reportOut);
  return {status, capture.text(), reportOut.str()};
}

TEST(RunEnrollmentTest, UnusableCountStopsBeforeAnyDecision) {
  struct UnusableCount {
    std::string courses;
    RunStatus status;
    std::string message;
  };
  const std::vector<UnusableCount> cases = {
      {"", RunStatus::countMissing, "missing course count"},
      {" \n\t\r\n", RunStatus::countMissing, "missing course count"},
      {"three\nA 1\n", RunStatus::countNotANumber, "course count is not a number"},
      {"-\n", RunStatus::countNotANumber, "course count is not a number"},
      {"2147483648\n", RunStatus::countOutOfRange, "course count is out of range"},
      {"-2147483649\n", RunStatus::countOutOfRange, "course count is out of range"},
      {"99999999999999999999\n", RunStatus::countOutOfRange, "course count is out of range"},
      {"-1\nA 1\n", RunStatus::countNegative, "course count is negative"},
  };
  for (const auto& [courses, status, message] : cases) {
    const RunResult result = run(courses, "A Al\n");
    EXPECT_EQ(result.status, status) << courses;
    EXPECT_EQ(result.output, "") << courses;
    EXPECT_EQ(result.report, "") << courses;
    EXPECT_EQ(describe(result.status), message) << courses;
  }
  EXPECT_EQ(std::string(describe(RunStatus::countTooLarge)),
            "course count is too large: not enough memory for the table");
}

TEST(RunEnrollmentTest, RunsTheThreeStagesInOrder) {
  const RunResult result = run("3\nMATH 1\nART 2\nCS1 0\n", "MATH Al\nMATH Bo\nCS1 Cy\nART Di\n");
  EXPECT_EQ(result.status, RunStatus::completed);
  EXPECT_EQ(result.output,
            "Al has enrolled in MATH\nBo cannot be enrolled in MATH\n"
            "Cy cannot be enrolled in CS1\nDi has enrolled in ART\n");
  EXPECT_EQ(result.report, "\"ART\",1\n\"CS1\",0\n\"MATH\",1\n");
}

TEST(RunEnrollmentTest, CountOfZeroRefusesEverythingAndWritesNothing) {
  const RunResult result = run("0\n", "A Al\n");
  EXPECT_EQ(result.status, RunStatus::completed);
  EXPECT_EQ(result.output, "Al cannot be enrolled in A\n");
  EXPECT_EQ(result.report, "");
}

TEST(RunEnrollmentTest, CountFollowedByLettersIsUsed) {
  const RunResult result = run("1A 3\n", "A Al\n");
  EXPECT_EQ(result.status, RunStatus::completed);
  EXPECT_EQ(result.report, "\"A\",1\n");
}

}  // namespace
