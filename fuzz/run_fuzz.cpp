// Arbitrary bytes as a whole run: the bytes up to the first NUL are a small
// course file, the rest an enrollment file. They go through readCourses,
// processEnrollments and writeReport, with standard output captured.
//
// Checks: one decision line per request, each the student's name, then
// " has enrolled in " or " cannot be enrolled in ", then the course token; no
// course takes more than max(capacity, 0) students; the accepted lines add up
// to the report's counts; the report has one "name",count line per slot.
//
// The requests are found a second time by scanning the bytes directly, so
// that the stream reading is checked against the file's plain meaning.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "enrollment/enrollment.h"
#include "fuzz/fuzz_support.h"
#include "report/report.h"
#include "tests/support/capture_stdout.h"

namespace {

constexpr int kMaxCourses = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct Request {
  std::string course;
  std::string student;
};

// Requests as the format defines them: a token, whitespace, the rest of the line.
std::vector<Request> requestsIn(const std::string& text) {
  std::vector<Request> requests;
  std::size_t at = 0;
  const auto skipSpace = [&] {
    while (at < text.size() && isSpace(text[at])) {
      ++at;
    }
  };
  for (;;) {
    skipSpace();
    if (at == text.size()) {
      return requests;
    }
    Request request;
    while (at < text.size() && !isSpace(text[at])) {
      request.course += text[at++];
    }
    skipSpace();
    while (at < text.size() && text[at] != '\n') {
      request.student += text[at++];
    }
    if (at < text.size()) {
      ++at;  // the line feed
    }
    requests.push_back(request);
  }
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  check(start == text.size());  // every line is ended
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  if (split == std::string::npos) {
    return 0;
  }
  std::istringstream coursesIn(bytes.substr(0, split));
  const std::string enrollment = bytes.substr(split + 1);
  std::istringstream enrollmentIn(enrollment);

  int numCourses = 0;
  if (!readSmallCount(coursesIn, kMaxCourses, numCourses)) {
    return 0;
  }
  std::vector<Course> courses(static_cast<std::size_t>(numCourses));
  readCourses(coursesIn, numCourses, courses.data());

  std::string output;
  {
    const CaptureStdout capture;
    processEnrollments(enrollmentIn, numCourses, courses.data());
    output = capture.text();
  }
  std::ostringstream reportOut;
  writeReport(reportOut, numCourses, courses.data());

  const std::vector<Request> requests = requestsIn(enrollment);
  const std::vector<std::string> decisions = linesOf(output);
  check(decisions.size() == requests.size());
  long accepted = 0;
  for (std::size_t k = 0; k < requests.size(); ++k) {
    const std::string yes = requests[k].student + " has enrolled in " + requests[k].course;
    const std::string no = requests[k].student + " cannot be enrolled in " + requests[k].course;
    check(decisions[k] == yes || decisions[k] == no);
    accepted += decisions[k] == yes ? 1 : 0;
  }

  long counted = 0;
  for (const Course& course : courses) {
    check(course.enrolled >= 0);
    check(course.enrolled <= (course.capacity > 0 ? course.capacity : 0));
    counted += course.enrolled;
  }
  check(accepted == counted);

  const std::vector<std::string> report = linesOf(reportOut.str());
  check(report.size() == courses.size());
  for (std::size_t k = 0; k < report.size(); ++k) {
    check(report[k] == "\"" + courses[k].name + "\"," + std::to_string(courses[k].enrolled));
  }
  return 0;
}
