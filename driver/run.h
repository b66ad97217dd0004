// One run of the tool: over streams that are already open, read the course
// count, create the course table, then read the catalogue, decide the
// requests and write the report, in that order (runEnrollment); around it,
// the files the user named, opened, checked and closed (runOverFiles).

#ifndef ENROLL_DRIVER_RUN_H_
#define ENROLL_DRIVER_RUN_H_

#include <istream>
#include <ostream>

#include "catalogue/course_count.h"
#include "catalogue/course_file.h"
#include "enrollment/enrollment.h"
#include "files/input_file.h"
#include "files/output_guard.h"

// How a run ended: completed, or why it stopped. A run that stopped wrote
// nothing to the report; one that stopped on the course file decided nothing,
// and one that stopped on the enrollment file decided only requests read
// whole before the failure.
enum class RunStatus {
  notRun,         // nothing was read: an input could not be opened, or
                  // the report or standard output was refused
  completed,      // every request was decided and the report written
  countUnusable,  // the course count cannot size a table (RunOutcome::count says why)
  countTooLarge,  // the table of that many courses cannot be allocated
  inputFailed,    // an input stream went bad (badbit): a read error, which its
                  // buffer reports through pubsync(), or no memory for a name
};

struct RunOutcome {
  RunStatus status = RunStatus::notRun;
  CountStatus count = CountStatus::read;
  int numCourses = 0;  // the course count, once it was read
  // How the course file matched its count, once the catalogue was read.
  CourseFileReading catalogue;
  // What was counted of the decided requests.
  RequestTally requests;
};

// Reads the course count from coursesIn, creates a table of exactly that many
// default records, and runs readCourses, processEnrollments and writeReport
// over it. Nothing is written to reportOut unless the catalogue was read and
// every request decided. A watcher, when given, hears how far the load of the
// catalogue has come. The table is released on return.
RunOutcome runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut,
                         const LoadWatcher* watcher = nullptr);

// How each file of a run ended, for sayHowTheRunEnded (driver/messages.h).
struct RunEnd {
  RunEnd(const char* courses, const char* enrollment, const char* report)
      : coursePath(courses), enrollmentPath(enrollment), reportPath(report) {}

  const char* coursePath;
  const char* enrollmentPath;
  const char* reportPath;
  int courseError = 0;  // the files' first failures, errno values
  int enrollmentError = 0;
  TextFault courseFault = TextFault::none;  // or the inputs' faults of their text
  TextFault enrollmentFault = TextFault::none;
  int reportError = 0;
  int leftoverError = 0;                  // the failure to remove the report's new file,
  const char* leftover = nullptr;         // which is left beside it under this name
  Refusal refusal = Refusal::none;        // why the report was refused
  Refusal outputRefusal = Refusal::none;  // why standard output was
  int outputError = 0;                    // standard output's failure to write
  RunOutcome run;
};

// The whole run over the files the user named: opens the inputs, checks
// standard output and the report before anything is decided, runs
// runEnrollment with decisions on standard output, and commits the report
// only when the run completed, rolling it back otherwise. The progress of a
// long load is shown on a terminal. Says how each file ended
// (sayHowTheRunEnded) and returns the exit status it gives.
int runOverFiles(const char* coursePath, const char* enrollmentPath, const char* reportPath);

#endif  // ENROLL_DRIVER_RUN_H_
