#include "driver/messages.h"

#include <initializer_list>
#include <string_view>

#include "catalogue/catalogue_warnings.h"
#include "enrollment/request_warnings.h"
#include "platform/complaint.h"
#include "platform/message_line.h"
#include "platform/progress_line.h"
#include "text/decimal.h"

namespace {

constexpr int kStandardError = 2;
constexpr const char* kProgram = "enroll";  // as the lines name it

// "enroll: PATH: reason", or "enroll: reason" when path is null.
void complain(const char* path, std::initializer_list<std::string_view> reason) {
  writeComplaint({kProgram, path}, reason);
}

// What is wrong with the text of an input the tool cannot read.
const char* describeFault(TextFault fault) {
  switch (fault) {
    case TextFault::none:
      return "";
    case TextFault::utf16:
      return "is UTF-16 text; save it as UTF-8";
    case TextFault::classicMac:
      return "has CR line ends (classic Mac); save it with LF or CR LF line ends";
  }
  return "";
}

// An input's failure, if it has one; whether it said one.
bool sayInputFailure(const char* path, int error, TextFault fault) {
  if (error != 0) {
    complain(path, {reasonFor(error)});
  } else if (fault != TextFault::none) {
    complain(path, {describeFault(fault)});
  }
  return error != 0 || fault != TextFault::none;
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
    case CountStatus::negative:
      return "course count is negative";
    case CountStatus::read:
      break;
  }
  return "";
}

const char* describeRefusal(Refusal refusal) {
  switch (refusal) {
    case Refusal::none:
      return "";
    case Refusal::courseFile:
      return "is the course file";
    case Refusal::enrollmentFile:
      return "is the enrollment file";
    case Refusal::notAReport:
      return "exists and is not a report; remove it or name another file";
    case Refusal::unreadable:
      return "cannot be read to see that it is a report; remove it or name another file";
    case Refusal::untrustedLink:
      return "is a link another user owns in a shared folder; it is not followed";
    case Refusal::othersFile:
      return "is a file another user owns in a shared folder; it is not written";
    case Refusal::inUse:
      return "is in use by another program; close it there or name another file";
    case Refusal::placeChanged:
      return "changed while the run was under way; the report was not written";
  }
  return "";
}

// "enroll: PATH: warning: " begun on line.
MessageLine& beginWarning(MessageLine& line, const char* path) {
  return beginComplaint(line, {kProgram, path}).add("warning: ");
}

// Ends the warning on line and writes it.
void endWarning(MessageLine& line) { line.add("\n").write(); }

// Where the course file did not match its count, and the names it lists
// more than once: requests go to the first record of each, and the others
// never take a student.
void warnAboutCatalogue(const char* path, const CatalogueWarnings& warnings) {
  MessageLine line(kStandardError);
  const char* const courses = warnings.counted == 1 ? " course" : " courses";
  switch (warnings.end) {
    case CourseFileEnd::endsEarly:
      beginWarning(line, path).add("the count says ").decimal(warnings.counted).add(courses);
      endWarning(line.add(" but the file ends after ").decimal(warnings.readWhole));
      break;
    case CourseFileEnd::unreadableCapacity:
      beginWarning(line, path).add("the capacity of course ").decimal(warnings.unreadableCourse);
      endWarning(line.add(" cannot be read; the rest of the file is ignored"));
      break;
    case CourseFileEnd::textAfter:
      beginWarning(line, path).add("text after the last of the ").decimal(warnings.counted).add(courses);
      endWarning(line.add(" is ignored"));
      break;
    case CourseFileEnd::asCounted:
      break;
  }
  if (warnings.twinNames > 0) {
    const bool one = warnings.twinNames == 1;
    beginWarning(line, path).grouped(warnings.twinNames);
    line.add(one ? " course name is listed more than once (\""
                 : " course names are listed more than once (the first: \"");
    line.add(warnings.firstTwin);
    endWarning(line.add(one ? "\"); only the first takes students" : "\"); only the first of each takes students"));
  }
}

