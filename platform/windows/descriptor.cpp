/*
 * Implements the descriptor calls on top of the Windows C library. Paths pass through WideName
 * first, and one that cannot be converted fails before anything is opened. Status calls return 0
 * or an errno value, while the openers return a descriptor or -1. Text mode translates line ends,
 * so code that needs exact bytes opens in binary or switches the mode for a while. Calls with
 * nothing to do here just return 0.
 */
#include "platform/descriptor.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "platform/system_calls.h"
#include "platform/wide_name.h"

int openForReading(const char* path) {
  const WideName name(path);
  return name.get() != nullptr ? _wopen(name.get(), _O_RDONLY | _O_TEXT | _O_NOINHERIT) : -1;
}

int openBytesForReading(const char* path) {
  const WideName name(path);
  return name.get() != nullptr ? _wopen(name.get(), _O_RDONLY | _O_BINARY | _O_NOINHERIT) : -1;
}

bool readingFoldsLineEnds() { return true; }

namespace {

// The cap of 2^30 bytes also keeps the result within the int that _write returns; a larger request
// comes back short, and the caller must send the rest.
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
    // Pieces of 4000 and 200 bytes do not fit, as 200 > 4096 - 4000 = 96, so the first goes out
    // alone and the caller sees a short count.
    if (pieces[k].size > joined.size() - size) {
      return writeOnce(fd, pieces[0].data, pieces[0].size);
    }
    std::memcpy(joined.data() + size, pieces[k].data, pieces[k].size);
    size += pieces[k].size;
  }
  return writeOnce(fd, joined.data(), size);
}

int waitUntilWritable(int /*fd*/) { return 0; }

int openWritable(const char* path, bool reading) {
  const WideName name(path);
  if (name.get() == nullptr) {
    return -1;
  }
  // No _O_TRUNC: a file already there keeps its content until truncateToEmpty or a write changes
  // it.
  return _wopen(name.get(), (reading ? _O_RDWR : _O_WRONLY) | _O_CREAT | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int syncToDisk(int fd) { return _commit(fd) == 0 ? 0 : errno; }

int removeFile(const char* path) {
  const WideName name(path);
  return name.get() != nullptr && _wunlink(name.get()) == 0 ? 0 : errno;
}

int openRegularFileForReading(const char* path) {
  const WideName name(path);
  const int fd = name.get() != nullptr ? _wopen(name.get(), _O_RDONLY | _O_BINARY | _O_NOINHERIT) : -1;
  // The C library reports a sharing violation as EACCES; _doserrno still tells it apart.
  if (fd < 0 && _doserrno == ERROR_SHARING_VIOLATION) {
    errno = EBUSY;  // another program holds it open and shares it with no one
    return -1;
  }
  if (fd >= 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    _close(fd);
    return -1;
  }
  return fd;
}

long readSome(int fd, char* data, std::size_t size) {
  return _read(fd, data, size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size));
}

long long seekToEnd(int fd) { return _lseeki64(fd, 0, SEEK_END); }

int seekToStart(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int truncateToEmpty(int fd) { return _chsize(fd, 0) == 0 ? 0 : errno; }

int createScratchFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"enr", 0, path) == 0) {
    errno = EACCES;
    return -1;
  }
  // GetTempFileNameW has already created an empty file to reserve the name, so this opens over it,
  // and a failure has to delete it.
  const HANDLE handle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileW(path);
    errno = EACCES;
    return -1;
  }
  // On success the descriptor owns the handle, and closing it deletes the file; on failure the
  // handle must be closed here.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_TEXT);
  if (fd < 0) {
    CloseHandle(handle);
  }
  return fd;
}

int reserveSpace(int /*fd*/, long long /*size*/) { return 0; }

int lockWhileOpen(int /*fd*/) { return 0; }

int copyOver(int from, int to, long long size) {
  // Byte for byte: neither side turns line ends during the copy.
  const int fromMode = _setmode(from, _O_BINARY);
  const int toMode = _setmode(to, _O_BINARY);
  int failure = _lseeki64(from, 0, SEEK_SET) == 0 && _lseeki64(to, 0, SEEK_SET) == 0 ? 0 : errno;
  static char block[1 << 16];
  for (long long at = 0; failure == 0 && at < size;) {
    const long long left = size - at;
    const int count =
        _read(from, block, static_cast<unsigned>(left < static_cast<long long>(sizeof block) ? left : sizeof block));
    // A read of 0 means from ended before size bytes were copied, which counts as an I/O error.
    if (count <= 0) {
      failure = count == 0 ? EIO : errno;
      break;
    }
    failure = writeAll(to, block, static_cast<std::size_t>(count));
    at += count;
  }
  // Cuts off what is left of a longer old file; only a disk file can be resized.
  if (failure == 0 && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(to))) == FILE_TYPE_DISK &&
      _chsize_s(to, size) != 0) {
    failure = errno;
  }
  _setmode(from, fromMode);
  _setmode(to, toMode);
  return failure;
}

int truncateAtPosition(int /*fd*/) { return 0; }

int duplicateDescriptor(int fd) { return _dup(fd); }

int closeDescriptor(int fd) { return _close(fd) == 0 ? 0 : errno; }
