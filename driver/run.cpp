#include "driver/run.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "catalogue/lead_key.h"
#include "catalogue/name_key.h"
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
  int numCourses = 0;
  const RunStatus status = readCourseCount(coursesIn, numCourses);
  if (status != RunStatus::completed) {
    return {status, 0};
  }
  // The count comes from outside: a table that cannot be had is a reported
  // failure, not an abort.
  const auto size = static_cast<std::size_t>(numCourses);
  const std::unique_ptr<Course[]> courses(new (std::nothrow) Course[size]);
  // Beside the records, the keys of their names (zero, as for empty names).
  const std::unique_ptr<std::uint64_t[]> keyHigh(new (std::nothrow) std::uint64_t[size]());
  const std::unique_ptr<std::uint64_t[]> keyLow(new (std::nothrow) std::uint64_t[size]());
  const std::unique_ptr<std::uint32_t[]> keyLead(new (std::nothrow) std::uint32_t[size]());
  if (!courses || !keyHigh || !keyLow || !keyLead) {
    return {RunStatus::countTooLarge, numCourses};
  }
  NameKeys keys{keyHigh.get(), keyLow.get(), keyLead.get(), -1};
  readCourses(coursesIn, numCourses, courses.get(), keys);
  if (failed(coursesIn)) {
    return {RunStatus::inputFailed, numCourses};
  }
  // The table is complete: the lookups can have their lead keys.
  prepareLeadKeys(courses.get(), keys, numCourses);
  processEnrollments(enrollmentIn, numCourses, courses.get(), keys);
  if (failed(enrollmentIn)) {
    return {RunStatus::inputFailed, numCourses};
  }
  // Only now is the report created (or replaced), even when it stays empty.
  reportOut.flush();
  writeReport(reportOut, numCourses, courses.get());
  return {RunStatus::completed, numCourses};
}
