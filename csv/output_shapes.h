// Telling the files enroll-csv writes from any other text, so that an
// output is only ever written over a file of the kind being written: a
// course file where courses are written, an enrollment file where requests
// are. A sheet, an enroll report, notes, and a file of the other kind are
// not of either.
//
// A course file is whitespace-separated words: a whole number (the count),
// then pairs of a name and a whole number (a capacity), the last pair
// complete. An enrollment file is lines, blank ones aside, of a course name
// holding none of `"`, `,` and `;`, a space, and a student's name; the
// first word of the file is not a whole number (that begins a course file).
// Neither holds a NUL byte or begins with a byte order mark. Each is fed
// block by block (files/contents_verdict.h).

#ifndef ENROLL_CSV_OUTPUT_SHAPES_H_
#define ENROLL_CSV_OUTPUT_SHAPES_H_

#include <cstddef>

#include "files/report_guard.h"

class CourseFileShape {
 public:
  bool take(const char* bytes, std::size_t size);
  bool holds() const;

 private:
  bool endWord();

  bool broken_ = false;
  bool inWord_ = false;
  bool wordIsNumber_ = true;  // so far: an optional sign, then digits
  bool wordHasDigit_ = false;
  std::size_t wordLength_ = 0;
  long long words_ = 0;  // ended so far
};

class EnrollmentFileShape {
 public:
  bool take(const char* bytes, std::size_t size);
  bool holds() const;

 private:
  enum class Part { lineStart, course, afterCourse, student };
  bool endLine();

  bool broken_ = false;
  bool first_ = true;  // no word seen yet in the file
  Part part_ = Part::lineStart;
  bool courseIsNumber_ = true;
};

// The judges of an output of courses and of requests.
Verdict judgeAsCourseFile(int fd);
Verdict judgeAsEnrollmentFile(int fd);

#endif  // ENROLL_CSV_OUTPUT_SHAPES_H_
