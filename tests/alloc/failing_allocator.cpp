// Linked into a copy of enroll, this replaces the C library's allocation
// functions -- which operator new, fopen and the rest call -- with ones that
// count every allocation made from the program's own start-up on and fail
// the chosen ones, as a system out of memory would:
//
//   ENROLL_FAIL_ALLOCATION=K     only the K-th allocation fails (K from 1)
//   ENROLL_FAIL_ALLOCATION=K+    the K-th and every later one fails
//   ENROLL_ALLOCATION_LOG=PATH   at exit, "COUNT FAILED\n" is written there:
//                                how many allocations were asked for, and
//                                how many of them failed
//
// Needs glibc, whose real allocator stays reachable as __libc_malloc and
// friends; not for builds with a sanitizer, which has an allocator of its own.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

bool armed = false;
long failAt = 0;  // 0: none
bool failFromThenOn = false;
long asked = 0;
long failed = 0;
const char* logPath = nullptr;

// Whether the allocation being asked for is to fail.
bool failNow() {
  if (!armed) {
    return false;
  }
  ++asked;
  const bool fail = failAt > 0 && (asked == failAt || (failFromThenOn && asked > failAt));
  if (fail) {
    ++failed;
    errno = ENOMEM;
  }
  return fail;
}

// Writes number and a separator into the log without allocating.
void writeNumber(int fd, long number, char separator) {
  char digits[24];
  int at = sizeof digits;
  digits[--at] = separator;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  const ssize_t ignored = write(fd, digits + at, sizeof digits - static_cast<std::size_t>(at));
  static_cast<void>(ignored);
}

void writeLog() {
  armed = false;
  if (logPath != nullptr) {
    const int fd = open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      writeNumber(fd, asked, ' ');
      writeNumber(fd, failed, '\n');
      close(fd);
    }
  }
}

// Runs among the program's own static initialisers, just before main: what
// the C and C++ libraries allocate for themselves before that is not counted.
struct Arm {
  Arm() {
    const char* choice = std::getenv("ENROLL_FAIL_ALLOCATION");
    if (choice != nullptr) {
      char* end = nullptr;
      failAt = std::strtol(choice, &end, 10);
      failFromThenOn = *end == '+';
    }
    logPath = std::getenv("ENROLL_ALLOCATION_LOG");
    std::atexit(writeLog);
    armed = true;
  }
} arm;

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return failNow() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) { return failNow() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* pointer, std::size_t size) { return failNow() ? nullptr : __libc_realloc(pointer, size); }

void free(void* pointer) { __libc_free(pointer); }

}  // extern "C"
