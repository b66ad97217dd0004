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
  return number(::decimal(count, digits));
}

MessageLine& MessageLine::grouped(long long count) {
  char digits[kLongGroupedSize];
  return number(groupedLong(count, digits));
}

MessageLine& MessageLine::number(std::string_view digits) {
  // Where the buffer has no room for the digits and the slots or the pieces
  // have run out, what was added goes first, and the buffer has room again.
  const bool roomy = digits.size() <= sizeof buffer_ - used_;
  if (!roomy && (numbersUsed_ == kNumberSlots || count_ == pieces_.size())) {
    write();
  }
  if (digits.size() <= sizeof buffer_ - used_) {
    copy(digits);
    return *this;
  }
  // The digits are the caller's for this call alone: kept in a slot, they
  // need not push what was added out in a write of its own.
  char* const slot = numbers_[numbersUsed_++];
  std::memcpy(slot, digits.data(), digits.size());
  gather({slot, digits.size()});
  lastInBuffer_ = false;
  return *this;
}

void MessageLine::write() {
  writeLine(fd_, pieces_.data(), count_);
  count_ = 0;
  used_ = 0;
  lastInBuffer_ = false;
  numbersUsed_ = 0;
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
