// The line each program of the project writes on standard error about a
// file, "PROGRAM: PATH: reason" ("PROGRAM: reason" for none), written as a
// MessageLine (platform/message_line.h): in one write, allocating nothing.

#ifndef ENROLL_PLATFORM_COMPLAINT_H_
#define ENROLL_PLATFORM_COMPLAINT_H_

#include <initializer_list>
#include <string_view>

#include "platform/message_line.h"

// Who complains about what: the program's name, and the file's path or null.
struct Complaint {
  const char* program;
  const char* path;
};

// The system's reason for an errno value, in the words of the project's
// programs where the system's would be odd ("not enough memory", not
// "Cannot allocate memory").
const char* reasonFor(int error);

// Adds "PROGRAM: PATH: " (or "PROGRAM: " when the path is null) to line, for
// the reason to follow; returns line.
MessageLine& beginComplaint(MessageLine& line, const Complaint& about);

// Writes "PROGRAM: PATH: ", the pieces of the reason one after another, and
// a line end, on standard error.
void writeComplaint(const Complaint& about, const std::string_view reason[], std::size_t count);

inline void writeComplaint(const Complaint& about, std::initializer_list<std::string_view> reason) {
  writeComplaint(about, reason.begin(), reason.size());
}

#endif  // ENROLL_PLATFORM_COMPLAINT_H_
