/*
 * Finds where a file is to go and puts a finished new file there by renaming it while it is open.
 * findPlace records the name, createNewInPlace makes a file that is deleted on close, and
 * renameInPlace takes that mark away and gives it the final name once the target is seen to be
 * unchanged. A descriptor still open on the target has to go through letGoBeforeRename first, as
 * it would keep Windows from replacing the file. Permission and ownership questions get fixed
 * answers here.
 */
#include "platform/file_place.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "platform/descriptor.h"
#include "platform/system_calls.h"
#include "platform/wide_name.h"

namespace {

// Gives the file open on kept the name to, in place of whatever file had
// it, and takes back the mark that would delete it when closed.
int renameOpenFile(int kept, const char* to) {
  const WideName wide(to);
  if (wide.get() == nullptr) {
    return errno;
  }
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(kept));
  const std::size_t length = wcslen(wide.get());
  // Room for 32768 wide characters, the longest Windows path included; being static, it is shared
  // by every call, so calls must not overlap.
  static std::aligned_storage<sizeof(FILE_RENAME_INFO) + 32768 * sizeof(wchar_t), alignof(FILE_RENAME_INFO)>::type room;
  auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(&room);
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  // Counted in bytes without the terminator: a.txt has length 5 and gives 10.
  rename->FileNameLength = static_cast<DWORD>(length * sizeof(wchar_t));
  std::memcpy(rename->FileName, wide.get(), (length + 1) * sizeof(wchar_t));
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = FALSE;
  // The delete mark comes off first, so the target name never goes to a file that would vanish on
  // close.
  if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) == 0 ||
      SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                 static_cast<DWORD>(sizeof(FILE_RENAME_INFO) + length * sizeof(wchar_t))) == 0) {
    // Saved before the next call can overwrite it; then the mark is put back, so that the
    // unrenamed file still goes away on close.
    const DWORD failure = GetLastError();
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    return failure == ERROR_ACCESS_DENIED ? EACCES : failure == ERROR_SHARING_VIOLATION ? EBUSY : EIO;
  }
  FlushFileBuffers(handle);
  return 0;
}

}  // namespace

PlaceResult findPlace(const char* path, FilePlace& place) {
  place.systemLink = false;
  const std::size_t length = std::strlen(path);
  if (length == 0) {
    return PlaceResult::ofError(ENOENT);
  }
  // The terminator needs a byte too, so a name as long as the array is already too long.
  if (length >= sizeof place.name) {
    return PlaceResult::ofError(ENAMETOOLONG);
  }
  std::memcpy(place.name, path, length + 1);
  const WideName wide(path);
  if (wide.get() == nullptr) {
    return PlaceResult::ofError(errno);
  }
  const DWORD attributes = GetFileAttributesW(wide.get());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A file not found is no error here, since it may yet be created; only a missing folder gives
    // ENOENT.
    return PlaceResult::ofError(GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : 0);
  }
  return PlaceResult::ofError((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : 0);
}

void closePlace(FilePlace& /*place*/) {}

FileFacts factsInPlace(const FilePlace& place, FileIdentity& identity) {
  identity = FileIdentity();
  const FileFacts facts = factsOfPath(place.name);
  if (facts.kind == FileKind::regular) {
    // The identity needs a descriptor of its own; if this open fails, identity stays default while
    // the facts are still returned.
    const int fd = openRegularFileForReading(place.name);
    if (fd >= 0) {
      identity = identityOfDescriptor(fd);
      _close(fd);
    }
  }
  return facts;
}

int openInPlace(const FilePlace& place, bool writingOnly) {
  const WideName name(place.name);
  if (name.get() == nullptr) {
    return -1;
  }
  const int fd = writingOnly ? -1 : _wopen(name.get(), _O_RDWR | _O_TEXT | _O_NOINHERIT);
  // A file that may be written but not read refuses _O_RDWR with EACCES, so it is tried again for
  // writing only.
  return fd < 0 && (writingOnly || errno == EACCES) ? _wopen(name.get(), _O_WRONLY | _O_TEXT | _O_NOINHERIT) : fd;
}

int openRegularFileInPlace(const FilePlace& place) { return openRegularFileForReading(place.name); }

int mayCreateInPlace(const FilePlace& /*place*/) { return 0; }

int roomForNewFileInPlace(const FilePlace& /*place*/) { return 0; }

int mayWriteInPlace(const FilePlace& /*place*/) { return 0; }

bool isOthersInSharedFolder(const FilePlace& /*place*/, int /*fd*/) { return false; }

bool isAnotherUsersInPlace(const FilePlace& /*place*/) { return false; }

int mayChangeInPlace(const FilePlace& /*place*/) { return 0; }

bool mayGiveOwnerInPlace(const FilePlace& /*place*/) { return true; }

// C:\out\r.csv gives 7, the index of r; a drive-relative C:r.csv gives 2, and a bare name 0.
std::size_t nameStartInPlace(const FilePlace& place) {
  std::size_t start = std::strlen(place.name);
  while (start > 0 && place.name[start - 1] != '/' && place.name[start - 1] != '\\' && place.name[start - 1] != ':') {
    --start;
  }
  return start;
}

int createNewInPlace(const FilePlace& /*place*/, const char* name) {
  const WideName wide(name);
  if (wide.get() == nullptr) {
    return -1;
  }
  // Shared for deletion, so that it can be renamed while open, and marked
  // to be deleted when its last handle closes until it is renamed: a run
  // ended by Ctrl-C, a closed console or a kill leaves nothing.
  const HANDLE handle =
      CreateFileW(wide.get(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    errno = failure == ERROR_FILE_EXISTS     ? EEXIST
            : failure == ERROR_ACCESS_DENIED ? EACCES
            : failure == ERROR_DISK_FULL     ? ENOSPC
                                             : EIO;
    return -1;
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_TEXT);
  if (fd < 0) {
    CloseHandle(handle);
  }
  return fd;
}

void removeLeftoversInPlace(const FilePlace& /*place*/) {}

PlaceResult renameInPlace(const FilePlace& place, char (&/*from*/)[kBesideNameSize], int kept,
                          const FileIdentity& checked) {
  FileIdentity now;
  const FileFacts facts = factsInPlace(place, now);
  // Where there was a regular file, that very file must still be there; where there was none, the
  // name must still be free.
  const bool same = checked.regular ? sameRegularFile(now, checked) : facts.kind == FileKind::missing;
  if (!same) {
    return PlaceResult{PlaceAnswer::changed};
  }
  return PlaceResult::ofError(renameOpenFile(kept, place.name));
}

void letGoBeforeRename(int& fd) {
  if (fd >= 0) {
    _close(fd);
    // With -1 a second call does nothing, and the number, which may be reused, is not closed
    // again.
    fd = -1;
  }
}

int removeInPlace(const FilePlace& /*place*/, const char* /*name*/) {
  // Marked to be deleted when it is closed: it goes with its last handle.
  return 0;
}
