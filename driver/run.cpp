#include "driver/run.h"

#include <cerrno>
#include <iostream>
#include <istream>
#include <ostream>

#include "catalogue/course_table.h"
#include "driver/messages.h"
#include "files/checked_output.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "platform/progress_line.h"
#include "report/report.h"
#include "report/report_judge.h"

namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// Whether in stopped being usable: an extraction set badbit because a name
// did not fit in memory, or its buffer reports a read error through
// pubsync().
bool failed(std::istream& in) { return in.bad() || in.rdbuf()->pubsync() == -1; }

// Makes an input that went bad without a failure of its file -- an
// extraction found no memory for a name -- the file's failure.
void takeStreamFailure(const std::istream& in, InputFile& file) {
  if (in.bad()) {
    file.fail(ENOMEM);
  }
}

}  // namespace

RunOutcome runEnrollment(std::istream& coursesIn, std::istream& enrollmentIn, std::ostream& reportOut,
                         const LoadWatcher* watcher) {
  RunOutcome outcome;
  int numCourses = 0;
  outcome.count = readCourseCount(coursesIn, numCourses);
  if (outcome.count != CountStatus::read) {
    outcome.status = RunStatus::countUnusable;
    return outcome;
  }
  outcome.numCourses = numCourses;
  // The count comes from outside: a table that cannot be had is a reported
  // failure, not an abort.
  CourseTable courses(numCourses);
  if (!courses.allocated()) {
    outcome.status = RunStatus::countTooLarge;
    return outcome;
  }
  outcome.status = RunStatus::inputFailed;
  outcome.catalogue = readCourses(coursesIn, numCourses, courses, watcher);
  if (failed(coursesIn)) {
    return outcome;
  }
  outcome.requests = processEnrollments(enrollmentIn, numCourses, courses);
  if (failed(enrollmentIn)) {
    return outcome;
  }
  writeReport(reportOut, numCourses, courses);
  outcome.status = RunStatus::completed;
  return outcome;
}

namespace {

// How far the load of the catalogue has come, on standard error.
struct LoadProgress {
  explicit LoadProgress(const char* path) : coursePath(path) {}

  static void seen(void* context, int numRead, int numCourses) {
    auto& progress = *static_cast<LoadProgress*>(context);
    sayLoadProgress(progress.line, progress.coursePath, numRead, numCourses);
  }

  const char* coursePath;
  ProgressLine line{kStandardError};
};

// The three stages over the open files, with the progress of a long load
// shown; an input that went bad without a failure of its file becomes one.
RunOutcome runOverStreams(InputFile& courseFile, InputFile& enrollmentFile, CheckedOutput& report,
                          const char* coursePath) {
  std::istream coursesIn(&courseFile);
  std::istream enrollmentIn(&enrollmentFile);
  std::ostream reportOut(&report);
  LoadProgress progress(coursePath);
  const LoadWatcher watcher{LoadProgress::seen, &progress};
  // Where the line can never show, readCourses need not tell.
  RunOutcome outcome =
      runEnrollment(coursesIn, enrollmentIn, reportOut, progress.line.onTerminal() ? &watcher : nullptr);
  takeStreamFailure(coursesIn, courseFile);
  takeStreamFailure(enrollmentIn, enrollmentFile);
  return outcome;
}

// Notes in end how each file ended, once it is closed.
void noteHowFilesEnded(const InputFile& courseFile, const InputFile& enrollmentFile, const CheckedOutput& report,
                       const OutputFile& standardOutput, RunEnd& end) {
  end.courseError = courseFile.error();
  end.enrollmentError = enrollmentFile.error();
  end.courseFault = courseFile.fault();
  end.enrollmentFault = enrollmentFile.fault();
  end.reportError = report.error();
  end.refusal = report.refusal();
  end.leftoverError = report.leftoverError();
  end.leftover = report.leftover();
  // A reader that went away (enroll ... | head -1) is no failure of the run.
  end.outputError = standardOutput.error() != EPIPE ? standardOutput.error() : 0;
}

}  // namespace

int runOverFiles(const char* coursePath, const char* enrollmentPath, const char* reportPath) {
  RunEnd end(coursePath, enrollmentPath, reportPath);

  // Decisions go to standard output through a buffer of the tool's own, one
  // write a line.
  OutputFile standardOutput;
  standardOutput.writeTo(kStandardOutput);
  std::streambuf* const consoleBuffer = std::cout.rdbuf(&standardOutput);

  InputFile courseFile;
  InputFile enrollmentFile;
  enrollmentFile.refuseClassicMacLineEnds();
  courseFile.open(coursePath);
  enrollmentFile.open(enrollmentPath);
  // Standard output and the report are checked before anything is decided,
  // and the report is touched only once every request is.
  const OutputGuard guard(courseFile.descriptor(), enrollmentFile.descriptor(), kStandardOutput, judgeAsReport);
  CheckedOutput report(reportPath, guard);
  end.outputRefusal = guard.refusalOfStandardOutput();
  if (!courseFile.failed() && !enrollmentFile.failed() && end.outputRefusal == Refusal::none && report.check()) {
    end.run = runOverStreams(courseFile, enrollmentFile, report, coursePath);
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

  noteHowFilesEnded(courseFile, enrollmentFile, report, standardOutput, end);
  // While the report, which holds the name of a new file left over, lives.
  return sayHowTheRunEnded(end);
}
