// Deciding enrollment requests, first come, first served.
//
// An enrollment file is text holding one request after another: a course name
// (a token), then, after any whitespace including line breaks, the student's
// name up to the end of its line. Each request is decided in file order and
// announced on standard output as one line:
//   STUDENT has enrolled in COURSE      while the course has room
//   STUDENT cannot be enrolled in COURSE when it is full or unknown

#ifndef ENROLL_ENROLLMENT_ENROLLMENT_H_
#define ENROLL_ENROLLMENT_ENROLLMENT_H_

#include <istream>

#include "catalogue/course_table.h"

// Decides every request of enrollmentIn against the first numCourses records
// of courses, writes one flushed decision line per request to std::cout and
// counts accepted students in the records' enrolled fields. Reading stops at
// the first course name that cannot be read. A request is decided only once
// it was read whole: if a name does not fit in memory, or the input's buffer
// reports a read error through pubsync(), nothing more is decided and badbit
// is set on enrollmentIn. The state of std::cout is not examined: if it fails,
// the decisions and counts are the same. Returns how many of the decided
// requests had no student name on the line of their course name: the name was
// taken from a later line, or the file ended.
// REQUIRES: courses is in name order (as readCourses leaves it).
int processEnrollments(std::istream& enrollmentIn, int numCourses, CourseTable& courses);

#endif  // ENROLL_ENROLLMENT_ENROLLMENT_H_
