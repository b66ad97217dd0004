// On a terminal, one line that shows how far a long load of the catalogue has
// come, "enroll: PATH: 48,000 of 200,000 courses read" (sayLoadProgress),
// rewritten in place and erased when the load ends. It appears only once the
// load has taken more than a second, and never when standard error is not a
// terminal. Not copyable.

#ifndef ENROLL_DRIVER_LOAD_PROGRESS_H_
#define ENROLL_DRIVER_LOAD_PROGRESS_H_

#include <cstddef>

#include "catalogue/course_file.h"

class LoadProgress {
 public:
  explicit LoadProgress(const char* coursePath);
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;
  ~LoadProgress() = default;

  // What readCourses is to tell, or nullptr when nothing is to be shown.
  const LoadWatcher* watcher() const { return shown_ ? &watcher_ : nullptr; }

 private:
  static void seen(void* context, int numRead, int numCourses);

  const char* path_;
  bool shown_;  // standard error is a terminal
  long long start_;
  std::size_t width_ = 0;  // of the line on the terminal now
  LoadWatcher watcher_;
};

#endif  // ENROLL_DRIVER_LOAD_PROGRESS_H_
