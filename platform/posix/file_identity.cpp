/*
 * Turns what stat tells of a file into an identity, for telling whether two names or descriptors
 * lead to one file, and into facts about its kind, links, permissions and size. When a file cannot
 * be examined, default values come back instead of an error.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

FileIdentity identityOf(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) {
    return {};
  }
  FileIdentity identity;
  identity.regular = true;
  // Inode numbers repeat across file systems, so the device is needed too.
  identity.volume = static_cast<std::uint64_t>(info.st_dev);
  identity.index = static_cast<std::uint64_t>(info.st_ino);
  return identity;
}

}  // namespace

FileIdentity identityOfDescriptor(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return {};
  }
  return identityOf(info);
}

namespace {

FileFacts factsOf(const struct stat& info) {
  FileFacts facts;
  facts.kind = S_ISREG(info.st_mode) ? FileKind::regular : S_ISFIFO(info.st_mode) ? FileKind::fifo : FileKind::other;
  facts.links = static_cast<unsigned>(info.st_nlink);
  // The mask drops the file type: 0100644 becomes 0644.
  facts.permissions = static_cast<unsigned>(info.st_mode & 07777);
  facts.size = static_cast<long long>(info.st_size);
  return facts;
}

}  // namespace

FileFacts factsOfDescriptor(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? factsOf(info) : FileFacts();
}

FileFacts factsOfPath(const char* path) {
  struct stat info {};
  if (stat(path, &info) == 0) {
    return factsOf(info);
  }
  // Failures other than ENOENT, such as EACCES, keep the default kind.
  FileFacts facts;
  // A link that leads nowhere is something; only no name at all is missing.
  if (errno == ENOENT && lstat(path, &info) != 0) {
    facts.kind = FileKind::missing;
  }
  return facts;
}
