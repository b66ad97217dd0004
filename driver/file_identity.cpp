/*
 * Identifies an open file by its volume and its index there, asked of the descriptor and not of a
 * path. Windows and POSIX each have their own identityOfDescriptor(); both return a default
 * FileIdentity when the query fails or the file is not a regular one.
 */
#include "driver/file_identity.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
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
  // Widened before the shift, which would not fit 32 bits: high 1 and low 2 give 0x100000002.
  identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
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

#endif
