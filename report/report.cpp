/*
 * Prints the first numCourses records, one line each; std::endl flushes every line, which the
 * flush test relies on.
 */
#include "report/report.h"

std::ostream& operator<<(std::ostream& out, const Course& course) {
  return out << "\"" << course.name << "\"," << course.enrolled;
}

void writeReport(std::ostream& reportOut, int numCourses, const CourseTable& courses) {
  for (int i = 0; i < numCourses; ++i) {
    reportOut << courses[i] << std::endl;
  }
}
