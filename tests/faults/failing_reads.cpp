// Preloaded into enroll (LD_PRELOAD), this stands between the program and the
// system's read(): it counts the reads of one file and fails the chosen ones
// with EIO, as a disk might, or cuts every read of it short:
//
//   ENROLL_FAIL_READS=NAME:K    the K-th read (from 1) of the file NAME fails
//   ENROLL_FAIL_READS=NAME:K+   the K-th and every later read of it fails
//   ENROLL_SHORT_READS=NAME:N   each read of NAME returns at most N bytes
//   ENROLL_READ_LOG=PATH        at exit, one line a read of NAME: how many
//                               bytes it returned (-1 for a failure)
//   ENROLL_INTERRUPT_READS=NAME:once       the first read of each descriptor
//                               open on NAME fails with EINTR, as a signal
//                               that comes before any byte does, reading nothing
//   ENROLL_INTERRUPT_READS=NAME:alternate  every other read of it does (the
//                               first, the third, ...)
//
// NAME is the last part of the file's path, as the descriptor's link in
// /proc/self/fd shows it; for ENROLL_INTERRUPT_READS, * is every file. Those
// interruptions stand in pread() too. Linux only.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);
using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);

struct Plan {
  char name[256] = {};
  long failAt = 0;  // 0: no failure
  bool failLater = false;
  long shortest = 0;  // 0: reads are not cut
  long reads = 0;
  long results[4096] = {};  // what each read returned, for the log
  const char* log = nullptr;
};

Plan& plan() {
  static Plan chosen = [] {
    Plan made;
    const char* fail = std::getenv("ENROLL_FAIL_READS");
    const char* cut = std::getenv("ENROLL_SHORT_READS");
    const char* setting = fail != nullptr ? fail : cut;
    if (setting != nullptr) {
      const char* colon = std::strrchr(setting, ':');
      if (colon != nullptr && static_cast<std::size_t>(colon - setting) < sizeof made.name) {
        std::memcpy(made.name, setting, static_cast<std::size_t>(colon - setting));
        const long value = std::strtol(colon + 1, nullptr, 10);
        if (fail != nullptr) {
          made.failAt = value;
          made.failLater = std::strchr(colon, '+') != nullptr;
        } else {
          made.shortest = value;
        }
      }
    }
    made.log = std::getenv("ENROLL_READ_LOG");
    return made;
  }();
  return chosen;
}

// Whether the file open on fd has the given last name.
bool isNamed(int fd, const char* name) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) {
    return false;
  }
  target[length] = '\0';
  const char* last = std::strrchr(target, '/');
  return std::strcmp(last != nullptr ? last + 1 : target, name) == 0;
}

// Whether fd is open on the planned file.
bool isPlanned(int fd) { return plan().name[0] != '\0' && isNamed(fd, plan().name); }

struct LogAtExit {
  ~LogAtExit() {
    if (plan().log != nullptr) {
      if (FILE* out = std::fopen(plan().log, "w")) {
        for (long k = 0; k < plan().reads && k < 4096; ++k) {
          std::fprintf(out, "%ld\n", plan().results[k]);
        }
        std::fclose(out);
      }
    }
  }
} logAtExit;

// The interruptions asked for: which file, and how often.
struct Interruptions {
  char name[256] = {};
  bool alternate = false;
  long reads[1024] = {};  // reads of each descriptor so far
};

Interruptions& interruptions() {
  static Interruptions chosen = [] {
    Interruptions made;
    const char* setting = std::getenv("ENROLL_INTERRUPT_READS");
    const char* colon = setting != nullptr ? std::strrchr(setting, ':') : nullptr;
    if (colon != nullptr && static_cast<std::size_t>(colon - setting) < sizeof made.name) {
      std::memcpy(made.name, setting, static_cast<std::size_t>(colon - setting));
      made.alternate = std::strcmp(colon + 1, "alternate") == 0;
    }
    return made;
  }();
  return chosen;
}

// Whether this read of fd is to fail with EINTR (and then errno says so).
bool interrupted(int fd) {
  Interruptions& asked = interruptions();
  if (asked.name[0] == '\0' || fd < 0 || fd >= 1024) {
    return false;
  }
  if (std::strcmp(asked.name, "*") != 0 && !isNamed(fd, asked.name)) {
    return false;
  }
  const long number = ++asked.reads[fd];
  if (number == 1 || (asked.alternate && number % 2 == 1)) {
    errno = EINTR;
    return true;
  }
  return false;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  if (interrupted(fd)) {
    return -1;
  }
  if (!isPlanned(fd)) {
    return real(fd, buffer, size);
  }
  const long number = ++plan().reads;
  ssize_t result = -1;
  if (plan().failAt > 0 && (number == plan().failAt || (plan().failLater && number > plan().failAt))) {
    errno = EIO;
  } else {
    if (plan().shortest > 0 && size > static_cast<size_t>(plan().shortest)) {
      size = static_cast<size_t>(plan().shortest);
    }
    result = real(fd, buffer, size);
  }
  if (number <= 4096) {
    plan().results[number - 1] = static_cast<long>(result);
  }
  return result;
}

// What a fortified build calls in read()'s place.
extern "C" ssize_t __read_chk(int fd, void* buffer, size_t size, size_t /*bufferSize*/) {
  return read(fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  static const auto real = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread"));
  return interrupted(fd) ? -1 : real(fd, buffer, size, offset);
}

extern "C" ssize_t __pread_chk(int fd, void* buffer, size_t size, off_t offset, size_t /*bufferSize*/) {
  return pread(fd, buffer, size, offset);
}
