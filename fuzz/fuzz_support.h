// What the fuzz targets share: aborting on a broken invariant, and the course
// count read by the model, small enough to keep a run fast.

#ifndef ENROLL_FUZZ_FUZZ_SUPPORT_H_
#define ENROLL_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdlib>

#include "fuzz/text_model.h"

// Aborts, so that libFuzzer keeps the input, when condition is false.
inline void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Reads the course count from in into numCourses; false when it cannot be read
// or is not between 0 and maxCourses, and the input is then not worth running.
inline bool readSmallCount(model::Input& in, int maxCourses, int& numCourses) {
  std::int32_t count = 0;
  if (in.integer(count) != model::Input::Number::ok || count < 0 || count > maxCourses) {
    return false;
  }
  numCourses = count;
  return true;
}

#endif  // ENROLL_FUZZ_FUZZ_SUPPORT_H_
