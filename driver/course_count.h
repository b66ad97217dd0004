// The first value of a course file: how many courses follow.

#ifndef ENROLL_DRIVER_COURSE_COUNT_H_
#define ENROLL_DRIVER_COURSE_COUNT_H_

#include <istream>

#include "driver/run.h"

// Reads the course count from coursesIn into numCourses and returns
// RunStatus::completed, or returns why the count cannot size a table (missing,
// not a number, out of 32 bits, negative) and leaves numCourses alone. The
// stream is left just after the count's last digit.
RunStatus readCourseCount(std::istream& coursesIn, int& numCourses);

#endif  // ENROLL_DRIVER_COURSE_COUNT_H_
