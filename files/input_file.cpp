#include "files/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/first_failure.h"
#include "platform/console.h"
#include "platform/descriptor.h"
#include "platform/file_identity.h"
#include "text/byte_order_mark.h"

InputFile::InputFile(std::size_t blockSize) : blockSize_(std::clamp<std::size_t>(blockSize, 1, kBlockSize)) {}

InputFile::~InputFile() { close(); }

bool InputFile::open(const char* path) {
  errno = 0;
  fd_ = openForReading(path);
  if (fd_ < 0) {
    fail(errno);
    return false;
  }
  const FileKind kind = factsOfDescriptor(fd_).kind;
  regular_ = kind == FileKind::regular;
  foldLineEnds_ = !readingFoldsLineEnds();
  if (kind == FileKind::fifo || isTerminal(fd_)) {
    // Its first block waits for a writer or a person: it is read when the
    // run asks for it, so that a run refused before that reads nothing.
    read_ = readDescriptor;
    source_ = &fd_;
    atStart_ = true;
    return true;
  }
  return openWith(readDescriptor, &fd_);
}

bool InputFile::open(ReadFunction read, void* source) {
  regular_ = true;
  foldLineEnds_ = true;  // the bytes as they are, on every system
  return openWith(read, source);
}

bool InputFile::openWith(ReadFunction read, void* source) {
  read_ = read;
  source_ = source;
  atStart_ = true;
  underflow();
  return !failed();
}

bool InputFile::close() {
  if (fd_ >= 0) {
    const int closed = closeDescriptor(fd_);
    if (closed != 0) {
      fail(closed);
    }
    fd_ = -1;
  }
  read_ = nullptr;
  setg(nullptr, nullptr, nullptr);
  return !failed();
}

void InputFile::fail(int errorNumber) {
  if (fault_ == TextFault::none) {
    keepFirstFailure(error_, errorNumber);
  }
}

void InputFile::refuse(TextFault fault) {
  if (!failed()) {
    fault_ = fault;
  }
}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) {
    return traits_type::to_int_type(*gptr());
  }
  if (read_ == nullptr) {
    return traits_type::eof();
  }
  std::size_t count = 0;
  while (count == 0) {
    takeReadError();
    if (failed()) {
      return traits_type::eof();
    }
    if (held_ < 0 && atEnd_) {
      refuseClassicMacAtEnd();
      return traits_type::eof();
    }
    count = held_ >= 0 ? takeHeldByte() : readNext();
    if (classicMacRefused_ && !lineFeedSeen_) {
      noteLineEnds(count);
    }
    if (foldLineEnds_) {
      count = foldLineEnds(count);
    }
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(buffer_[0]);
}

// Hands on the byte read ahead, alone: it may end a line that is complete
// now, which must not wait for more input. Returns 1.
std::size_t InputFile::takeHeldByte() {
  buffer_[0] = static_cast<char>(held_);
  held_ = -1;
  return 1;
}

// The next block, or the first bytes of the file, a UTF-8 byte order mark
// dropped and a UTF-16 one refused. Returns how many bytes there are to
// hand on: 0 at the end, after a failure, or when the first bytes were only
// a mark.
std::size_t InputFile::readNext() {
  if (!atStart_) {
    return readBlock();
  }
  const std::size_t count = readStart();
  if (count == 0) {
    return 0;
  }
  atStart_ = false;
  if (isUtf16(count)) {
    refuse(TextFault::utf16);
    return 0;
  }
  return dropByteOrderMark(count);
}

// At the end: a file whose lines end in lone CRs reads as one line, refused
// before that line is handed on whole where refusing was asked for.
void InputFile::refuseClassicMacAtEnd() {
  if (classicMacRefused_ && loneCarriageReturnSeen_ && !lineFeedSeen_) {
    refuse(TextFault::classicMac);
  }
}

int InputFile::sync() { return failed() ? -1 : 0; }

std::streamsize InputFile::showmanyc() {
  if (held_ >= 0) {
    return 1;
  }
  if (atEnd_ || failed() || read_ == nullptr) {
    return -1;
  }
  return regular_ ? 1 : 0;
}

