#include "driver/messages.h"

#include <initializer_list>
#include <string_view>

#include "catalogue/catalogue_warnings.h"
#include "enrollment/request_warnings.h"
#include "platform/complaint.h"
#include "platform/console.h"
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
    case Refusal::firstInput:
      return "is the course file";
    case Refusal::secondInput:
      return "is the enrollment file";
    case Refusal::otherKind:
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
    case RunStatus::inputFailed: {
      const Complaint about{kProgram, end.coursePath};
      warnAboutCatalogue(end.run.numCourses, end.run.catalogue, complaintSink(about));
      return false;
    }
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
  const Complaint about{kProgram, end.enrollmentPath};
  warnAboutRequests(end.run.requests, complaintSink(about));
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
  GatheredLine line(kStandardError);
  line.add("Usage: ");
  line.add(program != nullptr && program[0] != '\0' ? program : kProgram);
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
