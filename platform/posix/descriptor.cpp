#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE* openStreamForReading(const char* path) { return std::fopen(path, "r"); }

int descriptorOfStream(std::FILE* file) { return fileno(file); }

bool streamsFoldLineEnds() { return false; }

long writeSome(int fd, const char* data, std::size_t size) { return static_cast<long>(write(fd, data, size)); }

namespace {

int openWritable(const char* path, bool reading) {
  int fd = -1;
  do {
    fd = open(path, (reading ? O_RDWR : O_WRONLY) | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int openForWritingUntruncated(const char* path) {
  const int fd = openWritable(path, true);
  // A file that may be written but not read is still opened.
  return fd < 0 && errno == EACCES ? openWritable(path, false) : fd;
}

int openRegularFileForReading(const char* path) {
  struct stat named {};
  if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) {
    return -1;
  }
  return open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

long readSome(int fd, char* data, std::size_t size) {
  ssize_t count = -1;
  do {
    count = read(fd, data, size);
  } while (count < 0 && errno == EINTR);
  return static_cast<long>(count);
}

long long sizeFromStart(int fd) {
  const long long size = lseek(fd, 0, SEEK_END);
  return size < 0 || seekToStart(fd) != 0 ? -1 : size;
}

int seekToStart(int fd) { return lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int truncateToEmpty(int fd) { return ftruncate(fd, 0) == 0 ? 0 : errno; }

int closeDescriptor(int fd) {
  // After EINTR the descriptor is gone on Linux: closing again could close
  // another one.
  return close(fd) == 0 || errno == EINTR ? 0 : errno;
}
