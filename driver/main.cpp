// enroll courseFile enrollmentFile reportFile
//
// Reads the catalogue, decides every request first come, first served, prints
// one decision line per request and writes a report of how many students each
// course took. Exit status: 0 on success, 1 when a file or the course count
// cannot be used, -1 for a wrong number of arguments.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>

#include "driver/run.h"
#include "driver/text_file.h"

namespace {

// Writes "enroll: PATH: reason" as one line on standard error.
void complain(const char* path, const char* reason) { std::cerr << "enroll: " << path << ": " << reason << std::endl; }

// Keeps the console window open on Windows until a key is pressed; elsewhere
// there is no such command and nothing happens.
void pauseConsole() {
#ifdef _WIN32
  std::system("pause");  // NOLINT(cert-env33-c): the fixed command is the point.
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    // An empty argument vector still gets a usable line; on Linux it arrives
    // as a single empty program name.
    const char* program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "enroll";
    std::cerr << "Usage: " << program << " courseFile enrollmentFile reportFile" << std::endl;
    return -1;
  }
  // Decisions go out through std::cout alone, each line flushed, so it
  // needs no lockstep with C stdio; its own buffer saves a layer per write.
  std::ios::sync_with_stdio(false);
#ifdef SIGPIPE
  // A reader that goes away (enroll ... | head -1) must not end the run: the
  // report is still written in full.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const char* const coursePath = argv[1];
  const char* const enrollmentPath = argv[2];
  const char* const reportPath = argv[3];

  TextFile courseFile;
  TextFile enrollmentFile;
  TextFile reportFile;
  std::istream coursesIn(&courseFile);
  std::istream enrollmentIn(&enrollmentFile);
  std::ostream reportOut(&reportFile);

  int status = 0;
  courseFile.openForReading(coursePath);
  enrollmentFile.openForReading(enrollmentPath);
  // Both inputs are checked before the report is opened, so that a mistyped
  // input never costs the previous report.
  if (courseFile.error() != 0) {
    complain(coursePath, std::strerror(courseFile.error()));
    status = 1;
  } else if (enrollmentFile.error() != 0) {
    complain(enrollmentPath, std::strerror(enrollmentFile.error()));
    status = 1;
  } else {
    // A report that cannot be opened still lets the decisions be shown; its
    // failure is named when it is closed.
    reportFile.openForWriting(reportPath);
    const RunStatus run = runEnrollment(coursesIn, enrollmentIn, reportOut);
    if (run != RunStatus::completed) {
      complain(coursePath, describe(run));
      status = 1;
    }
  }

  const bool coursesRead = courseFile.close();
  const bool enrollmentRead = enrollmentFile.close();
  const bool reportWritten = reportFile.close();
  if (status == 0) {
    // Failures in the middle of reading, after the first block.
    if (!coursesRead) {
      complain(coursePath, std::strerror(courseFile.error()));
      status = 1;
    } else if (!enrollmentRead) {
      complain(enrollmentPath, std::strerror(enrollmentFile.error()));
      status = 1;
    }
  }
  if (!reportWritten) {
    complain(reportPath, std::strerror(reportFile.error()));
    status = 1;
  }

  pauseConsole();
  return status;
}
