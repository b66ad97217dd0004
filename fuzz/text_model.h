// A plain model of the tool's text input, for the fuzz targets to check the
// real reading against. It works on bytes with indexes and no streams, so it
// shares nothing with the code under test:
//   - a file's bytes as the tool sees them: a UTF-8 byte order mark at the very
//     start is dropped, and a CR directly before a LF is part of the line end;
//     a file that begins with a UTF-16 byte order mark is refused;
//   - tokens and integers as formatted extraction reads them, including the
//     rule that once the end of the input was reached or an extraction failed,
//     every later extraction fails;
//   - the course count, the catalogue and the requests of the two file formats.

#ifndef ENROLL_FUZZ_TEXT_MODEL_H_
#define ENROLL_FUZZ_TEXT_MODEL_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace model {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether a file begins with a UTF-16 byte order mark, little- or big-endian:
// such a file is not read at all.
inline bool isUtf16(const std::string& bytes) {
  return bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
}

// The bytes of a file as reading it yields them.
inline std::string fileText(const std::string& bytes) {
  const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string text;
  for (std::size_t k = start; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') {
      continue;
    }
    text += bytes[k];
  }
  return text;
}

// Formatted extraction over a text.
class Input {
 public:
  explicit Input(std::string text) : text_(std::move(text)) {}

  // A token; false (and token unchanged) when none can be read.
  bool token(std::string& token) {
    if (!startExtraction()) {
      return false;
    }
    token.clear();
    while (at_ < text_.size() && !isSpace(text_[at_])) {
      token += text_[at_++];
    }
    ended_ = at_ == text_.size();
    return true;
  }

  enum class Number { ok, none, outOfRange };

  // A signed 32-bit integer. On failure value is 0 when no digit was found
  // and the nearest limit when the number does not fit.
  Number integer(std::int32_t& value) {
    if (!startExtraction()) {
      return Number::none;
    }
    bool negative = false;
    if (text_[at_] == '+' || text_[at_] == '-') {
      negative = text_[at_] == '-';
      ++at_;
    }
    bool digits = false;
    bool tooLarge = false;
    std::int64_t magnitude = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      digits = true;
      magnitude = magnitude * 10 + (text_[at_++] - '0');
      if (magnitude > (std::int64_t{1} << 31)) {
        tooLarge = true;
        magnitude = std::int64_t{1} << 31;
      }
    }
    ended_ = at_ == text_.size();
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (!digits) {
      failed_ = true;
      value = 0;
      return Number::none;
    }
    if (tooLarge || signedValue > INT32_MAX || signedValue < INT32_MIN) {
      failed_ = true;
      value = negative ? INT32_MIN : INT32_MAX;
      return Number::outOfRange;
    }
    value = static_cast<std::int32_t>(signedValue);
    return Number::ok;
  }

  // Skips whitespace; false when only whitespace was left.
  bool skipSpace() {
    while (at_ < text_.size() && isSpace(text_[at_])) {
      ++at_;
    }
    return at_ < text_.size();
  }

  std::size_t position() const { return at_; }
  bool ended() const { return ended_; }
  bool failed() const { return failed_; }
  const std::string& text() const { return text_; }

 private:
  // The common start of an extraction: a failed or ended input fails again;
  // otherwise whitespace is skipped and running out of input fails.
  bool startExtraction() {
    if (failed_ || ended_) {
      failed_ = true;
      return false;
    }
    if (!skipSpace()) {
      failed_ = ended_ = true;
      return false;
    }
    return true;
  }

  std::string text_;
  std::size_t at_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

struct Record {
  std::string name;
  std::int32_t capacity = 0;
};

// How the file matched its count.
enum class End { asCounted, endsEarly, unreadableCapacity, textAfter };

struct Catalogue {
  std::vector<Record> records;
  End end = End::asCounted;
  int wholeRecords = 0;  // read with both name and capacity
};

// The numCourses records that follow the count, in file order: a name that
// cannot be read is empty, a capacity that cannot be read is 0. The first
// record not read whole tells how the file ended: a capacity with no digits
// where the text ran out is the end of the file, any other one cannot be
// read; text other than whitespace after the last record is noticed.
inline Catalogue catalogue(Input& in, int numCourses) {
  Catalogue read;
  read.records.resize(static_cast<std::size_t>(numCourses));
  for (Record& record : read.records) {
    in.token(record.name);
    std::int32_t capacity = 0;
    const Input::Number number = in.integer(capacity);
    if (number == Input::Number::ok) {
      record.capacity = capacity;
      ++read.wholeRecords;
    } else if (read.end == End::asCounted) {
      read.end = number == Input::Number::none && in.ended() ? End::endsEarly : End::unreadableCapacity;
    }
  }
  if (read.end == End::asCounted && !in.failed() && in.skipSpace()) {
    read.end = End::textAfter;
  }
  return read;
}

inline std::vector<Record> records(Input& in, int numCourses) { return catalogue(in, numCourses).records; }

struct Request {
  std::string course;
  std::string student;
  bool studentOnItsLine = true;  // false: taken from a later line, or none
  long long line = 0;            // of the course name, from 1
};

// Requests: a token, whitespace including line ends, the rest of the line.
inline std::vector<Request> requests(const std::string& text) {
  std::vector<Request> found;
  std::size_t at = 0;
  const auto skipSpace = [&] {
    while (at < text.size() && isSpace(text[at])) {
      ++at;
    }
  };
  for (;;) {
    skipSpace();
    if (at == text.size()) {
      return found;
    }
    Request request;
    request.line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    while (at < text.size() && !isSpace(text[at])) {
      request.course += text[at++];
    }
    const std::size_t courseEnd = at;
    skipSpace();
    request.studentOnItsLine = at < text.size() && text.find('\n', courseEnd) >= at;
    while (at < text.size() && text[at] != '\n') {
      request.student += text[at++];
    }
    if (at < text.size()) {
      ++at;  // the line feed
    }
    found.push_back(request);
  }
}

}  // namespace model

#endif  // ENROLL_FUZZ_TEXT_MODEL_H_
