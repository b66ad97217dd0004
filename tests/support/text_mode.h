// What lines written in text mode come out as: CR LF on Windows.

#ifndef ENROLL_TESTS_SUPPORT_TEXT_MODE_H_
#define ENROLL_TESTS_SUPPORT_TEXT_MODE_H_

#include <string>

inline std::string asWritten(std::string text) {
#ifdef _WIN32
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
#endif
  return text;
}

#endif  // ENROLL_TESTS_SUPPORT_TEXT_MODE_H_
