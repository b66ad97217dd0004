// A ReasonSink for tests: each reason handed to it becomes a line of lines(),
// its pieces joined and a line end after them.

#ifndef ENROLL_TESTS_SUPPORT_REASON_LINES_H_
#define ENROLL_TESTS_SUPPORT_REASON_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/reason_sink.h"

class ReasonLines {
 public:
  ReasonLines() {
    sink_.take = [](const void* context, const std::string_view reason[], std::size_t count) {
      std::string& lines = static_cast<const ReasonLines*>(context)->lines_;
      for (std::size_t k = 0; k < count; ++k) {
        lines.append(reason[k]);
      }
      lines += '\n';
    };
    sink_.context = this;
  }
  ReasonLines(const ReasonLines&) = delete;
  ReasonLines& operator=(const ReasonLines&) = delete;

  const ReasonSink& sink() const { return sink_; }
  const std::string& lines() const { return lines_; }

 private:
  ReasonSink sink_;
  mutable std::string lines_;
};

#endif  // ENROLL_TESTS_SUPPORT_REASON_LINES_H_
