#include "files/replacement.h"

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/process.h"

int Replacement::begin(const char* target, unsigned permissions) {
  errno = 0;
  const int fd = createBeside(target, permissions, path_, sizeof path_);
  if (fd >= 0) {
    target_ = target;
    active_ = true;
    removeOnFatalSignal(path_);
  }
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
