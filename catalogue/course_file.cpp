#include "catalogue/course_file.h"

#include <cstdint>
#include <utility>

void readCourses(std::istream& coursesIn, int numCourses, CourseTable& courses) {
  int i = 0;
  while (i < numCourses) {
    Course course;
    coursesIn >> course.name;
    // The stream stores its own limit for a number outside 32 bits; a value
    // that could not be read keeps the default capacity of 0 instead.
    std::int32_t capacity = 0;
    if (coursesIn >> capacity) {
      course.capacity = capacity;
    }
    // Moved, not copied: a name that only just fitted in memory must not
    // need a second copy for the table.
    insertInOrder(courses, i, std::move(course));
  }
  courses.seal();
}
