#include "driver/file_identity.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

FileIdentity identityOfDescriptor(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
    return {};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0 || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  FileIdentity identity;
  identity.regular = true;
  identity.volume = info.dwVolumeSerialNumber;
  identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return identity;
}

FileIdentity identityOfPath(const char* path) {
  const int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    return {};
  }
  const FileIdentity identity = identityOfDescriptor(fd);
  _close(fd);
  return identity;
}

#else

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

FileIdentity identityOfPath(const char* path) {
  // The name only tells whether there is a regular file worth opening:
  // opening a FIFO or a device could block or do something. What counts is
  // what was opened.
  struct stat named {};
  if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) {
    return {};
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  const FileIdentity identity = identityOfDescriptor(fd);
  close(fd);
  return identity;
}

#endif
