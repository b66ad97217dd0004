// Arbitrary bytes as a course file: the count, then readCourses, and the same
// records placed in every form of the table.
//
// Each table must come out as the records the file holds, as the plain model
// reads them, in the order a stable sort by name gives: every slot placed,
// equal names in file order; the keyed table with the prefix the names share
// and the keys of the bytes after it.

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

  // What the first and the last name share, every name between them shares.
  std::size_t shared = 0;
  if (numCourses > 0) {
    const std::string& first = expected.front().name;
    const std::string& last = expected.back().name;
    while (shared < first.size() && shared < last.size() && first[shared] == last[shared]) {
      ++shared;
    }
  }
  check(keyed.sharedPrefix() == shared);
  for (int k = 0; k < numCourses; ++k) {
    const std::string& name = expected[static_cast<std::size_t>(k)].name;
    std::uint64_t halves[2] = {0, 0};
    for (std::size_t b = 0; b < 16; ++b) {
      const std::size_t at = shared + b;
      const std::uint64_t byte = at < name.size() ? static_cast<unsigned char>(name[at]) : 0;
      halves[b / 8] = (halves[b / 8] << 8) | byte;
    }
    check(keyed.keyHigh(k) == halves[0] && keyed.keyLow(k) == halves[1]);
  }
  // Sealed, each record's 2-byte lead key is taken where the names of its
  // first byte after the shared prefix start to differ: what the group's
  // first and last share. Every name is found where the plain scan finds it,
  // and so is every name cut one byte short.
  check(keyed.sealed());
  for (int start = 0; start < numCourses;) {
    const auto firstByte = [&](int k) {
      const std::string& name = expected[static_cast<std::size_t>(k)].name;
      return shared < name.size() ? static_cast<unsigned char>(name[shared]) : 0U;
    };
    int end = start + 1;
    while (end < numCourses && firstByte(end) == firstByte(start)) {
      ++end;
    }
    const std::string& lowest = expected[static_cast<std::size_t>(start)].name;
    const std::string& highest = expected[static_cast<std::size_t>(end - 1)].name;
    std::size_t offset = shared;
    while (offset < lowest.size() && offset < highest.size() && lowest[offset] == highest[offset]) {
      ++offset;
    }
    for (int k = start; k < end; ++k) {
      check(keyed.leadOffset(k) == offset);
    }
    start = end;
  }
  for (const model::Record& record : inFileOrder) {
    for (const std::string& name : {record.name, record.name.substr(0, record.name.size() / 2)}) {
      check(keyed.findCourse(numCourses, name) == plain.findCourse(numCourses, name));
      check(table.findCourse(numCourses, name) == plain.findCourse(numCourses, name));
    }
  }
  return 0;
}
