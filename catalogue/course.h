// The course record and the ordered course table.
//
// A Course is one entry of the catalogue: a name, how many students the course
// takes, and how many it has accepted so far. Records order and compare by name
// alone, byte by byte as unsigned values, with a prefix before any longer name;
// there is no locale collation and case matters.
//
// The course table is a plain contiguous array of numCourses records that its
// creator sizes once and never resizes. Every function here takes the table and
// its length separately; the length is the only count of the table there is.

#ifndef ENROLL_CATALOGUE_COURSE_H_
#define ENROLL_CATALOGUE_COURSE_H_

#include <cstdint>
#include <string>
#include <utility>

#include "catalogue/name_key.h"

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

// The same two operations on a table that keeps the keys of its names beside
// it (catalogue/name_key.h): the same contracts and the same results, record
// for record, found by the same insertion sort and the same scan from the
// front, but comparing keys, and names only where two keys are equal. The
// insertion keeps keys[k] the key of courses[k]. The tool uses these; the
// plain forms above are their reference. A build with ENROLL_PLAIN_SCAN
// defined makes these call the plain forms (and leave the keys alone), to
// measure one against the other.
// findCourse also scans the lead keys first where prepareLeadKeys has made
// them (catalogue/lead_key.h).
// REQUIRES: as above, and keys[k] is the key of courses[k] for every placed
// record; lead keys, if made, are those of the table as it is.
void insertInOrder(Course courses[], const NameKeys& keys, int& numPlaced, Course course);
int findCourse(const Course courses[], const NameKeys& keys, int numCourses, const Course& searchFor);

#endif  // ENROLL_CATALOGUE_COURSE_H_
