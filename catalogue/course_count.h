// The first value of a course file: how many courses follow.

#ifndef ENROLL_CATALOGUE_COURSE_COUNT_H_
#define ENROLL_CATALOGUE_COURSE_COUNT_H_

#include <istream>

// Whether the count could be read, or why it cannot size a table.
enum class CountStatus {
  read,
  missing,     // the course file holds nothing but whitespace
  notANumber,  // it does not begin with an integer
  outOfRange,  // the integer does not fit in 32 bits
  negative,
};

// Reads the course count from coursesIn into numCourses and returns
// CountStatus::read, or returns why the count cannot size a table and leaves
// numCourses alone. The stream is left just after the count's last digit.
CountStatus readCourseCount(std::istream& coursesIn, int& numCourses);

#endif  // ENROLL_CATALOGUE_COURSE_COUNT_H_
