#include "enrollment/decision_lines.h"

#include <cstring>
#include <initializer_list>

#include "enrollment/short_copy.h"
#include "enrollment/stream_areas.h"
#include "files/output_file.h"
#include "platform/descriptor.h"

DecisionLines::DecisionLines(std::streambuf& out) : out_(out), file_(dynamic_cast<OutputFile*>(&out)) {}

void DecisionLines::announce(std::string_view studentName, std::string_view decision, std::string_view courseName) {
  // Built in the buffer itself where it has room, with no formatting to pass
  // through.
  const std::size_t size = studentName.size() + decision.size() + courseName.size() + 1;
  char* at = PutArea::next(out_);
  if (at != nullptr && static_cast<std::size_t>(PutArea::end(out_) - at) >= size) {
    at = copyShort(at, studentName.data(), studentName.size());
    at = copyShort(at, decision.data(), decision.size());
    at = copyShort(at, courseName.data(), courseName.size());
    *at = '\n';
    PutArea::put(out_, size);
    if (file_ != nullptr) {
      file_->flush();
    } else {
      out_.pubsync();
    }
    return;
  }
  if (file_ != nullptr) {
    // Longer than the room left: the file gathers what it holds and the
    // line into one write.
    const Bytes pieces[] = {{studentName.data(), studentName.size()},
                            {decision.data(), decision.size()},
                            {courseName.data(), courseName.size()},
                            {"\n", 1}};
    file_->writeLine(pieces, 4);
    return;
  }
  // Any other buffer takes a longer line through its own writes.
  for (const std::string_view piece : {studentName, decision, courseName}) {
    out_.sputn(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  out_.sputc('\n');
  out_.pubsync();
}
