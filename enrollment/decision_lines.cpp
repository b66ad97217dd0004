#include "enrollment/decision_lines.h"

#include <cstring>
#include <initializer_list>

#include "enrollment/short_copy.h"
#include "enrollment/stream_areas.h"
#include "files/output_file.h"
#include "platform/descriptor.h"

namespace {

// The decisions, each in room of one fixed size so that it is copied by
// moves of that size: the bytes past its end are written over by the course
// name.
constexpr std::size_t kDecisionRoom = 32;
struct Decision {
  char text[kDecisionRoom];
  std::size_t size;
};
constexpr Decision kAccepted{" has enrolled in ", 17};
constexpr Decision kRefused{" cannot be enrolled in ", 23};
static_assert(kAccepted.text[kAccepted.size - 1] == ' ' && kAccepted.text[kAccepted.size] == '\0' &&
                  kRefused.text[kRefused.size - 1] == ' ' && kRefused.text[kRefused.size] == '\0',
              "a decision's size is its text's");

}  // namespace

DecisionLines::DecisionLines(std::streambuf& out) : out_(out), file_(dynamic_cast<OutputFile*>(&out)) {}

void DecisionLines::announce(std::string_view studentName, bool accepted, std::string_view courseName) {
  const Decision& decision = accepted ? kAccepted : kRefused;
  // Built in the buffer itself where it has room, with no formatting to pass
  // through.
  const std::size_t size = studentName.size() + decision.size + courseName.size() + 1;
  char* at = PutArea::next(out_);
  if (at != nullptr && static_cast<std::size_t>(PutArea::end(out_) - at) >= size + kDecisionRoom) {
    at = copyShort(at, studentName.data(), studentName.size());
    std::memcpy(at, decision.text, kDecisionRoom);
    at = copyShort(at + decision.size, courseName.data(), courseName.size());
    *at = '\n';
    PutArea::put(out_, size);
    if (file_ != nullptr) {
      file_->flush();
    } else {
      out_.pubsync();
    }
    return;
  }
  const std::string_view decisionText(decision.text, decision.size);
  if (file_ != nullptr) {
    // Longer than the room left: the file gathers what it holds and the
    // line into one write.
    const Bytes pieces[] = {{studentName.data(), studentName.size()},
                            {decisionText.data(), decisionText.size()},
                            {courseName.data(), courseName.size()},
                            {"\n", 1}};
    file_->writeLine(pieces, 4);
    return;
  }
  // Any other buffer takes a longer line through its own writes.
  for (const std::string_view piece : {studentName, decisionText, courseName}) {
    out_.sputn(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  out_.sputc('\n');
  out_.pubsync();
}
