/*
 * Checks runEnrollment over streams the tests build themselves, without runOverFiles. Most cases
 * use string streams through the run helper, which returns the status together with the decisions
 * captured from standard output and the report text. The last test puts InputFile and
 * CheckedOutput under the streams and makes a source fail partway, to see that decisions made
 * before the failure stand, that nothing cut off is acted on and that no report file appears.
 */
#include "driver/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/checked_output.h"
#include "files/input_file.h"
#include "report/report_judge.h"
#include "tests/support/capture_stdout.h"
#include "tests/support/scratch_folder.h"

namespace {

struct RunResult {
  RunStatus status;
  CountStatus count;
  std::string output;
  std::string report;
};

RunResult run(const std::string& courses, const std::string& requests) {
  std::istringstream coursesIn(courses);
  std::istringstream enrollmentIn(requests);
  std::ostringstream reportOut;
  // Must exist before runEnrollment, which prints decisions to standard output while it runs, and
  // must live until text() is read in the return statement.
  const CaptureStdout capture;
  const RunOutcome outcome = runEnrollment(coursesIn, enrollmentIn, reportOut);
  return {outcome.status, outcome.count, capture.text(), reportOut.str()};
}

TEST(RunEnrollmentTest, UnusableCountStopsBeforeAnyDecision) {
  struct UnusableCount {
    std::string courses;
    CountStatus count;
  };
  // 2147483648 and -2147483649 lie one beyond either end of a 32-bit int. The second is reported
  // as outOfRange and not as negative, which is kept for a value that fits.
  const std::vector<UnusableCount> cases = {
      {"", CountStatus::missing},
      {" \n\t\r\n", CountStatus::missing},
      {"three\nA 1\n", CountStatus::notANumber},
      {"-\n", CountStatus::notANumber},
      {"2147483648\n", CountStatus::outOfRange},
      {"-2147483649\n", CountStatus::outOfRange},
      {"99999999999999999999\n", CountStatus::outOfRange},
      {"-1\nA 1\n", CountStatus::negative},
  };
  for (const auto& [courses, count] : cases) {
    // The request is well formed, so empty output shows that the run stopped before the enrollment
    // stage.
    const RunResult result = run(courses, "A Al\n");
    EXPECT_EQ(result.status, RunStatus::countUnusable) << courses;
    EXPECT_EQ(result.count, count) << courses;
    EXPECT_EQ(result.output, "") << courses;
    EXPECT_EQ(result.report, "") << courses;
  }
}

TEST(RunEnrollmentTest, RunsTheThreeStagesInOrder) {
  const RunResult result = run("3\nMATH 1\nART 2\nCS1 0\n", "MATH Al\nMATH Bo\nCS1 Cy\nART Di\n");
  EXPECT_EQ(result.status, RunStatus::completed);
  // Decisions come in the order of the requests. MATH has one seat, which Al takes before Bo asks,
  // and CS1 has none.
  EXPECT_EQ(result.output,
            "Al has enrolled in MATH\nBo cannot be enrolled in MATH\n"
            "Cy cannot be enrolled in CS1\nDi has enrolled in ART\n");
  // Sorted by name and not in file order; the number is seats taken, not capacity: ART has 2 seats
  // and shows 1.
  EXPECT_EQ(result.report, "\"ART\",1\n\"CS1\",0\n\"MATH\",1\n");
}

TEST(RunEnrollmentTest, CountOfZeroRefusesEverythingAndWritesNothing) {
  const RunResult result = run("0\n", "A Al\n");
  EXPECT_EQ(result.status, RunStatus::completed);
  EXPECT_EQ(result.output, "Al cannot be enrolled in A\n");
  EXPECT_EQ(result.report, "");
}

TEST(RunEnrollmentTest, CountFollowedByLettersIsUsed) {
  // The count ends at the first character that is not a digit, and the A is left to be read as the
  // course's name.
  const RunResult result = run("1A 3\n", "A Al\n");
  EXPECT_EQ(result.status, RunStatus::completed);
  EXPECT_EQ(result.report, "\"A\",1\n");
}

// A source of bytes that fails with EIO once the first failAfter of them have
// been read, as a disk might partway through a file.
struct FailingSource {
  std::string bytes;
  std::size_t failAfter;
  std::size_t at = 0;

