// The course table as a plain array of records, run by the plain
// insertInOrder and findCourse of catalogue/course.h. It keeps nothing but the
// records and the bytes of their names: the twin against which the keyed
// table (catalogue/keyed_table.h) is measured and tested, with the same face.

#ifndef ENROLL_CATALOGUE_PLAIN_TABLE_H_
#define ENROLL_CATALOGUE_PLAIN_TABLE_H_

#include <memory>
#include <string_view>

#include "catalogue/course.h"
#include "catalogue/name_arena.h"

class PlainCourseTable {
 public:
  // A table of numCourses default records. When memory for it cannot be had,
  // the table is empty and allocated() says so.
  // REQUIRES: numCourses >= 0.
  explicit PlainCourseTable(int numCourses);
  PlainCourseTable(const PlainCourseTable&) = delete;
  PlainCourseTable& operator=(const PlainCourseTable&) = delete;
  PlainCourseTable(PlainCourseTable&&) = delete;
  PlainCourseTable& operator=(PlainCourseTable&&) = delete;
  ~PlainCourseTable() = default;

  bool allocated() const { return courses_ != nullptr; }

  // The table's length, numCourses.
  int size() const { return numCourses_; }

  // Record k. Names are only ever changed through insertInOrder.
  const Course& operator[](int k) const { return courses_[k]; }
  const Course* records() const { return courses_.get(); }

  // Counts one more accepted student in record k.
  void enrollOne(int k) { ++courses_[k].enrolled; }

  // The plain insertInOrder on the records, with a copy of the name's bytes
  // that the table keeps. If memory for them cannot be had, the record is
  // placed nameless and outOfMemory() says so.
  // REQUIRES: 0 <= numPlaced < size(), numPlaced records placed so far.
  void insertInOrder(int& numPlaced, Course course);

  // Whether the bytes of a name could not be kept.
  bool outOfMemory() const { return names_.failed(); }

  // Nothing to derive: the plain scan reads the records.
  void seal() {}

  // The plain findCourse on the records, with the name alone as the key, so
  // that a caller need not copy it into a record; numCourses may be less
  // than size(), never more.
  int findCourse(int numCourses, std::string_view name) const;

 private:
  int numCourses_;
  std::unique_ptr<Course[]> courses_;
  NameArena names_;
};

#endif  // ENROLL_CATALOGUE_PLAIN_TABLE_H_
