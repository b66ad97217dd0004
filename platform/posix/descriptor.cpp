#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int openForReading(const char* path) {
  int fd = -1;
  do {
    fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool readingFoldsLineEnds() { return false; }

long writeSome(int fd, const Bytes pieces[], std::size_t count) {
  assert(count > 0 && count <= kMostGatheredPieces);
  if (count == 1) {
    return static_cast<long>(write(fd, pieces[0].data, pieces[0].size));
  }
  std::array<iovec, kMostGatheredPieces> vectors{};
  for (std::size_t k = 0; k < count; ++k) {
    vectors[k].iov_base = const_cast<char*>(pieces[k].data);  // writev only reads it
    vectors[k].iov_len = pieces[k].size;
  }
  return static_cast<long>(writev(fd, vectors.data(), static_cast<int>(count)));
}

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

int openForWritingOnly(const char* path) { return openWritable(path, false); }

int createBeside(const char* target, unsigned permissions, char* path, std::size_t size) {
  // The folder part of target, up to and with its last slash, then the name.
  const std::size_t length = std::strlen(target);
  std::size_t name = length;
  while (name > 0 && target[name - 1] != '/') {
    --name;
  }
  static const char kSuffix[] = ".enroll-XXXXXX";
  if (name == length || length + sizeof kSuffix + 1 > size) {
    errno = name == length ? EISDIR : ENAMETOOLONG;
    return -1;
  }
  std::memcpy(path, target, name);
  path[name] = '.';
  std::memcpy(path + name + 1, target + name, length - name);
  std::memcpy(path + length + 1, kSuffix, sizeof kSuffix);
  // mkstemp makes the name its own and the file readable and writable by the
  // owner alone; the bits asked for are set once it is there.
  const int fd = mkstemp(path);
  if (fd < 0) {
    return -1;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  mode_t mode = static_cast<mode_t>(permissions & 07777U);
  if (permissions == kNewFilePermissions) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) {
    const int failure = errno;
    close(fd);
    unlink(path);
    errno = failure;
    return -1;
  }
  return fd;
}

// The data and what it takes to read it back (its size) are enough: the name
// comes with the rename. On Linux fdatasync says just that, and spares the
// file's times; it can also wait less for other files' data in the file
// system's journal.
int syncToDisk(int fd) {
#ifdef __linux__
  return fdatasync(fd) == 0 ? 0 : errno;
#else
  return fsync(fd) == 0 ? 0 : errno;
#endif
}

int replaceFile(const char* from, const char* to) { return rename(from, to) == 0 ? 0 : errno; }

int removeFile(const char* path) { return unlink(path) == 0 ? 0 : errno; }

bool followLinks(const char* path, char* resolved, std::size_t size) {
  struct stat named {};
  if (lstat(path, &named) != 0 || !S_ISLNK(named.st_mode) || size < PATH_MAX) {
    return false;
  }
  return realpath(path, resolved) != nullptr;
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
