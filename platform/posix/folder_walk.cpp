#include "platform/posix/folder_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstring>

#ifndef O_PATH
#define O_PATH O_RDONLY
#endif

bool mayFollow(int folder, uid_t linkOwner) {
  struct stat info {};
  if ((folder == AT_FDCWD ? stat("/", &info) : fstat(folder, &info)) != 0) {
    return false;
  }
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || linkOwner == geteuid() || linkOwner == info.st_uid;
}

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

int retryOpenat(int folder, const char* name, int flags) {
  int fd = -1;
  do {
    fd = openat(folder, name, flags, S_IRUSR | S_IWUSR);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

namespace {

PlaceResult openFolderPath(int at, const char* path, int& links, int& opened);

// Copies the part of a path at part, up to the next slash or its end, to
// name, after a slash where lead is 1 (a part under the root is opened by
// its whole name), and moves part past it. False when it is too long for a
// name.
bool readPart(const char*& part, std::size_t lead, char (&name)[1 + 256]) {
  const char* end = part;
  while (*end != '\0' && *end != '/') {
    ++end;
  }
  const std::size_t length = static_cast<std::size_t>(end - part);
  if (length >= sizeof name - 1) {
    return false;
  }
  name[0] = '/';
  std::memcpy(name + lead, part, length);
  name[lead + length] = '\0';
  part = end;
  return true;
}

// Opens the folder that the link name, owned by linkOwner in the folder open
// on current, leads to, as openFolderPath does, and counts it in links; lead
// is 1 where current stands for the root. Done with the folder open on next,
// untrustedLink, or failed with next left as it is.
PlaceResult openLinkedFolder(int current, const char* name, uid_t linkOwner, std::size_t lead, int& links, int& next) {
  if (hasSystemLinks(current)) {
    next = retryOpenat(current, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return PlaceResult::ofError(errno);
  }
  if (!mayFollow(current, linkOwner)) {
    return PlaceResult{PlaceAnswer::untrustedLink};
  }
  if (++links > kMostLinks) {
    return PlaceResult::ofError(ELOOP);
  }
  // A relative target of a link in the root is a path from the root.
  char target[FilePlace::kNameSize + 1];
  target[0] = '/';
  const ssize_t read = readlinkat(current, name, target + lead, sizeof target - 1 - lead);
  if (read <= 0) {
    return PlaceResult::ofError(read == 0 ? ENOENT : errno);
  }
  target[lead + static_cast<std::size_t>(read)] = '\0';
  const bool absolute = target[lead] == '/';
  return openFolderPath(current, absolute ? target + lead : target, links, next);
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
    char name[1 + 256];
    const std::size_t lead = current == kRoot ? 1 : 0;
    if (!readPart(part, lead, name)) {
      if (current != kRoot) {
        close(current);
      }
      return PlaceResult::ofError(ENAMETOOLONG);
    }
    int next = retryOpenat(current, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    PlaceResult failure = PlaceResult::ofError(errno);
    struct stat info {};
    if (next < 0 && (failure.error == ENOTDIR || failure.error == ELOOP) &&
        fstatat(current, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
      failure = openLinkedFolder(current, name, info.st_uid, lead, links, next);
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

}  // namespace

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
