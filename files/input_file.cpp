#include "files/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"

namespace {

// The UTF-8 encoding of U+FEFF, which some editors put before the text.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;

}  // namespace

InputFile::InputFile(std::size_t blockSize) : blockSize_(std::clamp<std::size_t>(blockSize, 1, kBlockSize)) {}

InputFile::~InputFile() { close(); }

bool InputFile::open(const char* path) {
  errno = 0;
  return open(openStreamForReading(path));
}

bool InputFile::open(std::FILE* file) {
  file_ = file;
  if (file_ == nullptr) {
    fail(errno);
    return false;
  }
  atStart_ = true;
  foldLineEnds_ = !streamsFoldLineEnds();
  underflow();
  return error_ == 0;
}

bool InputFile::close() {
  if (file_ != nullptr) {
    errno = 0;
    if (std::fclose(file_) != 0) {
      fail(errno);
    }
    file_ = nullptr;
  }
  setg(nullptr, nullptr, nullptr);
  return error_ == 0;
}

void InputFile::fail(int errorNumber) {
  if (error_ == 0) {
    error_ = errorNumber != 0 ? errorNumber : EIO;
  }
}

int InputFile::descriptor() const { return file_ != nullptr ? descriptorOfStream(file_) : -1; }

InputFile::int_type InputFile::underflow() {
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
      // Held back until the bytes that came before it are used up.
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
    if (foldLineEnds_) {
      count = foldLineEnds(count);
    }
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(buffer_[0]);
}

int InputFile::sync() { return error_ != 0 ? -1 : 0; }

// Makes a read failure held back behind buffered bytes the file's failure.
void InputFile::takeReadError() {
  if (readError_ != 0) {
    fail(readError_);
    readError_ = 0;
  }
}

// Drops a byte order mark from the front of the first count bytes of the
// buffer and returns how many bytes are left.
std::size_t InputFile::dropByteOrderMark(std::size_t count) {
  if (count < kByteOrderMarkSize || std::memcmp(buffer_.data(), kByteOrderMark, kByteOrderMarkSize) != 0) {
    return count;
  }
  std::memmove(buffer_.data(), buffer_.data() + kByteOrderMarkSize, count - kByteOrderMarkSize);
  return count - kByteOrderMarkSize;
}

// Whether the first count bytes of the buffer begin with the byte order mark
// of UTF-16, little-endian (FF FE, Notepad's "Unicode") or big-endian (FE FF).
bool InputFile::isUtf16(std::size_t count) const {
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
std::size_t InputFile::foldLineEnds(std::size_t count) {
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
