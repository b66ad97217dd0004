// Preloaded into enroll (LD_PRELOAD), this stands between the program and the
// system's write() and writev(): it notes every write, and can cut each one
// short, as a pipe, a nearly full disk or a signal might:
//
//   ENROLL_WRITE_LOG_FD=N       at exit, to the open descriptor N (a pipe, say,
//                               which no file-size limit cuts), one line a
//                               write or writev: the descriptor, how
//                               many bytes were asked, what the write
//                               returned, and the last part of its file's
//                               path (as its link in /proc/self/fd shows it)
//   ENROLL_SHORT_WRITES=N       each write writes at most N bytes
//   ENROLL_FAIL_SYNC=1          fsync() and fdatasync() fail with EIO, as
//                               a disk that cannot take the bytes does
//   ENROLL_INTERRUPT_WRITES=once       the first write of each descriptor
//                               fails with EINTR, as a signal that comes
//                               before any byte is written does
//   ENROLL_INTERRUPT_WRITES=alternate  every other write of each descriptor
//                               does (the first, the third, ...)
//
// The interruptions stand in pwrite() too, which is not noted. Linux only.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);
using WritevFunction = ssize_t (*)(int, const iovec*, int);
using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);

constexpr long kMostNoted = 16384;

struct Write {
  int fd;
  char name[64];
  size_t asked;
  long result;
};

struct Watch {
  long longest = 0;          // 0: writes are not cut
  int interrupt = 0;         // 0: none, 1: once a descriptor, 2: every other write
  bool logging = false;      // the log's own writes go through
  long writesOf[1024] = {};  // writes of each descriptor so far
  int log = -1;
  long writes = 0;
  Write noted[kMostNoted] = {};
};

Watch& watch() {
  static Watch* chosen = [] {
    auto* made = new Watch;
    const char* cut = std::getenv("ENROLL_SHORT_WRITES");
    made->longest = cut != nullptr ? std::strtol(cut, nullptr, 10) : 0;
    const char* log = std::getenv("ENROLL_WRITE_LOG_FD");
    made->log = log != nullptr ? static_cast<int>(std::strtol(log, nullptr, 10)) : -1;
    const char* interrupt = std::getenv("ENROLL_INTERRUPT_WRITES");
    if (interrupt != nullptr) {
      made->interrupt = std::strcmp(interrupt, "alternate") == 0 ? 2 : std::strcmp(interrupt, "once") == 0 ? 1 : 0;
    }
    return made;
  }();
  return *chosen;
}

// Copies text into to, of size bytes, cut short where it does not fit.
void copyCut(char* to, size_t size, const char* text) {
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(to, text, length);
  to[length] = '\0';
}

// The last part of the path of the file open on fd, or "?".
void nameOf(int fd, char* name, size_t size) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) {
    copyCut(name, size, "?");
    return;
  }
  target[length] = '\0';
  const char* last = std::strrchr(target, '/');
  const char* shown = last != nullptr ? last + 1 : target;
  copyCut(name, size, *shown != '\0' ? shown : "?");
}

struct LogAtExit {
  ~LogAtExit() {
    const Watch& seen = watch();
    if (seen.log < 0) {
      return;
    }
    const long writes = seen.writes;  // the log's own writes are not in it
    watch().logging = true;
    if (FILE* out = fdopen(seen.log, "w")) {
      for (long k = 0; k < writes && k < kMostNoted; ++k) {
        const Write& write = seen.noted[k];
        std::fprintf(out, "%d %zu %ld %s\n", write.fd, write.asked, write.result, write.name);
      }
      std::fclose(out);
    }
  }
} logAtExit;

// Notes a write of asked bytes to fd that returned result.
void note(int fd, size_t asked, ssize_t result, const char* name) {
  Watch& seen = watch();
  if (seen.writes < kMostNoted) {
    Write& noted = seen.noted[seen.writes];
    noted.fd = fd;
    noted.asked = asked;
    noted.result = static_cast<long>(result);
    copyCut(noted.name, sizeof noted.name, name);
  }
  ++seen.writes;
}

// Whether this write to fd is to fail with EINTR (and then errno says so).
bool interrupted(int fd) {
  Watch& seen = watch();
  if (seen.interrupt == 0 || seen.logging || fd < 0 || fd >= 1024) {
    return false;
  }
  const long number = ++seen.writesOf[fd];
  if (number == 1 || (seen.interrupt == 2 && number % 2 == 1)) {
    errno = EINTR;
    return true;
  }
  return false;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  const size_t asked = size;
  char name[64];
  nameOf(fd, name, sizeof name);
  if (interrupted(fd)) {
    note(fd, asked, -1, name);
    return -1;
  }
  if (watch().longest > 0 && size > static_cast<size_t>(watch().longest)) {
    size = static_cast<size_t>(watch().longest);
  }
  const ssize_t result = real(fd, data, size);
  note(fd, asked, result, name);
  return result;
}

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
  static const auto real = reinterpret_cast<WritevFunction>(dlsym(RTLD_NEXT, "writev"));
  // The vectors as asked, or cut to the first longest bytes.
  iovec cut[64];
  if (count < 0 || count > 64) {
    return real(fd, vectors, count);
  }
  size_t asked = 0;
  size_t room = watch().longest > 0 ? static_cast<size_t>(watch().longest) : static_cast<size_t>(-1);
  int used = 0;
  for (int k = 0; k < count; ++k) {
    asked += vectors[k].iov_len;
    if (room > 0) {
      cut[used] = vectors[k];
      if (cut[used].iov_len > room) {
        cut[used].iov_len = room;
      }
      room -= cut[used].iov_len;
      ++used;
    }
  }
  char name[64];
  nameOf(fd, name, sizeof name);
  if (interrupted(fd)) {
    note(fd, asked, -1, name);
    return -1;
  }
  const ssize_t result = real(fd, cut, used);
  note(fd, asked, result, name);
  return result;
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static const auto real = reinterpret_cast<PwriteFunction>(dlsym(RTLD_NEXT, "pwrite"));
  return interrupted(fd) ? -1 : real(fd, data, size, offset);
}

namespace {

using SyncFunction = int (*)(int);

int syncUnlessFailed(const char* name, int fd) {
  static const bool fail = std::getenv("ENROLL_FAIL_SYNC") != nullptr;
  if (fail) {
    errno = EIO;
    return -1;
  }
  const auto real = reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name));
  return real(fd);
}

}  // namespace

extern "C" int fsync(int fd) { return syncUnlessFailed("fsync", fd); }

extern "C" int fdatasync(int fd) { return syncUnlessFailed("fdatasync", fd); }
