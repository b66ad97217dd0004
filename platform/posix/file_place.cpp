// A file's place on POSIX: found by the walk of its path and its links
// (folder_walk.h), then asked about, opened and created in relative to its
// open folder. The cleanup of dead runs' files is in leftovers.cpp, the
// exchange with the old file in exchange.cpp.

#include "platform/file_place.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <cstdint>

#include "platform/posix/folder_walk.h"
#include "platform/system_calls.h"

namespace {

// O_NOFOLLOW makes an open fail if a link has taken the name since findPlace looked. It is dropped
// only for a system link, which the kernel itself has to follow.
int openFlags(const FilePlace& place) { return O_NOCTTY | O_CLOEXEC | (place.systemLink ? 0 : O_NOFOLLOW); }

}  // namespace

// A missing last part counts as done, with the folder open and the name set, so that the file can
// be created there. closePlace runs first, so place.folder must already be -1 or a descriptor this
// place owns.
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
  // Each turn replaces folder and name by what the link leads to: with /tmp/a a link to
  // "../data/b", folder /tmp and name "a" become /data and "b". The count in links is shared with
  // the folder walks, so a loop of links ends in ELOOP.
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
    // readlinkat writes no terminator; the size passed to it left a byte for this one.
    target[length] = '\0';
    int next = -1;
    // A relative target starts from the link's own folder, which therefore stays open until the
    // walk is over. If the walk fails, next is still -1 and closePlace has nothing to close twice.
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

// Only ENOENT is reported as missing; any other failure leaves the kind as FileFacts starts it.
// The identity is filled for a regular file alone, and renameInPlace later compares its device and
// inode numbers.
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

// Neither creates nor truncates: a missing file fails with ENOENT, and an existing one keeps its
// content.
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
  // Should a FIFO take the name after the check, O_NONBLOCK keeps the open from waiting for a
  // writer.
  return retryOpenat(place.folder, place.name, O_RDONLY | O_NONBLOCK | openFlags(place));
}

int roomForNewFileInPlace(const FilePlace& place) {
  struct statvfs info {};
  if (fstatvfs(place.folder, &info) != 0) {
    return 0;  // the creation will tell
  }
  // Some file systems report a total of 0 because they keep no such count, so no free entries
  // means full only beside a total above 0.
  const bool noFile = info.f_files > 0 && info.f_ffree == 0;
  const bool noBlock = info.f_blocks > 0 && info.f_bfree == 0;
  return noFile || noBlock ? ENOSPC : 0;
}

int mayCreateInPlace(const FilePlace& place) {
  return faccessat(place.folder, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// With a descriptor, the question is about the file actually opened, whatever the name leads to by
// now.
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

// An immutable or append-only file cannot be replaced or removed, whatever its permission bits
// say. A file that cannot be opened or asked for its flags yields 0.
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
  // Asked apart from the list below, since getgroups need not include the effective group.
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

// O_EXCL refuses a name already taken, even by a dangling link, and retryOpenat makes the file
// private to its owner. removeLeftoversInPlace tries the same lock before it removes a file, which
// spares a live run whose process number it cannot see.
int createNewInPlace(const FilePlace& place, const char* name) {
  const int fd = retryOpenat(place.folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    // The lock lasts as long as the file is open in this process.
    flock(fd, LOCK_EX | LOCK_NB);
  }
  return fd;
}
