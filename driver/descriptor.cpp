/*
 * Wraps the system's descriptor calls so that callers get the same kind of result on POSIX and
 * Windows: an errno value, or -1 where a descriptor or a count is returned. No descriptor is kept
 * here; the caller closes what it opened. A file opened untruncated can be read first, then taken
 * back to its start and emptied before it is written.
 */
#include "driver/descriptor.h"

#include "driver/wide_name.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
#ifdef _WIN32
    // One call writes at most an unsigned int's worth.
    const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    const int written = _write(fd, data, chunk);
#else
    const ssize_t written = write(fd, data, size);
#endif
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      // An errno of 0 must not be passed on, as 0 tells the caller that all was written.
      return errno != 0 ? errno : EIO;
    }
    if (written == 0) {
      // A write that takes nothing would otherwise repeat forever.
      return EIO;
    }
    // After a short write the rest follows: of 10 bytes with 4 written, 6 are left.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

namespace {

int openWritable(const char* path, bool reading) {
#ifdef _WIN32
  const WideName name(path);
  if (name.get() == nullptr) {
    return -1;
  }
  return _wopen(name.get(), (reading ? _O_RDWR : _O_WRONLY) | _O_CREAT | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
  int fd = -1;
  do {
    fd = open(path, (reading ? O_RDWR : O_WRONLY) | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
#endif
}

}  // namespace

int openForWritingUntruncated(const char* path) {
  // The second attempt is made only for EACCES; any other failure would stop it as well.
  const int fd = openWritable(path, true);
  // A file that may be written but not read is still opened.
  return fd < 0 && errno == EACCES ? openWritable(path, false) : fd;
}

int openRegularFileForReading(const char* path) {
#ifdef _WIN32
  const WideName name(path);
  const int fd = name.get() != nullptr ? _wopen(name.get(), _O_RDONLY | _O_BINARY | _O_NOINHERIT) : -1;
  // The kind of file is asked of the open handle, so anything but a disk file has to be closed
  // again.
  if (fd >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    _close(fd);
    return -1;
  }
  return fd;
#else
  struct stat named {};
  if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) {
    return -1;
  }
  // O_NONBLOCK keeps open() from waiting if path has come to name a FIFO since stat().
  return open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
}

long readSome(int fd, char* data, std::size_t size) {
#ifdef _WIN32
  return _read(fd, data, size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size));
#else
  ssize_t count = -1;
  do {
    count = read(fd, data, size);
  } while (count < 0 && errno == EINTR);
  return static_cast<long>(count);
#endif
}

long long sizeFromStart(int fd) {
#ifdef _WIN32
  const long long size = _lseeki64(fd, 0, SEEK_END);
#else
  const long long size = lseek(fd, 0, SEEK_END);
#endif
  return size < 0 || seekToStart(fd) != 0 ? -1 : size;
}

int seekToStart(int fd) {
#ifdef _WIN32
  return _lseeki64(fd, 0, SEEK_SET) == 0 ? 0 : errno;
#else
  return lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno;
#endif
}

int truncateToEmpty(int fd) {
#ifdef _WIN32
  return _chsize(fd, 0) == 0 ? 0 : errno;
#else
  return ftruncate(fd, 0) == 0 ? 0 : errno;
#endif
}

int closeDescriptor(int fd) {
#ifdef _WIN32
  return _close(fd) == 0 ? 0 : errno;
#else
  // After EINTR the descriptor is gone on Linux: closing again could close
  // another one.
  return close(fd) == 0 || errno == EINTR ? 0 : errno;
#endif
}

void keepStandardDescriptorsOpen() {
#ifndef _WIN32
  // Going up from 0 means the lower descriptors have been dealt with, so the lowest free one
  // should be fd.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open() takes the lowest free descriptor: this one.
      const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) {
        close(opened);
      }
    }
  }
#endif
}
