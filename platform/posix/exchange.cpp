// The exchange of a new file with the old one under a place's name on
// POSIX: the new file takes the name only while the name still leads to the
// file checked, by an exchange checked after it where the system has one,
// by a check and a rename just after it elsewhere.

#include "platform/file_place.h"

#include <fcntl.h>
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
#include "platform/system_calls.h"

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
