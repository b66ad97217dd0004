#include "driver/run.h"

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "driver/course_count.h"
#include "enrollment/enrollment.h"
#include "report/report.h"

const char* describeCount(RunStatus status) {
  switch (status) {
    case RunStatus::countMissing:
      return "missing course count";
    case RunStatus::countNotANumber:
      return "course count is not a number";
    case RunStatus::countOutOfRange:
      return "course count is out of range";
    default:
      return "course count is negative";
  }
}

namespace {

// Whether in stopped being usable: an extraction set badbit because a name
// did not fit in memory, or its buffer reports a read error through
// pubsync().
bool failed(std::istream& in) { return in.bad() || in.rdbuf()->pubsync() == -1; }

}  // namespace

RunOutcome runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut) {
  RunOutcome outcome;
  int numCourses = 0;
  outcome.status = readCourseCount(coursesIn, numCourses);
  if (outcome.status != RunStatus::completed) {
    return outcome;
  }
  outcome.numCourses = numCourses;
  // The count comes from outside: a table that cannot be had is a reported
  // failure, not an abort.
  CourseTable courses(numCourses);
  if (!courses.allocated()) {
    outcome.status = RunStatus::countTooLarge;
    return outcome;
  }
  outcome.status = RunStatus::inputFailed;
  outcome.catalogue = readCourses(coursesIn, numCourses, courses);
  if (failed(coursesIn)) {
    return outcome;
  }
  outcome.requestsWithoutStudent = processEnrollments(enrollmentIn, numCourses, courses);
  if (failed(enrollmentIn)) {
    return outcome;
  }
  // Only now is the report created (or replaced), even when it stays empty.
  reportOut.flush();
  writeReport(reportOut, numCourses, courses);
  outcome.status = RunStatus::completed;
  return outcome;
}
