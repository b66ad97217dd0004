// The get and put areas of a stream buffer, for the request reader and the
// decision lines to work on the buffer's own bytes.
//
// Only a stream buffer's own kind may touch its areas; forming a pointer to
// the protected members through a class derived from std::streambuf is what
// the language allows for this, and it works on any stream buffer: the
// tool's files and the string buffers of tests alike.

#ifndef ENROLL_ENROLLMENT_STREAM_AREAS_H_
#define ENROLL_ENROLLMENT_STREAM_AREAS_H_

#include <cstddef>
#include <streambuf>

// The bytes read but not yet taken: [next, end).
struct GetArea : std::streambuf {
  static const char* next(const std::streambuf& in) { return (in.*&GetArea::gptr)(); }
  static const char* end(const std::streambuf& in) { return (in.*&GetArea::egptr)(); }
  // Takes the bytes up to to. REQUIRES: next(in) <= to <= end(in).
  static void take(std::streambuf& in, const char* to) { (in.*&GetArea::gbump)(static_cast<int>(to - next(in))); }
};

// The room left for bytes to write: [next, end).
struct PutArea : std::streambuf {
  static char* next(const std::streambuf& out) { return (out.*&PutArea::pptr)(); }
  static char* end(const std::streambuf& out) { return (out.*&PutArea::epptr)(); }
  // Counts count bytes written at next(out). REQUIRES: count <= end - next.
  static void put(std::streambuf& out, std::size_t count) { (out.*&PutArea::pbump)(static_cast<int>(count)); }
};

#endif  // ENROLL_ENROLLMENT_STREAM_AREAS_H_
