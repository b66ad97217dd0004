// The warnings about the requests that were decided, for a person at the
// console: requests without a student name, naming no course of the
// catalogue, or giving a student a second seat. Nothing else of the run
// changes for them.

#ifndef ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_
#define ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_

#include "enrollment/enrollment.h"
#include "text/reason_sink.h"

// Hands sink the reason of each warning requests calls for, if any, in this
// order, singular for one request, counts and line numbers grouped in
// threes: "warning: 1,204 requests had no student name on their line";
// "warning: 1,204 of 100,000 requests name no course of the catalogue (the
// first on line 3)", or, when none named a course of it,
// "warning: none of the 100,000 requests names a course of the catalogue: is
// it a spreadsheet not saved as text, a file in another encoding than the
// course file, or the wrong file?"; "warning: 797 requests gave a student a
// second seat in a course (the first on line 1,204)".
void warnAboutRequests(const RequestTally& requests, const ReasonSink& sink);

#endif  // ENROLL_ENROLLMENT_REQUEST_WARNINGS_H_
