// Sends what the process writes on descriptor 2 to a file for as long as the
// object lives, so that a test can read the lines the tool writes there.

#ifndef ENROLL_TESTS_SUPPORT_CAPTURE_STDERR_H_
#define ENROLL_TESTS_SUPPORT_CAPTURE_STDERR_H_

#include <fcntl.h>

#include <string>

#ifdef _WIN32
#include <io.h>
#define ENROLL_DUP _dup
#define ENROLL_DUP2 _dup2
#define ENROLL_CLOSE _close
#else
#include <unistd.h>
#define ENROLL_DUP dup
#define ENROLL_DUP2 dup2
#define ENROLL_CLOSE close
#endif

#include "tests/support/scratch_folder.h"

class CaptureStderr {
 public:
  CaptureStderr() : path_(folder_.path("stderr.txt")), saved_(ENROLL_DUP(2)) {
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ENROLL_DUP2(fd, 2);
    ENROLL_CLOSE(fd);
  }
  CaptureStderr(const CaptureStderr&) = delete;
  CaptureStderr& operator=(const CaptureStderr&) = delete;
  ~CaptureStderr() { restore(); }

  // Everything written so far; standard error is the test's own again.
  std::string text() {
    restore();
    return folder_.read("stderr.txt");
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      ENROLL_DUP2(saved_, 2);
      ENROLL_CLOSE(saved_);
      saved_ = -1;
    }
  }
  ScratchFolder folder_;
  std::string path_;
  int saved_;
};

#undef ENROLL_DUP
#undef ENROLL_DUP2
#undef ENROLL_CLOSE

#endif  // ENROLL_TESTS_SUPPORT_CAPTURE_STDERR_H_
