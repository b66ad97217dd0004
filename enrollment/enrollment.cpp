#include "enrollment/enrollment.h"

#include <iostream>
#include <streambuf>
#include <string_view>

#include "enrollment/decision_lines.h"
#include "enrollment/request_reader.h"
#include "enrollment/seat_ledger.h"

RequestTally processEnrollments(std::istream& enrollmentIn, int numCourses, CourseTable& courses) {
  std::streambuf& in = *enrollmentIn.rdbuf();
  RequestReader requests(in);
  DecisionLines decisions(*std::cout.rdbuf());
  SeatLedger seats;
  std::string_view courseName;
  RequestTally tally;
  bool seatLost = false;
  // End of file alone does not stop the loop: a last request with a course
  // name but no student name is still decided. Only a course name that
  // cannot be read does.
  while (requests.readCourseName(courseName)) {
    bool nameOnLaterLine = false;
    const std::string_view studentName = requests.readStudentName(nameOnLaterLine);
    // A request is decided only once it was read whole: not when a name did
    // not fit in memory, nor when the input reports a read error.
    if (requests.outOfMemory() || requests.inputFailed()) {
      break;
    }
    // Only the end of the file leaves the name empty.
    if (nameOnLaterLine || studentName.empty()) {
      ++tally.withoutStudent;
    }
    // The course name itself is the search key: nothing is copied.
    const int index = findCourse(courses, numCourses, courseName);
    const bool accepted = index >= 0 && courses[index].enrolled < courses[index].capacity;
    if (accepted) {
      // Recorded before the line is shown: a seat that cannot be recorded
      // leaves the request undecided.
      if (!seats.record(index, studentName, requests.courseLine())) {
        seatLost = true;
        break;
      }
    } else if (index < 0 && tally.unknownCourse++ == 0) {
      tally.firstUnknownLine = requests.courseLine();
    }
    ++tally.decided;
    decisions.announce(studentName, accepted, courseName);
    if (accepted) {
      courses.enrollOne(index);
    }
  }
  if (seatLost || requests.outOfMemory() || requests.inputFailed()) {
    enrollmentIn.setstate(std::ios::badbit);
    return tally;
  }
  RepeatedSeats repeats;
  if (!seats.findRepeats(repeats)) {
    enrollmentIn.setstate(std::ios::badbit);
  }
  tally.repeatedSeat = repeats.count;
  tally.firstRepeatedLine = repeats.firstLine;
  return tally;
}
