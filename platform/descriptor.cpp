#include "platform/descriptor.h"

#include <array>
#include <cassert>
#include <cerrno>

#include "platform/system_calls.h"

namespace {

// What a write to fd that returned written, with errno as it left it, ends
// the writing with: 0 to go on (bytes written, a signal that came first, or
// a descriptor that would have blocked, once it can take more), or the errno
// value of the failure (EIO when nothing at all was written).
int failureOf(int fd, long written) {
  if (written > 0) {
    return 0;
  }
  if (written == 0) {
    return EIO;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    return waitUntilWritable(fd);
  }
  return errno == EINTR ? 0 : lastError();
}

}  // namespace

long readDescriptor(void* source, char* data, std::size_t size) {
  return readSome(*static_cast<const int*>(source), data, size);
}

int writeAll(int fd, const char* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  errno = 0;
  const Bytes whole{data, size};
  return finishWriting(fd, data, size, writeSome(fd, &whole, 1));
}

int finishWriting(int fd, const char* data, std::size_t size, long written) {
  while (written <= 0 || static_cast<std::size_t>(written) != size) {
    const int failure = failureOf(fd, written);
    if (failure != 0) {
      return failure;
    }
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    errno = 0;
    const Bytes piece{data, size};
    written = writeSome(fd, &piece, 1);
  }
  return 0;
}

int writeAllGathered(int fd, const Bytes pieces[], std::size_t count) {
  assert(count <= kMostGatheredPieces);
  std::array<Bytes, kMostGatheredPieces> left{};
  std::size_t numLeft = 0;
  for (std::size_t k = 0; k < count && k < left.size(); ++k) {
    if (pieces[k].size > 0) {
      left[numLeft++] = pieces[k];
    }
  }
  Bytes* next = left.data();
  while (numLeft > 0) {
    errno = 0;
    long written = writeSome(fd, next, numLeft);
    const int failure = failureOf(fd, written);
    if (failure != 0) {
      return failure;
    }
    // Past the pieces written whole, and into the one cut short.
    while (numLeft > 0 && written > 0 && static_cast<std::size_t>(written) >= next->size) {
      written -= static_cast<long>(next->size);
      ++next;
      --numLeft;
    }
    if (numLeft > 0 && written > 0) {
      next->data += written;
      next->size -= static_cast<std::size_t>(written);
    }
  }
  return 0;
}

int openForWritingUntruncated(const char* path) {
  const int fd = openWritable(path, true);
  // A file that may be written but not read is still opened.
  return fd < 0 && errno == EACCES ? openWritable(path, false) : fd;
}

int openForWritingOnly(const char* path) { return openWritable(path, false); }

long long sizeFromStart(int fd) {
  const long long size = seekToEnd(fd);
  return size < 0 || seekToStart(fd) != 0 ? -1 : size;
}
