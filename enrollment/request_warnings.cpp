#include "enrollment/request_warnings.h"

RequestWarnings requestWarnings(const RequestTally& requests) {
  RequestWarnings warnings;
  warnings.withoutStudent = requests.withoutStudent;
  warnings.unknownCourse = requests.unknownCourse;
  warnings.decided = requests.decided;
  if (requests.unknownCourse > 0) {
    warnings.firstUnknownLine = requests.firstUnknownLine;
    warnings.noneKnown = requests.unknownCourse == requests.decided;
  }
  warnings.repeatedSeat = requests.repeatedSeat;
  if (requests.repeatedSeat > 0) {
    warnings.firstRepeatedLine = requests.firstRepeatedLine;
  }
  return warnings;
}
