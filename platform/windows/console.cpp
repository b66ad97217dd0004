#include "platform/console.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "text/utf16.h"
#include "text/utf8.h"

namespace {

// Collects UTF-16 and hands it to the console whenever it is full.
class ConsoleLine {
 public:
  explicit ConsoleLine(HANDLE console) : console_(console) {}

  // Makes room for room more units; false when writing failed.
  bool reserve(std::size_t room) { return size_ + room <= wide_.size() || flush(); }
  void add(wchar_t unit) { wide_[size_++] = unit; }
  wchar_t* end() { return wide_.data() + size_; }
  std::size_t left() const { return wide_.size() - size_; }
  void grow(std::size_t units) { size_ += units; }

  bool flush() {
    const wchar_t* at = wide_.data();
    while (size_ > 0) {
      DWORD written = 0;
      if (WriteConsoleW(console_, at, static_cast<DWORD>(size_), &written, nullptr) == 0 || written == 0) {
        size_ = 0;
        return false;
      }
      at += written;
      size_ -= written;
    }
    return true;
  }

 private:
  HANDLE console_;
  std::array<wchar_t, 4096> wide_{};
  std::size_t size_ = 0;
};

// Bytes of a run that is not UTF-8 handed to the ANSI code page at a time.
constexpr std::size_t kAnsiRun = 256;

}  // namespace

bool isConsole(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

bool isTerminal(int fd) { return isConsole(fd); }

namespace {

// Adds the valid UTF-8 sequence at data[at] to line as UTF-16, or a LF as
// CR LF. Returns where the next byte is, or 0 when line has no room.
std::size_t addUtf8(ConsoleLine& line, const char* data, std::size_t size, std::size_t at) {
  if (!line.reserve(2)) {
    return 0;
  }
  if (data[at] == '\n') {
    line.add(L'\r');
    line.add(L'\n');
    return at + 1;
  }
  char32_t codePoint = 0;
  const std::size_t length = utf8Sequence(data + at, size - at, codePoint);
  char16_t units[2] = {};
  const std::size_t count = utf16Units(codePoint, units);
  for (std::size_t k = 0; k < count; ++k) {
    line.add(static_cast<wchar_t>(units[k]));
  }
  return at + length;
}

// Adds the bytes from data[at] up to the next valid UTF-8 or LF (at most
// kAnsiRun) to line as the ANSI code page reads them, together, so that a
// character of two bytes there (code page 932) stays one. Returns where the
// next byte is, or 0 when line has no room.
std::size_t addAnsiRun(ConsoleLine& line, const char* data, std::size_t size, std::size_t at) {
  std::size_t end = at + 1;
  char32_t ignored = 0;
  while (end < size && end - at < kAnsiRun && data[end] != '\n' && utf8Sequence(data + end, size - end, ignored) == 0) {
    ++end;
  }
  if (!line.reserve(kAnsiRun)) {
    return 0;
  }
  const int units =
      MultiByteToWideChar(CP_ACP, 0, data + at, static_cast<int>(end - at), line.end(), static_cast<int>(line.left()));
  line.grow(units > 0 ? static_cast<std::size_t>(units) : 0);
  return end;
}

}  // namespace

int writeToConsole(int fd, const char* data, std::size_t size) {
  ConsoleLine line(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
  char32_t ignored = 0;
  for (std::size_t at = 0; at < size;) {
    const bool utf8 = data[at] == '\n' || utf8Sequence(data + at, size - at, ignored) > 0;
    at = utf8 ? addUtf8(line, data, size, at) : addAnsiRun(line, data, size, at);
    if (at == 0) {
      return EIO;
    }
  }
  return line.flush() ? 0 : EIO;
}

int writeLine(int fd, const Bytes pieces[], std::size_t count) {
  if (!isConsole(fd)) {
    return writeAllGathered(fd, pieces, count);
  }
  // The console takes the line as one text, joined a few KiB at a time.
  std::array<char, 4096> joined{};
  std::size_t size = 0;
  int failure = 0;
  for (std::size_t k = 0; k < count && failure == 0; ++k) {
    const char* data = pieces[k].data;
    std::size_t left = pieces[k].size;
    while (left > 0 && failure == 0) {
      if (size == joined.size()) {
        failure = writeToConsole(fd, joined.data(), size);
        size = 0;
      }
      const std::size_t taken = std::min(left, joined.size() - size);
      std::memcpy(joined.data() + size, data, taken);
      size += taken;
      data += taken;
      left -= taken;
    }
  }
  return failure == 0 && size > 0 ? writeToConsole(fd, joined.data(), size) : failure;
}
