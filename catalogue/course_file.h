// Reading the catalogue from a course file.
//
// A course file is text read as whitespace-separated values: the number of
// courses, then each course's name (a token) and capacity (an integer). Line
// breaks only separate values. The count is read by the caller; readCourses
// reads the records that follow it.

#ifndef ENROLL_CATALOGUE_COURSE_FILE_H_
#define ENROLL_CATALOGUE_COURSE_FILE_H_

#include <istream>
#include <string>

#include "catalogue/course_table.h"

// How a course file matched its count.
enum class CourseFileEnd {
  asCounted,           // numCourses records, then nothing but whitespace
  endsEarly,           // the file ends before numCourses records were read whole
  unreadableCapacity,  // a capacity is not an integer, or is outside 32 bits
  textAfter,           // text follows the last of the numCourses records
};

// Told how far a long load has come: every few thousand records, and once at
// the end, with numRead == numCourses. Intentionally copyable.
struct LoadWatcher {
  void (*seen)(void* context, int numRead, int numCourses) = nullptr;
  void* context = nullptr;
};

struct CourseFileReading {
  CourseFileEnd end = CourseFileEnd::asCounted;
  int wholeRecords = 0;  // records read with both name and capacity
  // Names listed more than once (an empty name is never counted), and the
  // first of them in name order. Only the first record of a name takes
  // students.
  int twinNames = 0;
  std::string firstTwin;
};

// Reads exactly numCourses records from coursesIn into courses, in name order,
// and seals the table.
// The end of the file or a malformed value changes nothing in the reading:
// once an extraction fails, every record after it is an empty-named record
// with capacity 0. A capacity that is not an integer, or is outside 32 bits,
// leaves that record's capacity at 0. A name too large for memory sets badbit
// on coursesIn, as the stream's own extraction does; the records after it are
// empty-named, as after any failure. What follows the last record is only
// looked at, up to its first byte that is not whitespace, and only as far as
// the stream can give it without waiting (rdbuf()->in_avail() > 0). Returns
// how the file matched its count and which names it lists more than once,
// for the caller to say; if memory for the first such name cannot be had,
// badbit is set on coursesIn. A watcher, when given, hears how far the load
// has come.
// REQUIRES: courses holds numCourses default records; numCourses >= 0.
CourseFileReading readCourses(std::istream& coursesIn, int numCourses, CourseTable& courses,
                              const LoadWatcher* watcher = nullptr);

#endif  // ENROLL_CATALOGUE_COURSE_FILE_H_
