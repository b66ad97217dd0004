#include "driver/run.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "enrollment/enrollment.h"
#include "report/report.h"

namespace {

RunStatus readCourseCount(std::istream& coursesIn, int& numCourses) {
  coursesIn >> std::ws;
  if (coursesIn.eof()) {
    return RunStatus::countMissing;
  }
  std::int32_t count = 0;
  if (!(coursesIn >> count)) {
    // On overflow the stream stores the nearest limit; otherwise 0.
    const bool overflowed =
        count == std::numeric_limits<std::int32_t>::max() || count == std::numeric_limits<std::int32_t>::min();
    return overflowed ? RunStatus::countOutOfRange : RunStatus::countNotANumber;
  }
  if (count < 0) {
    return RunStatus::countNegative;
  }
  numCourses = count;
  return RunStatus::completed;
}

}  // namespace

const char* describe(RunStatus status) {
  switch (status) {
    case RunStatus::completed:
      return "completed";
    case RunStatus::countMissing:
      return "missing course count";
    case RunStatus::countNotANumber:
      return "course count is not a number";
    case RunStatus::countOutOfRange:
      return "course count is out of range";
    case RunStatus::countNegative:
      return "course count is negative";
    case RunStatus::countTooLarge:
      return "course count is too large: not enough memory for the table";
  }
  return "unknown failure";
}

RunStatus runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut) {
  int numCourses = 0;
  const RunStatus status = readCourseCount(coursesIn, numCourses);
  if (status != RunStatus::completed) {
    return status;
  }
  // The count comes from outside: a table that cannot be had is a reported
  // failure, not an abort.
  const std::unique_ptr<Course[]> courses(new (std::nothrow) Course[static_cast<std::size_t>(numCourses)]);
  if (!courses) {
    return RunStatus::countTooLarge;
  }
  readCourses(coursesIn, numCourses, courses.get());
  processEnrollments(enrollmentIn, numCourses, courses.get());
  writeReport(reportOut, numCourses, courses.get());
  return RunStatus::completed;
}
