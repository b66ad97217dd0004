#include "driver/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "driver/console.h"
#include "driver/descriptor.h"
#include "driver/wide_name.h"

namespace {

// The UTF-8 encoding of U+FEFF, which some editors put before the text.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;

}  // namespace

TextFile::TextFile(std::size_t blockSize) : blockSize_(std::clamp<std::size_t>(blockSize, 1, kBlockSize)) {}

TextFile::~TextFile() { close(); }

bool TextFile::openForReading(const char* path) {
  errno = 0;
#ifdef _WIN32
  const WideName name(path);
  return openForReading(name.get() != nullptr ? _wfopen(name.get(), L"r") : nullptr);
#else
  return openForReading(std::fopen(path, "r"));
#endif
}

bool TextFile::openForReading(std::FILE* file) {
  file_ = file;
  if (file_ == nullptr) {
    recordFailure();
    return false;
  }
  atStart_ = true;
  underflow();
  return error_ == 0;
}

bool TextFile::openForWriting(const char* path) {
  openForWritingLater(path);
  return openPendingFile();
}

void TextFile::openForWritingLater(const char* path, const WriteRules& rules) {
  pendingPath_ = path;
  rules_ = rules;
}

void TextFile::writeTo(int fd) {
  fd_ = fd;
  ownsFd_ = false;
  console_ = isConsole(fd);
  setp(buffer_.data(), buffer_.data() + blockSize_);
}

bool TextFile::openPendingFile() {
  if (pendingPath_ != nullptr && error_ == 0) {
    const char* const path = pendingPath_;
    pendingPath_ = nullptr;
    errno = 0;
    const int fd = openForWritingUntruncated(path);
    if (fd < 0) {
      recordFailure();
      return false;
    }
    // Which file this is, is asked of the open file, so that no name swapped
    // in the meantime (a link, a rename) can make it another one.
    const FileIdentity opened = identityOfDescriptor(fd);
    refusal_ = rules_.refusalOf(fd, opened);
    if (refusal_ != Refusal::none) {
      closeDescriptor(fd);
      return false;
    }
    if (sameRegularFile(opened, rules_.shared)) {
      closeDescriptor(fd);
      writeTo(rules_.sharedDescriptor);
      return true;
    }
    fd_ = fd;
    ownsFd_ = true;
    console_ = isConsole(fd);  // the report may be CON
    // Devices, pipes and terminals have nothing to truncate.
    const int truncated = opened.regular ? truncateToEmpty(fd) : 0;
    if (truncated != 0) {
      fail(truncated);
      return false;
    }
    setp(buffer_.data(), buffer_.data() + blockSize_);
  }
  return fd_ >= 0 && error_ == 0 && refusal_ == Refusal::none;
}

bool TextFile::close() {
  if (fd_ >= 0) {
    writeOut();
    if (ownsFd_) {
      const int closed = closeDescriptor(fd_);
      if (closed != 0) {
        fail(closed);
      }
    }
    fd_ = -1;
    setp(nullptr, nullptr);
  }
  if (file_ != nullptr) {
    errno = 0;
    if (std::fclose(file_) != 0) {
      recordFailure();
    }
    file_ = nullptr;
  }
  pendingPath_ = nullptr;
  setg(nullptr, nullptr, nullptr);
  return error_ == 0 && refusal_ == Refusal::none;
}

void TextFile::fail(int errorNumber) {
  if (error_ == 0) {
    error_ = errorNumber != 0 ? errorNumber : EIO;
  }
}

int TextFile::descriptor() const {
  if (file_ != nullptr) {
#ifdef _WIN32
    return _fileno(file_);
#else
    return fileno(file_);
#endif
  }
  return fd_;
}

void TextFile::recordFailure() { fail(errno); }

