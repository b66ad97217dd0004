// A step that may find no memory: an allocation that throws std::bad_alloc,
// or a string or vector asked to grow past the most it can hold
// (std::length_error). The tool says either as "not enough memory" and never
// lets it end the run.

#ifndef ENROLL_PLATFORM_FITS_IN_MEMORY_H_
#define ENROLL_PLATFORM_FITS_IN_MEMORY_H_

#include <new>
#include <stdexcept>

// Runs step. Returns false when it ran out of memory, true when it ran whole.
template <typename Step>
bool fitsInMemory(Step&& step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

#endif  // ENROLL_PLATFORM_FITS_IN_MEMORY_H_
