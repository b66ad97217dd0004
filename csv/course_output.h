// The lines of a course file, held until their count is known: a course
// file begins with the number of courses, which is known only once the
// whole sheet is read. The lines go to a scratch file (platform/
// descriptor.h), not to memory, so that memory stays flat however many
// courses there are; then the count and the lines go to the output. Not
// copyable.

#ifndef ENROLL_CSV_COURSE_OUTPUT_H_
#define ENROLL_CSV_COURSE_OUTPUT_H_

#include <ostream>
#include <streambuf>

#include "files/output_file.h"

class CourseLines {
 public:
  CourseLines() = default;
  CourseLines(const CourseLines&) = delete;
  CourseLines& operator=(const CourseLines&) = delete;
  ~CourseLines();

  // Creates the scratch file. Returns false, with error() set, when there
  // is none to be had.
  bool open();

  // Where the course lines are written.
  std::streambuf* buffer() { return &lines_; }

  // Writes count's line, then every line written so far, to out. Returns
  // false, with error() set, when the scratch file failed; a failure of
  // out is out's.
  bool writeWithCount(int count, std::ostream& out);

  // The errno value of the scratch file's first failure, or 0.
  int error() const { return error_ != 0 ? error_ : lines_.error(); }

 private:
  int scratch_ = -1;
  int error_ = 0;
  OutputFile lines_;
};

#endif  // ENROLL_CSV_COURSE_OUTPUT_H_
