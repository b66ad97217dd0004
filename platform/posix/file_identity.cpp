#include "platform/file_identity.h"

#include <sys/stat.h>

namespace {

FileIdentity identityOf(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) {
    return {};
  }
  FileIdentity identity;
  identity.regular = true;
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
