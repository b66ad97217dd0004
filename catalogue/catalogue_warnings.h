// The warnings about a course file that was read, for a person at the
// console: where it did not match its count, and which names it lists more
// than once. Nothing else of the run changes for them.

#ifndef ENROLL_CATALOGUE_CATALOGUE_WARNINGS_H_
#define ENROLL_CATALOGUE_CATALOGUE_WARNINGS_H_

#include "catalogue/course_file.h"
#include "text/reason_sink.h"

// Hands sink the reason of each warning catalogue calls for, if any, in this
// order: "warning: the count says 2 courses but the file ends after 1",
// "warning: the capacity of course 3 cannot be read; the rest of the file is
// ignored" or "warning: text after the last of the 2 courses is ignored"
// (numCourses is the count); then "warning: 1,234 course names are listed
// more than once (the first: "NAME"); only the first of each takes
// students", the name as it stands in the file, NUL bytes and all, and
// singular for one name.
void warnAboutCatalogue(int numCourses, const CourseFileReading& catalogue, const ReasonSink& sink);

#endif  // ENROLL_CATALOGUE_CATALOGUE_WARNINGS_H_
