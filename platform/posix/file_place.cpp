#include "platform/file_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system_calls.h"

#ifndef O_PATH
#define O_PATH O_RDONLY
#endif

namespace {

// The most links followed for one path, as the kernel allows.
constexpr int kMostLinks = 40;

// Whether a link owned by linkOwner, in the folder open on folder (AT_FDCWD:
// the root), may be followed (or a file of that owner there written): not
// in a sticky folder that all may write, unless the link is the runner's or
// the folder owner's.
bool mayFollow(int folder, uid_t linkOwner) {
  struct stat info {};
  if ((folder == AT_FDCWD ? stat("/", &info) : fstat(folder, &info)) != 0) {
    return false;
  }
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || linkOwner == geteuid() || linkOwner == info.st_uid;
}

// Whether the folder open on folder is one whose links the system makes up
// (/proc/self/fd): what they name is no path to follow by hand.
bool hasSystemLinks(int folder) {
#ifdef __linux__
  struct statfs info {};
  constexpr long kProcMagic = 0x9fa0;
  return fstatfs(folder, &info) == 0 && static_cast<long>(info.f_type) == kProcMagic;
#else
  (void)folder;
  return false;
#endif
}

// openat, again after a signal. A file it creates is readable and writable
// by its owner alone.
int retryOpenat(int folder, const char* name, int flags) {
  int fd = -1;
  do {
    fd = openat(folder, name, flags, S_IRUSR | S_IWUSR);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens the folder path names, relative to at, one part at a time, so that
// every symbolic link on the way is followed under mayFollow's rule in the
// folder it is in, as the kernel would with protected_symlinks (and as it
// does itself with the links of a folder such as /proc/self); links counts
// the links followed, at most kMostLinks. Done with the folder open on
// opened, untrustedLink, or failed.
PlaceResult openFolderPath(int at, const char* path, int& links, int& opened) {
  // The root is named, not opened, until the first part: each part under it
  // is opened by its whole name ("/dev"), as an emulator that lays another
  // root over the system's expects. kRoot stands for it.
  constexpr int kRoot = AT_FDCWD;
  const bool fromRoot = path[0] == '/';
  int current = fromRoot ? kRoot : retryOpenat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (current < 0 && current != kRoot) {
    return PlaceResult::ofError(errno);
  }
  for (const char* part = path;;) {
    while (*part == '/') {
      ++part;
    }
    if (*part == '\0') {
      opened = current != kRoot ? current : retryOpenat(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      return PlaceResult::ofError(opened >= 0 ? 0 : errno);
    }
    const char* end = part;
    while (*end != '\0' && *end != '/') {
      ++end;
    }
    char name[1 + 256];
    const std::size_t lead = current == kRoot ? 1 : 0;
    const std::size_t length = static_cast<std::size_t>(end - part);
    if (length >= sizeof name - 1) {
      if (current != kRoot) {
        close(current);
      }
      return PlaceResult::ofError(ENAMETOOLONG);
    }
    name[0] = '/';
    std::memcpy(name + lead, part, length);
    name[lead + length] = '\0';
    part = end;
    int next = retryOpenat(current, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    PlaceResult failure = PlaceResult::ofError(errno);
    struct stat info {};
    if (next < 0 && (failure.error == ENOTDIR || failure.error == ELOOP) &&
        fstatat(current, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
      if (hasSystemLinks(current)) {
        next = retryOpenat(current, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        failure = PlaceResult::ofError(errno);
      } else if (!mayFollow(current, info.st_uid)) {
        failure = PlaceResult{PlaceAnswer::untrustedLink};
      } else if (++links > kMostLinks) {
        failure = PlaceResult::ofError(ELOOP);
      } else {
        // A relative target of a link in the root is a path from the root.
        char target[FilePlace::kNameSize + 1];
        target[0] = '/';
        const ssize_t read = readlinkat(current, name, target + lead, sizeof target - 1 - lead);
        if (read <= 0) {
          failure = PlaceResult::ofError(read == 0 ? ENOENT : errno);
        } else {
          target[lead + static_cast<std::size_t>(read)] = '\0';
          const bool absolute = target[lead] == '/';
          failure = openFolderPath(current, absolute ? target + lead : target, links, next);
        }
      }
    }
    if (current != kRoot) {
      close(current);
    }
    if (next < 0) {
      return failure;
    }
    current = next;
  }
}

// Opens the folder part of path (up to its last slash; "." when it has none)
// relative to at, as openFolderPath does, and copies the last part to name
// ("." when path ends with a slash, so that a folder is found to be one).
// Done with the folder open on folder, untrustedLink, or failed.
PlaceResult openFolderOf(int at, const char* path, char (&name)[FilePlace::kNameSize], int& links, int& folder) {
  const std::size_t length = std::strlen(path);
  std::size_t last = length;
  while (last > 0 && path[last - 1] != '/') {
    --last;
  }
  if (length - last >= sizeof name) {
    return PlaceResult::ofError(ENAMETOOLONG);
  }
  if (last == length) {
    std::memcpy(name, ".", 2);
  } else {
    std::memcpy(name, path + last, length - last + 1);
  }
  char folderPath[FilePlace::kNameSize];
  if (last == 0) {
    std::memcpy(folderPath, ".", 2);
  } else if (last >= sizeof folderPath) {
    return PlaceResult::ofError(ENAMETOOLONG);
  } else {
    std::memcpy(folderPath, path, last);
    folderPath[last] = '\0';
  }
  return openFolderPath(at, folderPath, links, folder);
}

int openFlags(const FilePlace& place) { return O_NOCTTY | O_CLOEXEC | (place.systemLink ? 0 : O_NOFOLLOW); }

}  // namespace

PlaceResult findPlace(const char* path, FilePlace& place) {
  closePlace(place);
  place.systemLink = false;
  if (path[0] == '\0') {
    return PlaceResult::ofError(ENOENT);
  }
  int links = 0;
  const PlaceResult opened = openFolderOf(AT_FDCWD, path, place.name, links, place.folder);
  if (!opened.done()) {
    return opened;
  }
  for (;; ++links) {
    struct stat info {};
    if (fstatat(place.folder, place.name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      return PlaceResult::ofError(errno == ENOENT ? 0 : errno);
    }
    if (S_ISDIR(info.st_mode)) {
      return PlaceResult::ofError(EISDIR);
    }
    if (!S_ISLNK(info.st_mode)) {
      return PlaceResult{};
    }
    if (hasSystemLinks(place.folder)) {
      place.systemLink = true;
      return PlaceResult{};
    }
    if (!mayFollow(place.folder, info.st_uid)) {
      return PlaceResult{PlaceAnswer::untrustedLink};
    }
    if (links >= kMostLinks) {
      return PlaceResult::ofError(ELOOP);
    }
    char target[FilePlace::kNameSize];
    const ssize_t length = readlinkat(place.folder, place.name, target, sizeof target - 1);
    if (length <= 0) {
      return PlaceResult::ofError(length == 0 ? ENOENT : errno);
    }
    target[length] = '\0';
    int next = -1;
    const PlaceResult followed = openFolderOf(place.folder, target, place.name, links, next);
    close(place.folder);
    place.folder = next;
    if (!followed.done()) {
      return followed;
    }
  }
}

void closePlace(FilePlace& place) {
  if (place.folder >= 0) {
    close(place.folder);
    place.folder = -1;
  }
}

FileFacts factsInPlace(const FilePlace& place, FileIdentity& identity) {
  identity = FileIdentity();
  struct stat info {};
  FileFacts facts;
  if (fstatat(place.folder, place.name, &info, place.systemLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      facts.kind = FileKind::missing;
    }
    return facts;
  }
  facts.kind = S_ISREG(info.st_mode) ? FileKind::regular : S_ISFIFO(info.st_mode) ? FileKind::fifo : FileKind::other;
  facts.links = static_cast<unsigned>(info.st_nlink);
  facts.permissions = static_cast<unsigned>(info.st_mode & 07777);
  facts.size = static_cast<long long>(info.st_size);
  if (S_ISREG(info.st_mode)) {
    identity.regular = true;
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
  }
  return facts;
}

int openInPlace(const FilePlace& place, bool writingOnly) {
  const int flags = openFlags(place);
  const int fd = writingOnly ? -1 : retryOpenat(place.folder, place.name, O_RDWR | flags);
  // A file that may be written but not read is still opened.
  return fd < 0 && (writingOnly || errno == EACCES) ? retryOpenat(place.folder, place.name, O_WRONLY | flags) : fd;
}

int openRegularFileInPlace(const FilePlace& place) {
  FileIdentity identity;
  if (factsInPlace(place, identity).kind != FileKind::regular) {
    errno = ENOENT;
    return -1;
  }
  return retryOpenat(place.folder, place.name, O_RDONLY | O_NONBLOCK | openFlags(place));
}

int roomForNewFileInPlace(const FilePlace& place) {
  struct statvfs info {};
  if (fstatvfs(place.folder, &info) != 0) {
    return 0;  // the creation will tell
  }
  const bool noFile = info.f_files > 0 && info.f_ffree == 0;
  const bool noBlock = info.f_blocks > 0 && info.f_bfree == 0;
  return noFile || noBlock ? ENOSPC : 0;
}

int mayCreateInPlace(const FilePlace& place) {
  return faccessat(place.folder, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool isOthersInSharedFolder(const FilePlace& place, int fd) {
  struct stat info {};
  const int found = fd >= 0 ? fstat(fd, &info) : fstatat(place.folder, place.name, &info, AT_SYMLINK_NOFOLLOW);
  return found == 0 && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) && !mayFollow(place.folder, info.st_uid);
}

bool isAnotherUsersInPlace(const FilePlace& place) {
  struct stat info {};
  return fstatat(place.folder, place.name, &info, place.systemLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
         info.st_uid != geteuid();
}

int mayChangeInPlace(const FilePlace& place) {
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
  const int fd = retryOpenat(place.folder, place.name, O_RDONLY | O_NONBLOCK | openFlags(place));
  if (fd < 0) {
    return 0;
  }
  int flags = 0;
  const bool marked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
  close(fd);
  return marked ? EPERM : 0;
#else
  (void)place;
  return 0;
#endif
}

bool mayGiveOwnerInPlace(const FilePlace& place) {
  struct stat info {};
  if (geteuid() == 0 || fstatat(place.folder, place.name, &info, place.systemLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return true;
  }
  if (info.st_uid != geteuid()) {
    return false;
  }
  if (info.st_gid == getegid()) {
    return true;
  }
  gid_t groups[256];
  const int count = getgroups(256, groups);
  for (int at = 0; at < count; ++at) {
    if (groups[at] == info.st_gid) {
      return true;
    }
  }
  return count < 0;  // too many groups to tell: as if it could
}

int mayWriteInPlace(const FilePlace& place) {
  return faccessat(place.folder, place.name, W_OK, AT_EACCESS | (place.systemLink ? 0 : AT_SYMLINK_NOFOLLOW)) == 0
             ? 0
             : errno;
}

std::size_t nameStartInPlace(const FilePlace& /*place*/) { return 0; }

int createNewInPlace(const FilePlace& place, const char* name) {
  const int fd = retryOpenat(place.folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    // The lock lasts as long as the file is open in this process.
    flock(fd, LOCK_EX | LOCK_NB);
  }
  return fd;
}

namespace {

// What a leftover's name tells after its prefix: "PID-XXXXXX" for a new
// file, or "PID-XXXXXX-NEW-OLD-TIME" for one named to be exchanged with the
// old file: NEW its own number, OLD the old file's and TIME the time it was
// last written, in nanoseconds, all in hexadecimal.
struct LeftoverName {
  long pid = 0;  // 0: not a leftover's name
  bool exchanged = false;
  std::uint64_t newIndex = 0;
  std::uint64_t oldIndex = 0;
  std::uint64_t newTime = 0;
};

// The time the file was last written, in nanoseconds.
std::uint64_t writtenAt(const struct stat& info) {
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000U +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
}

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

bool isNumbered(const struct stat& info, std::uint64_t index) {
  return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_ino) == index;
}

// A file that a run killed between its exchange and the check after it left
// under the name of its new file: the new report has the place's name, and
// the file that had it, which was not the one checked, has this name.
// Exchanged back, provided the place's name still leads to that new report
// (its number, which a file made since may have been given, and the time it
// was written); the new report is then removed.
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

namespace {

bool isFile(int folder, const char* name, const FileIdentity& checked) {
  struct stat info {};
  return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
         static_cast<std::uint64_t>(info.st_dev) == checked.volume &&
         static_cast<std::uint64_t>(info.st_ino) == checked.index;
}

// The same as renameInPlace, for a file system without an exchange: a check
// and the rename just after it.
PlaceResult checkAndRename(const FilePlace& place, const char* from, const FileIdentity& checked) {
  struct stat info {};
  const bool found = fstatat(place.folder, place.name, &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (checked.regular ? !isFile(place.folder, place.name, checked) : found || errno != ENOENT) {
    return PlaceResult{PlaceAnswer::changed};
  }
  return PlaceResult::ofError(renameat(place.folder, from, place.folder, place.name) == 0 ? 0 : errno);
}

}  // namespace

namespace {

// Gives the new file, named from and open on kept (or -1), the name that
// says what an exchange with the file of identity checked leaves under it
// (".NAME.enroll-PID-XXXXXX-NEW-OLD-TIME", see removeLeftoversInPlace), and
// writes that name to from. Returns 0, or the errno value of the failure.
int nameForExchange(const FilePlace& place, char (&from)[kBesideNameSize], int kept, const FileIdentity& checked) {
  struct stat info {};
  if ((kept >= 0 ? fstat(kept, &info) : fstatat(place.folder, from, &info, AT_SYMLINK_NOFOLLOW)) != 0) {
    return errno;
  }
  char named[kBesideNameSize];
  const int length =
      std::snprintf(named, sizeof named, "%s-%llx-%llx-%llx", from, static_cast<unsigned long long>(info.st_ino),
                    static_cast<unsigned long long>(checked.index), static_cast<unsigned long long>(writtenAt(info)));
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof named) {
    return ENAMETOOLONG;
  }
  if (renameat2(place.folder, from, place.folder, named, RENAME_NOREPLACE) != 0) {
    return errno;
  }
  std::memcpy(from, named, static_cast<std::size_t>(length) + 1);
  return 0;
}

}  // namespace

PlaceResult renameInPlace(const FilePlace& place, char (&from)[kBesideNameSize], int kept,
                          const FileIdentity& checked) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (!checked.regular) {
    // Nothing was there: nothing may be there now.
    if (renameat2(place.folder, from, place.folder, place.name, RENAME_NOREPLACE) == 0) {
      return PlaceResult{};
    }
    if (errno == EEXIST) {
      return PlaceResult{PlaceAnswer::changed};
    }
  } else {
    // No call renames only if the name leads to a given file: the new file
    // is exchanged with what has the name, which is then checked, and the
    // exchange undone when it is not the file checked. A run killed between
    // the two leaves the other file under the new file's name, which says
    // so, for the next run to put back (removeLeftoversInPlace).
    const int named = nameForExchange(place, from, kept, checked);
    if (named == 0) {
      // Looked at first, so that another file is seldom swapped in even for
      // a moment.
      if (!isFile(place.folder, place.name, checked)) {
        return PlaceResult{PlaceAnswer::changed};
      }
      if (renameat2(place.folder, from, place.folder, place.name, RENAME_EXCHANGE) == 0) {
        if (isFile(place.folder, from, checked)) {
          unlinkat(place.folder, from, 0);
          return PlaceResult{};
        }
        renameat2(place.folder, from, place.folder, place.name, RENAME_EXCHANGE);
        return PlaceResult{PlaceAnswer::changed};
      }
      if (errno == ENOENT) {
        return PlaceResult{PlaceAnswer::changed};  // the file checked has no name there any more
      }
    } else {
      errno = named;
    }
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return PlaceResult::ofError(errno);
  }
#else
  (void)kept;
#endif
  return checkAndRename(place, from, checked);
}

void letGoBeforeRename(int& /*fd*/) {}

int removeInPlace(const FilePlace& place, const char* name) { return unlinkat(place.folder, name, 0) == 0 ? 0 : errno; }