// One read of a block into the buffer. Returns how many bytes came; 0 at the
// end (atEnd_) or after a failure, which is held back (readError_).
std::size_t InputFile::readBlock() {
  errno = 0;
  const long count = read_(source_, buffer_.data(), blockSize_);
  if (count < 0) {
    readError_ = lastError();
    return 0;
  }
  atEnd_ = count == 0;
  return static_cast<std::size_t>(count);
}

// The first bytes of the file: reads on while they may still turn out to be
// a byte order mark, whatever the block, so that one is never split.
std::size_t InputFile::readStart() {
  const std::size_t wanted = std::max(blockSize_, kLongestByteOrderMark);
  std::size_t count = 0;
  do {
    errno = 0;
    const long got = read_(source_, buffer_.data() + count, wanted - count);
    if (got < 0) {
      readError_ = lastError();
      break;
    }
    if (got == 0) {
      atEnd_ = true;
      break;
    }
    count += static_cast<std::size_t>(got);
  } while (mayBeginAByteOrderMark(buffer_.data(), count));
  return count;
}

// The byte after the buffer's last, read ahead and held for the next block;
// -1 at the end of the file or when the read fails (held back as any
// failure, so that the run stops at it).
int InputFile::peekNext() {
  if (held_ < 0 && !atEnd_ && readError_ == 0) {
    char next = 0;
    errno = 0;
    const long got = read_(source_, &next, 1);
    if (got > 0) {
      held_ = static_cast<unsigned char>(next);
    } else if (got == 0) {
      atEnd_ = true;
    } else {
      readError_ = lastError();
    }
  }
  return held_;
}

// Makes a read failure held back behind buffered bytes the file's failure.
void InputFile::takeReadError() {
  if (readError_ != 0) {
    fail(readError_);
    readError_ = 0;
  }
}

// Notes, until the file's first LF, whether the first count bytes of the
// buffer hold a CR that no LF follows.
void InputFile::noteLineEnds(std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (buffer_[k] == '\n') {
      lineFeedSeen_ = true;
      return;
    }
    if (buffer_[k] == '\r' && (k + 1 < count ? static_cast<unsigned char>(buffer_[k + 1]) : peekNext()) != '\n') {
      loneCarriageReturnSeen_ = true;
    }
  }
}

// Drops a byte order mark from the front of the first count bytes of the
// buffer and returns how many bytes are left.
std::size_t InputFile::dropByteOrderMark(std::size_t count) {
  if (byteOrderMarkAt(buffer_.data(), count) != ByteOrderMark::utf8) {
    return count;
  }
  std::memmove(buffer_.data(), buffer_.data() + kUtf8ByteOrderMarkSize, count - kUtf8ByteOrderMarkSize);
  return count - kUtf8ByteOrderMarkSize;
}

// Whether the first count bytes of the buffer begin with the byte order mark
// of UTF-16, little-endian (FF FE, Notepad's "Unicode") or big-endian (FE FF).
bool InputFile::isUtf16(std::size_t count) const {
  const ByteOrderMark mark = byteOrderMarkAt(buffer_.data(), count);
  return mark == ByteOrderMark::utf16Little || mark == ByteOrderMark::utf16Big;
}

// Drops each CR of the first count bytes of the buffer that a LF follows,
// looking one byte ahead for a CR at the end of the block, and returns how
// many bytes are left.
std::size_t InputFile::foldLineEnds(std::size_t count) {
  // Most blocks hold no CR at all: nothing moves before the first one.
  const auto* first = static_cast<const char*>(std::memchr(buffer_.data(), '\r', count));
  if (first == nullptr) {
    return count;
  }
  std::size_t kept = static_cast<std::size_t>(first - buffer_.data());
  for (std::size_t k = kept; k < count; ++k) {
    if (buffer_[k] == '\r') {
      const int next = k + 1 < count ? static_cast<unsigned char>(buffer_[k + 1]) : peekNext();
      if (next == '\n') {
        continue;
      }
    }
    buffer_[kept++] = buffer_[k];
  }
  return kept;
}
