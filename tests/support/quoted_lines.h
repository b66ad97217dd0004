// A judge for the output guard's tests (files/output_guard.h): a file of
// the kind is one whose every line that is not blank begins with a double
// quote, as enroll's report lines do, so that "\"A\",1\n" passes and
// "\"A\",1\nmy notes\n" is refused.

#ifndef ENROLL_TESTS_SUPPORT_QUOTED_LINES_H_
#define ENROLL_TESTS_SUPPORT_QUOTED_LINES_H_

#include <cstddef>

#include "files/contents_verdict.h"
#include "files/output_guard.h"

class QuotedLinesShape {
 public:
  bool take(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size && !broken_; ++i) {
      const char c = bytes[i];
      broken_ = lineStart_ && c != '"' && c != '\r' && c != '\n';
      lineStart_ = c == '\n';
    }
    return !broken_;
  }
  bool holds() const { return !broken_; }

 private:
  bool lineStart_ = true;
  bool broken_ = false;
};

inline Verdict judgeAsQuotedLines(int fd) { return verdictOnContents<QuotedLinesShape>(fd); }

#endif  // ENROLL_TESTS_SUPPORT_QUOTED_LINES_H_
