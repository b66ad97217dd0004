#include "files/replacement.h"

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/process.h"

int Replacement::begin(const char* target, unsigned permissions) {
  // No signal may come between the file's creation and the arrangement to
  // remove it: it would be left behind.
  holdFatalSignals();
  errno = 0;
  const int fd = createBeside(target, permissions, path_, sizeof path_);
  const int failure = errno;
  if (fd >= 0) {
    target_ = target;
    active_ = true;
    removeOnFatalSignal(path_);
  }
  releaseFatalSignals();
  errno = failure;
  return fd;
}

int Replacement::commit() {
  const int replaced = replaceFile(path_, target_);
  if (replaced != 0) {
    abandon();
    return replaced;
  }
  forgetOnFatalSignal();
  active_ = false;
  return 0;
}

void Replacement::abandon() {
  if (active_) {
    removeFile(path_);
    forgetOnFatalSignal();
    active_ = false;
  }
}
