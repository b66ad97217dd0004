// What the fuzz targets share: aborting on a broken invariant, and reading a
// course count small enough to keep a run fast.

#ifndef ENROLL_FUZZ_FUZZ_SUPPORT_H_
#define ENROLL_FUZZ_FUZZ_SUPPORT_H_

#include <cstdlib>
#include <istream>

// Aborts, so that libFuzzer keeps the input, when condition is false.
inline void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Reads the course count into numCourses; false when it cannot be read or is
// not between 0 and maxCourses, and the input is then not worth running.
inline bool readSmallCount(std::istream& coursesIn, int maxCourses, int& numCourses) {
  return static_cast<bool>(coursesIn >> numCourses) && numCourses >= 0 && numCourses <= maxCourses;
}

#endif  // ENROLL_FUZZ_FUZZ_SUPPORT_H_
