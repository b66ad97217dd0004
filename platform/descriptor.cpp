#include "platform/descriptor.h"

#include <cerrno>

int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    errno = 0;
    const long written = writeSome(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno != 0 ? errno : EIO;
    }
    if (written == 0) {
      return EIO;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}
