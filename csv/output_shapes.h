// Telling the files enroll-csv writes from any other text, so that an
// output is only ever written over a file of the kind being written: a
// course file where courses are written, an enrollment file where requests
// are. A sheet, an enroll report, notes, and a file of the other kind are
// not of either.
//
// A course file is one whose first word is a whole number, the count, as
// enroll reads it; what follows is not judged, so that a course file made by
// hand, or one whose lines a spreadsheet recipe garbled, is replaced too. An
// enrollment file is lines, blank ones aside, of a course name holding none
// of `"`, `,` and `;` and then, after a space, a student's name (or no
// name: enroll reads such a line as well); its first word is not a whole
// number (that begins a course file), and a tab right after a course name
// is a tab-separated sheet's. Neither holds a NUL byte or begins with a
// byte order mark. Each is fed block by block (files/contents_verdict.h).

#ifndef ENROLL_CSV_OUTPUT_SHAPES_H_
#define ENROLL_CSV_OUTPUT_SHAPES_H_

#include <cstddef>

#include "files/output_guard.h"

class CourseFileShape {
 public:
  bool take(const char* bytes, std::size_t size);
  bool holds() const;

 private:
  enum class Part { beforeCount, count, afterCount };

  bool broken_ = false;
  Part part_ = Part::beforeCount;
  bool signed_ = false;    // the count so far is a sign alone
  bool hasDigit_ = false;  // the count has a digit
};

class EnrollmentFileShape {
 public:
  bool take(const char* bytes, std::size_t size);
  bool holds() const;

 private:
  enum class Part { lineStart, course, afterCourse, student };

  bool broken_ = false;
  bool first_ = true;  // no word seen yet in the file
  Part part_ = Part::lineStart;
  bool courseIsNumber_ = true;
};

// The judges of an output of courses and of requests.
Verdict judgeAsCourseFile(int fd);
Verdict judgeAsEnrollmentFile(int fd);

#endif  // ENROLL_CSV_OUTPUT_SHAPES_H_
