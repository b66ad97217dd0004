/*
 * Reads the count by stream extraction and turns each way it can fail into a status.
 */
#include "catalogue/course_count.h"

#include <cstdint>
#include <limits>

CountStatus readCourseCount(std::istream& coursesIn, int& numCourses) {
  // Skipping whitespace first tells a blank file, which is missing its count, from one that begins
  // with other text.
  coursesIn >> std::ws;
  if (coursesIn.eof()) {
    return CountStatus::missing;
  }
  std::int32_t count = 0;
  if (!(coursesIn >> count)) {
    // On overflow the stream stores the nearest limit; otherwise 0.
    const bool overflowed =
        count == std::numeric_limits<std::int32_t>::max() || count == std::numeric_limits<std::int32_t>::min();
    return overflowed ? CountStatus::outOfRange : CountStatus::notANumber;
  }
  if (count < 0) {
    return CountStatus::negative;
  }
  numCourses = count;
  return CountStatus::read;
}
