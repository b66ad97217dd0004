// One run of the tool over streams that are already open: read the course
// count, create the course table, then read the catalogue, decide the
// requests and write the report, in that order.

#ifndef ENROLL_DRIVER_RUN_H_
#define ENROLL_DRIVER_RUN_H_

#include <istream>
#include <ostream>

// How a run ended: completed, or why the course count could not be used. In
// the latter case nothing was decided and nothing was written.
enum class RunStatus {
  completed,
  countMissing,     // the course file holds nothing but whitespace
  countNotANumber,  // it does not begin with an integer
  countOutOfRange,  // the integer does not fit in 32 bits
  countNegative,
  countTooLarge,  // the table cannot be allocated
};

// A short reason for a status other than completed, for an error message.
const char* describe(RunStatus status);

// Reads the course count from coursesIn, creates a table of exactly that many
// default records, and runs readCourses, processEnrollments and writeReport
// over it. The table is released on return.
RunStatus runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut);

#endif  // ENROLL_DRIVER_RUN_H_
