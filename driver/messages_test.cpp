/*
 * Checks the exact text and exit status that the driver's messages produce, without running the
 * tool. Tests fill a RunEnd by hand, pass it to sayHowTheRunEnded while standard error is
 * captured, and compare the result with the expected lines put through asWritten. The failure
 * table also checks the returned status, 1 for a failure and 0 for a clean run or one that only
 * warns. The warning tests share two helpers, one that captures the text and insists on status 0,
 * and one that puts the program and file name before each expected line.
 */
#include "driver/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "files/input_file.h"
#include "tests/support/capture_stderr.h"
#include "tests/support/text_mode.h"

namespace {

TEST(MessagesTest, UsageNamesTheProgramAsTyped) {
  // A null or empty program name falls back to "enroll", while "./enroll" is repeated with its
  // folder part.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"./enroll", "Usage: ./enroll courseFile enrollmentFile reportFile\n"},
      {"", "Usage: enroll courseFile enrollmentFile reportFile\n"},
      {nullptr, "Usage: enroll courseFile enrollmentFile reportFile\n"},
  };
  for (const auto& [program, line] : cases) {
    CaptureStderr capture;
    sayUsage(program);
    EXPECT_EQ(capture.text(), asWritten(line)) << (program != nullptr ? program : "no program name");
  }
}

// A run's end, as a table's row builds it.
RunEnd ended(RunStatus status) {
  // Starts with no error, fault or refusal, so a row sets only the fields it is about. The three
  // short paths let an expected line show which file is blamed: c.txt for courses, e.txt for
  // requests, r.txt for the report.
  RunEnd end("c.txt", "e.txt", "r.txt");
  end.run.status = status;
  return end;
}

