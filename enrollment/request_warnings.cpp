#include "enrollment/request_warnings.h"

#include "text/decimal.h"

namespace {

// How many requests took their student name from a later line.
void warnAboutMissingStudents(const RequestTally& requests, const ReasonSink& sink) {
  const long long without = requests.withoutStudent;
  char digits[kLongGroupedSize];
  sink.say({"warning: ", groupedLong(without, digits),
            without == 1 ? " request had no student name on its line" : " requests had no student name on their line"});
}

// How many requests named a course the catalogue does not hold; when none
// named one, that the files are likely not what was meant.
void warnAboutUnknownCourses(const RequestTally& requests, const ReasonSink& sink) {
  const long long unknown = requests.unknownCourse;
  char counted[kLongGroupedSize];
  char decided[kLongGroupedSize];
  char line[kLongGroupedSize];
  if (unknown == requests.decided) {
    const char* const causes =
        ": is it a spreadsheet not saved as text, a file in another encoding than the course file, or the wrong "
        "file?";
    if (unknown == 1) {
      sink.say({"warning: the only request names no course of the catalogue", causes});
    } else {
      sink.say({"warning: none of the ", groupedLong(requests.decided, decided),
                " requests names a course of the catalogue", causes});
    }
    return;
  }
  const char* const where = unknown == 1 ? " names no course of the catalogue (on line "
                                         : " name no course of the catalogue (the first on line ";
  sink.say({"warning: ", groupedLong(unknown, counted), " of ", groupedLong(requests.decided, decided), " requests",
            where, groupedLong(requests.firstUnknownLine, line), ")"});
}

// How many accepted requests gave a student a seat they already held.
void warnAboutRepeatedSeats(const RequestTally& requests, const ReasonSink& sink) {
  const long long repeated = requests.repeatedSeat;
  char counted[kLongGroupedSize];
  char line[kLongGroupedSize];
  sink.say({"warning: ", groupedLong(repeated, counted),
            repeated == 1 ? " request gave a student a second seat in a course (on line "
                          : " requests gave a student a second seat in a course (the first on line ",
            groupedLong(requests.firstRepeatedLine, line), ")"});
}

}  // namespace

void warnAboutRequests(const RequestTally& requests, const ReasonSink& sink) {
  // Each only where there is something to count.
  if (requests.withoutStudent > 0) {
    warnAboutMissingStudents(requests, sink);
  }
  if (requests.unknownCourse > 0) {
    warnAboutUnknownCourses(requests, sink);
  }
  if (requests.repeatedSeat > 0) {
    warnAboutRepeatedSeats(requests, sink);
  }
}
