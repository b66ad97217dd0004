// Preloaded into enroll (LD_PRELOAD), this stands between the program and the
// system's calls that make, rename and sync the report's new file, and fails
// or disturbs them as a full disk, a quota, a mounted file or another user
// might:
//
//   ENROLL_FAIL_CREATE=N     creating a file whose name holds ".enroll-"
//                            fails with errno N
//   ENROLL_FAIL_RENAME=N     every rename fails with errno N
//   ENROLL_NO_RENAME_FLAGS=1  a rename that asks to exchange two files, or
//                            not to replace one, fails with EINVAL, as on a
//                            file system that has neither
//   ENROLL_FAIL_UNLINK=N     removing a file whose name holds ".enroll-"
//                            fails with errno N
//   ENROLL_MOVE_AT_SYNC=A:B  when a file is first synced to the disk, the
//                            file A is renamed to B first (paths as given,
//                            from the run's folder)
//   ENROLL_LINK_AT_SYNC=A:B  instead, the file A is given a second name
//                            B (a hard link)
//   ENROLL_REMAKE_AT_SYNC=B  instead, B is removed and a file of notes made
//                            and renamed to B, as an editor saves; on most
//                            file systems it gets B's old number
//   ENROLL_MOVE_AT_EXCHANGE=A:B  as ENROLL_MOVE_AT_SYNC, just before a
//                            rename that exchanges two files
//   ENROLL_SIGNAL_AFTER_EXCHANGE=N  signal N is raised just after such a
//                            rename
//   ENROLL_SIGNAL_AFTER_NAMING=N  signal N is raised just after a rename
//                            that replaces nothing to a name that holds
//                            ".enroll-" (a new file named for an exchange)
//   ENROLL_SIGNAL_AFTER_PWRITE=N  signal N is raised just after the first
//                            pwrite(), which writes a file in place
//   ENROLL_SIGNAL_BEFORE_PWRITE=N  signal N is raised just before the
//                            first pwrite(), once room for the copy is
//                            reserved
//
// Linux only.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int failureOf(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? static_cast<int>(std::strtol(value, nullptr, 10)) : 0;
}

using OpenatFunction = int (*)(int, const char*, int, ...);

int openAt(const char* real, int folder, const char* name, int flags, va_list arguments) {
  const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
  const int failure = failureOf("ENROLL_FAIL_CREATE");
  if (failure != 0 && (flags & O_CREAT) != 0 && std::strstr(name, ".enroll-") != nullptr) {
    errno = failure;
    return -1;
  }
  const auto next = reinterpret_cast<OpenatFunction>(dlsym(RTLD_NEXT, real));
  return next(folder, name, flags, mode);
}

using RenameFunction = int (*)(const char*, const char*);

void remake(const char* name) {
  unlink(name);
  char notes[4096];
  std::snprintf(notes, sizeof notes, "%s.notes", name);
  FILE* file = std::fopen(notes, "w");
  if (file != nullptr) {
    std::fputs("my notes\n", file);
    std::fclose(file);
    reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"))(notes, name);
  }
}

void moveOnce(const char* variable) {
  static bool moved = false;
  const char* move = std::getenv(variable);
  const char* remade = std::getenv("ENROLL_REMAKE_AT_SYNC");
  const char* linked = std::getenv("ENROLL_LINK_AT_SYNC");
  if (!moved && remade != nullptr) {
    moved = true;
    remake(remade);
  }
  if (!moved && linked != nullptr && std::strchr(linked, ':') != nullptr) {
    moved = true;
    char from[4096];
    std::snprintf(from, sizeof from, "%s", linked);
    char* to = std::strchr(from, ':');
    *to++ = '\0';
    link(from, to);
  }
  if (moved || move == nullptr) {
    return;
  }
  moved = true;
  char from[4096];
  std::snprintf(from, sizeof from, "%s", move);
  char* to = std::strchr(from, ':');
  if (to != nullptr) {
    *to++ = '\0';
    reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"))(from, to);
  }
}

using SyncFunction = int (*)(int);

int syncAfterMove(const char* real, int fd) {
  moveOnce("ENROLL_MOVE_AT_SYNC");
  return reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, real))(fd);
}

}  // namespace

extern "C" int openat(int folder, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = openAt("openat", folder, name, flags, arguments);
  va_end(arguments);
  return fd;
}

extern "C" int openat64(int folder, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = openAt("openat64", folder, name, flags, arguments);
  va_end(arguments);
  return fd;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  const int failure = failureOf("ENROLL_FAIL_RENAME");
  if (failure != 0) {
    errno = failure;
    return -1;
  }
  if (flags != 0 && failureOf("ENROLL_NO_RENAME_FLAGS") != 0) {
    errno = EINVAL;
    return -1;
  }
  using Function = int (*)(int, const char*, int, const char*, unsigned);
  if ((flags & RENAME_EXCHANGE) != 0) {
    moveOnce("ENROLL_MOVE_AT_EXCHANGE");
  }
  const int renamed = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "renameat2"))(fromFolder, from, toFolder, to, flags);
  const int signalNumber = failureOf("ENROLL_SIGNAL_AFTER_EXCHANGE");
  if (renamed == 0 && (flags & RENAME_EXCHANGE) != 0 && signalNumber != 0) {
    raise(signalNumber);
  }
  const int afterNaming = failureOf("ENROLL_SIGNAL_AFTER_NAMING");
  if (renamed == 0 && (flags & RENAME_NOREPLACE) != 0 && afterNaming != 0 && std::strstr(to, ".enroll-") != nullptr) {
    raise(afterNaming);
  }
  return renamed;
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  const int failure = failureOf("ENROLL_FAIL_RENAME");
  if (failure != 0) {
    errno = failure;
    return -1;
  }
  using Function = int (*)(int, const char*, int, const char*);
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, "renameat"))(fromFolder, from, toFolder, to);
}

extern "C" int unlinkat(int folder, const char* name, int flags) {
  const int failure = failureOf("ENROLL_FAIL_UNLINK");
  if (failure != 0 && std::strstr(name, ".enroll-") != nullptr) {
    errno = failure;
    return -1;
  }
  using Function = int (*)(int, const char*, int);
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, "unlinkat"))(folder, name, flags);
}

extern "C" int fsync(int fd) { return syncAfterMove("fsync", fd); }

extern "C" int fdatasync(int fd) { return syncAfterMove("fdatasync", fd); }

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at) {
  static bool stopped = false;
  const int before = failureOf("ENROLL_SIGNAL_BEFORE_PWRITE");
  if (before != 0 && !stopped) {
    stopped = true;
    raise(before);
  }
  using Function = ssize_t (*)(int, const void*, size_t, off_t);
  const ssize_t written = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "pwrite"))(fd, bytes, size, at);
  static bool raised = false;
  const int signalNumber = failureOf("ENROLL_SIGNAL_AFTER_PWRITE");
  if (signalNumber != 0 && !raised) {
    raised = true;
    raise(signalNumber);
  }
  return written;
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t at) { return pwrite(fd, bytes, size, at); }
