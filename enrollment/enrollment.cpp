#include "enrollment/enrollment.h"

#include <iostream>
#include <string>

void processEnrollments(std::istream& enrollmentIn, int numCourses, Course courses[]) {
  std::string courseName;
  enrollmentIn >> courseName;
  // End of file alone does not stop the loop: a last request with a course
  // name but no student name is still decided. Only a failed read does.
  while (!enrollmentIn.fail()) {
    enrollmentIn >> std::ws;
    std::string studentName;
    std::getline(enrollmentIn, studentName);

    const int index = findCourse(courses, numCourses, Course(courseName));
    if (index >= 0 && courses[index].enrolled < courses[index].capacity) {
      std::cout << studentName << " has enrolled in " << courseName << std::endl;
      ++courses[index].enrolled;
    } else {
      std::cout << studentName << " cannot be enrolled in " << courseName << std::endl;
    }

    enrollmentIn >> courseName;
  }
}
