// One run of the tool over streams that are already open: read the course
// count, create the course table, then read the catalogue, decide the
// requests and write the report, in that order.

#ifndef ENROLL_DRIVER_RUN_H_
#define ENROLL_DRIVER_RUN_H_

#include <istream>
#include <ostream>

#include "catalogue/course_file.h"

// How a run ended: completed, or why it stopped. A run that stopped wrote
// nothing to the report; one that stopped on the course file decided nothing,
// and one that stopped on the enrollment file decided only requests read
// whole before the failure.
enum class RunStatus {
  completed,
  countMissing,     // the course file holds nothing but whitespace
  countNotANumber,  // it does not begin with an integer
  countOutOfRange,  // the integer does not fit in 32 bits
  countNegative,
  countTooLarge,  // the table of that many courses cannot be allocated
  inputFailed,    // an input stream went bad (badbit): a read error, which its
                  // buffer reports through pubsync(), or no memory for a name
};

struct RunOutcome {
  RunStatus status = RunStatus::completed;
  int numCourses = 0;  // the course count, once it was read
  // How the course file matched its count, once the catalogue was read.
  CourseFileReading catalogue;
  // Decided requests whose student name was not on their course name's line.
  int requestsWithoutStudent = 0;
};

// Why the course count cannot size a table, for an error message; status is
// one of the count's failures other than countTooLarge.
const char* describeCount(RunStatus status);

// Reads the course count from coursesIn, creates a table of exactly that many
// default records, and runs readCourses, processEnrollments and writeReport
// over it. reportOut is flushed, then written, only once the catalogue was
// read and every request decided, so that a report stream that opens its
// file at the first flush (TextFile::openForWritingLater) leaves an existing
// report as it was when the run stops earlier. The table is released on
// return.
RunOutcome runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut);

#endif  // ENROLL_DRIVER_RUN_H_
