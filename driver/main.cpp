// enroll courseFile enrollmentFile reportFile
//
// Reads the catalogue, decides every request first come, first served, prints
// one decision line per request and writes a report of how many students each
// course took. Exit status: 0 on success, 1 when a file or the course count
// cannot be used, -1 for a wrong number of arguments.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>

#include "driver/run.h"
#include "driver/same_file.h"
#include "driver/text_file.h"

namespace {

// Writes one line on standard error in a single write, so that runs sharing
// a terminal or a log never interleave inside it.
void writeErrorLine(const std::string& line) {
  const std::string whole = line + "\n";
  std::fwrite(whole.data(), 1, whole.size(), stderr);
  std::fflush(stderr);
}

// Writes "enroll: PATH: reason" on standard error.
void complain(const char* path, const char* reason) { writeErrorLine(std::string("enroll: ") + path + ": " + reason); }

// Keeps the console window open on Windows until a key is pressed; elsewhere
// there is no such command and nothing happens.
void pauseConsole() {
#ifdef _WIN32
  std::system("pause");  // NOLINT(cert-env33-c): the fixed command is the point.
#endif
}

// Why the report must not be written to reportPath, or nullptr: it is one of
// the inputs, which writing it would destroy.
const char* reportRefusal(const char* reportPath, const char* coursePath, const char* enrollmentPath) {
  if (isSameRegularFile(reportPath, coursePath)) {
    return "is the course file";
  }
  if (isSameRegularFile(reportPath, enrollmentPath)) {
    return "is the enrollment file";
  }
  return nullptr;
}

// The reason to give for an input file: its own failure (opening or
// reading), else what the run found wrong with it, else nullptr.
const char* inputFailure(const TextFile& file, RunStatus run, bool isEnrollmentFile) {
  if (file.error() != 0) {
    return std::strerror(file.error());
  }
  if (run != RunStatus::completed && concernsEnrollmentFile(run) == isEnrollmentFile) {
    return describe(run);
  }
  return nullptr;
}

// The reason to give for the report: the refusal to write it, else its own
// failure (creating, writing or closing), else nullptr.
const char* reportFailure(const TextFile& file, const char* refusal) {
  if (refusal != nullptr) {
    return refusal;
  }
  return file.error() != 0 ? std::strerror(file.error()) : nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    // An empty argument vector still gets a usable line; on Linux it arrives
    // as a single empty program name.
    const char* program = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "enroll";
    writeErrorLine(std::string("Usage: ") + program + " courseFile enrollmentFile reportFile");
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
  // Nothing is decided unless both inputs can be read and the report is not
  // one of them. The report file is created (or replaced) only once the run
  // has decided every request, so that a run that fails before leaves it as
  // it was; one that cannot be created still lets the decisions be shown.
  RunStatus run = RunStatus::completed;
  const char* refusal = nullptr;
  if (courseFile.error() == 0 && enrollmentFile.error() == 0) {
    refusal = reportRefusal(reportPath, coursePath, enrollmentPath);
    if (refusal == nullptr) {
      reportFile.openForWritingLater(reportPath);
      run = runEnrollment(coursesIn, enrollmentIn, reportOut);
    }
  }
  courseFile.close();
  enrollmentFile.close();
  reportFile.close();

  // One line for each file that failed; a file keeps its first failure,
  // whether in opening, reading, writing or closing.
  const char* const reasons[][2] = {
      {coursePath, inputFailure(courseFile, run, false)},
      {enrollmentPath, inputFailure(enrollmentFile, run, true)},
      {reportPath, reportFailure(reportFile, refusal)},
  };
  int status = 0;
  for (const auto& [path, reason] : reasons) {
    if (reason != nullptr) {
      complain(path, reason);
      status = 1;
    }
  }

  pauseConsole();
  return status;
}
