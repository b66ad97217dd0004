#include "files/writable_place.h"

#include "platform/process.h"

int failureToWriteAtAll(const FilePlace& place, const FileFacts& facts) {
  const int creatable = mayCreateInPlace(place);
  int failure = 0;
  bool madeNew = facts.kind == FileKind::missing;  // the output is to be a new file
  if (facts.kind == FileKind::regular && !place.systemLink) {
    failure = mayChangeInPlace(place);
    const bool inPlace = creatable != 0 || facts.links > 1 || !mayGiveOwnerInPlace(place);
    madeNew = !inPlace;
    const int writable = failure == 0 && inPlace ? mayWriteInPlace(place) : 0;
    if (writable != 0) {
      failure = creatable != 0 ? creatable : writable;
    }
  } else if (facts.kind == FileKind::missing || (creatable != 0 && mayWriteInPlace(place) != 0)) {
    // Nothing there must be made new; anything else may still be written.
    failure = creatable;
  }
  // An output needs a descriptor for the file it is written to, and, over a
  // regular file, one more for the old file, held until it is replaced (or
  // for the scratch file of an output written in place).
  if (failure == 0) {
    const bool overRegularFile = facts.kind == FileKind::regular && !place.systemLink;
    failure = limitThatStopsNewFiles(overRegularFile ? 2 : 1, overRegularFile || facts.kind == FileKind::missing);
  }
  if (failure == 0 && madeNew) {
    failure = roomForNewFileInPlace(place);
  }
  return failure;
}
