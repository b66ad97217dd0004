/*
 * Judges text with one small state machine per kind of file. The state lives in members, so a
 * block may end in the middle of a word without changing the verdict. take returns false once the
 * shape is broken and reads no further from then on; holds gives the answer after the last block.
 */
#include "csv/output_shapes.h"

#include "files/contents_verdict.h"
#include "text/byte_order_mark.h"
#include "text/whitespace.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether c may begin a byte order mark, UTF-8's or UTF-16's.
bool beginsAMark(char c) { return mayBeginAByteOrderMark(&c, 1); }

}  // namespace

bool CourseFileShape::take(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && !broken_; ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      broken_ = true;
      continue;
    }
    switch (part_) {
      case Part::beforeCount:
        if (beginsAMark(c)) {
          broken_ = true;
        } else if (!isAsciiWhitespace(c)) {
          part_ = Part::count;
          // A sign may still become a count, so "-" stays open here; it is refused if whitespace
          // or the end of the text follows before a digit.
          signed_ = c == '-' || c == '+';
          hasDigit_ = isDigit(c);
          broken_ = !signed_ && !hasDigit_;
        }
        break;
      case Part::count:
        if (isAsciiWhitespace(c)) {
          part_ = Part::afterCount;
          broken_ = !hasDigit_;
        } else {
          hasDigit_ = true;
          broken_ = !isDigit(c);
        }
        break;
      case Part::afterCount:
        break;
    }
  }
  return !broken_;
}

bool CourseFileShape::holds() const { return !broken_ && (part_ != Part::count || hasDigit_); }

bool EnrollmentFileShape::take(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && !broken_; ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      broken_ = true;
      continue;
    }
    if (c == '\n') {
      // A course alone first is a count alone, as in a course file.
      broken_ = part_ == Part::course && first_ && courseIsNumber_;
      // Blank lines leave first_ set, so in "\n3\n" the 3 is still judged as the first word.
      first_ = first_ && part_ == Part::lineStart;
      part_ = Part::lineStart;
      continue;
    }
    switch (part_) {
      case Part::lineStart:
        if (first_ && beginsAMark(c)) {
          broken_ = true;
        } else if (!isAsciiWhitespace(c)) {
          part_ = Part::course;
          courseIsNumber_ = isDigit(c) || c == '-' || c == '+';
          broken_ = c == '"' || c == ',' || c == ';';
        }
        break;
      case Part::course:
        if (c == ' ' || c == '\r') {
          // A count first: this is a course file.
          broken_ = first_ && courseIsNumber_;
          first_ = false;
          part_ = Part::afterCourse;
        } else if (isAsciiWhitespace(c) || c == '"' || c == ',' || c == ';') {
          broken_ = true;  // a tab after the first cell is a sheet's
        } else {
          courseIsNumber_ = courseIsNumber_ && isDigit(c);
        }
        break;
      case Part::afterCourse:
        if (!isAsciiWhitespace(c)) {
          part_ = Part::student;
        }
        break;
      // A student's name is free text: commas, quotes and tabs pass, and only a NUL byte breaks
      // the shape here.
      case Part::student:
        break;
    }
  }
  return !broken_;
}

// Catches a lone count without a line end, such as "3", which take cannot refuse because more of
// the word might follow.
bool EnrollmentFileShape::holds() const { return !broken_ && !(part_ == Part::course && first_ && courseIsNumber_); }

Verdict judgeAsCourseFile(int fd) { return verdictOnContents<CourseFileShape>(fd); }

Verdict judgeAsEnrollmentFile(int fd) { return verdictOnContents<EnrollmentFileShape>(fd); }
