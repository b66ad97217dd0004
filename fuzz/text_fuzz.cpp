// Arbitrary bytes as a file read through the text-file layer: the first byte
// chooses the size of a read (1 to 64 bytes, or the tool's own), so that line
// ends fall across block boundaries; the rest is the file.
//
// Read whole, the file must give exactly the model's text (CR LF folded to LF,
// any other CR kept); a file that begins as UTF-16 must fail at its open. Read as a course file, the count reader must
// give the model's verdict and value, and leave the stream just after the count.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <iterator>
#include <string>

#include "driver/course_count.h"
#include "driver/run.h"
#include "driver/text_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"

namespace {

std::size_t blockSizeFor(std::uint8_t choice) { return choice == 0xFF ? TextFile::kBlockSize : 1 + choice % 64; }

// The file's bytes as a stream of the C library's, as fopen would give.
std::FILE* openBytes(std::string& bytes) {
  return bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "r");
}

RunStatus expectedCount(model::Input& in, std::int32_t& value) {
  if (!in.skipSpace()) {
    return RunStatus::countMissing;
  }
  switch (in.integer(value)) {
    case model::Input::Number::none:
      return RunStatus::countNotANumber;
    case model::Input::Number::outOfRange:
      return RunStatus::countOutOfRange;
    case model::Input::Number::ok:
      break;
  }
  return value < 0 ? RunStatus::countNegative : RunStatus::completed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t blockSize = blockSizeFor(data[0]);
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = model::fileText(bytes);

  if (model::isUtf16(bytes)) {
    // Refused at the open, whose first read sees the mark; nothing is read.
    TextFile file(blockSize);
    check(!file.openForReading(openBytes(bytes)));
    check(file.error() == TextFile::kUtf16Text);
    std::istream in(&file);
    check(in.get() == std::istream::traits_type::eof());
    check(!file.close());
    return 0;
  }

  {
    TextFile file(blockSize);
    check(file.openForReading(openBytes(bytes)));
    std::istream in(&file);
    const std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    check(read == text);
    check(file.close());
  }

  TextFile file(blockSize);
  check(file.openForReading(openBytes(bytes)));
  std::istream coursesIn(&file);
  int numCourses = -1;
  const RunStatus status = readCourseCount(coursesIn, numCourses);

  model::Input expected(text);
  std::int32_t value = 0;
  check(status == expectedCount(expected, value));
  if (status == RunStatus::completed) {
    check(numCourses == value);
    const std::string rest{std::istreambuf_iterator<char>(coursesIn), std::istreambuf_iterator<char>()};
    check(rest == text.substr(expected.position()));
  } else {
    check(numCourses == -1);
  }
  check(file.close());
  return 0;
}
