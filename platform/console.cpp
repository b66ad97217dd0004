/*
 * Keeps pointers to the text, not copies, and hands them to writeLine when the array is full or
 * write() is called.
 */
#include "platform/console.h"

#include <cstring>

void GatheredLine::add(const char* text) { add(text, std::strlen(text)); }

void GatheredLine::add(const char* text, std::size_t size) {
  if (count_ == pieces_.size()) {
    write();
  }
  pieces_[count_++] = {text, size};
}

void GatheredLine::write() {
  writeLine(fd_, pieces_.data(), count_);
  count_ = 0;
}
