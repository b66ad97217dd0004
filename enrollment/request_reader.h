// The requests of an enrollment file, read in place.
//
// A RequestReader finds the course name and the student name of each request
// in the stream buffer's own bytes, so that no string is built for a request:
// a name is a view of the buffer. Only a name that a refill of the buffer
// would cut in two is joined in a string of the reader's own (reused, so that
// any length works and nothing allocates once it has grown to the longest);
// the course name is kept there too when the student name after it needs a
// refill. The tokens and lines are those of the stream extractions: a token
// is a run of bytes that are not whitespace (space, tab, LF, VT, FF, CR), a
// line runs to the next LF, which is consumed and not kept, or to the end of
// the input.
// A view stays valid until the next call that reads a course name. Not
// copyable.

#ifndef ENROLL_ENROLLMENT_REQUEST_READER_H_
#define ENROLL_ENROLLMENT_REQUEST_READER_H_

#include <streambuf>
#include <string>
#include <string_view>

#include "files/input_file.h"

class RequestReader {
 public:
  explicit RequestReader(std::streambuf& in);
  RequestReader(const RequestReader&) = delete;
  RequestReader& operator=(const RequestReader&) = delete;
  RequestReader(RequestReader&&) = delete;
  RequestReader& operator=(RequestReader&&) = delete;
  ~RequestReader() = default;

  // Skips whitespace, then reads a token into courseName. Returns false, and
  // leaves courseName alone, when the input ends first.
  bool readCourseName(std::string_view& courseName);

  // Skips whitespace, line breaks included, then returns the rest of the
  // line (empty at the end of the input). onLaterLine says whether a line
  // break was skipped: the name is not on the course name's line.
  std::string_view readStudentName(bool& onLaterLine);

  // The line, counted from 1, that the last course name read stands on.
  long long courseLine() const { return courseLine_; }

  // Whether a name did not fit in memory; nothing more can be read then.
  bool outOfMemory() const { return outOfMemory_; }

  // Whether the input reports a read error (pubsync() returns -1): what was
  // read last may be cut short. Asked of the tool's input file with no
  // virtual call.
  bool inputFailed() { return file_ != nullptr ? file_->failed() : in_.pubsync() == -1; }

 private:
  bool fill();
  bool joinCourseName(const char* start, const char* at);
  bool skipSpace();
  bool skipSpaceRun();

  std::streambuf& in_;
  InputFile* file_;  // in_ when it is the tool's input file, or null
  bool atEnd_ = false;
  bool outOfMemory_ = false;
  long long line_ = 1;  // the line the next byte stands on
  long long courseLine_ = 0;
  std::string_view* keep_ = nullptr;  // a view to move out of the buffer before it refills
  std::string courseJoin_;
  std::string courseKept_;
  std::string studentJoin_;
};

#endif  // ENROLL_ENROLLMENT_REQUEST_READER_H_
