/*
 * Spools course lines to a scratch file through lines_, then copies them block by block behind the
 * count; open() must succeed before anything is written.
 */
#include "csv/course_output.h"

#include <array>
#include <cerrno>

#include "platform/descriptor.h"

CourseLines::~CourseLines() {
  // Closed first, while its descriptor is still open.
  lines_.close();
  if (scratch_ >= 0) {
    closeDescriptor(scratch_);
  }
}

bool CourseLines::open() {
  errno = 0;
  scratch_ = createScratchFile();
  if (scratch_ < 0) {
    error_ = lastError();
    return false;
  }
  lines_.writeTo(scratch_);
  return true;
}

bool CourseLines::writeWithCount(int count, std::ostream& out) {
  // Lines still buffered must reach the scratch file before it is read back; on failure error()
  // falls through to lines_.error().
  if (!lines_.flush()) {
    return false;
  }
  error_ = seekToStart(scratch_);
  if (error_ != 0) {
    return false;
  }
  out << count << '\n';
  std::array<char, OutputFile::kBlockSize> block{};
  long read = 0;
  errno = 0;
  while ((read = readSome(scratch_, block.data(), block.size())) > 0) {
    out.write(block.data(), read);
  }
  if (read < 0) {
    error_ = lastError();
    return false;
  }
  return true;
}
