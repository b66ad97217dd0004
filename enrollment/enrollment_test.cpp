/*
 * Runs processEnrollments on small catalogues and request texts, then compares the text on
 * standard output, the enrolled count of each record and the returned tally. All tests but the
 * last go through decide, which builds the table, feeds the requests through a Trickle and
 * captures standard output while they are decided. The table-driven tests repeat each case with
 * several window sizes, so that the same names, blanks and line breaks fall on either side of a
 * refill and must still give the same result. The last test calls processEnrollments directly,
 * because it has to break std::cout during the capture.
 */
#include "enrollment/enrollment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/capture_stdout.h"
#include "tests/support/table_of.h"

namespace {

struct Outcome {
  std::string output;
  std::vector<int> enrolled;     // per table slot
  // Copied from tally.withoutStudent, so the two agree.
  long long withoutStudent = 0;  // what processEnrollments counted
  RequestTally tally;
};

// Hands its text over a few bytes at a time through one small window that
// each refill overwrites, as an input file's buffer does at its block
// boundaries: names and lines then run across refills, and a name left in
// the window is gone after one.
class Trickle : public std::streambuf {
 public:
  // The cap at the window's 64 bytes keeps underflow from copying past its end. step must be at
  // least 1: with 0, at_ would never advance and the end would never be reported.
  Trickle(std::string text, std::size_t step) : text_(std::move(text)), step_(std::min(step, sizeof window_)) {}

 protected:
  // Called when the get area is used up. With step 3, "ART Al\n" comes as "ART", " Al" and "\n",
  // and the call after that reports the end.
  int_type underflow() override {
    if (at_ == text_.size()) {
      // The get area is left used up, so asking again at the end gives the end again.
      return traits_type::eof();
    }
    const std::size_t count = std::min(step_, text_.size() - at_);
    // The whole window is overwritten, not just the count bytes about to be copied: after a short
    // last piece, a view wrongly kept from before would otherwise still read its old bytes and the
    // test would pass by luck.
    std::fill(std::begin(window_), std::end(window_), '#');
    text_.copy(window_, count, at_);
    at_ += count;
    setg(window_, window_, window_ + count);
    // Through to_int_type, a byte 0xff stays distinct from eof; one of the cases has such a byte
    // in a course name.
    return traits_type::to_int_type(window_[0]);
  }

