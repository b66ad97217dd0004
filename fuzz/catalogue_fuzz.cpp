// Arbitrary bytes as a course file: the count, then readCourses.
//
// The table must come out as the records the file holds, as the plain model
// reads them, in the order a stable sort by name gives: every slot placed,
// equal names in file order; and, in a build that keeps keys, with the
// prefix the names share and the keys of the bytes after it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"

namespace {

// Larger tables only make a run slower: insertion is quadratic.
constexpr int kMaxCourses = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  model::Input file(text);
  int numCourses = 0;
  if (!readSmallCount(file, kMaxCourses, numCourses)) {
    return 0;
  }
  // The tool reads from just after the count, as runEnrollment leaves it.
  std::istringstream coursesIn(text.substr(file.position()));
  CourseTable table(numCourses);
  readCourses(coursesIn, numCourses, table);

  std::vector<model::Record> expected = model::records(file, numCourses);
  std::stable_sort(expected.begin(), expected.end(),
                   [](const model::Record& a, const model::Record& b) { return a.name < b.name; });

  // What the first and the last name share, every name between them shares.
  std::size_t shared = 0;
  if (numCourses > 0) {
    const std::string& first = expected.front().name;
    const std::string& last = expected.back().name;
    while (shared < first.size() && shared < last.size() && first[shared] == last[shared]) {
      ++shared;
    }
  }
  for (int k = 0; k < numCourses; ++k) {
    const model::Record& record = expected[static_cast<std::size_t>(k)];
    check(table[k].name == record.name);
    check(table[k].capacity == record.capacity);
    check(table[k].enrolled == 0);
#ifndef ENROLL_PLAIN_SCAN  // a plain-scan build keeps no keys
    check(table.sharedPrefix() == shared);
    std::uint64_t halves[2] = {0, 0};
    for (std::size_t b = 0; b < 16; ++b) {
      const std::size_t at = shared + b;
      const std::uint64_t byte = at < record.name.size() ? static_cast<unsigned char>(record.name[at]) : 0;
      halves[b / 8] = (halves[b / 8] << 8) | byte;
    }
    check(table.keyHigh(k) == halves[0] && table.keyLow(k) == halves[1]);
#endif
  }
  return 0;
}
