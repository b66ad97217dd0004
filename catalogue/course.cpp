#include "catalogue/course.h"

#include <cassert>

// A record is a value of a few plain bytes: handed over as one.
// cppcheck-suppress passedByValue
void insertInOrder(Course courses[], int& numPlaced, Course course) {
  assert(numPlaced >= 0);
  int j = numPlaced - 1;
  // One step of an insertion sort: shift every greater record up one slot.
  while (j >= 0 && course < courses[j]) {
    courses[j + 1] = courses[j];
    --j;
  }
  courses[j + 1] = course;
  ++numPlaced;
}

int findCourse(const Course courses[], int numCourses, const Course& searchFor) {
  int i = 0;
  // The table is ordered, so the scan may stop at the first name not less than
  // the key; that is also the first of several equal names.
  while (i < numCourses && courses[i] < searchFor) {
    ++i;
  }
  if (i < numCourses && courses[i] == searchFor) {
    return i;
  }
  return -1;
}
