// The report: one line per course, in table order, of the form "NAME",COUNT.
//
// Names are written exactly as read, with no escaping of quotes or commas;
// the count is the number of accepted requests in plain decimal.

#ifndef ENROLL_REPORT_REPORT_H_
#define ENROLL_REPORT_REPORT_H_

#include <ostream>

#include "catalogue/course_table.h"

// Writes "NAME",ENROLLED for course, with no line end.
std::ostream& operator<<(std::ostream& out, const Course& course);

// Writes one line per record of courses, each ended and flushed.
void writeReport(std::ostream& reportOut, int numCourses, const CourseTable& courses);

#endif  // ENROLL_REPORT_REPORT_H_
