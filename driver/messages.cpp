#include "driver/messages.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "files/input_file.h"
#include "platform/console.h"
#include "platform/descriptor.h"

namespace {

constexpr int kStandardError = 2;

// Collects bytes and writes them to standard error whenever it is full: the
// progress line, and the lines to a Windows console, which takes text in
// pieces of its own.
class LineBuffer {
 public:
  void add(const char* text) {
    for (; *text != '\0'; ++text) {
      addByte(*text);
    }
  }
  void addByte(char byte) {
    if (size_ == bytes_.size()) {
      flush();
    }
    bytes_[size_++] = byte;
  }
  // The line cannot be told of a failure: there is nowhere left to say it.
  void flush() {
    if (console_) {
      writeToConsole(kStandardError, bytes_.data(), size_);
    } else {
      writeAll(kStandardError, bytes_.data(), size_);
    }
    size_ = 0;
  }

 private:
  bool console_ = isConsole(kStandardError);
  std::array<char, 1024> bytes_{};
  std::size_t size_ = 0;
};

// The pieces of a line, left where they are and written as one: a line of
// any length is one write to standard error (to a console, see LineBuffer).
class Pieces {
 public:
  // REQUIRES: fewer than kMostGatheredPieces added so far.
  void add(const char* text) {
    assert(count_ < pieces_.size());
    pieces_[count_++] = {text, std::strlen(text)};
  }
  // The line cannot be told of a failure: there is nowhere left to say it.
  void write() const {
    if (isConsole(kStandardError)) {
      LineBuffer line;
      for (std::size_t k = 0; k < count_; ++k) {
        line.add(pieces_[k].data);
      }
      line.flush();
      return;
    }
    writeAllGathered(kStandardError, pieces_.data(), count_);
  }

 private:
  std::array<Bytes, kMostGatheredPieces> pieces_{};
  std::size_t count_ = 0;
};

// The system's reason for an errno value, in the words of this tool where
// the system's would be odd ("Cannot allocate memory"), or what is wrong with
// an input the tool cannot read.
const char* reasonFor(int error) {
  if (error == InputFile::kUtf16Text) {
    return "is UTF-16 text; save it as UTF-8";
  }
  if (error == InputFile::kClassicMacText) {
    return "has CR line ends (classic Mac); save it with LF or CR LF line ends";
  }
  return error == ENOMEM ? "not enough memory" : std::strerror(error);
}

// Why the course count cannot size a table.
const char* describeCount(CountStatus count) {
  switch (count) {
    case CountStatus::missing:
      return "missing course count";
    case CountStatus::notANumber:
      return "course count is not a number";
    case CountStatus::outOfRange:
      return "course count is out of range";
    default:
      return "course count is negative";
  }
}

const char* describeRefusal(Refusal refusal) {
  switch (refusal) {
    case Refusal::courseFile:
      return "is the course file";
    case Refusal::enrollmentFile:
      return "is the enrollment file";
    case Refusal::unreadable:
      return "cannot be read to see that it is a report; remove it or name another file";
    default:
      return "exists and is not a report; remove it or name another file";
  }
}

// Writes count in decimal with a comma between each three digits into
// digits, which must hold 14 bytes, and returns where it begins.
// REQUIRES: count >= 0.
const char* grouped(int count, char* digits) {
  char* at = digits + 13;
  *at = '\0';
  int place = 0;
  do {
    if (place > 0 && place % 3 == 0) {
      *--at = ',';
    }
    *--at = static_cast<char>('0' + count % 10);
    count /= 10;
    ++place;
  } while (count != 0);
  return at;
}

// Writes count in decimal into digits, which must hold 11 bytes, and
// returns where it begins.
// REQUIRES: count >= 0.
const char* decimal(int count, char* digits) {
  char* at = digits + 10;
  *at = '\0';
  do {
    *--at = static_cast<char>('0' + count % 10);
    count /= 10;
  } while (count != 0);
  return at;
}

// Says, for a person at the console, where the course file did not match its
// count. Nothing else of the run changes for it.
void warnAboutCatalogue(const char* path, int numCourses, const CourseFileReading& catalogue) {
  char counted[11];
  char read[11];
  const char* const courses = numCourses == 1 ? " course" : " courses";
  switch (catalogue.end) {
    case CourseFileEnd::endsEarly:
      complain(path, {"warning: the count says ", decimal(numCourses, counted), courses, " but the file ends after ",
                      decimal(catalogue.wholeRecords, read)});
      break;
    case CourseFileEnd::unreadableCapacity:
      complain(path, {"warning: the capacity of course ", decimal(catalogue.wholeRecords + 1, read),
                      " cannot be read; the rest of the file is ignored"});
      break;
    case CourseFileEnd::textAfter:
      complain(path, {"warning: text after the last of the ", decimal(numCourses, counted), courses, " is ignored"});
      break;
    default:
      break;
  }
}

// The course file's line, if it has one; whether it said a failure.
bool sayHowTheCourseFileEnded(const RunEnd& end) {
  char digits[11];
  if (end.courseError != 0) {
    complain(end.coursePath, {reasonFor(end.courseError)});
    return true;
  }
  switch (end.run.status) {
    case RunStatus::countTooLarge:
      complain(end.coursePath, {"not enough memory for ", decimal(end.run.numCourses, digits), " courses"});
      return true;
    case RunStatus::countUnusable:
      complain(end.coursePath, {describeCount(end.run.count)});
      return true;
    case RunStatus::completed:
    case RunStatus::inputFailed:
      warnAboutCatalogue(end.coursePath, end.run.numCourses, end.run.catalogue);
      return false;
    default:
      return false;
  }
}

// The enrollment file's line, if it has one; whether it said a failure.
bool sayHowTheEnrollmentFileEnded(const RunEnd& end) {
  if (end.enrollmentError != 0) {
    complain(end.enrollmentPath, {reasonFor(end.enrollmentError)});
    return true;
  }
  const int without = end.run.requestsWithoutStudent;
  if (without > 0) {
    char digits[11];
    complain(end.enrollmentPath, {"warning: ", decimal(without, digits),
                                  without == 1 ? " request had no student name on its line"
                                               : " requests had no student name on their line"});
  }
  return false;
}

// The report's line, if it has one; whether it said a failure.
bool sayHowTheReportEnded(const RunEnd& end) {
  if (end.refusal != Refusal::none) {
    complain(end.reportPath, {describeRefusal(end.refusal)});
    return true;
  }
  if (end.reportError != 0) {
    complain(end.reportPath, {reasonFor(end.reportError)});
    return true;
  }
  return false;
}

// Standard output's line, if it has one; whether it said a failure.
bool sayHowStandardOutputEnded(const RunEnd& end) {
  if (end.outputRefusal != Refusal::none) {
    complain("standard output", {describeRefusal(end.outputRefusal)});
    return true;
  }
  if (end.outputError != 0) {
    complain("standard output", {reasonFor(end.outputError)});
    return true;
  }
  return false;
}

}  // namespace

