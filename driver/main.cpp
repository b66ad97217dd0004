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
#include <utility>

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

  courseFile.openForReading(coursePath);
  enrollmentFile.openForReading(enrollmentPath);
  // Both inputs are checked before the report is opened, so that an input
  // that cannot be read never costs the previous report. A report that cannot
  // be opened still lets the decisions be shown.
  RunStatus run = RunStatus::completed;
  if (courseFile.error() == 0 && enrollmentFile.error() == 0) {
    reportFile.openForWriting(reportPath);
    run = runEnrollment(coursesIn, enrollmentIn, reportOut);
  }
  courseFile.close();
  enrollmentFile.close();
  reportFile.close();

  // One line for each thing that failed; a file keeps its first failure,
  // whether in opening, reading, writing or closing.
  int status = 0;
  if (run != RunStatus::completed) {
    complain(coursePath, describe(run));
    status = 1;
  }
  const std::pair<const TextFile*, const char*> files[] = {
      {&courseFile, coursePath}, {&enrollmentFile, enrollmentPath}, {&reportFile, reportPath}};
  for (const auto& [file, path] : files) {
    if (file->error() != 0) {
      complain(path, std::strerror(file->error()));
      status = 1;
    }
  }

  pauseConsole();
  return status;
}
