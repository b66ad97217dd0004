/*
 * Checks the wording of warnAboutRequests. Each case fills a RequestTally by hand, passes it on
 * with a sink that collects what is said, and compares the collected text whole, so that an extra,
 * absent or misplaced warning fails as well.
 */
#include "enrollment/request_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/reason_lines.h"

namespace {

// Counts grouped in threes, singular for 1, and the plain word when no
// request named a course at all.
TEST(RequestWarningsTest, CountInWordsThatAgree) {
  // Ends the text of the two cases where unknown equals decided, 100000 of 100000 and 1 of 1. The
  // line feed is not part of the reason handed to the sink.
  const char* const causes =
      ": is it a spreadsheet not saved as text, a file in another encoding than the course file, or the wrong "
      "file?\n";
  struct Case {
    long long withoutStudent, decided, unknown, firstUnknown, repeated, firstRepeated;
    std::string lines;
  };
  // The last case has unknown equal to decided, both 0, and must stay silent: unknown is tested
  // for being above 0 before the two are compared. The case before it fixes the order of the three
  // warnings.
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
    RequestTally requests;
    requests.withoutStudent = c.withoutStudent;
    requests.decided = c.decided;
    requests.unknownCourse = c.unknown;
    requests.firstUnknownLine = c.firstUnknown;
    requests.repeatedSeat = c.repeated;
    requests.firstRepeatedLine = c.firstRepeated;
    // A new collector for each case keeps earlier warnings out of the comparison.
    const ReasonLines said;
    warnAboutRequests(requests, said.sink());
    EXPECT_EQ(said.lines(), c.lines);
  }
}

}  // namespace
