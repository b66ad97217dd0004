/*
 * Gathers each complaint piece by piece in a GatheredLine and writes it to standard error once the
 * line end is added; a sink from complaintSink ends in the same writeComplaint.
 */
#include "platform/complaint.h"

#include <cassert>
#include <cerrno>
#include <cstring>

#include "platform/console.h"

namespace {

constexpr int kStandardError = 2;

}  // namespace

const char* reasonFor(int error) { return error == ENOMEM ? "not enough memory" : std::strerror(error); }

void writeComplaint(const Complaint& about, const std::string_view reason[], std::size_t count) {
  // Program, path, two separators and the line end take five pieces, so of the 16 a reason may use
  // 11.
  assert(count + 5 <= kMostGatheredPieces);
  GatheredLine line(kStandardError);
  line.add(about.program);
  line.add(": ");
  if (about.path != nullptr) {
    line.add(about.path);
    line.add(": ");
  }
  for (std::size_t k = 0; k < count; ++k) {
    line.add(reason[k].data(), reason[k].size());
  }
  line.add("\n");
  line.write();
}

ReasonSink complaintSink(const Complaint& about) {
  ReasonSink sink;
  sink.take = [](const void* context, const std::string_view reason[], std::size_t count) {
    writeComplaint(*static_cast<const Complaint*>(context), reason, count);
  };
  sink.context = &about;
  return sink;
}
