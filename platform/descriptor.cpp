#include "platform/descriptor.h"

#include <array>
#include <cassert>
#include <cerrno>

namespace {

// Writes the count non-empty pieces, moving them past what each write took.
int writeAllOf(int fd, Bytes* pieces, std::size_t count) {
  while (count > 0) {
    errno = 0;
    long written = writeSome(fd, pieces, count);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno != 0 ? errno : EIO;
    }
    if (written == 0) {
      return EIO;
    }
    // Past the pieces written whole, and into the one cut short.
    while (count > 0 && static_cast<std::size_t>(written) >= pieces->size) {
      written -= static_cast<long>(pieces->size);
      ++pieces;
      --count;
    }
    if (count > 0) {
      pieces->data += written;
      pieces->size -= static_cast<std::size_t>(written);
    }
  }
  return 0;
}

}  // namespace

int writeAll(int fd, const char* data, std::size_t size) {
  Bytes piece{data, size};
  return writeAllOf(fd, &piece, size > 0 ? 1 : 0);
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
  return writeAllOf(fd, left.data(), numLeft);
}
