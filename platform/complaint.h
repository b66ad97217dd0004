// The frames of the lines both programs of the project write: about a file,
// "PROGRAM: PATH: reason" ("PROGRAM: reason" for none), on standard error,
// and the usage lines. Each is written as a MessageLine
// (platform/message_line.h): in one write, allocating nothing. The words
// both say alike are in platform/phrases.h.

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

// Adds "Usage: PROGRAM FORM" and a line end to line for the first of forms,
// and for each other "PROGRAM FORM" under the first; returns line.
MessageLine& addUsage(MessageLine& line, const char* program, std::initializer_list<const char*> forms);

#endif  // ENROLL_PLATFORM_COMPLAINT_H_
