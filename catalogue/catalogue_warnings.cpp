#include "catalogue/catalogue_warnings.h"

#include "text/decimal.h"

namespace {

// Where the course file did not match its count.
void warnAboutCount(int numCourses, const CourseFileReading& catalogue, const ReasonSink& sink) {
  char counted[kDecimalSize];
  char read[kDecimalSize];
  const char* const courses = numCourses == 1 ? " course" : " courses";
  switch (catalogue.end) {
    case CourseFileEnd::endsEarly:
      sink.say({"warning: the count says ", decimal(numCourses, counted), courses, " but the file ends after ",
                decimal(catalogue.wholeRecords, read)});
      break;
    case CourseFileEnd::unreadableCapacity:
      sink.say({"warning: the capacity of course ", decimal(catalogue.wholeRecords + 1, read),
                " cannot be read; the rest of the file is ignored"});
      break;
    case CourseFileEnd::textAfter:
      sink.say({"warning: text after the last of the ", decimal(numCourses, counted), courses, " is ignored"});
      break;
    case CourseFileEnd::asCounted:
      break;
  }
}

// Which course names the catalogue lists more than once: requests go to the
// first record of each, and the others never take a student.
void warnAboutTwins(const CourseFileReading& catalogue, const ReasonSink& sink) {
  if (catalogue.twinNames == 0) {
    return;
  }
  char count[kGroupedSize];
  const bool one = catalogue.twinNames == 1;
  sink.say(
      {"warning: ", grouped(catalogue.twinNames, count),
       one ? " course name is listed more than once (\"" : " course names are listed more than once (the first: \"",
       catalogue.firstTwin, one ? "\"); only the first takes students" : "\"); only the first of each takes students"});
}

}  // namespace

void warnAboutCatalogue(int numCourses, const CourseFileReading& catalogue, const ReasonSink& sink) {
  warnAboutCount(numCourses, catalogue, sink);
  warnAboutTwins(catalogue, sink);
}
