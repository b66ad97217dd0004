// Arbitrary bytes as a course file: the count, then readCourses.
//
// The table must come out as the records the file holds, as the plain model
// reads them, in the order a stable sort by name gives: every slot placed,
// equal names in file order.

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
#include "tests/support/keyed_table.h"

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
  KeyedTable table(static_cast<std::size_t>(numCourses));
  readCourses(coursesIn, numCourses, table.courses.data(), table.keys());

  std::vector<model::Record> expected = model::records(file, numCourses);
  std::stable_sort(expected.begin(), expected.end(),
                   [](const model::Record& a, const model::Record& b) { return a.name < b.name; });

  for (std::size_t k = 0; k < table.courses.size(); ++k) {
    check(table.courses[k].name == expected[k].name);
    check(table.courses[k].capacity == expected[k].capacity);
    check(table.courses[k].enrolled == 0);
    const NameKey key = nameKeyOf(expected[k].name);
    check(table.high[k] == key.high && table.low[k] == key.low);
  }
  return 0;
}
