/*
 * Answers what a descriptor or path refers to: which file it is, and its kind, links, permissions
 * and size. Both fact queries end in factsOfHandle, and a failed lookup yields a default result
 * instead of an error code. Handles taken from a descriptor stay owned by it; only the one
 * factsOfPath opens is closed here.
 */
#include "platform/file_identity.h"

#include <io.h>
#include <windows.h>

#include "platform/wide_name.h"

FileIdentity identityOfDescriptor(int fd) {
  if (fd < 0) {
    return {};
  }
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
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined: high 1 and low 2
  // give 4294967298.
  identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return identity;
}

namespace {

FileFacts factsOfHandle(HANDLE handle) {
  FileFacts facts;
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_PIPE) {
    facts.kind = FileKind::fifo;
    return facts;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (type != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &info) == 0 ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return facts;  // a character device, or a folder
  }
  facts.kind = FileKind::regular;
  facts.links = info.nNumberOfLinks;
  // Built from the single read-only attribute, so owner, group and others get the same bits.
  facts.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  facts.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  return facts;
}

}  // namespace

FileFacts factsOfDescriptor(int fd) {
  if (fd < 0) {
    return {};
  }
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return handle == INVALID_HANDLE_VALUE ? FileFacts() : factsOfHandle(handle);
}

FileFacts factsOfPath(const char* path) {
  const WideName name(path);
  if (name.get() == nullptr) {
    return {};
  }
  // Opened for no access at all: enough to ask what it is, devices included.
  const HANDLE handle = CreateFileW(name.get(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    FileFacts facts;
    // Only a missing last name counts as missing; a missing folder or refused access leaves the
    // kind at its default.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
      facts.kind = FileKind::missing;
    }
    return facts;
  }
  const FileFacts facts = factsOfHandle(handle);
  CloseHandle(handle);
  return facts;
}
