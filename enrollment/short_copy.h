// Copies of short byte strings with no call: a piece of 4 to 64 bytes is two
// moves of a fixed size that overlap, where a copy of a size known only at
// run time would be a call to the library.

#ifndef ENROLL_ENROLLMENT_SHORT_COPY_H_
#define ENROLL_ENROLLMENT_SHORT_COPY_H_

#include <cstddef>
#include <cstring>

// Copies size bytes from from to to and returns the end of the copy. Reads
// and writes no byte outside the two ranges.
inline char* copyShort(char* to, const char* from, std::size_t size) {
  if (size > 64 || size < 4) {
    if (size > 0) {
      std::memcpy(to, from, size);
    }
  } else if (size >= 32) {
    std::memcpy(to, from, 32);
    std::memcpy(to + size - 32, from + size - 32, 32);
  } else if (size >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  }
  return to + size;
}

#endif  // ENROLL_ENROLLMENT_SHORT_COPY_H_
