#include "platform/descriptor.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/wide_name.h"

std::FILE* openStreamForReading(const char* path) {
  const WideName name(path);
  return name.get() != nullptr ? _wfopen(name.get(), L"r") : nullptr;
}

int descriptorOfStream(std::FILE* file) { return _fileno(file); }

bool streamsFoldLineEnds() { return true; }

long writeSome(int fd, const char* data, std::size_t size) {
  // One call writes at most an unsigned int's worth.
  return _write(fd, data, size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size));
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
