/*
 * Tells apart the ways in which a stream can fail to start with a usable count, and sets
 * numCourses only after every check has passed.
 */
#include "driver/course_count.h"

#include <cstdint>
#include <limits>

RunStatus readCourseCount(std::istream& coursesIn, int& numCourses) {
  // Skipping blanks first makes a blank stream count as missing.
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
