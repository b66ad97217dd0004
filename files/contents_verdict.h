// The verdict on what a regular file holds, for a guard's judge
// (files/output_guard.h): read from its start through a Shape that tells
// the lines of the kind of file that may be written over from any other
// text.
//
// A Shape has take(bytes, size), which returns false as soon as the bytes so
// far cannot be of its kind, and holds(), whether all of them were. An empty
// file is of every kind.

#ifndef ENROLL_FILES_CONTENTS_VERDICT_H_
#define ENROLL_FILES_CONTENTS_VERDICT_H_

#include <array>
#include <cerrno>
#include <cstddef>

#include "files/output_guard.h"
#include "platform/descriptor.h"

// Whether the regular file open on fd is empty or holds what Shape accepts,
// read to its end and left at its start; a file that cannot be read to tell
// is refused as unreadable, and a failure of reading is the verdict's
// readError.
template <class Shape>
Verdict verdictOnContents(int fd) {
  Verdict verdict;
  errno = 0;
  const long long size = sizeFromStart(fd);
  if (size <= 0) {
    if (size < 0) {
      verdict.refusal = Refusal::otherKind;  // it cannot even seek
    }
    return verdict;
  }
  Shape shape;
  std::array<char, 4096> block{};
  long count = 0;
  errno = 0;
  while ((count = readSome(fd, block.data(), block.size())) > 0 &&
         shape.take(block.data(), static_cast<std::size_t>(count))) {
  }
  if (count < 0) {
    // Open for writing only, it cannot be read to tell; otherwise reading
    // failed, and that is what to say.
    if (errno == EBADF || errno == EACCES) {
      verdict.refusal = Refusal::unreadable;
    } else {
      verdict.readError = lastError();
    }
    return verdict;
  }
  if (count > 0 || !shape.holds()) {
    verdict.refusal = Refusal::otherKind;
    return verdict;
  }
  // Read to its end: whatever comes next is written from the start.
  verdict.readError = seekToStart(fd);
  return verdict;
}

#endif  // ENROLL_FILES_CONTENTS_VERDICT_H_
