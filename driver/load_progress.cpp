/*
 * Ties the loader's reports to the progress line: the constructor makes this object the watcher's
 * context, and each call of seen weighs the time since start_ and the width last drawn to choose
 * between drawing, erasing and silence.
 */
#include "driver/load_progress.h"

#include <chrono>

#include "driver/messages.h"
#include "platform/console.h"

namespace {

constexpr int kStandardError = 2;

long long millisecondsNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LoadProgress::LoadProgress(const char* coursePath)
    : path_(coursePath), shown_(isTerminal(kStandardError)), start_(millisecondsNow()) {
  watcher_.seen = seen;
  watcher_.context = this;
}

void LoadProgress::seen(void* context, int numRead, int numCourses) {
  auto& progress = *static_cast<LoadProgress*>(context);
  // Only a partial count is held back; the final one goes on to the next test even at 999 ms.
  if (numRead < numCourses && millisecondsNow() - progress.start_ < 1000) {
    return;  // a short load shows nothing
  }
  if (numRead >= numCourses && progress.width_ == 0) {
    return;  // nothing shown, nothing to erase
  }
  progress.width_ = sayLoadProgress(progress.path_, numRead, numCourses, progress.width_);
}
