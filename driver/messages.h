// Every line the tool writes on standard error. Its failures, the usage line
// and the progress line are worded here; the warnings about an input where
// the input is understood (catalogue/catalogue_warnings.h,
// enrollment/request_warnings.h), and written here.
//
// Each line is "enroll: PATH: reason" (platform/complaint.h) or the usage
// line, gathered as pieces left where they are and written in one piece
// (writeLine, platform/console.h), so that runs sharing a terminal or a log
// never interleave inside it and nothing allocates: a line must still come
// out when memory has run out.

#ifndef ENROLL_DRIVER_MESSAGES_H_
#define ENROLL_DRIVER_MESSAGES_H_

#include "driver/run.h"
#include "platform/progress_line.h"

// "Usage: PROGRAM courseFile enrollmentFile reportFile", with "enroll" for a
// program name that is missing or empty.
void sayUsage(const char* program);

// "enroll: not enough memory", for a failure before any file is named.
void sayOutOfMemory();

// Says what went wrong with each file, each file's first failure, in the
// order course file, enrollment file, report, standard output: the system's
// reason, an input's fault of its text (UTF-16, classic Mac line ends), a
// refusal of the report or of standard output, a course count that cannot
// size a table (the course file's), and a new file of the report's that is
// left over. An input that did not fail may have warnings instead: a
// catalogue that does not match its count or lists a name twice; requests
// without a student name, naming no course of the catalogue, or giving a
// student a second seat. Returns the exit status: 1 when a line said a
// failure, otherwise 0.
int sayHowTheRunEnded(const RunEnd& end);

// Shows "enroll: PATH: 48,000 of 200,000 courses read" on line once it is
// due, or blanks it when numRead is numCourses.
void sayLoadProgress(ProgressLine& line, const char* coursePath, int numRead, int numCourses);

#endif  // ENROLL_DRIVER_MESSAGES_H_
