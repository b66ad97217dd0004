#include "platform/file_attributes.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

#ifdef __linux__
// Copies every extended attribute of from to to, but the security labels.
// Returns 0, or the errno value of the first failure; a file system without
// them has none to copy.
int keepExtendedAttributes(int from, int to) {
  std::array<char, 16384> names{};
  const ssize_t listed = flistxattr(from, names.data(), names.size());
  if (listed < 0) {
    return errno == ENOTSUP ? 0 : errno;
  }
  std::array<char, 65536> value{};
  for (ssize_t at = 0; at < listed;) {
    const char* const name = names.data() + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    // A security label is the system's to give a new file, by its policy.
    if (std::strncmp(name, "security.", 9) == 0) {
      continue;
    }
    const ssize_t size = fgetxattr(from, name, value.data(), value.size());
    if (size < 0) {
      return errno;
    }
    if (fsetxattr(to, name, value.data(), static_cast<std::size_t>(size), 0) != 0) {
      return errno;
    }
  }
  return 0;
}
#else
int keepExtendedAttributes(int /*from*/, int /*to*/) { return 0; }
#endif

}  // namespace

int keepOwnerAndExtendedAttributes(int from, int to) {
  struct stat old {};
  struct stat made {};
  if (fstat(from, &old) != 0 || fstat(to, &made) != 0) {
    return errno;
  }
  if ((old.st_uid != made.st_uid || old.st_gid != made.st_gid) && fchown(to, old.st_uid, old.st_gid) != 0) {
    return errno;
  }
#ifdef __linux__
  // An access ACL the new file took from its folder's default ACL is not the
  // old file's: without one of its own, the old file's bits alone hold.
  if (fgetxattr(from, "system.posix_acl_access", nullptr, 0) < 0 && errno == ENODATA &&
      fremovexattr(to, "system.posix_acl_access") != 0 && errno != ENODATA && errno != ENOTSUP) {
    return errno;
  }
#endif
  return keepExtendedAttributes(from, to);
}

int keepPermissionBits(int from, int to) {
  struct stat old {};
  if (fstat(from, &old) != 0) {
    return errno;
  }
  // An access ACL's entries follow the bits, as the old file's followed its
  // own: set after the ACL, the bits leave it whole.
  return fchmod(to, old.st_mode & 07777) == 0 ? 0 : errno;
}

int giveNewFileMode(int folder, int fd) {
#ifdef __linux__
  // A folder with a default ACL gives it to a file made there, its entries
  // cut to what the mode asked allows, and no umask: as a plain creation
  // asking for 0666 would have got. (The folder may be open only as a path,
  // which takes no extended-attribute call: it is named through /proc.)
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", folder);
  std::array<unsigned char, 4 + 8 * 1024> acl{};
  const ssize_t size = getxattr(path, "system.posix_acl_default", acl.data(), acl.size());
  if (size > 4 && (size - 4) % 8 == 0) {
    constexpr unsigned kOwner = 0x01;
    constexpr unsigned kOwningGroup = 0x04;
    constexpr unsigned kMask = 0x10;
    constexpr unsigned kOthers = 0x20;
    // After a 4-byte header, entries of 8 bytes: a 2-byte tag, 2 bytes of
    // permissions, 4 of id, each little-endian.
    unsigned char* const end = acl.data() + size;
    bool masked = false;
    for (const unsigned char* entry = acl.data() + 4; entry < end; entry += 8) {
      masked = masked || (entry[0] | entry[1] << 8) == kMask;
    }
    for (unsigned char* entry = acl.data() + 4; entry < end; entry += 8) {
      const unsigned tag = entry[0] | entry[1] << 8;
      if (tag == kOwner || tag == kMask || tag == kOthers || (tag == kOwningGroup && !masked)) {
        entry[2] &= 06;  // 0666 asks for no execution
      }
    }
    return fsetxattr(fd, "system.posix_acl_access", acl.data(), static_cast<std::size_t>(size), 0) == 0 ? 0 : errno;
  }
#else
  (void)folder;
#endif
  const mode_t mask = umask(0);
  umask(mask);
  return fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
}
