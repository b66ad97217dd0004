// The course record and the plain forms of the table's two operations.
//
// A Course is one entry of the catalogue: a name, how many students the course
// takes, and how many it has accepted so far. The name is a view of bytes that
// someone else owns: the table a record is placed in keeps its own copy
// (catalogue/name_arena.h), so a record is plain bytes that moves as such.
// Records order and compare by name alone, byte by byte as unsigned values,
// with a prefix before any longer name; there is no locale collation and case
// matters.
//
// The course table is a contiguous array of numCourses records, sized once and
// never resized, filled by an insertion sort and searched by a scan from the
// front that stops at the first name not less than the one sought. The plain
// forms of insertInOrder and findCourse below work on such an array as it is;
// the tables the tool runs on, and which one it uses, are in
// catalogue/course_table.h.

#ifndef ENROLL_CATALOGUE_COURSE_H_
#define ENROLL_CATALOGUE_COURSE_H_

#include <cstdint>
#include <string_view>

struct Course {
  // A default record: empty name, capacity 0, nobody enrolled.
  Course() = default;

  // A record that carries only a name, used as a lookup key; its capacity and
  // enrolled count are 0 and mean nothing. The bytes must outlive the view.
  explicit Course(std::string_view courseName) : name(courseName) {}

  std::string_view name;
  std::int32_t capacity = 0;
  std::int32_t enrolled = 0;

  // Intentionally copyable: a record is a value (its name a view).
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

#endif  // ENROLL_CATALOGUE_COURSE_H_
