#include "platform/message_line.h"

#include <cstring>

#include "platform/console.h"
#include "text/decimal.h"

MessageLine& MessageLine::add(std::string_view text) {
  if (text.size() <= sizeof buffer_ - used_) {
    copy(text);
  } else {
    gather({text.data(), text.size()});
    lastInBuffer_ = false;
  }
  return *this;
}

MessageLine& MessageLine::decimal(int count) {
  char digits[kDecimalSize];
  copy(::decimal(count, digits));
  return *this;
}

MessageLine& MessageLine::grouped(long long count) {
  char digits[kLongGroupedSize];
  copy(groupedLong(count, digits));
  return *this;
}

void MessageLine::write() {
  writeLine(fd_, pieces_.data(), count_);
  count_ = 0;
  used_ = 0;
  lastInBuffer_ = false;
}

void MessageLine::copy(std::string_view text) {
  if (text.empty()) {
    return;
  }
  if (text.size() > sizeof buffer_ - used_ || (!lastInBuffer_ && count_ == pieces_.size())) {
    write();
  }
  char* const at = buffer_ + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  if (lastInBuffer_) {
    pieces_[count_ - 1].size += text.size();
  } else {
    pieces_[count_++] = {at, text.size()};
    lastInBuffer_ = true;
  }
}

void MessageLine::gather(Bytes piece) {
  if (count_ == pieces_.size()) {
    write();
  }
  pieces_[count_++] = piece;
}