TEST(MessagesTest, EachFileSaysItsFirstFailureOrItsWarning) {
  struct Case {
    const char* what;
    RunEnd end;
    std::string lines;
    int status;
  };
  // Filled by push_back and not by one initializer, because most rows first need a named RunEnd
  // whose fields can be set. Each row takes a copy, so later changes to the variable would not
  // reach it.
  std::vector<Case> cases;
  cases.push_back({"a clean run", ended(RunStatus::completed), "", 0});
  // The text after the path is the system's own wording, so the expected line is built with
  // strerror and not spelled out.
  RunEnd missing = ended(RunStatus::notRun);
  missing.courseError = ENOENT;
  cases.push_back({"a course file that cannot be opened", missing,
                   std::string("enroll: c.txt: ") + std::strerror(ENOENT) + "\n", 1});
  // A fault of the text carries no errno value: enrollmentError stays 0 and the line follows from
  // enrollmentFault alone.
  RunEnd unicode = ended(RunStatus::notRun);
  unicode.enrollmentFault = TextFault::utf16;
  cases.push_back({"UTF-16 requests", unicode, "enroll: e.txt: is UTF-16 text; save it as UTF-8\n", 1});
  RunEnd classicMac = ended(RunStatus::notRun);
  classicMac.enrollmentFault = TextFault::classicMac;
  cases.push_back({"classic Mac requests", classicMac,
                   "enroll: e.txt: has CR line ends (classic Mac); save it with LF or CR LF line ends\n", 1});
  // In the rows for a refused report, up to the one changed under the run, reportError stays 0.
  // The wording is fixed for each Refusal and has no strerror part.
  RunEnd locked = ended(RunStatus::notRun);
  locked.refusal = Refusal::unreadable;
  cases.push_back({"a report that cannot be read", locked,
                   "enroll: r.txt: cannot be read to see that it is a report; remove it or name another file\n", 1});
  RunEnd inUse = ended(RunStatus::notRun);
  inUse.refusal = Refusal::inUse;
  cases.push_back({"a report another program holds", inUse,
                   "enroll: r.txt: is in use by another program; close it there or name another file\n", 1});
  RunEnd planted = ended(RunStatus::notRun);
  planted.refusal = Refusal::untrustedLink;
  cases.push_back({"a link another user planted", planted,
                   "enroll: r.txt: is a link another user owns in a shared folder; it is not followed\n", 1});
  RunEnd others = ended(RunStatus::notRun);
  others.refusal = Refusal::othersFile;
  cases.push_back({"a file another user planted", others,
                   "enroll: r.txt: is a file another user owns in a shared folder; it is not written\n", 1});
  // The status is completed and the exit status is still 1: runOverFiles commits the report after
  // the last request is decided, so a refusal can still arrive then.
  RunEnd changed = ended(RunStatus::completed);
  changed.refusal = Refusal::placeChanged;
  cases.push_back({"a report changed under the run", changed,
                   "enroll: r.txt: changed while the run was under way; the report was not written\n", 1});
  // outputRefusal concerns standard output, so the line names that in place of a path, although
  // the fault lies in where the user sent it.
  RunEnd intoInput = ended(RunStatus::notRun);
  intoInput.outputRefusal = Refusal::secondInput;
  cases.push_back(
      {"standard output on the requests", intoInput, "enroll: standard output: is the enrollment file\n", 1});
  RunEnd lost = ended(RunStatus::completed);
  lost.outputError = ENOSPC;
  cases.push_back({"decisions lost", lost, std::string("enroll: standard output: ") + std::strerror(ENOSPC) + "\n", 1});
  // countUnusable says only that the count failed; run.count holds the reason, and the message is
  // chosen by it.
  RunEnd negative = ended(RunStatus::countUnusable);
  negative.run.count = CountStatus::negative;
  cases.push_back({"a negative count", negative, "enroll: c.txt: course count is negative\n", 1});
  RunEnd large = ended(RunStatus::countTooLarge);
  // This count is expected without separators, unlike the request tallies further down, where
  // 1234567 becomes 1,234,567.
  large.run.numCourses = 2147483647;
  cases.push_back({"a count too large", large, "enroll: c.txt: not enough memory for 2147483647 courses\n", 1});
  // Both inputs warn in one run: the course file's line comes first, and the exit status stays 0.
  // wholeRecords is not set here, and the "after 0" in the expected line relies on its starting at
  // 0.
  RunEnd warned = ended(RunStatus::completed);
  warned.run.numCourses = 1;
  warned.run.catalogue.end = CourseFileEnd::endsEarly;
  warned.run.requests.withoutStudent = 1;
  cases.push_back({"warnings only", warned,
                   "enroll: c.txt: warning: the count says 1 course but the file ends after 0\n"
                   "enroll: e.txt: warning: 1 request had no student name on its line\n",
                   0});
  RunEnd twins = ended(RunStatus::completed);
  twins.run.catalogue.twinNames = 1;
  twins.run.catalogue.firstTwin = std::string("A\0B", 3);
  // The name holds a NUL byte, so both strings need an explicit length; without one they would end
  // at the NUL. The 102 bytes are the 15 of "enroll: c.txt: " and the 87 of the warning.
  cases.push_back(
      {"a warning that names a name with a NUL byte", twins,
       std::string("enroll: c.txt: warning: 1 course name is listed more than once (\"A\0B\"); only the first takes "
                   "students\n",
                   102),
       0});
  // Three fields are set but two lines expected: a refusal takes the place of reportError for the
  // same file. The ENOMEM text must not appear, and the inputFailed status adds no line of its
  // own.
  RunEnd several = ended(RunStatus::inputFailed);
  several.enrollmentError = EIO;
  several.reportError = ENOMEM;
  several.refusal = Refusal::otherKind;  // the refusal is what stopped the report
  cases.push_back({"failures of two files", several,
                   std::string("enroll: e.txt: ") + std::strerror(EIO) +
                       "\nenroll: r.txt: exists and is not a report; remove it or name another file\n",
                   1});
  // ENOMEM has a fixed wording here and not strerror's, so this expected line is the same on every
  // platform.
  RunEnd memory = ended(RunStatus::completed);
  memory.reportError = ENOMEM;
  cases.push_back({"no memory for the report", memory, "enroll: r.txt: not enough memory\n", 1});
  // The one case where a single file gets two failure lines: first why the report failed, then
  // that its new file could not be removed, each with its own errno text.
  RunEnd leftover = ended(RunStatus::completed);
  leftover.reportError = EIO;
  leftover.leftoverError = EACCES;
  leftover.leftover = ".r.txt.enroll-12-abcdef";
  const std::string ioError = std::strerror(EIO);  // strerror's text may be overwritten by the next call
  const std::string denied = std::strerror(EACCES);
  cases.push_back(
      {"a new file that cannot be removed", leftover,
       "enroll: r.txt: " + ioError +
           "\nenroll: r.txt: the new file .r.txt.enroll-12-abcdef left beside it cannot be removed: " + denied + "\n",
       1});
  for (const Case& c : cases) {
    // A new capture for each row keeps one row's text out of the next comparison.
    CaptureStderr capture;
    const int status = sayHowTheRunEnded(c.end);
    EXPECT_EQ(capture.text(), asWritten(c.lines)) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
}

// What a run's end says on standard error; a run that only warns ends with
// status 0.
std::string warningsSaid(const RunEnd& end) {
  CaptureStderr capture;
  // EXPECT_EQ and not ASSERT_EQ, which can only be used in a function that returns void.
  EXPECT_EQ(sayHowTheRunEnded(end), 0);
  return capture.text();
}

// Each line of lines, as said about the file path.
std::string eachAbout(const std::string& path, const std::string& lines) {
  std::string said;
  // Takes one line a round, its LF included. For "a\nbc\n", at goes 0, 2, 5 and the loop ends at
  // the size. Every line must end in LF: without one, find gives npos, npos + 1 wraps to 0 and the
  // loop would start over without end. Empty input gives an empty result, which is how a row
  // expects silence.
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t next = lines.find('\n', at) + 1;
    said += "enroll: " + path + ": " + lines.substr(at, next - at);
    at = next;
  }
  return asWritten(said);
}

