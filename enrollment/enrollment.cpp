#include "enrollment/enrollment.h"

#include <cstring>
#include <initializer_list>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>
#include <string_view>

#include "enrollment/request_reader.h"
#include "enrollment/seat_ledger.h"
#include "enrollment/stream_areas.h"

namespace {

constexpr std::string_view kAccepted = " has enrolled in ";
constexpr std::string_view kRefused = " cannot be enrolled in ";

// Writes one decision line, STUDENT DECISION COURSE and a line end, into
// standard output's buffer and flushes it: one write a line. The line is
// built in the buffer itself where it has room, with no formatting to pass
// through; a longer one goes in through the buffer's own writes.
void announce(std::string_view studentName, std::string_view decision, std::string_view courseName) {
  std::streambuf& out = *std::cout.rdbuf();
  const std::size_t size = studentName.size() + decision.size() + courseName.size() + 1;
  char* at = PutArea::next(out);
  if (at != nullptr && static_cast<std::size_t>(PutArea::end(out) - at) >= size) {
    for (const std::string_view piece : {studentName, decision, courseName}) {
      if (!piece.empty()) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
      }
    }
    *at = '\n';
    PutArea::put(out, size);
  } else {
    for (const std::string_view piece : {studentName, decision, courseName}) {
      out.sputn(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    out.sputc('\n');
  }
  out.pubsync();
}

}  // namespace

RequestTally processEnrollments(std::istream& enrollmentIn, int numCourses, CourseTable& courses) {
  std::streambuf& in = *enrollmentIn.rdbuf();
  RequestReader requests(in);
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
    if (requests.outOfMemory() || in.pubsync() == -1) {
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
    announce(studentName, accepted ? kAccepted : kRefused, courseName);
    if (accepted) {
      courses.enrollOne(index);
    }
  }
  if (seatLost || requests.outOfMemory() || in.pubsync() == -1) {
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
