// enroll courseFile enrollmentFile reportFile
//
// Reads the catalogue, decides every request first come, first served, prints
// one decision line per request and writes a report of how many students each
// course took. Exit status: 0 on success, 1 when a file or the course count
// cannot be used, -1 for a wrong number of arguments.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>

#include "driver/descriptor.h"
#include "driver/error_line.h"
#include "driver/file_identity.h"
#include "driver/run.h"
#include "driver/text_file.h"
#include "driver/wide_name.h"
#include "driver/write_rules.h"

namespace {

// Keeps the console window open on Windows until a key is pressed; elsewhere
// there is no such command and nothing happens.
void pauseConsole() {
#ifdef _WIN32
  std::system("pause");  // NOLINT(cert-env33-c): the fixed command is the point.
#endif
}

// The system's reason for an errno value, in the words of this tool where
// the system's would be odd ("Cannot allocate memory"), or what is wrong with
// an input the tool cannot read.
const char* reasonFor(int error) {
  if (error == TextFile::kUtf16Text) {
    return "is UTF-16 text; save it as UTF-8";
  }
  return error == ENOMEM ? "not enough memory" : std::strerror(error);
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

// Makes an input that went bad without a failure of its file -- an
// extraction found no memory for a name -- the file's failure.
void takeStreamFailure(const std::istream& in, TextFile& file) {
  if (in.bad()) {
    file.fail(ENOMEM);
  }
}

// The whole run, with the arguments in UTF-8.
int enroll(int argc, char* argv[]) {
  keepStandardDescriptorsOpen();
  if (argc != 4) {
    // An empty argument vector still gets a usable line; on Linux it arrives
    // as a single empty program name.
    const char* program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "enroll";
    writeErrorLine({"Usage: ", program, " courseFile enrollmentFile reportFile"});
    return -1;
  }
#ifdef SIGPIPE
  // A reader that goes away (enroll ... | head -1) must not end the run: the
  // report is still written in full.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const char* const coursePath = argv[1];
  const char* const enrollmentPath = argv[2];
  const char* const reportPath = argv[3];

  // Decisions go to standard output through a buffer of the tool's own, one
  // write a line; it needs nothing from C stdio and allocates nothing.
  TextFile standardOutput;
  standardOutput.writeTo(1);
  std::streambuf* const consoleBuffer = std::cout.rdbuf(&standardOutput);

  TextFile courseFile;
  TextFile enrollmentFile;
  TextFile reportFile;
  std::istream coursesIn(&courseFile);
  std::istream enrollmentIn(&enrollmentFile);
  std::ostream reportOut(&reportFile);

  courseFile.openForReading(coursePath);
  enrollmentFile.openForReading(enrollmentPath);
  // Nothing is decided unless both inputs can be read and the report is not
  // one of them. The report file is opened only once the run has decided
  // every request, so that a run that fails before leaves it as it was; it
  // is checked again then, on the open file, and truncated only if it is
  // neither input. One that is standard output's file gets the report after
  // the decisions. One that cannot be created still lets the decisions be
  // shown.
  RunOutcome run;
  Refusal refusal = Refusal::none;
  if (courseFile.error() == 0 && enrollmentFile.error() == 0) {
    WriteRules rules;
    rules.inputs[0] = identityOfDescriptor(courseFile.descriptor());
    rules.inputs[1] = identityOfDescriptor(enrollmentFile.descriptor());
    rules.shared = identityOfDescriptor(1);
    rules.sharedDescriptor = 1;
    rules.reportsOnly = true;
    refusal = rules.refusalOfPath(reportPath);
    if (refusal == Refusal::none) {
      reportFile.openForWritingLater(reportPath, rules);
      run = runEnrollment(coursesIn, enrollmentIn, reportOut);
      refusal = reportFile.refusal();
    }
  }
  takeStreamFailure(coursesIn, courseFile);
  takeStreamFailure(enrollmentIn, enrollmentFile);
  courseFile.close();
  enrollmentFile.close();
  reportFile.close();
  standardOutput.close();
  std::cout.rdbuf(consoleBuffer);

  // One line for each file that failed; a file keeps its first failure,
  // whether in opening, reading, writing or closing. A course count that
  // cannot size a table is the course file's. An input that did not fail may
  // have a warning instead.
  int status = 0;
  char digits[11];
  if (courseFile.error() != 0) {
    complain(coursePath, {reasonFor(courseFile.error())});
    status = 1;
  } else if (run.status == RunStatus::countTooLarge) {
    complain(coursePath, {"not enough memory for ", decimal(run.numCourses, digits), " courses"});
    status = 1;
  } else if (run.status != RunStatus::completed && run.status != RunStatus::inputFailed) {
    complain(coursePath, {describeCount(run.status)});
    status = 1;
  } else {
    warnAboutCatalogue(coursePath, run.numCourses, run.catalogue);
  }
  if (enrollmentFile.error() != 0) {
    complain(enrollmentPath, {reasonFor(enrollmentFile.error())});
    status = 1;
  } else if (run.requestsWithoutStudent > 0) {
    const bool one = run.requestsWithoutStudent == 1;
    complain(enrollmentPath,
             {"warning: ", decimal(run.requestsWithoutStudent, digits),
              one ? " request had no student name on its line" : " requests had no student name on their line"});
  }
  if (refusal != Refusal::none) {
    complain(reportPath, {describeRefusal(refusal)});
    status = 1;
  } else if (reportFile.error() != 0) {
    complain(reportPath, {reasonFor(reportFile.error())});
    status = 1;
  }

  pauseConsole();
  return status;
}

}  // namespace

#ifdef _WIN32
// Windows hands the command line over in UTF-16 (wmain; -municode with
// MinGW), so that no name is squeezed through the ANSI code page.
int wmain(int argc, wchar_t* argv[]) {
  char** const arguments = utf8Arguments(argc, argv);
  if (arguments == nullptr) {
    complain(nullptr, {"not enough memory"});
    return 1;
  }
  return enroll(argc, arguments);
}
#else
int main(int argc, char* argv[]) { return enroll(argc, argv); }
#endif
