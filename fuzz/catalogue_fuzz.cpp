// Arbitrary bytes as a course file: the count, then readCourses.
//
// The table must come out as the records of the file, in the order a stable
// sort by name gives: every slot placed, names non-decreasing, equal names in
// file order. The records are read a second time, straight off the stream
// with no table, to know what the file holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/course_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// Larger tables only make a run slower: insertion is quadratic.
constexpr int kMaxCourses = 512;

struct Record {
  std::string name;
  std::int32_t capacity;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::istringstream coursesIn(text);
  int numCourses = 0;
  if (!readSmallCount(coursesIn, kMaxCourses, numCourses)) {
    return 0;
  }
  std::vector<Course> table(static_cast<std::size_t>(numCourses));
  readCourses(coursesIn, numCourses, table.data());

  // What the file holds, record by record, in file order.
  std::istringstream again(text);
  again >> numCourses;
  std::vector<Record> expected;
  for (int i = 0; i < numCourses; ++i) {
    Record record{"", 0};
    again >> record.name;
    std::int32_t capacity = 0;
    if (again >> capacity) {
      record.capacity = capacity;
    }
    expected.push_back(record);
  }
  std::stable_sort(expected.begin(), expected.end(), [](const Record& a, const Record& b) { return a.name < b.name; });

  for (std::size_t k = 0; k < table.size(); ++k) {
    check(table[k].name == expected[k].name);
    check(table[k].capacity == expected[k].capacity);
    check(table[k].enrolled == 0);
    check(k == 0 || !(table[k] < table[k - 1]));
  }
  return 0;
}
