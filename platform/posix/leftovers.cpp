// The cleanup of what dead runs left beside a place on POSIX: their new
// files, removed once no live process can be the run that made them, and a
// file that a run killed in the middle of an exchange left under its new
// file's name, put back.

#include "platform/file_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/posix/exchange_name.h"
#include "platform/posix/folder_walk.h"
#include "platform/system_calls.h"

namespace {

// What a leftover's name tells after its prefix: "PID-XXXXXX" for a new
// file, or "PID-XXXXXX-NEW-OLD-TIME" for one named to be exchanged with the
// old file (exchange_name.h).
struct LeftoverName {
  long pid = 0;  // 0: not a leftover's name
  bool exchanged = false;
  std::uint64_t newIndex = 0;
  std::uint64_t oldIndex = 0;
  std::uint64_t newTime = 0;
};

// Reads a number in hexadecimal at at up to the end or a dash; false when
// there is none, or it is longer than a number's room.
bool readIndex(const char*& at, std::uint64_t& index) {
  const char* const start = at;
  index = 0;
  for (; (*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f'); ++at) {
    index = index * 16 + static_cast<std::uint64_t>(*at <= '9' ? *at - '0' : *at - 'a' + 10);
  }
  return at != start && static_cast<std::size_t>(at - start) <= kNumberRoom;
}

LeftoverName readLeftoverName(const char* rest) {
  LeftoverName read;
  long pid = 0;
  const char* at = rest;
  for (; *at >= '0' && *at <= '9' && pid < 100000000; ++at) {
    pid = pid * 10 + (*at - '0');
  }
  if (at == rest || *at != '-' || std::strlen(at + 1) < 6) {
    return read;
  }
  at += 1 + 6;
  if (*at == '-') {
    ++at;
    read.exchanged = readIndex(at, read.newIndex) && *at++ == '-' && readIndex(at, read.oldIndex) && *at++ == '-' &&
                     readIndex(at, read.newTime);
    if (!read.exchanged || *at != '\0') {
      return read;
    }
  } else if (*at != '\0') {
    return read;
  }
  read.pid = pid;
  return read;
}

// A file that a run killed between its exchange and the check after it left
// under the name of its new file: the new file has the place's name, and
// the file that had it, which was not the one checked, has this name.
// Exchanged back, provided the place's name still leads to that new file
// (its number, which a file made since may have been given, and the time it
// was written); the new file is then removed.
void putBack(const FilePlace& place, const char* leftover, const LeftoverName& named) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  const std::uint64_t newIndex = named.newIndex;
  struct stat info {};
  if (fstatat(place.folder, place.name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !isNumbered(info, newIndex) ||
      writtenAt(info) != named.newTime || info.st_nlink != 1 ||
      renameat2(place.folder, leftover, place.folder, place.name, RENAME_EXCHANGE) != 0) {
    return;
  }
  if (fstatat(place.folder, leftover, &info, AT_SYMLINK_NOFOLLOW) == 0 && isNumbered(info, newIndex)) {
    unlinkat(place.folder, leftover, 0);
  } else {
    renameat2(place.folder, leftover, place.folder, place.name, RENAME_EXCHANGE);
  }
#else
  (void)place;
  (void)leftover;
  (void)named;
#endif
}

}  // namespace

void removeLeftoversInPlace(const FilePlace& place) {
  char prefix[kBesideNameSize];
  const std::size_t length = besidePrefix(place, prefix);
  const int listed = retryOpenat(place.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) {
    return;
  }
  DIR* const entries = fdopendir(listed);
  if (entries == nullptr) {
    close(listed);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    if (std::strncmp(entry->d_name, prefix, length) != 0) {
      continue;
    }
    const LeftoverName named = readLeftoverName(entry->d_name + length);
    const long pid = named.pid;
    // A process of that number may be the run: then it is left alone.
    if (pid <= 0 || pid == static_cast<long>(getpid()) || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
      continue;
    }
    const int fd = retryOpenat(place.folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      continue;
    }
    struct stat opened {};
    struct stat info {};
    // A run alive in another process space still holds its file's lock.
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() && opened.st_nlink == 1 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(place.folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        info.st_dev == opened.st_dev && info.st_ino == opened.st_ino) {
      // Under an exchange's name the file is the run's new one or the old
      // one it replaced, or else the file it took the place's name from.
      if (!named.exchanged || isNumbered(opened, named.newIndex) || isNumbered(opened, named.oldIndex)) {
        unlinkat(place.folder, entry->d_name, 0);
      } else {
        putBack(place, entry->d_name, named);
      }
    }
    close(fd);
  }
  closedir(entries);
}