void sayUsage(const char* program) {
  Pieces line;
  line.add("Usage: ");
  line.add(program != nullptr && program[0] != '\0' ? program : "enroll");
  line.add(" courseFile enrollmentFile reportFile\n");
  line.write();
}

void sayOutOfMemory() { complain(nullptr, {"not enough memory"}); }

int sayHowTheRunEnded(const RunEnd& end) {
  // Each is said, in the order of the files; any failure makes the status.
  const bool courseFailed = sayHowTheCourseFileEnded(end);
  const bool enrollmentFailed = sayHowTheEnrollmentFileEnded(end);
  const bool reportFailed = sayHowTheReportEnded(end);
  const bool outputFailed = sayHowStandardOutputEnded(end);
  return courseFailed || enrollmentFailed || reportFailed || outputFailed ? 1 : 0;
}

void complain(const char* path, std::initializer_list<const char*> reason) {
  assert(reason.size() + 4 <= kMostGatheredPieces);
  Pieces line;
  line.add("enroll: ");
  if (path != nullptr) {
    line.add(path);
    line.add(": ");
  }
  for (const char* part : reason) {
    line.add(part);
  }
  line.add("\n");
  line.write();
}

namespace {

long long millisecondsNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LoadProgress::LoadProgress(const char* coursePath)
    : path_(coursePath), shown_(isTerminal(kStandardError)), start_(millisecondsNow()) {
  watcher_.seen = seen;
  watcher_.context = this;
}

void LoadProgress::seen(void* context, int numRead, int numCourses) {
  auto& progress = *static_cast<LoadProgress*>(context);
  LineBuffer line;
  line.addByte('\r');
  std::size_t width = 0;
  if (numRead < numCourses) {
    if (millisecondsNow() - progress.start_ < 1000) {
      return;  // a short load shows nothing
    }
    char read[14];
    char counted[14];
    for (const char* part : {"enroll: ", progress.path_, ": ", grouped(numRead, read), " of ",
                             grouped(numCourses, counted), " courses read"}) {
      line.add(part);
      width += std::strlen(part);
    }
  }
  if (width == 0 && progress.width_ == 0) {
    return;  // nothing shown, nothing to erase
  }
  // A shorter line, or none, blanks what the last one left.
  for (std::size_t k = width; k < progress.width_; ++k) {
    line.addByte(' ');
  }
  if (width == 0) {
    line.addByte('\r');
  }
  progress.width_ = width;
  line.flush();
}
