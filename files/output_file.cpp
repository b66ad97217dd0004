#include "files/output_file.h"

#include <cerrno>

#include "platform/console.h"
#include "platform/descriptor.h"

OutputFile::~OutputFile() { close(); }

void OutputFile::writeTo(int fd, bool owned) {
  fd_ = fd;
  owned_ = owned;
  console_ = isConsole(fd);  // a report may be CON too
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

void OutputFile::fail(int errorNumber) {
  if (error_ == 0) {
    error_ = errorNumber != 0 ? errorNumber : EIO;
  }
}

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
