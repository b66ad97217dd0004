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

// What processEnrollments counted of the requests it decided. A request's
// line is the line its course name stands on, counted from 1; a first line
// is 0 while its count is.
struct RequestTally {
  long long decided = 0;
  // Requests whose student name was not on their course name's line: it was
  // taken from a later line, or the file ended.
  long long withoutStudent = 0;
  // Requests whose course is not in the catalogue.
  long long unknownCourse = 0;
  long long firstUnknownLine = 0;
  // Accepted requests whose student already held a seat in that course: the
  // same course, the same student name byte for byte.
  long long repeatedSeat = 0;
  long long firstRepeatedLine = 0;
};

// Decides every request of enrollmentIn against the first numCourses records
// of courses, writes one flushed decision line per request to std::cout and
// counts accepted students in the records' enrolled fields. Reading stops at
// the first course name that cannot be read. A request is decided only once
// it was read whole: if a name does not fit in memory, or the input's buffer
// reports a read error through pubsync(), or the seat of an accepted request
// cannot be recorded for want of memory, nothing more is decided and badbit
// is set on enrollmentIn; badbit is set too when, every request decided, the
// memory to tell the second seats apart cannot be had (enrollment/
// seat_ledger.h). The state of std::cout is not examined: if it fails,
// the decisions and counts are the same. Returns what it counted of the
// decided requests, for the caller to say; the counts change no decision.
// REQUIRES: courses is in name order (as readCourses leaves it).
RequestTally processEnrollments(std::istream& enrollmentIn, int numCourses, CourseTable& courses);

#endif  // ENROLL_ENROLLMENT_ENROLLMENT_H_
