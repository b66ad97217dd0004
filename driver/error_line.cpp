#include "driver/error_line.h"

#include <array>
#include <cstddef>

#include "driver/console.h"
#include "driver/descriptor.h"

namespace {

constexpr int kStandardError = 2;

// Collects bytes and writes them to standard error whenever it is full.
class LineBuffer {
 public:
  void add(const char* text) {
    for (; *text != '\0'; ++text) {
      if (size_ == bytes_.size()) {
        flush();
      }
      bytes_[size_++] = *text;
    }
  }
  // The line cannot be told of a failure: there is nowhere left to say it.
  void flush() {
    if (console_) {
      writeToConsole(kStandardError, bytes_.data(), size_);
    } else {
      writeAll(kStandardError, bytes_.data(), size_);
    }
    size_ = 0;
  }

 private:
  bool console_ = isConsole(kStandardError);
  std::array<char, 1024> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace

void writeErrorLine(std::initializer_list<const char*> parts) {
  LineBuffer line;
  for (const char* part : parts) {
    line.add(part);
  }
  line.add("\n");
  line.flush();
}

void complain(const char* path, std::initializer_list<const char*> reason) {
  LineBuffer line;
  line.add("enroll: ");
  if (path != nullptr) {
    line.add(path);
    line.add(": ");
  }
  for (const char* part : reason) {
    line.add(part);
  }
  line.add("\n");
  line.flush();
}
