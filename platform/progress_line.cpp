/*
 * Each showing goes out as one message: a CR, the new pieces, then blanks over the rest of the
 * previous text, whose width is kept between calls.
 */
#include "platform/progress_line.h"

#include <algorithm>
#include <chrono>

#include "platform/console.h"
#include "platform/message_line.h"

namespace {

// Steady, so setting the system's clock cannot shift the one-second wait.
long long millisecondsNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ProgressLine::ProgressLine(int fd) : fd_(fd), terminal_(isTerminal(fd)), start_(millisecondsNow()) {}

bool ProgressLine::due() const { return terminal_ && millisecondsNow() - start_ >= 1000; }

void ProgressLine::end() {
  if (width_ > 0) {
    rewrite(nullptr, 0);
  }
}

void ProgressLine::rewrite(const std::string_view pieces[], std::size_t count) {
  static constexpr char kSpaces[] = "                                ";
  MessageLine line(fd_);
  line.add("\r");
  std::size_t width = 0;
  for (std::size_t k = 0; k < count; ++k) {
    line.add(pieces[k]);
    width += pieces[k].size();
  }
  // A shorter line, or none, blanks what the last one left.
  for (std::size_t left = width_ > width ? width_ - width : 0; left > 0;) {
    // The array's NUL is left out; 6 bytes after 9 take 3 spaces.
    const std::size_t spaces = std::min(left, sizeof kSpaces - 1);
    line.add(std::string_view(kSpaces, spaces));
    left -= spaces;
  }
  // After blanking, the cursor stands past the spaces; this returns it.
  if (width == 0) {
    line.add("\r");
  }
  line.write();
  width_ = width;
}
