#include "report/report_shape.h"

#include "text/byte_order_mark.h"
#include "text/whitespace.h"

bool ReportShape::take(const char* bytes, std::size_t size) {
  for (std::size_t k = takeMark(bytes, size); k < size && !broken_; ++k) {
    takeByte(bytes[k]);
  }
  return !broken_;
}

// Takes what of the first size bytes may be a byte order mark at the start
// of the file; returns how many.
std::size_t ReportShape::takeMark(const char* bytes, std::size_t size) {
  std::size_t k = 0;
  for (; atStart_ && k < size; ++k) {
    if (bytes[k] != kUtf8ByteOrderMark[markBytes_]) {
      atStart_ = false;
      // Part of a mark begins a line that cannot be a report line.
      broken_ = markBytes_ > 0;
      break;
    }
    atStart_ = ++markBytes_ < kUtf8ByteOrderMarkSize;
  }
  return k;
}

void ReportShape::takeByte(char c) {
  if (c == '\n') {
    broken_ = !lineIsReport();
    length_ = 0;
    quoted_ = blank_ = carriageReturn_ = digitsFollowQuote_ = false;
    digits_ = 0;
    return;
  }
  if (carriageReturn_) {
    broken_ = true;  // a CR inside a line
    return;
  }
  if (c == '\r') {
    carriageReturn_ = true;
    return;
  }
  if (length_ == 0) {
    quoted_ = c == '"';
    blank_ = isInlineWhitespace(c);
    broken_ = !quoted_ && !blank_;
  } else if (blank_) {
    broken_ = !isInlineWhitespace(c);
  } else if (isInlineWhitespace(c)) {
    broken_ = true;  // no name holds whitespace
  } else if (c >= '0' && c <= '9') {
    if (digits_ == 0) {
      // The opening quote is the line's first byte; the closing one comes
      // after it.
      digitsFollowQuote_ = length_ >= 3 && previous_ == ',' && beforePrevious_ == '"';
    }
    ++digits_;
  } else {
    digits_ = 0;
  }
  beforePrevious_ = previous_;
  previous_ = c;
  ++length_;
}

bool ReportShape::holds() const {
  return !broken_ && !carriageReturn_ && lineIsReport() && (markBytes_ == 0 || markBytes_ == kUtf8ByteOrderMarkSize);
}

bool ReportShape::lineIsReport() const {
  return length_ == 0 || blank_ || (quoted_ && digits_ > 0 && digitsFollowQuote_);
}
