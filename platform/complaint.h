// The line each program of the project writes on standard error about a
// file, "PROGRAM: PATH: reason" ("PROGRAM: reason" for none), gathered as
// pieces left where they are and written with writeLine (platform/console.h):
// in one write, so that runs sharing a terminal or a log never interleave
// inside it, and allocating nothing, so that it still comes out when memory
// has run out. A reason of more than kMostGatheredPieces - 5 pieces is the
// caller's fault (asserted); its line would go out in several writes, never
// cut short.

#ifndef ENROLL_PLATFORM_COMPLAINT_H_
#define ENROLL_PLATFORM_COMPLAINT_H_

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "text/reason_sink.h"

// Who complains about what: the program's name, and the file's path or null.
struct Complaint {
  const char* program;
  const char* path;
};

// The system's reason for an errno value, in the words of the project's
// programs where the system's would be odd ("not enough memory", not
// "Cannot allocate memory").
const char* reasonFor(int error);

// Writes "PROGRAM: PATH: " (or "PROGRAM: " when the path is null), the count
// pieces of the reason one after another, and a line end.
void writeComplaint(const Complaint& about, const std::string_view reason[], std::size_t count);

inline void writeComplaint(const Complaint& about, std::initializer_list<std::string_view> reason) {
  writeComplaint(about, reason.begin(), reason.size());
}

// A sink that writes each reason it is handed as a complaint about the file
// of about, which must outlive it.
ReasonSink complaintSink(const Complaint& about);

#endif  // ENROLL_PLATFORM_COMPLAINT_H_
