// A file's first failure, the one a message names: what fails after it
// follows from it.

#ifndef ENROLL_FILES_FIRST_FAILURE_H_
#define ENROLL_FILES_FIRST_FAILURE_H_

#include <cerrno>

// Keeps errorNumber, an errno value (0 taken as EIO), in kept unless kept
// holds a failure already.
inline void keepFirstFailure(int& kept, int errorNumber) {
  if (kept == 0) {
    kept = errorNumber != 0 ? errorNumber : EIO;
  }
}

#endif  // ENROLL_FILES_FIRST_FAILURE_H_
