// Where a unit that words a line about a file hands the line's reason: the
// unit knows the words; whoever gives the sink knows the program, the file
// and where the line goes (driver/messages.h). The pieces are written one
// after another, and stay where they are only for the call: nothing on this
// path allocates. Intentionally copyable.

#ifndef ENROLL_TEXT_REASON_SINK_H_
#define ENROLL_TEXT_REASON_SINK_H_

#include <cstddef>
#include <initializer_list>
#include <string_view>

struct ReasonSink {
  void (*take)(const void* context, const std::string_view reason[], std::size_t count) = nullptr;
  const void* context = nullptr;

  // Hands the pieces of one line's reason to take.
  void say(std::initializer_list<std::string_view> reason) const { take(context, reason.begin(), reason.size()); }
};

#endif  // ENROLL_TEXT_REASON_SINK_H_