TextFile::int_type TextFile::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (file_ == nullptr) {
    return traits_type::eof();
  }
  std::size_t count = 0;
  while (count == 0) {
    takeReadError();
    if (error_ != 0) {
      return traits_type::eof();
    }
    errno = 0;
    // The first read takes enough for a byte order mark whatever the block.
    const std::size_t wanted = atStart_ ? std::max(blockSize_, kByteOrderMarkSize) : blockSize_;
    count = std::fread(buffer_.data(), 1, wanted, file_);
    if (count < wanted && std::ferror(file_) != 0) {
      // The bytes that came before the failure are handed on first; the
      // failure counts once they are used up, so that the reader knows that
      // a line it is still reading was cut off, and that a whole one was not.
      readError_ = errno != 0 ? errno : EIO;
    }
    if (count == 0 && readError_ == 0) {
      return traits_type::eof();  // the end of the file
    }
    if (atStart_) {
      atStart_ = false;
      if (isUtf16(count)) {
        fail(kUtf16Text);
        return traits_type::eof();
      }
      count = dropByteOrderMark(count);
    }
#ifndef _WIN32
    // Windows' text mode has already done this.
    count = foldLineEnds(count);
#endif
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(buffer_[0]);
}

// Makes a read failure held back behind buffered bytes the file's failure.
void TextFile::takeReadError() {
  if (readError_ != 0) {
    errno = readError_;
    readError_ = 0;
    recordFailure();
  }
}

// Drops a byte order mark from the front of the first count bytes of the
// buffer and returns how many bytes are left.
std::size_t TextFile::dropByteOrderMark(std::size_t count) {
  if (count < kByteOrderMarkSize || std::memcmp(buffer_.data(), kByteOrderMark, kByteOrderMarkSize) != 0) {
    return count;
  }
  std::memmove(buffer_.data(), buffer_.data() + kByteOrderMarkSize, count - kByteOrderMarkSize);
  return count - kByteOrderMarkSize;
}

// Whether the first count bytes of the buffer begin with the byte order mark
// of UTF-16, little-endian (FF FE, Notepad's "Unicode") or big-endian (FE FF).
bool TextFile::isUtf16(std::size_t count) const {
  if (count < 2) {
    return false;
  }
  const auto first = static_cast<unsigned char>(buffer_[0]);
  const auto second = static_cast<unsigned char>(buffer_[1]);
  return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

// Drops each CR of the first count bytes of the buffer that a LF follows,
// looking one byte into the file for a CR at the end of the block, and returns
// how many bytes are left.
std::size_t TextFile::foldLineEnds(std::size_t count) {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (buffer_[k] == '\r') {
      int next = 0;
      if (k + 1 < count) {
        next = static_cast<unsigned char>(buffer_[k + 1]);
      } else {
        next = std::fgetc(file_);
        if (next != EOF) {
          std::ungetc(next, file_);
        }
      }
      if (next == '\n') {
        continue;
      }
    }
    buffer_[kept++] = buffer_[k];
  }
  return kept;
}

TextFile::int_type TextFile::overflow(int_type ch) {
  if (!openPendingFile() || !writeOut()) {
    // Discarded: the failure is kept, and the writer goes on as if written.
    setp(nullptr, nullptr);
    return traits_type::eq_int_type(ch, traits_type::eof()) ? traits_type::not_eof(ch) : ch;
  }
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

// Hands what the buffer holds to the system and empties it.
bool TextFile::writeOut() {
  if (pbase() == pptr()) {
    return error_ == 0;
  }
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  int failure = error_;
  if (failure == 0) {
    failure = console_ ? writeToConsole(fd_, pbase(), size) : writeAll(fd_, pbase(), size);
  }
  setp(buffer_.data(), buffer_.data() + blockSize_);
  if (failure != 0) {
    fail(failure);
    return false;
  }
  return true;
}

int TextFile::sync() {
  if (error_ != 0) {
    return -1;
  }
  if (pendingPath_ == nullptr && fd_ < 0) {
    return 0;  // reading, or not open
  }
  if (!openPendingFile()) {
    return error_ != 0 ? -1 : 0;
  }
  return writeOut() ? 0 : -1;
}
