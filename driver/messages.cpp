#include "driver/messages.h"

#include <initializer_list>
#include <string_view>

#include "catalogue/course_file.h"
#include "enrollment/enrollment.h"
#include "platform/complaint.h"
#include "platform/message_line.h"
#include "platform/phrases.h"
#include "platform/progress_line.h"
#include "text/decimal.h"

namespace {

constexpr int kStandardError = 2;
constexpr const char* kProgram = "enroll";  // as the lines name it

// "enroll: PATH: reason", or "enroll: reason" when path is null.
void complain(const char* path, std::initializer_list<std::string_view> reason) {
  writeComplaint({kProgram, path}, reason);
}

// "enroll: PATH: " begun on line, or "enroll: " when path is null.
MessageLine& beginLine(MessageLine& line, const char* path) { return beginComplaint(line, {kProgram, path}); }

// Ends the line and writes it.
void endLine(MessageLine& line) { line.add("\n").write(); }

// Adds to line what is wrong with the text of an input the tool cannot read.
void describeFault(MessageLine& line, TextFault fault) {
  switch (fault) {
    case TextFault::none:
      return;
    case TextFault::utf16:
      line.add("is UTF-16 text; save it as UTF-8");
      return;
    case TextFault::classicMac:
      line.add("has CR line ends (classic Mac); save it with LF or CR LF line ends");
      return;
  }
}

// An input's failure, if it has one; whether it said one.
bool sayInputFailure(const char* path, int error, TextFault fault) {
  if (error == 0 && fault == TextFault::none) {
    return false;
  }
  MessageLine line(kStandardError);
  if (error != 0) {
    beginLine(line, path).add(reasonFor(error));
  } else {
    describeFault(beginLine(line, path), fault);
  }
  endLine(line);
  return true;
}

// Adds to line why the course count cannot size a table.
void describeCount(MessageLine& line, CountStatus count) {
  switch (count) {
    case CountStatus::missing:
      line.add("missing course count");
      return;
    case CountStatus::notANumber:
      line.add("course count is not a number");
      return;
    case CountStatus::outOfRange:
      line.add("course count is out of range");
      return;
    case CountStatus::negative:
      line.add("course count is negative");
      return;
    case CountStatus::read:
      return;
  }
}

// Adds to line why the report, or standard output, is not written.
void describeRefusal(MessageLine& line, Refusal refusal) {
  switch (refusal) {
    case Refusal::none:
      return;
    case Refusal::firstInput:
      line.add("is the course file");
      return;
    case Refusal::secondInput:
      line.add("is the enrollment file");
      return;
    case Refusal::otherKind:
      line.add("exists and is not a report").add(kRemoveOrNameAnother);
      return;
    case Refusal::unreadable:
      line.add("cannot be read to see that it is a report").add(kRemoveOrNameAnother);
      return;
    case Refusal::untrustedLink:
      line.add(kOthersLink);
      return;
    case Refusal::othersFile:
      line.add(kOthersFile);
      return;
    case Refusal::inUse:
      line.add(kInUse);
      return;
    case Refusal::placeChanged:
      line.add("changed while the run was under way; the report was not written");
      return;
  }
}

// "enroll: PATH: " and why the file is not written.
void sayRefusal(const char* path, Refusal refusal) {
  MessageLine line(kStandardError);
  describeRefusal(beginLine(line, path), refusal);
  endLine(line);
}

// "enroll: PATH: warning: " begun on line.
MessageLine& beginWarning(MessageLine& line, const char* path) { return beginLine(line, path).add("warning: "); }

// Where the course file did not match its count, and the names it lists
// more than once: requests go to the first record of each, and the others
// never take a student.
void warnAboutCatalogue(const char* path, int numCourses, const CourseFileReading& catalogue) {
  MessageLine line(kStandardError);
  const char* const courses = numCourses == 1 ? " course" : " courses";
  switch (catalogue.end) {
    case CourseFileEnd::endsEarly:
      beginWarning(line, path).add("the count says ").decimal(numCourses).add(courses);
      endLine(line.add(" but the file ends after ").decimal(catalogue.wholeRecords));
      break;
    case CourseFileEnd::unreadableCapacity:
      // The records before it were read whole; its name was read, its
      // capacity not.
      beginWarning(line, path).add("the capacity of course ").decimal(catalogue.wholeRecords + 1);
      endLine(line.add(" cannot be read; the rest of the file is ignored"));
      break;
    case CourseFileEnd::textAfter:
      beginWarning(line, path).add("text after the last of the ").decimal(numCourses).add(courses);
      endLine(line.add(" is ignored"));
      break;
    case CourseFileEnd::asCounted:
      break;
  }
  if (catalogue.twinNames > 0) {
    const bool one = catalogue.twinNames == 1;
    beginWarning(line, path).grouped(catalogue.twinNames);
    line.add(one ? " course name is listed more than once (\""
                 : " course names are listed more than once (the first: \"");
    line.add(catalogue.firstTwin);
    endLine(line.add(one ? "\"); only the first takes students" : "\"); only the first of each takes students"));
  }
}

// How many requests took their student name from a later line, named a
// course the catalogue does not hold (when none named one, that the files
// are likely not what was meant), and gave a student a seat they already
// held.
void warnAboutRequests(const char* path, const RequestTally& requests) {
  MessageLine line(kStandardError);
  if (requests.withoutStudent > 0) {
    beginWarning(line, path).grouped(requests.withoutStudent);
    endLine(line.add(requests.withoutStudent == 1 ? " request had no student name on its line"
                                                  : " requests had no student name on their line"));
  }
  if (requests.unknownCourse > 0 && requests.unknownCourse == requests.decided) {
    const char* const causes =
        ": is it a spreadsheet not saved as text, a file in another encoding than the course file, or the wrong "
        "file?";
    if (requests.unknownCourse == 1) {
      beginWarning(line, path).add("the only request names no course of the catalogue");
    } else {
      beginWarning(line, path).add("none of the ").grouped(requests.decided);
      line.add(" requests names a course of the catalogue");
    }
    endLine(line.add(causes));
  } else if (requests.unknownCourse > 0) {
    beginWarning(line, path).grouped(requests.unknownCourse).add(" of ").grouped(requests.decided).add(" requests");
    line.add(requests.unknownCourse == 1 ? " names no course of the catalogue (on line "
                                         : " name no course of the catalogue (the first on line ");
    endLine(line.grouped(requests.firstUnknownLine).add(")"));
  }
  if (requests.repeatedSeat > 0) {
    beginWarning(line, path).grouped(requests.repeatedSeat);
    line.add(requests.repeatedSeat == 1 ? " request gave a student a second seat in a course (on line "
                                        : " requests gave a student a second seat in a course (the first on line ");
    endLine(line.grouped(requests.firstRepeatedLine).add(")"));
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
      complain(end.coursePath, {kNotEnoughMemory, " for ", decimal(end.run.numCourses, digits), " courses"});
      return true;
    case RunStatus::countUnusable: {
      MessageLine line(kStandardError);
      describeCount(beginLine(line, end.coursePath), end.run.count);
      endLine(line);
      return true;
    }
    case RunStatus::completed:
    case RunStatus::inputFailed:
      warnAboutCatalogue(end.coursePath, end.run.numCourses, end.run.catalogue);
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
  warnAboutRequests(end.enrollmentPath, end.run.requests);
  return false;
}

// The report's line, if it has one; whether it said a failure.
bool sayHowTheReportEnded(const RunEnd& end) {
  if (end.refusal != Refusal::none) {
    sayRefusal(end.reportPath, end.refusal);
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
    sayRefusal("standard output", end.outputRefusal);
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
  addUsage(line, program != nullptr && program[0] != '\0' ? program : kProgram,
           {"courseFile enrollmentFile reportFile"})
      .write();
}

void sayOutOfMemory() { complain(nullptr, {kNotEnoughMemory}); }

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
