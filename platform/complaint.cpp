#include "platform/complaint.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr int kStandardError = 2;

}  // namespace

const char* reasonFor(int error) { return error == ENOMEM ? "not enough memory" : std::strerror(error); }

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
