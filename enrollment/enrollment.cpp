#include "enrollment/enrollment.h"

#include <iostream>
#include <string>

void processEnrollments(std::istream& enrollmentIn, int numCourses, Course courses[]) {
  std::string courseName;
  std::string studentName;
  Course searchFor;
  enrollmentIn >> courseName;
  // End of file alone does not stop the loop: a last request with a course
  // name but no student name is still decided. Only a failed read does.
  while (!enrollmentIn.fail()) {
    enrollmentIn >> std::ws;
    // getline leaves the name alone when it cannot read at all (the course
    // name ended the file), so empty it first. The strings are reused: once
    // they have grown to the longest names a request allocates nothing.
    studentName.clear();
    std::getline(enrollmentIn, studentName);
    searchFor.name = courseName;

    const int index = findCourse(courses, numCourses, searchFor);
    if (index >= 0 && courses[index].enrolled < courses[index].capacity) {
      std::cout << studentName << " has enrolled in " << courseName << std::endl;
      ++courses[index].enrolled;
    } else {
      std::cout << studentName << " cannot be enrolled in " << courseName << std::endl;
    }

    enrollmentIn >> courseName;
  }
}
