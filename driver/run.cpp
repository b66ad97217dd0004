#include "driver/run.h"

#include "catalogue/course_table.h"
#include "report/report.h"

namespace {

// Whether in stopped being usable: an extraction set badbit because a name
// did not fit in memory, or its buffer reports a read error through
// pubsync().
bool failed(std::istream& in) { return in.bad() || in.rdbuf()->pubsync() == -1; }

}  // namespace

RunOutcome runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut,
                         const LoadWatcher* watcher) {
  RunOutcome outcome;
  int numCourses = 0;
  outcome.count = readCourseCount(coursesIn, numCourses);
  if (outcome.count != CountStatus::read) {
    outcome.status = RunStatus::countUnusable;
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
  outcome.catalogue = readCourses(coursesIn, numCourses, courses, watcher);
  if (failed(coursesIn)) {
    return outcome;
  }
  outcome.requests = processEnrollments(enrollmentIn, numCourses, courses);
  if (failed(enrollmentIn)) {
    return outcome;
  }
  writeReport(reportOut, numCourses, courses);
  outcome.status = RunStatus::completed;
  return outcome;
}
