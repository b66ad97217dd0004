// Lines on standard error, written without allocating: an error report must
// still come out when memory has run out.

#ifndef ENROLL_DRIVER_ERROR_LINE_H_
#define ENROLL_DRIVER_ERROR_LINE_H_

#include <initializer_list>

// Writes the parts, one after another, and a line end on standard error. The
// line is put together in a fixed buffer and written in one piece, so that
// runs sharing a terminal or a log never interleave inside it; a line too long
// for the buffer is written in several pieces, never cut short.
void writeErrorLine(std::initializer_list<const char*> parts);

// Writes "enroll: PATH: reason" (or "enroll: reason" when path is null), the
// reason in one or more parts.
void complain(const char* path, std::initializer_list<const char*> reason);

#endif  // ENROLL_DRIVER_ERROR_LINE_H_