  static long read(void* source, char* buffer, std::size_t size) {
    auto& from = *static_cast<FailingSource*>(source);
    // Compares before copying, so the bytes ahead of the failure are handed out first. With
    // failAfter 6 and reads of 4, the results are 4, 2, then -1.
    if (from.at >= from.failAfter) {
      errno = EIO;
      return -1;
    }
    // The subtraction is unsigned and cannot wrap: at is below failAfter here and never passes the
    // size of bytes. Once the bytes are used up the count is 0, the end of the file.
    const std::size_t count = std::min(size, std::min(from.bytes.size(), from.failAfter) - from.at);
    from.bytes.copy(buffer, count, from.at);
    from.at += count;
    return static_cast<long>(count);
  }
};

TEST(RunEnrollmentTest, ReadErrorStopsTheRunBeforeAnythingCutOff) {
  struct ReadErrorCase {
    const char* what;
    std::string courses;
    std::string requests;
    bool inCourseFile;
    std::size_t failAfter;
    std::string output;  // what was decided before the failure
    RunStatus status;
  };
  // Course A has 5 seats, so only the read error can keep a student out. In the second row 8 bytes
  // end in "A B", and no student B may be enrolled; in the third, 6 bytes cut AB down to A, which
  // is a real course.
  const std::vector<ReadErrorCase> cases = {
      {"inside a course record", "2\nA 5\nB 5\n", "A Al\n", true, 6, "", RunStatus::inputFailed},
      {"inside a student name", "1\nA 5\n", "A Al\nA Bo\nA Cy\n", false, 8, "Al has enrolled in A\n",
       RunStatus::inputFailed},
      {"inside a course name", "1\nA 5\n", "A Al\nAB Bo\n", false, 6, "Al has enrolled in A\n", RunStatus::inputFailed},
      {"right after a whole line", "1\nA 5\n", "A Al\nA Bo\n", false, 5, "Al has enrolled in A\n",
       RunStatus::inputFailed},
  };
  const ScratchFolder folder;
  for (const ReadErrorCase& c : cases) {
    // One more than the size can never be reached, so the input that is not under test ends
    // normally.
    FailingSource courses{c.courses, c.inCourseFile ? c.failAfter : c.courses.size() + 1};
    FailingSource requests{c.requests, c.inCourseFile ? c.requests.size() + 1 : c.failAfter};
    // Small blocks put the failure well after the first read.
    InputFile courseFile(4);
    InputFile enrollmentFile(4);
    ASSERT_TRUE(courseFile.open(FailingSource::read, &courses)) << c.what;
    ASSERT_TRUE(enrollmentFile.open(FailingSource::read, &requests)) << c.what;
    const std::string reportPath = folder.path("report.txt");
    // No descriptors are given to compare with, so -1 stands where runOverFiles passes those of
    // its open files.
    CheckedOutput reportFile(reportPath.c_str(), OutputGuard(-1, -1, -1, judgeAsReport));
    std::istream coursesIn(&courseFile);
    std::istream enrollmentIn(&enrollmentFile);
    std::ostream reportOut(&reportFile);
    RunStatus status = RunStatus::completed;
    std::string output;
    {
      // The capture has a scope of its own, so standard output is restored before the checks below
      // print a failure.
      const CaptureStdout capture;
      status = runEnrollment(coursesIn, enrollmentIn, reportOut).status;
      output = capture.text();
    }
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(output, c.output) << c.what;
    EXPECT_EQ((c.inCourseFile ? courseFile : enrollmentFile).error(), EIO) << c.what;
    // What runOverFiles does for a run that did not complete; only after it can the report's
    // absence be checked.
    reportFile.rollBack();
    EXPECT_FALSE(std::filesystem::exists(reportPath)) << c.what << ": the report was created";
  }
}

}  // namespace