// How many requests took their student name from a later line, named a
// course the catalogue does not hold (when none named one, that the files
// are likely not what was meant), and gave a student a seat they already
// held.
void warnAboutRequests(const char* path, const RequestWarnings& warnings) {
  MessageLine line(kStandardError);
  if (warnings.withoutStudent > 0) {
    beginWarning(line, path).grouped(warnings.withoutStudent);
    endWarning(line.add(warnings.withoutStudent == 1 ? " request had no student name on its line"
                                                     : " requests had no student name on their line"));
  }
  if (warnings.noneKnown) {
    const char* const causes =
        ": is it a spreadsheet not saved as text, a file in another encoding than the course file, or the wrong "
        "file?";
    if (warnings.unknownCourse == 1) {
      beginWarning(line, path).add("the only request names no course of the catalogue");
    } else {
      beginWarning(line, path).add("none of the ").grouped(warnings.decided);
      line.add(" requests names a course of the catalogue");
    }
    endWarning(line.add(causes));
  } else if (warnings.unknownCourse > 0) {
    beginWarning(line, path).grouped(warnings.unknownCourse).add(" of ").grouped(warnings.decided).add(" requests");
    line.add(warnings.unknownCourse == 1 ? " names no course of the catalogue (on line "
                                         : " name no course of the catalogue (the first on line ");
    endWarning(line.grouped(warnings.firstUnknownLine).add(")"));
  }
  if (warnings.repeatedSeat > 0) {
    beginWarning(line, path).grouped(warnings.repeatedSeat);
    line.add(warnings.repeatedSeat == 1 ? " request gave a student a second seat in a course (on line "
                                        : " requests gave a student a second seat in a course (the first on line ");
    endWarning(line.grouped(warnings.firstRepeatedLine).add(")"));
  }
}

// The course file's line, if it has one; whether it said a failure.
bool sayHowTheCourseFileEnded(const RunEnd& end) {
  char digits[kDecimalSize];
  if (sayInputFailure(end.coursePath, end.courseError, end.courseFault)) {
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
      warnAboutCatalogue(end.coursePath, catalogueWarnings(end.run.numCourses, end.run.catalogue));
      return false;
    case RunStatus::notRun:
      break;
  }
  return false;
}

// The enrollment file's line, if it has one; whether it said a failure.
bool sayHowTheEnrollmentFileEnded(const RunEnd& end) {
  if (sayInputFailure(end.enrollmentPath, end.enrollmentError, end.enrollmentFault)) {
    return true;
  }
  warnAboutRequests(end.enrollmentPath, requestWarnings(end.run.requests));
  return false;
}

// The report's line, if it has one; whether it said a failure.
bool sayHowTheReportEnded(const RunEnd& end) {
  if (end.refusal != Refusal::none) {
    complain(end.reportPath, {describeRefusal(end.refusal)});
    return true;
  }
  const bool failed = end.reportError != 0;
  if (failed) {
    complain(end.reportPath, {reasonFor(end.reportError)});
  }
  if (end.leftoverError != 0) {
    complain(end.reportPath, {"the new file ", end.leftover != nullptr ? end.leftover : "",
                              " left beside it cannot be removed: ", reasonFor(end.leftoverError)});
    return true;
  }
  return failed;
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
  MessageLine line(kStandardError);
  line.add("Usage: ").add(program != nullptr && program[0] != '\0' ? program : kProgram);
  line.add(" courseFile enrollmentFile reportFile\n").write();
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

void sayLoadProgress(ProgressLine& line, const char* coursePath, int numRead, int numCourses) {
  if (numRead >= numCourses) {
    line.end();
  } else if (line.due()) {
    char read[kGroupedSize];
    char counted[kGroupedSize];
    line.show({kProgram, ": ", coursePath, ": ", grouped(numRead, read), " of ", grouped(numCourses, counted),
               " courses read"});
  }
}
