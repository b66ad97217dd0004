// The warnings about a course file that was read, as facts for the program
// to word (driver/messages.h): where the file did not match its count, and
// which names it lists more than once. Nothing else of the run changes for
// them.

#ifndef ENROLL_CATALOGUE_CATALOGUE_WARNINGS_H_
#define ENROLL_CATALOGUE_CATALOGUE_WARNINGS_H_

#include <string_view>

#include "catalogue/course_file.h"

// Intentionally copyable; firstTwin points into the reading it came from.
struct CatalogueWarnings {
  // How the file did not match its count (asCounted: it did, no warning),
  // and the count it gives; the records it held whole when it ended early;
  // the course, from 1, whose capacity cannot be read.
  CourseFileEnd end = CourseFileEnd::asCounted;
  int counted = 0;
  int readWhole = 0;
  int unreadableCourse = 0;
  // Names listed more than once (0: no warning), and the first of them as it
  // stands in the file, NUL bytes and all.
  int twinNames = 0;
  std::string_view firstTwin;
};

// The warnings catalogue, read with the count numCourses, calls for.
CatalogueWarnings catalogueWarnings(int numCourses, const CourseFileReading& catalogue);

#endif  // ENROLL_CATALOGUE_CATALOGUE_WARNINGS_H_
