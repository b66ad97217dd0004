#include "catalogue/plain_table.h"

#include <cassert>
#include <new>
#include <utility>

PlainCourseTable::PlainCourseTable(int numCourses) : numCourses_(numCourses) {
  assert(numCourses >= 0);
  // The count comes from outside: a table that cannot be had is the caller's
  // to report, not an abort.
  courses_.reset(new (std::nothrow) Course[static_cast<std::size_t>(numCourses)]);
  if (!courses_) {
    numCourses_ = 0;
  }
}

void PlainCourseTable::insertInOrder(int& numPlaced, Course course) {
  assert(numPlaced >= 0 && numPlaced < numCourses_);
  course.name = names_.keep(course.name);
  ::insertInOrder(courses_.get(), numPlaced, course);
}

int PlainCourseTable::findCourse(int numCourses, std::string_view name) const {
  assert(numCourses >= 0 && numCourses <= numCourses_);
  // The plain scan, with the name itself as the key.
  int i = 0;
  while (i < numCourses && courses_[i].name < name) {
    ++i;
  }
  return i < numCourses && courses_[i].name == name ? i : -1;
}
