// Which files the report may be written over.
//
// The report must never replace a file the user still needs: one of the
// run's inputs, or an existing file that holds something other than a report
// (an enrollment file named in the report's place, notes). A file is judged
// by what is open on a descriptor, never by its name, so that no link or
// rename between the check and the writing can change which file it is.

#ifndef ENROLL_DRIVER_WRITE_RULES_H_
#define ENROLL_DRIVER_WRITE_RULES_H_

#include "driver/file_identity.h"

// Why a file may not receive the report.
enum class Refusal {
  none,
  courseFile,      // it is the run's course file
  enrollmentFile,  // it is the run's enrollment file
  notAReport,      // it is a regular file that holds more than report lines
};

// What the refusal means, for an error message; refusal is not none.
const char* describeRefusal(Refusal refusal);

struct WriteRules {
  // The run's inputs, course file first.
  FileIdentity inputs[2];
  // A file already open for writing on sharedDescriptor (standard output's):
  // the report goes after what it holds, through sharedDescriptor, so it is
  // never refused for what it holds.
  FileIdentity shared;
  int sharedDescriptor = -1;
  // Whether any other regular file must be empty or hold only report lines.
  bool reportsOnly = false;

  // Whether the file open on fd, of identity (as read from fd), may be
  // written over. When reportsOnly, a
  // regular file that is neither an input nor the shared file is read from
  // its start, as far as its first line that is not a report line, and left
  // at its start; unless fd is open for reading, only an empty file passes.
  Refusal refusalOf(int fd, const FileIdentity& identity) const;

  // The same for the file path names now, opened for reading to be checked.
  // A path that names no regular file, or one that cannot be opened, is not
  // refused: opening it for writing says what is wrong with it.
  Refusal refusalOfPath(const char* path) const;
};

#endif  // ENROLL_DRIVER_WRITE_RULES_H_
