// Redirects std::cout into a string for as long as the object lives.

#ifndef ENROLL_TESTS_SUPPORT_CAPTURE_STDOUT_H_
#define ENROLL_TESTS_SUPPORT_CAPTURE_STDOUT_H_

#include <iostream>
#include <sstream>
#include <string>

class CaptureStdout {
 public:
  CaptureStdout() : saved_(std::cout.rdbuf(captured_.rdbuf())) {}
  CaptureStdout(const CaptureStdout&) = delete;
  CaptureStdout& operator=(const CaptureStdout&) = delete;
  ~CaptureStdout() { std::cout.rdbuf(saved_); }

  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* saved_;
};

#endif  // ENROLL_TESTS_SUPPORT_CAPTURE_STDOUT_H_
