// Where the decision lines go: standard output's stream buffer, one write a
// line.
//
// A line is STUDENT DECISION COURSE and a line end, flushed as soon as it is
// put: one write of the whole line. When the buffer is the tool's own output
// file (files/output_file.h), the line goes straight to it, with no virtual
// call, and a line longer than its buffer is still one write, gathered by the
// system. Any other stream buffer (a test's string) gets the line in its put
// area where it has room, through its own writes where it does not, and a
// flush. Not copyable: it refers to the buffer, which must outlive it.

#ifndef ENROLL_ENROLLMENT_DECISION_LINES_H_
#define ENROLL_ENROLLMENT_DECISION_LINES_H_

#include <streambuf>
#include <string_view>

class OutputFile;

class DecisionLines {
 public:
  explicit DecisionLines(std::streambuf& out);
  DecisionLines(const DecisionLines&) = delete;
  DecisionLines& operator=(const DecisionLines&) = delete;
  DecisionLines(DecisionLines&&) = delete;
  DecisionLines& operator=(DecisionLines&&) = delete;
  ~DecisionLines() = default;

  // Writes the line of a request decided, STUDENT " has enrolled in " COURSE
  // where it was accepted and STUDENT " cannot be enrolled in " COURSE where
  // not, with a line end, and flushes it. Failures are the buffer's to keep:
  // the caller goes on.
  void announce(std::string_view studentName, bool accepted, std::string_view courseName);

 private:
  std::streambuf& out_;
  OutputFile* file_;  // out_ when it is the tool's output file, or null
};

#endif  // ENROLL_ENROLLMENT_DECISION_LINES_H_
