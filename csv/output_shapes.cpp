#include "csv/output_shapes.h"

#include "files/contents_verdict.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first byte of a UTF-8 byte order mark, or UTF-16's.
bool beginsAMark(char c) { return c == '\xEF' || c == '\xFF' || c == '\xFE'; }

}  // namespace

// Words at odd places (the count, then each capacity) are whole numbers.
bool CourseFileShape::endWord() {
  inWord_ = false;
  const bool numberPlace = words_ % 2 == 0;
  if (numberPlace && !(wordIsNumber_ && wordHasDigit_)) {
    broken_ = true;
  }
  ++words_;
  return !broken_;
}

bool CourseFileShape::take(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && !broken_; ++i) {
    const char c = bytes[i];
    if (c == '\0' || (words_ == 0 && !inWord_ && beginsAMark(c))) {
      broken_ = true;
    } else if (isSpace(c)) {
      if (inWord_) {
        endWord();
      }
    } else {
      if (!inWord_) {
        inWord_ = true;
        wordIsNumber_ = true;
        wordHasDigit_ = false;
        wordLength_ = 0;
      }
      if (isDigit(c)) {
        wordHasDigit_ = true;
      } else if (!((c == '-' || c == '+') && wordLength_ == 0)) {
        wordIsNumber_ = false;
      }
      ++wordLength_;
    }
  }
  return !broken_;
}

bool CourseFileShape::holds() const {
  if (broken_) {
    return false;
  }
  CourseFileShape last = *this;
  if (last.inWord_ && !last.endWord()) {
    return false;
  }
  // The count, and whole pairs: an odd number of words.
  return last.words_ == 0 || last.words_ % 2 == 1;
}

bool EnrollmentFileShape::endLine() {
  if (part_ == Part::course || part_ == Part::afterCourse) {
    broken_ = true;  // a course with no student
  }
  part_ = Part::lineStart;
  return !broken_;
}

bool EnrollmentFileShape::take(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && !broken_; ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      broken_ = true;
      continue;
    }
    if (c == '\n') {
      endLine();
      continue;
    }
    switch (part_) {
      case Part::lineStart:
        if (first_ && beginsAMark(c)) {
          broken_ = true;
        } else if (!isSpace(c)) {
          part_ = Part::course;
          courseIsNumber_ = isDigit(c) || c == '-' || c == '+';
          broken_ = c == '"' || c == ',' || c == ';';
        }
        break;
      case Part::course:
        if (c == ' ') {
          // A count first: this is a course file.
          broken_ = first_ && courseIsNumber_;
          first_ = false;
          part_ = Part::afterCourse;
        } else if (isSpace(c) || c == '"' || c == ',' || c == ';') {
          broken_ = true;  // a tab after the first cell is a sheet's
        } else {
          courseIsNumber_ = courseIsNumber_ && isDigit(c);
        }
        break;
      case Part::afterCourse:
        if (!isSpace(c)) {
          part_ = Part::student;
        }
        break;
      case Part::student:
        break;
    }
  }
  return !broken_;
}

bool EnrollmentFileShape::holds() const {
  if (broken_) {
    return false;
  }
  EnrollmentFileShape last = *this;
  return last.endLine();
}

Verdict judgeAsCourseFile(int fd) { return verdictOnContents<CourseFileShape>(fd); }

Verdict judgeAsEnrollmentFile(int fd) { return verdictOnContents<EnrollmentFileShape>(fd); }
