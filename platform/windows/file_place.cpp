#include "platform/file_place.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/wide_name.h"

namespace {

// Creates a new, empty file beside target, named .NAME.enroll-XXXXXX for a
// target NAME, exclusively, in text mode. Its path goes to path, which holds
// size bytes. Returns the descriptor, or -1 with errno set.
int createBeside(const char* target, char* path, std::size_t size) {
  // The folder part of target, up to and with its last separator, then the
  // name.
  const std::size_t length = std::strlen(target);
  std::size_t name = length;
  while (name > 0 && target[name - 1] != '/' && target[name - 1] != '\\' && target[name - 1] != ':') {
    --name;
  }
  static const char kSuffix[] = ".enroll-XXXXXX";
  if (name == length || length + sizeof kSuffix + 1 > size) {
    errno = name == length ? EISDIR : ENAMETOOLONG;
    return -1;
  }
  std::memcpy(path, target, name);
  path[name] = '.';
  std::memcpy(path + name + 1, target + name, length - name);
  char* const letters = path + length + sizeof kSuffix - 6;
  static unsigned long long counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::memcpy(path + length + 1, kSuffix, sizeof kSuffix);
    unsigned long long value = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^
                               (++counter * 0x9E3779B97F4A7C15ULL);
    for (int k = 0; k < 6; ++k) {
      letters[k] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
      value /= 36;
    }
    const WideName wide(path);
    if (wide.get() == nullptr) {
      return -1;
    }
    const int fd = _wopen(wide.get(), _O_RDWR | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// Gives the file at from the name to, in place of whatever file had it.
int replaceFile(const char* from, const char* to) {
  const WideName wideFrom(from);
  const WideName wideTo(to);
  if (wideFrom.get() == nullptr || wideTo.get() == nullptr) {
    return errno;
  }
  if (MoveFileExW(wideFrom.get(), wideTo.get(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return 0;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

}  // namespace

int findPlace(const char* path, FilePlace& place) {
  place.systemLink = false;
  const std::size_t length = std::strlen(path);
  if (length == 0) {
    return ENOENT;
  }
  if (length >= sizeof place.name) {
    return ENAMETOOLONG;
  }
  std::memcpy(place.name, path, length + 1);
  const WideName wide(path);
  if (wide.get() == nullptr) {
    return errno;
  }
  const DWORD attributes = GetFileAttributesW(wide.get());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : 0;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : 0;
}

void closePlace(FilePlace& /*place*/) {}

FileFacts factsInPlace(const FilePlace& place, FileIdentity& identity) {
  identity = FileIdentity();
  const FileFacts facts = factsOfPath(place.name);
  if (facts.kind == FileKind::regular) {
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
  return fd < 0 && (writingOnly || errno == EACCES) ? _wopen(name.get(), _O_WRONLY | _O_TEXT | _O_NOINHERIT) : fd;
}

int openRegularFileInPlace(const FilePlace& place) { return openRegularFileForReading(place.name); }

int mayCreateInPlace(const FilePlace& /*place*/) { return 0; }

int mayWriteInPlace(const FilePlace& /*place*/) { return 0; }

int createBesideInPlace(const FilePlace& place, char (&name)[kBesideNameSize]) {
  return createBeside(place.name, name, sizeof name);
}

void removeLeftoversInPlace(const FilePlace& /*place*/) {}

int renameInPlace(const FilePlace& place, const char* from, const FileIdentity& checked) {
  FileIdentity now;
  const FileFacts facts = factsInPlace(place, now);
  const bool same = checked.regular ? sameRegularFile(now, checked) : facts.kind == FileKind::missing;
  if (!same) {
    return kPlaceChanged;
  }
  return replaceFile(from, place.name);
}

int removeInPlace(const FilePlace& /*place*/, const char* name) { return removeFile(name); }
