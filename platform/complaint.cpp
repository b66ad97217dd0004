/*
 * Puts complaint and usage lines together piece by piece in a MessageLine; writeComplaint starts
 * with beginComplaint and writes the line itself, while beginComplaint and addUsage leave the
 * writing to their caller.
 */
#include "platform/complaint.h"

#include <cerrno>
#include <cstring>

#include "platform/phrases.h"

namespace {

constexpr int kStandardError = 2;

}  // namespace

// A later strerror call may overwrite the text returned here, so use it before asking for another
// reason.
const char* reasonFor(int error) { return error == ENOMEM ? kNotEnoughMemory : std::strerror(error); }

MessageLine& beginComplaint(MessageLine& line, const Complaint& about) {
  line.add(about.program).add(": ");
  if (about.path != nullptr) {
    line.add(about.path);
    line.add(": ");
  }
  return line;
}

void writeComplaint(const Complaint& about, const std::string_view reason[], std::size_t count) {
  MessageLine line(kStandardError);
  beginComplaint(line, about);
  for (std::size_t k = 0; k < count; ++k) {
    line.add(reason[k]);
  }
  line.add("\n").write();
}

MessageLine& addUsage(MessageLine& line, const char* program, std::initializer_list<const char*> forms) {
  const char* lead = "Usage: ";
  for (const char* form : forms) {
    line.add(lead).add(program).add(" ").add(form).add("\n");
    lead = "       ";  // as wide as "Usage: "
  }
  return line;
}
