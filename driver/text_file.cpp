#include "driver/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The UTF-8 encoding of U+FEFF, which some editors put before the text.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;

}  // namespace

TextFile::TextFile(std::size_t blockSize) : blockSize_(std::clamp<std::size_t>(blockSize, 1, kBlockSize)) {}

TextFile::~TextFile() { close(); }

bool TextFile::openForReading(const char* path) {
  errno = 0;
  return openForReading(std::fopen(path, "r"));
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
  errno = 0;
  file_ = std::fopen(path, "w");
  if (file_ == nullptr) {
    recordFailure();
    return false;
  }
  writing_ = true;
  return true;
}

void TextFile::openForWritingLater(const char* path) {
  pendingPath_ = path;
  pending_ = true;
  writing_ = true;
}

bool TextFile::openPendingFile() {
  if (pending_ && error_ == 0) {
    pending_ = false;
    return openForWriting(pendingPath_.c_str());
  }
  return file_ != nullptr && error_ == 0;
}

bool TextFile::close() {
  if (file_ != nullptr) {
    errno = 0;
    if (std::fclose(file_) != 0) {
      recordFailure();
    }
    file_ = nullptr;
  }
  pending_ = false;
  setg(nullptr, nullptr, nullptr);
  return error_ == 0;
}

void TextFile::recordFailure() {
  if (error_ == 0) {
    error_ = errno != 0 ? errno : EIO;
  }
}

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
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize TextFile::xsputn(const char* s, std::streamsize count) {
  if (!openPendingFile()) {
    return 0;
  }
  errno = 0;
  const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(count), file_);
  if (written != static_cast<std::size_t>(count)) {
    recordFailure();
  }
  return static_cast<std::streamsize>(written);
}

int TextFile::sync() {
  if (error_ != 0) {
    return -1;
  }
  if (!writing_) {
    return 0;
  }
  if (!openPendingFile()) {
    return error_ != 0 ? -1 : 0;
  }
  errno = 0;
  if (std::fflush(file_) != 0) {
    recordFailure();
    return -1;
  }
  return 0;
}
