/*
 * Wraps the POSIX calls that open, read, write, lock and size files. Functions that yield a
 * descriptor, count or offset return -1 on failure; the others that can fail return 0 or an errno
 * value. The file position carries over from call to call, so truncateAtPosition cuts where
 * earlier writes ended. copyOver leaves positions alone but shares one static buffer, so two
 * threads must not run it at once.
 */
#include "platform/descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system_calls.h"

int openForReading(const char* path) {
  int fd = -1;
  do {
    fd = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int openBytesForReading(const char* path) { return openForReading(path); }

bool readingFoldsLineEnds() { return false; }

// Makes one attempt: the count may fall short of the pieces' total, and an interrupting signal
// shows as -1 with EINTR.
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

// Waits without a time limit. An error or hang-up also ends poll, so 0 does not promise that a
// write will succeed.
int waitUntilWritable(int fd) {
  pollfd wanted{};
  wanted.fd = fd;
  wanted.events = POLLOUT;
  int ready = -1;
  do {
    ready = poll(&wanted, 1, -1);
  } while (ready < 0 && errno == EINTR);
  return ready < 0 ? errno : 0;
}

int openWritable(const char* path, bool reading) {
  int fd = -1;
  do {
    // Without O_TRUNC an existing file keeps its contents; 0666, less the umask, applies only to a
    // file created here.
    fd = open(path, (reading ? O_RDWR : O_WRONLY) | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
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

int removeFile(const char* path) { return unlink(path) == 0 ? 0 : errno; }

int openRegularFileForReading(const char* path) {
  struct stat named {};
  if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) {
    return -1;
  }
  // The check above keeps a FIFO or device from being opened; O_NONBLOCK keeps this open from
  // hanging should a FIFO take the name in between.
  return open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

long readSome(int fd, char* data, std::size_t size) {
  ssize_t count = -1;
  do {
    count = read(fd, data, size);
  } while (count < 0 && errno == EINTR);
  return static_cast<long>(count);
}

long long seekToEnd(int fd) { return lseek(fd, 0, SEEK_END); }

int seekToStart(int fd) { return lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int truncateToEmpty(int fd) { return ftruncate(fd, 0) == 0 ? 0 : errno; }

int createScratchFile() {
#ifdef __linux__
  const int memory = memfd_create("enroll-report", MFD_CLOEXEC);
  if (memory >= 0 || errno != ENOSYS) {
    return memory;
  }
#endif
  const char* folder = std::getenv("TMPDIR");
  char path[kPathSize];
  std::snprintf(path, sizeof path, "%s/.enroll-XXXXXX", folder != nullptr && folder[0] != '\0' ? folder : "/tmp");
  const int fd = mkstemp(path);
  if (fd >= 0) {
    // With its name gone at once, the file lasts only while a descriptor is open on it, even if
    // the process is killed.
    unlink(path);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return fd;
}

int reserveSpace(int fd, long long size) {
  if (size <= 0) {
    return 0;
  }
#ifdef FALLOC_FL_KEEP_SIZE
  // Room past the end, the file's size as it was: a reader, or another run,
  // never sees a file of zeros. The file-size limit is not asked there, so
  // it is asked here.
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(size) > static_cast<unsigned long long>(limit.rlim_cur)) {
    return EFBIG;
  }
  int kept = -1;
  do {
    kept = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (kept != 0 && errno == EINTR);
  // Errors that say the file cannot be handled this way lead on to posix_fallocate; others, such
  // as ENOSPC, are returned.
  if (kept == 0 || (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL && errno != ENODEV)) {
    return kept == 0 ? 0 : errno;
  }
#endif
  // This call returns its error instead of setting errno and, unlike fallocate above, lengthens a
  // shorter file to size.
  const int failure = posix_fallocate(fd, 0, static_cast<off_t>(size));
  return failure == EOPNOTSUPP || failure == EINVAL || failure == ENODEV || failure == ESPIPE ? 0 : failure;
}

int lockWhileOpen(int fd) {
  int locked = -1;
  do {
    locked = flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  // A file system without locks counts as success, so 0 does not prove that a lock is held.
  return locked == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL ? 0 : errno;
}

// Copies in blocks by offset: 150000 bytes go as 65536, 65536 and 18928. If from ends before size
// bytes, the result is EIO.
int copyOver(int from, int to, long long size) {
  static char block[1 << 16];
  for (long long at = 0; at < size;) {
    const std::size_t want = static_cast<std::size_t>(std::min<long long>(size - at, sizeof block));
    ssize_t count = -1;
    do {
      count = pread(from, block, want, static_cast<off_t>(at));
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
      return count == 0 ? EIO : errno;
    }
    for (ssize_t done = 0; done < count;) {
      ssize_t written = -1;
      do {
        written = pwrite(to, block + done, static_cast<std::size_t>(count - done), static_cast<off_t>(at + done));
      } while (written < 0 && errno == EINTR);
      if (written <= 0) {
        return written == 0 ? EIO : errno;
      }
      done += written;
    }
    at += count;
  }
  struct stat info {};
  // A longer regular file loses its old tail only after all the new bytes are written.
  if (fstat(to, &info) == 0 && S_ISREG(info.st_mode) && ftruncate(to, static_cast<off_t>(size)) != 0) {
    return errno;
  }
  return 0;
}

int truncateAtPosition(int fd) {
  struct stat info {};
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_APPEND) != 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return 0;
  }
  const off_t position = lseek(fd, 0, SEEK_CUR);
  // At position 40 of 100 bytes the last 60 go; past the end, ftruncate would lengthen the file
  // instead.
  if (position < 0 || position >= info.st_size) {
    return 0;
  }
  return ftruncate(fd, position) == 0 ? 0 : errno;
}

// Numbers start at 3, so the copy cannot land on a closed standard stream's number.
int duplicateDescriptor(int fd) { return fcntl(fd, F_DUPFD_CLOEXEC, 3); }

int closeDescriptor(int fd) {
  // After EINTR the descriptor is gone on Linux: closing again could close
  // another one.
  return close(fd) == 0 || errno == EINTR ? 0 : errno;
}
