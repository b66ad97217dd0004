// One line of a program's messages, gathered piece by piece and written in
// one write when it is done (writeLine, platform/console.h), so that programs
// sharing a terminal or a log never interleave inside it. Nothing allocates:
// a line must still come out when memory has run out. Short pieces and
// numbers are copied into a fixed buffer of the line's; a piece longer than
// the room left is written from where it is, and a number with no room left
// takes a slot of its own, so a line of any length is one write unless it has
// more than kMostGatheredPieces pieces beyond the buffer, or more than
// kNumberSlots numbers beyond it, when it goes out in several, never cut
// short. A line cannot be told of a failure: there is nowhere left to say it.
// Not copyable.

#ifndef ENROLL_PLATFORM_MESSAGE_LINE_H_
#define ENROLL_PLATFORM_MESSAGE_LINE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/descriptor.h"
#include "text/decimal.h"

class MessageLine {
 public:
  // How many numbers a line keeps once its buffer is full.
  static constexpr std::size_t kNumberSlots = 8;

  explicit MessageLine(int fd) : fd_(fd) {}
  MessageLine(const MessageLine&) = delete;
  MessageLine& operator=(const MessageLine&) = delete;
  MessageLine(MessageLine&&) = delete;
  MessageLine& operator=(MessageLine&&) = delete;
  ~MessageLine() = default;

  // Adds text, which must stay where it is until write(): a long text is
  // written from there.
  MessageLine& add(std::string_view text);
  MessageLine& add(const char* text) { return add(std::string_view(text)); }

  // Adds count in decimal ("48000"), or with a comma between each three
  // digits ("48,000").
  // REQUIRES: count >= 0.
  MessageLine& decimal(int count);
  MessageLine& grouped(long long count);

  // Writes what was added, and begins the line again.
  void write();

 private:
  // Copies text into the buffer, writing what was added first where it has
  // no room. REQUIRES: text.size() <= sizeof buffer_.
  void copy(std::string_view text);
  // Adds a piece, writing what was added first where the pieces have run out.
  void gather(Bytes piece);
  // Adds digits, copied into the buffer or, where it has no room, into a
  // slot of their own.
  MessageLine& number(std::string_view digits);

  int fd_;
  std::array<Bytes, kMostGatheredPieces> pieces_{};
  std::size_t count_ = 0;
  char buffer_[1024] = {};
  std::size_t used_ = 0;
  bool lastInBuffer_ = false;  // whether the last piece ends where the buffer's used bytes do
  char numbers_[kNumberSlots][kLongGroupedSize] = {};
  std::size_t numbersUsed_ = 0;
};

#endif  // ENROLL_PLATFORM_MESSAGE_LINE_H_
