// Arbitrary bytes as a course file: the count, then readCourses, and the same
// records placed in every form of the table.
//
// Each table must come out as the records the file holds, as the plain model
// reads them, in the order a stable sort by name gives: every slot placed,
// equal names in file order. Sealed, each finds every name, and the names
// beside it, where the model's table does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/course_file.h"
#include "catalogue/course_table.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"

namespace {

// Larger tables only make a run slower: insertion is quadratic.
constexpr int kMaxCourses = 512;

// Whether table holds expected, slot by slot.
template <typename Table>
void checkRecords(const Table& table, const std::vector<model::Record>& expected) {
  for (int k = 0; k < table.size(); ++k) {
    const model::Record& record = expected[static_cast<std::size_t>(k)];
    check(table[k].name == record.name);
    check(table[k].capacity == record.capacity);
    check(table[k].enrolled == 0);
  }
}

// The records placed one by one in file order, as readCourses places them.
template <typename Table>
void place(Table& table, const std::vector<model::Record>& inFileOrder) {
  int placed = 0;
  for (const model::Record& record : inFileOrder) {
    Course course(record.name);
    course.capacity = record.capacity;
    table.insertInOrder(placed, course);
  }
  table.seal();
}

// The slot of the first record named name, in table order, or -1.
int firstOf(const std::vector<model::Record>& expected, const std::string& name) {
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (expected[k].name == name) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// A name and the names that differ from it where a key could go wrong.
std::vector<std::string> probesBeside(const std::string& name) {
  std::vector<std::string> probes = {name, name.substr(0, name.size() / 2), name + '\0', name + '\xFF'};
  if (!name.empty()) {
    probes.push_back(name.substr(0, name.size() - 1));
    for (const int step : {1, -1}) {
      std::string beside = name;
      beside.back() = static_cast<char>(static_cast<unsigned char>(beside.back()) + step);
      probes.push_back(beside);
    }
  }
  return probes;
}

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

  const std::vector<model::Record> inFileOrder = model::records(file, numCourses);
  std::vector<model::Record> expected = inFileOrder;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const model::Record& a, const model::Record& b) { return a.name < b.name; });
  checkRecords(table, expected);

  PlainCourseTable plain(numCourses);
  place(plain, inFileOrder);
  checkRecords(plain, expected);
  KeyedCourseTable keyed(numCourses);
  place(keyed, inFileOrder);
  checkRecords(keyed, expected);

  // Sealed, every lookup finds the first record of its name, or none: each
  // name, and the names beside it that tell keys apart -- cut short, one
  // byte more, its last byte one higher or lower.
  check(keyed.sealed());
  for (const model::Record& record : inFileOrder) {
    for (const std::string& name : probesBeside(record.name)) {
      const int found = firstOf(expected, name);
      check(keyed.findCourse(numCourses, name) == found);
      check(table.findCourse(numCourses, name) == found);
      check(plain.findCourse(numCourses, name) == found);
    }
  }
  return 0;
}
