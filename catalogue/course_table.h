// The course table the tool runs on, chosen here and nowhere else.
//
// Both forms are always built and tested against each other: the keyed table
// (catalogue/keyed_table.h), which scans keys of the names, and the plain
// table (catalogue/plain_table.h), which compares the names themselves. They
// give the same result record for record. The tool uses the keyed one; a
// build with ENROLL_PLAIN_SCAN uses the plain one, to measure one against the
// other. The stages take a CourseTable and never know which it is.

#ifndef ENROLL_CATALOGUE_COURSE_TABLE_H_
#define ENROLL_CATALOGUE_COURSE_TABLE_H_

#include <string_view>
#include <type_traits>
#include <utility>

#include "catalogue/course.h"
#include "catalogue/keyed_table.h"
#include "catalogue/plain_table.h"

// Whether Table offers every operation the stages and the tests call, with
// the same types: the two forms must not drift apart.
template <typename Table, typename = void>
struct IsCourseTable : std::false_type {};
template <typename Table>
struct IsCourseTable<
    Table, std::enable_if_t<
               std::is_constructible_v<Table, int> &&
               std::is_same_v<decltype(std::declval<const Table&>().allocated()), bool> &&
               std::is_same_v<decltype(std::declval<const Table&>().size()), int> &&
               std::is_convertible_v<decltype(std::declval<const Table&>()[0]), Course> &&
               std::is_same_v<decltype(std::declval<Table&>().enrollOne(0)), void> &&
               std::is_same_v<decltype(std::declval<Table&>().insertInOrder(std::declval<int&>(), Course())), void> &&
               std::is_same_v<decltype(std::declval<const Table&>().outOfMemory()), bool> &&
               std::is_same_v<decltype(std::declval<Table&>().seal()), void> &&
               std::is_same_v<decltype(std::declval<const Table&>().findCourse(0, std::string_view())), int>>>
    : std::true_type {};
static_assert(IsCourseTable<KeyedCourseTable>::value, "the keyed table lacks an operation of the course table");
static_assert(IsCourseTable<PlainCourseTable>::value, "the plain table lacks an operation of the course table");

#ifdef ENROLL_PLAIN_SCAN
using CourseTable = PlainCourseTable;
#else
using CourseTable = KeyedCourseTable;
#endif

// The two operations as the stages call them, on the tool's table.
// cppcheck-suppress passedByValue ; a record is a value of a few plain bytes
inline void insertInOrder(CourseTable& courses, int& numPlaced, Course course) {
  courses.insertInOrder(numPlaced, course);
}
inline int findCourse(const CourseTable& courses, int numCourses, std::string_view name) {
  return courses.findCourse(numCourses, name);
}

#endif  // ENROLL_CATALOGUE_COURSE_TABLE_H_
