// On a terminal, one line that shows how far a long task has come: it
// appears only once the task has taken a second, is rewritten in place as the
// task goes on, a shorter line blanking what the last one left, and is
// blanked when the task ends, the cursor back at the start of the terminal's
// line. Never on a descriptor that is not a terminal (isTerminal,
// platform/console.h). Each showing is one MessageLine
// (platform/message_line.h): nothing allocates. Not copyable.

#ifndef ENROLL_PLATFORM_PROGRESS_LINE_H_
#define ENROLL_PLATFORM_PROGRESS_LINE_H_

#include <cstddef>
#include <initializer_list>
#include <string_view>

class ProgressLine {
 public:
  // For the task that begins now, on fd.
  explicit ProgressLine(int fd);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() = default;

  // Whether fd is a terminal: whether the line may ever be shown.
  bool onTerminal() const { return terminal_; }

  // Whether the line is to be shown now: fd is a terminal and the task has
  // taken a second.
  bool due() const;

  // Writes the pieces, one after another, over the line now shown, due or
  // not: the caller asks due() first.
  void show(std::initializer_list<std::string_view> pieces) { rewrite(pieces.begin(), pieces.size()); }

  // Blanks the line now shown; does nothing when none is.
  void end();

 private:
  void rewrite(const std::string_view pieces[], std::size_t count);

  int fd_;
  bool terminal_;
  long long start_;        // milliseconds
  std::size_t width_ = 0;  // of the line shown now
};

#endif  // ENROLL_PLATFORM_PROGRESS_LINE_H_
