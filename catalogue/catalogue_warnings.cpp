#include "catalogue/catalogue_warnings.h"

CatalogueWarnings catalogueWarnings(int numCourses, const CourseFileReading& catalogue) {
  CatalogueWarnings warnings;
  warnings.end = catalogue.end;
  warnings.counted = numCourses;
  warnings.readWhole = catalogue.wholeRecords;
  // The records before it were read whole; its name was read, its capacity not.
  warnings.unreadableCourse = catalogue.end == CourseFileEnd::unreadableCapacity ? catalogue.wholeRecords + 1 : 0;
  warnings.twinNames = catalogue.twinNames;
  if (catalogue.twinNames > 0) {
    warnings.firstTwin = catalogue.firstTwin;
  }
  return warnings;
}
