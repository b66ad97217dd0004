// Arbitrary bytes as a whole run: the first byte says how many of the bytes
// after it are a small course file, the rest is an enrollment file, so that
// names may hold any byte, NUL included. They go through readCourses (which
// seals the table, as in the tool), processEnrollments and writeReport, with
// standard output captured.
//
// Every decision line and every report line must be what an independent
// model gives: the records and requests as the plain byte model reads them, a
// map from each name to the first course of that name, a count per course
// that grows while it is below the capacity, and the courses sorted stably by
// name for the report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "enrollment/enrollment.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"
#include "report/report.h"
#include "tests/support/capture_stdout.h"

namespace {

constexpr int kMaxCourses = 64;

struct Expected {
  std::string output;
  std::string report;
  RequestTally tally;  // of the counts it warns about, all but withoutStudent
  int twinNames = 0;
  std::string firstTwin;
};

Expected decide(const std::vector<model::Record>& records, const std::vector<model::Request>& requests) {
  std::map<std::string, std::size_t> firstNamed;
  for (std::size_t k = 0; k < records.size(); ++k) {
    firstNamed.emplace(records[k].name, k);  // keeps the first of equal names
  }
  std::vector<long> enrolled(records.size(), 0);
  std::set<std::pair<std::string, std::string>> seats;
  Expected expected;
  RequestTally& tally = expected.tally;
  for (const model::Request& request : requests) {
    const auto found = firstNamed.find(request.course);
    const bool accepted = found != firstNamed.end() && enrolled[found->second] < records[found->second].capacity;
    if (accepted) {
      ++enrolled[found->second];
      if (!seats.emplace(request.course, request.student).second && tally.repeatedSeat++ == 0) {
        tally.firstRepeatedLine = request.line;
      }
    }
    if (found == firstNamed.end() && tally.unknownCourse++ == 0) {
      tally.firstUnknownLine = request.line;
    }
    ++tally.decided;
    expected.output += request.student + (accepted ? " has enrolled in " : " cannot be enrolled in ") + request.course;
    expected.output += '\n';
  }
  std::vector<std::size_t> order(records.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return records[a].name < records[b].name; });
  for (const std::size_t k : order) {
    expected.report += "\"" + records[k].name + "\"," + std::to_string(enrolled[k]) + "\n";
  }
  std::map<std::string, int> listed;
  for (const model::Record& record : records) {
    if (!record.name.empty()) {
      ++listed[record.name];
    }
  }
  for (const auto& [name, times] : listed) {
    if (times > 1 && expected.twinNames++ == 0) {
      expected.firstTwin = name;  // the first in name order
    }
  }
  return expected;
}

bool sameEnd(CourseFileEnd end, model::End modelled) {
  switch (modelled) {
    case model::End::asCounted:
      return end == CourseFileEnd::asCounted;
    case model::End::endsEarly:
      return end == CourseFileEnd::endsEarly;
    case model::End::unreadableCapacity:
      return end == CourseFileEnd::unreadableCapacity;
    case model::End::textAfter:
      return end == CourseFileEnd::textAfter;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = std::min<std::size_t>(data[0], bytes.size());
  const std::string courseText = bytes.substr(0, split);
  const std::string enrollment = bytes.substr(split);

  model::Input courseFile(courseText);
  int numCourses = 0;
  if (!readSmallCount(courseFile, kMaxCourses, numCourses)) {
    return 0;
  }
  std::istringstream coursesIn(courseText.substr(courseFile.position()));
  std::istringstream enrollmentIn(enrollment);
  CourseTable table(numCourses);
  const CourseFileReading reading = readCourses(coursesIn, numCourses, table);

  std::string output;
  RequestTally tally;
  {
    const CaptureStdout capture;
    tally = processEnrollments(enrollmentIn, numCourses, table);
    output = capture.text();
  }
  std::ostringstream reportOut;
  writeReport(reportOut, numCourses, table);

  const model::Catalogue catalogue = model::catalogue(courseFile, numCourses);
  const std::vector<model::Request> requests = model::requests(enrollment);
  const Expected expected = decide(catalogue.records, requests);
  // The decisions and the report are the model's, which counts nothing for a
  // warning: what is counted to warn about never changes them.
  check(output == expected.output);
  check(reportOut.str() == expected.report);
  // What the tool warns about: how the catalogue matched its count, the names
  // it lists twice, the requests whose student name was not on their line,
  // that name no course, or that gave a student a second seat.
  check(sameEnd(reading.end, catalogue.end));
  check(reading.wholeRecords == catalogue.wholeRecords);
  check(reading.twinNames == expected.twinNames && reading.firstTwin == expected.firstTwin);
  check(tally.withoutStudent ==
        std::count_if(requests.begin(), requests.end(), [](const model::Request& r) { return !r.studentOnItsLine; }));
  check(tally.decided == expected.tally.decided);
  check(tally.unknownCourse == expected.tally.unknownCourse);
  check(tally.firstUnknownLine == expected.tally.firstUnknownLine);
  check(tally.repeatedSeat == expected.tally.repeatedSeat);
  check(tally.firstRepeatedLine == expected.tally.firstRepeatedLine);
  return 0;
}
