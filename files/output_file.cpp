#include "files/output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/first_failure.h"
#include "platform/console.h"
#include "platform/descriptor.h"

OutputFile::~OutputFile() { close(); }

void OutputFile::writeTo(int fd, bool owned) {
  fd_ = fd;
  owned_ = owned;
  console_ = isConsole(fd);  // an output file may be CON too
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool OutputFile::close() {
  if (fd_ >= 0) {
    writeOut();
    if (owned_) {
      const int closed = closeDescriptor(fd_);
      if (closed != 0) {
        fail(closed);
      }
    }
    fd_ = -1;
    setp(nullptr, nullptr);
  }
  return error_ == 0;
}

void OutputFile::fail(int errorNumber) { keepFirstFailure(error_, errorNumber); }

OutputFile::int_type OutputFile::overflow(int_type ch) {
  if (fd_ < 0 || !writeOut()) {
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

int OutputFile::sync() {
  if (error_ != 0) {
    return -1;
  }
  return fd_ < 0 || writeOut() ? 0 : -1;
}

bool OutputFile::writeLine(const Bytes pieces[], std::size_t count) {
  std::size_t size = 0;
  for (std::size_t k = 0; k < count; ++k) {
    size += pieces[k].size;
  }
  if (fd_ < 0 || error_ != 0) {
    return error_ == 0;  // discarded, as by the stream
  }
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    char* at = pptr();
    for (std::size_t k = 0; k < count; ++k) {
      if (pieces[k].size != 0) {
        std::memcpy(at, pieces[k].data, pieces[k].size);
        at += pieces[k].size;
      }
    }
    pbump(static_cast<int>(size));
    return writeOut();
  }
  // Too long for the buffer: what it holds leads the gathered write.
  std::array<Bytes, kMostGatheredPieces> all{};
  all[0] = Bytes{pbase(), static_cast<std::size_t>(pptr() - pbase())};
  std::copy(pieces, pieces + count, all.begin() + 1);
  const int failure = ::writeLine(fd_, all.data(), count + 1);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (failure != 0) {
    fail(failure);
    return false;
  }
  return true;
}

// Hands what the buffer holds to the system and empties it.
bool OutputFile::writeOut() {
  if (pbase() == pptr()) {
    return error_ == 0;
  }
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  int failure = error_;
  if (failure == 0) {
    failure = console_ ? writeToConsole(fd_, pbase(), size) : writeAll(fd_, pbase(), size);
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (failure != 0) {
    fail(failure);
    return false;
  }
  return true;
}

// What the buffer holds, of which a first write returned written: the rest
// written, and the buffer emptied.
bool OutputFile::finishOut(long written) {
  const int failure = finishWriting(fd_, pbase(), static_cast<std::size_t>(pptr() - pbase()), written);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (failure != 0) {
    fail(failure);
    return false;
  }
  return true;
}
