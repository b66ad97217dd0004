/*
 * Turns the tally's counts into warnings, leaving a warning's zero defaults where nothing was
 * counted.
 */
#include "enrollment/request_warnings.h"

RequestWarnings requestWarnings(const RequestTally& requests) {
  RequestWarnings warnings;
  warnings.decided = requests.decided;
  warnings.withoutStudent.count = requests.withoutStudent;
  if (requests.unknownCourse > 0) {
    warnings.unknownCourse = {requests.unknownCourse, requests.firstUnknownLine};
    // Inside the guard because with no requests decided 0 == 0 would hold; 3 unknown of 3 decided
    // sets it.
    warnings.noneKnown = requests.unknownCourse == requests.decided;
  }
  if (requests.repeatedSeat > 0) {
    warnings.secondSeat = {requests.repeatedSeat, requests.firstRepeatedLine};
  }
  return warnings;
}
