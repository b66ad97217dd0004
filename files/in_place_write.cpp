/*
 * Copies a finished scratch file over an existing one through that file's own descriptor, so that
 * every name of the file shows the new bytes. begin() keeps the target only once a scratch file
 * exists; commit() closes it whether or not the copy succeeds.
 */
#include "files/in_place_write.h"

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/file_identity.h"
#include "platform/process.h"

int InPlaceWrite::begin(int target) {
  errno = 0;
  const int scratch = createScratchFile();
  if (scratch >= 0) {
    target_ = target;
  }
  return scratch;
}

int InPlaceWrite::commit(int scratch) {
  const int failure = copyOverOldFile(scratch, target_);
  abandon();
  return failure;
}

void InPlaceWrite::abandon() {
  if (target_ >= 0) {
    closeDescriptor(target_);
    target_ = -1;
  }
}

int copyOverOldFile(int from, int to) {
  errno = 0;
  const long long size = sizeFromStart(from);
  if (size < 0) {
    return lastError();
  }
  const int locked = lockWhileOpen(to);
  if (locked != 0) {
    return locked;
  }
  holdFatalSignals();
  int failure = reserveSpace(to, size);
  if (failure == 0) {
    failure = copyOver(from, to, size);
  }
  // Syncing can fail on a device or a pipe, so only a regular file is synced.
  if (failure == 0 && factsOfDescriptor(to).kind == FileKind::regular) {
    failure = syncToDisk(to);
  }
  releaseFatalSignals();
  return failure;
}
