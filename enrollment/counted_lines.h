// How many requests, or seats, one warning counts, and the line of the first
// of them (0 while there is none). Intentionally copyable.

#ifndef ENROLL_ENROLLMENT_COUNTED_LINES_H_
#define ENROLL_ENROLLMENT_COUNTED_LINES_H_

struct CountedLines {
  long long count = 0;
  long long firstLine = 0;
};

#endif  // ENROLL_ENROLLMENT_COUNTED_LINES_H_
