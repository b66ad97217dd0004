// The course record and the ordered course table.
//
// A Course is one entry of the catalogue: a name, how many students the course
// takes, and how many it has accepted so far. Records order and compare by name
// alone, byte by byte as unsigned values, with a prefix before any longer name;
// there is no locale collation and case matters.
//
// The course table is a contiguous array of numCourses records, sized once and
// never resized, filled by an insertion sort and searched by a scan from the
// front that stops at the first name not less than the one sought. The plain
// forms of insertInOrder and findCourse below work on such an array as it is.
//
// CourseTable is the table the tool runs on: the same array, the same
// insertion sort and the same scan, with the same results record for record,
// but the scans read keys of the names instead of the names. Beside the
// records it owns, allocated with them:
//   - the shared prefix: the length of the bytes that every placed name begins
//     with (a term code such as "2026FA-" in a term-coded catalogue);
//   - the full keys: for each record, the 16 bytes of its name that follow the
//     shared prefix, as two big-endian 64-bit numbers in two columns
//     (catalogue/key_scan.h), so that names compare by the bytes that tell
//     them apart;
//   - once the table is sealed, the lead keys: the first 2 of those bytes, in
//     a third column, for the lookups.
// A scan walks a column -- 2 or 8 bytes a record, sixteen or four at a time
// with AVX2 -- and looks at a record only where the keys are equal, where it
// walks the run of equal keys comparing names. All of this is derived from
// the records and kept in step by the table alone: each insertion places the
// keys with the record, re-deriving the placed keys when a new name shortens
// the shared prefix; sealing makes the lead keys, and an insertion after it
// drops them again. A build with ENROLL_PLAIN_SCAN defined keeps no keys and
// runs the plain forms instead, to measure one against the other.

#ifndef ENROLL_CATALOGUE_COURSE_H_
#define ENROLL_CATALOGUE_COURSE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct Course {
  // A default record: empty name, capacity 0, nobody enrolled.
  Course() = default;

  // A record that carries only a name, used as a lookup key; its capacity and
  // enrolled count are 0 and mean nothing.
  explicit Course(std::string courseName) : name(std::move(courseName)) {}

  std::string name;
  std::int32_t capacity = 0;
  std::int32_t enrolled = 0;

  // Intentionally copyable: a record is a value.
};

// Orders by name: unsigned bytes, shorter first on a common prefix.
inline bool operator<(const Course& a, const Course& b) { return a.name < b.name; }

// Two records are equal when their names are; capacity and count play no part.
inline bool operator==(const Course& a, const Course& b) { return a.name == b.name; }

// Places course among the first numPlaced records of courses, after every
// record whose name is not greater, and increases numPlaced by one. Placed
// records stay in non-decreasing name order and equal names keep their
// insertion order.
// REQUIRES: 0 <= numPlaced < the table's length.
void insertInOrder(Course courses[], int& numPlaced, Course course);

// Returns the lowest index whose record is named like searchFor, or -1 when
// there is none. Scans from the front and stops at the first record that is
// not less than the key.
// REQUIRES: the first numCourses records of courses are in name order.
int findCourse(const Course courses[], int numCourses, const Course& searchFor);

class CourseTable {
 public:
  // A table of numCourses default records. When memory for it cannot be had,
  // the table is empty and allocated() says so.
  // REQUIRES: numCourses >= 0.
  explicit CourseTable(int numCourses);
  CourseTable(const CourseTable&) = delete;
  CourseTable& operator=(const CourseTable&) = delete;
  CourseTable(CourseTable&&) = delete;
  CourseTable& operator=(CourseTable&&) = delete;
  ~CourseTable() = default;

  bool allocated() const { return courses_ != nullptr; }

  // The table's length, numCourses.
  int size() const { return numCourses_; }

  // Record k. Names are only ever changed through insertInOrder.
  const Course& operator[](int k) const { return courses_[k]; }
  const Course* records() const { return courses_.get(); }

  // Counts one more accepted student in record k.
  void enrollOne(int k) { ++courses_[k].enrolled; }

  // As the plain insertInOrder on the records.
  // REQUIRES: 0 <= numPlaced < size(), numPlaced records placed so far.
  void insertInOrder(int& numPlaced, Course course);

  // Tells the table that every record is placed: lookups get the lead keys.
  void seal();

  // As the plain findCourse on the records; numCourses may be less than
  // size(), never more.
  int findCourse(int numCourses, const Course& searchFor) const;

  // The shared prefix's length and the full key of record k, for tests.
  std::size_t sharedPrefix() const { return prefix_; }
  std::uint64_t keyHigh(int k) const { return high_[k]; }
  std::uint64_t keyLow(int k) const { return low_[k]; }

 private:
  void adoptPrefixOf(const std::string& name, int numPlaced);

  int numCourses_;
  std::unique_ptr<Course[]> courses_;
  std::unique_ptr<std::uint64_t[]> high_;
  std::unique_ptr<std::uint64_t[]> low_;
  std::unique_ptr<std::int16_t[]> lead_;
  std::size_t prefix_ = 0;
  bool sealed_ = false;
};

// The two operations as the stages call them, on the tool's table.
inline void insertInOrder(CourseTable& courses, int& numPlaced, Course course) {
  courses.insertInOrder(numPlaced, std::move(course));
}
inline int findCourse(const CourseTable& courses, int numCourses, const Course& searchFor) {
  return courses.findCourse(numCourses, searchFor);
}

#endif  // ENROLL_CATALOGUE_COURSE_H_
