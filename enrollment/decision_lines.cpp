#include "enrollment/decision_lines.h"

#include <cstring>
#include <initializer_list>

#include "enrollment/stream_areas.h"
#include "files/output_file.h"
#include "platform/descriptor.h"

DecisionLines::DecisionLines(std::streambuf& out) : out_(out), file_(dynamic_cast<OutputFile*>(&out)) {}

void DecisionLines::announce(std::string_view studentName, std::string_view decision, std::string_view courseName) {
  if (file_ != nullptr) {
    const Bytes pieces[] = {{studentName.data(), studentName.size()},
                            {decision.data(), decision.size()},
                            {courseName.data(), courseName.size()},
                            {"\n", 1}};
    file_->writeLine(pieces, 4);
    return;
  }
  // Built in the buffer itself where it has room, with no formatting to pass
  // through; a longer line goes in through the buffer's own writes.
  const std::size_t size = studentName.size() + decision.size() + courseName.size() + 1;
  char* at = PutArea::next(out_);
  if (at != nullptr && static_cast<std::size_t>(PutArea::end(out_) - at) >= size) {
    for (const std::string_view piece : {studentName, decision, courseName}) {
      if (!piece.empty()) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
      }
    }
    *at = '\n';
    PutArea::put(out_, size);
  } else {
    for (const std::string_view piece : {studentName, decision, courseName}) {
      out_.sputn(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    out_.sputc('\n');
  }
  out_.pubsync();
}
