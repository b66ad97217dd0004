#include "platform/descriptor.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "platform/wide_name.h"

int openForReading(const char* path) {
  const WideName name(path);
  return name.get() != nullptr ? _wopen(name.get(), _O_RDONLY | _O_TEXT | _O_NOINHERIT) : -1;
}

bool readingFoldsLineEnds() { return true; }

namespace {

long writeOnce(int fd, const char* data, std::size_t size) {
  // One call writes at most an unsigned int's worth.
  return _write(fd, data, size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size));
}

}  // namespace

long writeSome(int fd, const Bytes pieces[], std::size_t count) {
  assert(count > 0 && count <= kMostGatheredPieces);
  if (count == 1) {
    return writeOnce(fd, pieces[0].data, pieces[0].size);
  }
  // No gathering write for a C library descriptor: pieces that fit here are
  // copied together and go out as one write all the same.
  std::array<char, 4096> joined{};
  std::size_t size = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (pieces[k].size > joined.size() - size) {
      return writeOnce(fd, pieces[0].data, pieces[0].size);
    }
    std::memcpy(joined.data() + size, pieces[k].data, pieces[k].size);
    size += pieces[k].size;
  }
  return writeOnce(fd, joined.data(), size);
}

namespace {

int openWritable(const char* path, bool reading) {
  const WideName name(path);
  if (name.get() == nullptr) {
    return -1;
  }
  return _wopen(name.get(), (reading ? _O_RDWR : _O_WRONLY) | _O_CREAT | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace

int openForWritingUntruncated(const char* path) {
  const int fd = openWritable(path, true);
  // A file that may be written but not read is still opened.
  return fd < 0 && errno == EACCES ? openWritable(path, false) : fd;
}

int openForWritingOnly(const char* path) { return openWritable(path, false); }

int createBeside(const char* target, unsigned permissions, char* path, std::size_t size) {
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
    const int mode = (permissions & 0200U) != 0 || permissions == kNewFilePermissions ? _S_IREAD | _S_IWRITE : _S_IREAD;
    const int fd = _wopen(wide.get(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

int syncToDisk(int fd) { return _commit(fd) == 0 ? 0 : errno; }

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

int removeFile(const char* path) {
  const WideName name(path);
  return name.get() != nullptr && _wunlink(name.get()) == 0 ? 0 : errno;
}

bool followLinks(const char* /*path*/, char* /*resolved*/, std::size_t /*size*/) { return false; }

int openRegularFileForReading(const char* path) {
  const WideName name(path);
  const int fd = name.get() != nullptr ? _wopen(name.get(), _O_RDONLY | _O_BINARY | _O_NOINHERIT) : -1;
  if (fd >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    _close(fd);
    return -1;
  }
  return fd;
}

long readSome(int fd, char* data, std::size_t size) {
  return _read(fd, data, size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size));
}

long long sizeFromStart(int fd) {
  const long long size = _lseeki64(fd, 0, SEEK_END);
  return size < 0 || seekToStart(fd) != 0 ? -1 : size;
}

int seekToStart(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int truncateToEmpty(int fd) { return _chsize(fd, 0) == 0 ? 0 : errno; }

int closeDescriptor(int fd) { return _close(fd) == 0 ? 0 : errno; }