// The counts in the warnings, in words that agree with them: 0 and 1 are
// where a slip in the plural shows.
TEST(MessagesTest, CatalogueWarningsCountInWordsThatAgree) {
  struct Case {
    int numCourses;
    CourseFileEnd end;
    int wholeRecords;
    std::string lines;
  };
  // The unreadable capacity is blamed on course 1 because 0 whole records came before it. In the
  // rows that end early, numCourses decides between "course" and "courses", and the number after
  // "ends after" stands without a noun.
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
    RunEnd end = ended(RunStatus::completed);
    end.run.numCourses = c.numCourses;
    end.run.catalogue.end = c.end;
    end.run.catalogue.wholeRecords = c.wholeRecords;
    EXPECT_EQ(warningsSaid(end), eachAbout("c.txt", c.lines));
  }
}

// The names listed twice: the count grouped in threes, singular for 1, the
// name as it stands in the file.
TEST(MessagesTest, CatalogueWarningsNameTheFirstTwin) {
  struct Case {
    int twinNames;
    std::string firstTwin;
    std::string lines;
  };
  // With one twin the name stands alone in the brackets; with more it is introduced by "the
  // first:" and the ending becomes "of each". The length 87 counts the NUL inside the name and the
  // final LF.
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
    RunEnd end = ended(RunStatus::completed);
    end.run.catalogue.twinNames = c.twinNames;
    end.run.catalogue.firstTwin = c.firstTwin;
    EXPECT_EQ(warningsSaid(end), eachAbout("c.txt", c.lines));
  }
}

// Counts grouped in threes, singular for 1, and the plain word when no
// request named a course at all.
TEST(MessagesTest, RequestWarningsCountInWordsThatAgree) {
  // Ends the warning when no request at all matched a course. It begins with the colon and ends
  // with the LF, so that the joined text is one whole line for eachAbout.
  const char* const causes =
      ": is it a spreadsheet not saved as text, a file in another encoding than the course file, or the wrong "
      "file?\n";
  struct Case {
    long long withoutStudent, decided, unknown, firstUnknown, repeated, firstRepeated;
    std::string lines;
  };
  // The wording depends on how unknown compares with decided. 1,204 of 100,000 gives both numbers
  // and the first line; 1 of 2 gives "names" and "on line"; 100,000 of 100,000 drops the line
  // number and suggests causes. The row with all three warnings fixes their order: no student,
  // unknown course, repeated seat.
  const std::vector<Case> cases = {
      {2, 0, 0, 0, 0, 0, "warning: 2 requests had no student name on their line\n"},
      {1, 0, 0, 0, 0, 0, "warning: 1 request had no student name on its line\n"},
      {1234567, 0, 0, 0, 0, 0, "warning: 1,234,567 requests had no student name on their line\n"},
      {0, 100000, 1204, 3, 0, 0,
       "warning: 1,204 of 100,000 requests name no course of the catalogue (the first on line 3)\n"},
      {0, 2, 1, 1234, 0, 0, "warning: 1 of 2 requests names no course of the catalogue (on line 1,234)\n"},
      {0, 100000, 100000, 1, 0, 0,
       std::string("warning: none of the 100,000 requests names a course of the catalogue") + causes},
      {0, 1, 1, 1, 0, 0, std::string("warning: the only request names no course of the catalogue") + causes},
      {0, 3000, 0, 0, 797, 1204,
       "warning: 797 requests gave a student a second seat in a course (the first on line 1,204)\n"},
      {0, 3000000, 0, 0, 1204, 12345,
       "warning: 1,204 requests gave a student a second seat in a course (the first on line 12,345)\n"},
      {0, 3000, 0, 0, 1, 7, "warning: 1 request gave a student a second seat in a course (on line 7)\n"},
      {1, 3000, 2, 5, 1, 7,
       "warning: 1 request had no student name on its line\n"
       "warning: 2 of 3,000 requests name no course of the catalogue (the first on line 5)\n"
       "warning: 1 request gave a student a second seat in a course (on line 7)\n"},
      {0, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    RunEnd end = ended(RunStatus::completed);
    // A reference, so that the assignments below reach end itself and not a copy of its tally.
    RequestTally& requests = end.run.requests;
    requests.withoutStudent = c.withoutStudent;
    requests.decided = c.decided;
    requests.unknownCourse = c.unknown;
    requests.firstUnknownLine = c.firstUnknown;
    requests.repeatedSeat = c.repeated;
    requests.firstRepeatedLine = c.firstRepeated;
    EXPECT_EQ(warningsSaid(end), eachAbout("e.txt", c.lines));
  }
}

}  // namespace
