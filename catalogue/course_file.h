// Reading the catalogue from a course file.
//
// A course file is text read as whitespace-separated values: the number of
// courses, then each course's name (a token) and capacity (an integer). Line
// breaks only separate values. The count is read by the caller; readCourses
// reads the records that follow it.

#ifndef ENROLL_CATALOGUE_COURSE_FILE_H_
#define ENROLL_CATALOGUE_COURSE_FILE_H_

#include <istream>

#include "catalogue/course.h"

// Reads exactly numCourses records from coursesIn into courses, in name order,
// and seals the table.
// There is no check for the end of the file or a malformed value: once an
// extraction fails, every record after it is an empty-named record with
// capacity 0. A capacity that is not an integer, or is outside 32 bits, leaves
// that record's capacity at 0. Anything after the last record is not read. A
// name too large for memory sets badbit on coursesIn, as the stream's own
// extraction does; the records after it are empty-named, as after any failure.
// REQUIRES: courses holds numCourses default records; numCourses >= 0.
void readCourses(std::istream& coursesIn, int numCourses, CourseTable& courses);

#endif  // ENROLL_CATALOGUE_COURSE_FILE_H_
