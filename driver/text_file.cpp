#include "driver/text_file.h"

#include <algorithm>
#include <cerrno>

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

bool TextFile::close() {
  if (file_ != nullptr) {
    errno = 0;
    if (std::fclose(file_) != 0) {
      recordFailure();
    }
    file_ = nullptr;
  }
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
  if (file_ == nullptr || error_ != 0) {
    return traits_type::eof();
  }
  std::size_t count = 0;
  while (count == 0) {
    errno = 0;
    count = std::fread(buffer_.data(), 1, blockSize_, file_);
    if (count == 0) {
      if (std::ferror(file_) != 0) {
        recordFailure();
      }
      return traits_type::eof();
    }
#ifndef _WIN32
    // Windows' text mode has already done this.
    count = foldLineEnds(count);
#endif
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(buffer_[0]);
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
  if (file_ == nullptr || error_ != 0) {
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
  if (file_ == nullptr || !writing_) {
    return 0;
  }
  errno = 0;
  if (std::fflush(file_) != 0) {
    recordFailure();
    return -1;
  }
  return 0;
}
