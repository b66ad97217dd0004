#include "files/replacement.h"

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/process.h"

int Replacement::begin(const FilePlace& place) {
  // No signal may come between the file's creation and the arrangement to
  // remove it: it would be left behind.
  holdFatalSignals();
  errno = 0;
  const int fd = createBesideInPlace(place, name_);
  const int failure = errno;
  if (fd >= 0) {
    place_ = &place;
    active_ = true;
    removeOnFatalSignal(place.folder, name_);
    // A second descriptor keeps the file's lock when the caller's is closed.
    kept_ = duplicateDescriptor(fd);
  }
  releaseFatalSignals();
  errno = failure;
  return fd;
}

PlaceResult Replacement::commit(const FileIdentity& checked) {
  // A signal between the rename and forgetting the new file's name would
  // remove what has that name then: the old file, or another that was moved
  // to the target's name and swapped back.
  holdFatalSignals();
  const PlaceResult renamed = renameInPlace(*place_, name_, kept_, checked);
  if (renamed.done()) {
    forgetOnFatalSignal();
  } else {
    removeOnFatalSignal(place_->folder, name_);  // under the name it has now
  }
  releaseFatalSignals();
  if (renamed.done()) {
    release();
  }
  return renamed;
}

int Replacement::abandon() {
  if (!active_) {
    return 0;
  }
  const int removed = removeInPlace(*place_, name_);
  forgetOnFatalSignal();
  release();
  return removed;
}

void Replacement::release() {
  active_ = false;
  if (kept_ >= 0) {
    closeDescriptor(kept_);
    kept_ = -1;
  }
}
