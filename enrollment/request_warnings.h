// The warnings about the requests that were decided, as facts for the
// program to word (driver/messages.h): requests without a student name,
// naming no course of the catalogue, or giving a student a second seat.
// Nothing else of the run changes for them.

#ifndef ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_
#define ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_

#include "enrollment/counted_lines.h"
#include "enrollment/enrollment.h"

// The requests one warning is about (0: no warning), and the line of the
// first of them where the warning gives one.
using WarnedRequests = CountedLines;

// Intentionally copyable.
struct RequestWarnings {
  long long decided = 0;
  WarnedRequests withoutStudent;  // no student name on their line
  WarnedRequests unknownCourse;   // naming no course of the catalogue
  // Whether no decided request named a course of the catalogue: the files
  // are likely not the ones meant.
  bool noneKnown = false;
  WarnedRequests secondSeat;  // giving a student a second seat in a course
};

// The warnings the requests counted in requests call for.
RequestWarnings requestWarnings(const RequestTally& requests);

#endif  // ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_
