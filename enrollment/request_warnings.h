// The warnings about the requests that were decided, as facts for the
// program to word (driver/messages.h): requests without a student name,
// naming no course of the catalogue, or giving a student a second seat.
// Nothing else of the run changes for them.

#ifndef ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_
#define ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_

#include "enrollment/enrollment.h"

// Each count is 0 where it calls for no warning. Intentionally copyable.
struct RequestWarnings {
  // Requests that had no student name on their line.
  long long withoutStudent = 0;
  // Requests that name no course of the catalogue, of those decided, and
  // the line of the first; noneKnown when none named a course of it, which
  // says the files are likely not the ones meant.
  long long unknownCourse = 0;
  long long decided = 0;
  long long firstUnknownLine = 0;
  bool noneKnown = false;
  // Requests that gave a student a second seat in a course, and the line of
  // the first.
  long long repeatedSeat = 0;
  long long firstRepeatedLine = 0;
};

// The warnings the requests counted in requests call for.
RequestWarnings requestWarnings(const RequestTally& requests);

#endif  // ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_