 private:
  std::string text_;
  std::size_t step_;
  std::size_t at_ = 0;
  char window_[64] = {};
};

// Decides requests against a table given in name order as name/capacity
// pairs, the requests handed over step bytes at a time (0: 64 at a time,
// more than any case holds).
Outcome decide(const std::vector<std::pair<std::string, int>>& catalogue, const std::string& requests,
               std::size_t step = 0) {
  std::vector<Course> records;
  for (const auto& [name, capacity] : catalogue) {
    records.emplace_back(name);
    records.back().capacity = capacity;
  }
  const auto table = tableOf(records);
  Trickle trickle(requests, step > 0 ? step : 64);
  std::istream in(&trickle);
  Outcome outcome;
  {
    // The capture covers the deciding alone, and its text is copied out before the block ends and
    // capture is gone.
    const CaptureStdout capture;
    outcome.tally = processEnrollments(in, table->size(), *table);
    outcome.withoutStudent = outcome.tally.withoutStudent;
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
  // Last and defaulted, so that a case gives it only when it expects such requests.
  int withoutStudent = 0;     // requests with no student name on their line
};

// Covers how requests are split into names as well as who gets a seat: the expected output shows
// the exact bytes taken for each name, such as a kept trailing blank or a dropped line feed.
TEST(ProcessEnrollmentsTest, DecidesEachRequestInFileOrder) {
  using namespace std::string_literals;
  // In the long-name case the s suffix keeps the bytes after \0, where a plain literal would end
  // as a std::string. Its literals are split after hex escapes because an escape would take a
  // following A to F as more digits.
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
      {"course followed by blanks, then the line end",
       "ART \t\n Al\nART Bo\n",
       "Al has enrolled in ART\nBo has enrolled in ART\n",
       {2, 0, 0},
       1},
      {"vertical tab and form feed separate like blanks",
       "\vART\vAl\n\fCS101\f\vBo\f\n",
       "Al has enrolled in ART\nBo\f has enrolled in CS101\n",
       {1, 0, 1}},
      {"last request followed by blanks only", "CS101  \n \n", " has enrolled in CS101\n", {0, 0, 1}, 1},
      {"a carriage return not before a line feed stays", "ART A\rB\n", "A\rB has enrolled in ART\n", {1, 0, 0}},
      {"long course names keep bytes below the blank that are not whitespace, and bytes above 127",
       "\x01"s
       "ABCDEFG\x1f"
       "HIJ\0K\x7f\xa1\xff\x80"
       "LONG Al\nABCDEFGHIJKLMNO\vBo\nABCDEFGH\fCy\n"
       "CS101\x05"
       "ABCDEFGHIJKL\tDee\nCS101 Ed\n",
       "Al cannot be enrolled in \x01"s
       "ABCDEFG\x1f"
       "HIJ\0K\x7f\xa1\xff\x80"
       "LONG\n"
       "Bo cannot be enrolled in ABCDEFGHIJKLMNO\nCy cannot be enrolled in ABCDEFGH\n"
       "Dee cannot be enrolled in CS101\x05"
       "ABCDEFGHIJKL\nEd has enrolled in CS101\n",
       {0, 0, 1}},
  };
  for (const DecideCase& c : cases) {
    // At 3 bytes a time "CS101 Bo" arrives as "CS1", "01 " and "Bo", which cuts the course name in
    // two; at 1 byte every name longer than that is cut.
    for (const std::size_t step : {0, 1, 2, 3, 5}) {
      // The table is built anew for each run, so seats taken at one step do not count at the next.
      const Outcome outcome = decide({{"ART", 2}, {"BIO", 0}, {"CS101", 1}}, c.requests, step);
      EXPECT_EQ(outcome.output, c.output) << c.what << ", " << step << " bytes at a time";
      EXPECT_EQ(outcome.enrolled, c.enrolled) << c.what << ", " << step << " bytes at a time";
      EXPECT_EQ(outcome.withoutStudent, c.withoutStudent) << c.what << ", " << step << " bytes at a time";
    }
  }
}

// A decision line holds its names whole, whatever their lengths.
TEST(ProcessEnrollmentsTest, WritesNamesOfEveryLengthWhole) {
  std::string requests;
  std::string expected;
  // Sizes up to 70 go past the 64-byte window, so the longest names cannot fit in one refill.
  for (std::size_t size = 1; size <= 70; ++size) {
    std::string course;
    std::string student;
    for (std::size_t k = 0; k < size; ++k) {
      // The course of size 3 is "ABC", so none of these names is ever ART and each is refused as
      // unknown. The student's letters are shifted by size ("b", "cd", "def"), so a name mixed up
      // with the one before it shows.
      course += static_cast<char>('A' + k % 26);
      student += static_cast<char>('a' + (k + size) % 26);
    }
    requests += course + " " + student + "\n";
    expected += student + " cannot be enrolled in " + course + "\n";
    requests += "ART " + student + "\n";
    // ART has two seats, which go to the students of sizes 1 and 2.
    expected += student + (size <= 2 ? " has enrolled in ART\n" : " cannot be enrolled in ART\n");
  }
  EXPECT_EQ(decide({{"ART", 2}}, requests).output, expected);
}

// What is counted to be warned about: requests for a course the catalogue
// does not hold, and seats given to a student who held one in that course,
// each with the line of its first. The lines are those of the course names,
// whatever blank lines, names on later lines or refills lie between.
TEST(ProcessEnrollmentsTest, CountsUnknownCoursesAndRepeatedSeatsWithTheirFirstLine) {
  struct Case {
    const char* what;
    std::string requests;
    long long decided, unknown, firstUnknown, repeated, firstRepeated;
  };
  const std::vector<Case> cases = {
      {"none of either", "ART Al\nCS101 Al\nART Bo\n", 3, 0, 0, 0, 0},
      {"unknown after blank lines", "ART Al\n\n\nGEO Al\nGEO Bo\n", 3, 2, 4, 0, 0},
      {"a full course is not unknown", "CS101 Al\nCS101 Bo\n", 2, 0, 0, 0, 0},
      {"capacity 0 is not unknown", "BIO Al\n", 1, 0, 0, 0, 0},
      {"wrong case is unknown", "art Al\n", 1, 1, 1, 0, 0},
      {"a student name on a later line", "ART\n\nAl\nGEO Bo\n", 2, 1, 4, 0, 0},
      {"a second seat, refused third", "CS101 Al\nART Al\nART Al\nART Al\n", 4, 0, 0, 1, 3},
      {"names differ by a blank at the end", "ART Al\nART Al \n", 2, 0, 0, 0, 0},
      {"names differ in case", "ART Al\nART al\n", 2, 0, 0, 0, 0},
      {"same student in two courses", "ART Al\nCS101 Al\n", 2, 0, 0, 0, 0},
      {"lines counted by their LF alone", "GEO Al\r\n\r\nART Bo\r\nART Bo\r\nGEO Cy\r\n", 4, 2, 1, 1, 4},
      {"no final line feed", "ART Al\nART Al", 2, 0, 0, 1, 2},
  };
  for (const Case& c : cases) {
    for (const std::size_t step : {0, 1, 3}) {
      const Outcome outcome = decide({{"ART", 2}, {"BIO", 0}, {"CS101", 1}}, c.requests, step);
      const RequestTally& t = outcome.tally;
      EXPECT_EQ(t.decided, c.decided) << c.what << ", " << step << " bytes at a time";
      EXPECT_EQ(t.unknownCourse, c.unknown) << c.what << ", " << step << " bytes at a time";
      EXPECT_EQ(t.firstUnknownLine, c.firstUnknown) << c.what << ", " << step << " bytes at a time";
      EXPECT_EQ(t.repeatedSeat, c.repeated) << c.what << ", " << step << " bytes at a time";
      EXPECT_EQ(t.firstRepeatedLine, c.firstRepeated) << c.what << ", " << step << " bytes at a time";
    }
  }
}

// A repeated seat is still a seat: it is decided as any request and counts.
TEST(ProcessEnrollmentsTest, RepeatedSeatsAreDecidedAsBefore) {
  // The repeat uses up the second and last seat, which is why Bo is refused.
  const Outcome outcome = decide({{"ART", 2}}, "ART Al\nART Al\nART Bo\n");
  EXPECT_EQ(outcome.output, "Al has enrolled in ART\nAl has enrolled in ART\nBo cannot be enrolled in ART\n");
  EXPECT_EQ(outcome.enrolled, (std::vector<int>{2}));
  EXPECT_EQ(outcome.tally.repeatedSeat, 1);
}

// With numCourses 0 there is no record to look at, yet the request is still announced.
TEST(ProcessEnrollmentsTest, EmptyCatalogueRefusesEverything) {
  const Outcome outcome = decide({}, "ART Al\n");
  EXPECT_EQ(outcome.output, "Al cannot be enrolled in ART\n");
}

// Bo is refused although the second ART has five seats free: a full first record does not pass
// requests on to the next.
TEST(ProcessEnrollmentsTest, DuplicateNamesUseTheFirstRecordOnly) {
  const Outcome outcome = decide({{"ART", 1}, {"ART", 5}}, "ART Al\nART Bo\n");
  EXPECT_EQ(outcome.output, "Al has enrolled in ART\nBo cannot be enrolled in ART\n");
  EXPECT_EQ(outcome.enrolled, (std::vector<int>{1, 0}));
}

// A count of 0 is already above -1, so a check for enrolled being equal to capacity would wrongly
// let Al in.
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
  {
    const CaptureStdout capture;
    // Set once the capture is in place, so that the stream is failed for the whole run.
    std::cout.setstate(std::ios::badbit);
    processEnrollments(in, 1, *table);
    // std::cout is shared by the whole process: left failed, it would swallow what later code
    // writes to it.
    std::cout.clear();
  }
  // The record is the only witness here, since nothing can be read from the output: Al holds the
  // one seat and Bo was refused.
  EXPECT_EQ((*table)[0].enrolled, 1);
}

}  // namespace
