// enroll courseFile enrollmentFile reportFile
//
// Reads the catalogue, decides every request first come, first served, prints
// one decision line per request and writes a report of how many students each
// course took. Exit status: 0 on success, 1 when a file or the course count
// cannot be used, -1 for a wrong number of arguments.

#include <cerrno>
#include <iostream>
#include <istream>
#include <ostream>

#include "driver/messages.h"
#include "driver/run.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "files/report_file.h"
#include "files/report_guard.h"
#include "platform/process.h"

#ifdef _WIN32
#include "platform/wide_name.h"
#endif

namespace {

constexpr int kStandardOutput = 1;

// Makes an input that went bad without a failure of its file -- an
// extraction found no memory for a name -- the file's failure.
void takeStreamFailure(const std::istream& in, InputFile& file) {
  if (in.bad()) {
    file.fail(ENOMEM);
  }
}

// The whole run, with the arguments in UTF-8.
int enroll(int argc, char* argv[]) {
  keepStandardDescriptorsOpen();
  if (argc != 4) {
    sayUsage(argc > 0 ? argv[0] : nullptr);
    return -1;
  }
  surviveReadersThatGoAway();
  failWritesBeyondTheSizeLimit();
  RunEnd end(argv[1], argv[2], argv[3]);

  // Decisions go to standard output through a buffer of the tool's own, one
  // write a line.
  OutputFile standardOutput;
  standardOutput.writeTo(kStandardOutput);
  std::streambuf* const consoleBuffer = std::cout.rdbuf(&standardOutput);

  InputFile courseFile;
  InputFile enrollmentFile;
  enrollmentFile.refuseClassicMacLineEnds();
  courseFile.open(end.coursePath);
  enrollmentFile.open(end.enrollmentPath);
  // Standard output and the report are checked before anything is decided,
  // and the report is touched only once every request is.
  const ReportGuard guard(courseFile.descriptor(), enrollmentFile.descriptor(), kStandardOutput);
  ReportFile report(end.reportPath, guard);
  end.outputRefusal = guard.refusalOfStandardOutput();
  if (courseFile.error() == 0 && enrollmentFile.error() == 0 && end.outputRefusal == Refusal::none &&
      report.checkBeforeRun()) {
    std::istream coursesIn(&courseFile);
    std::istream enrollmentIn(&enrollmentFile);
    std::ostream reportOut(&report);
    LoadProgress progress(end.coursePath);
    end.run = runEnrollment(coursesIn, enrollmentIn, reportOut, progress.watcher());
    takeStreamFailure(coursesIn, courseFile);
    takeStreamFailure(enrollmentIn, enrollmentFile);
  }
  courseFile.close();
  enrollmentFile.close();
  if (end.run.status == RunStatus::completed) {
    report.commit();
  } else {
    report.rollBack();
  }
  standardOutput.close();
  std::cout.rdbuf(consoleBuffer);

  end.courseError = courseFile.error();
  end.enrollmentError = enrollmentFile.error();
  end.reportError = report.error();
  end.refusal = report.refusal();
  end.leftoverError = report.leftoverError();
  end.leftover = report.leftover();
  // A reader that went away (enroll ... | head -1) is no failure of the run.
  end.outputError = standardOutput.error() != EPIPE ? standardOutput.error() : 0;
  const int status = sayHowTheRunEnded(end);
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
    sayOutOfMemory();
    return 1;
  }
  return enroll(argc, arguments);
}
#else
int main(int argc, char* argv[]) { return enroll(argc, argv); }
#endif
