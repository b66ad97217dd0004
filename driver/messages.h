// Every line the tool writes on standard error, worded here: its failures,
// the usage line, the progress line, and the warnings about an input, from
// what readCourses and processEnrollments counted of it. The words enroll-csv says alike are platform/phrases.h's.
//
// Each line is "enroll: PATH: reason" (platform/complaint.h) or the usage
// line, written as one MessageLine (platform/message_line.h): in one write,
// so that runs sharing a terminal or a log never interleave inside it, and
// allocating nothing, so that a line still comes out when memory has run out.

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
