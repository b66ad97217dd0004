// Arbitrary bytes as a file read through the input file (files/input_file.h):
// the first byte chooses the size of a read (1 to 64 bytes, or the tool's
// own), so that line ends fall across block boundaries, and how many bytes a
// read returns at most (a few, as a pipe may give, or all it asks for); the
// rest is the file.
//
// Read whole, the file must give exactly the model's text (CR LF folded to LF,
// any other CR kept); a file that begins as UTF-16 must fail at its open. Read
// as a course file, the count reader must give the model's verdict and value,
// and leave the stream just after the count.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <string>

#include "catalogue/course_count.h"
#include "files/input_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"

namespace {

std::size_t blockSizeFor(std::uint8_t choice) { return choice == 0xFF ? InputFile::kBlockSize : 1 + choice % 64; }

// The file's bytes as read(2) would give them from a pipe: each read returns
// at most `most` of them, however many are asked for.
struct PipedBytes {
  const std::string* bytes;
  std::size_t most;
  std::size_t at = 0;

  static long read(void* source, char* data, std::size_t size) {
    auto& from = *static_cast<PipedBytes*>(source);
    const std::size_t count = std::min({size, from.most, from.bytes->size() - from.at});
    from.bytes->copy(data, count, from.at);
    from.at += count;
    return static_cast<long>(count);
  }
};

// How many bytes a read returns at most: the whole block, or a few.
std::size_t mostFor(std::uint8_t choice) { return choice % 3 == 0 ? 1 + choice % 5 : InputFile::kBlockSize; }

CountStatus expectedCount(model::Input& in, std::int32_t& value) {
  if (!in.skipSpace()) {
    return CountStatus::missing;
  }
  switch (in.integer(value)) {
    case model::Input::Number::none:
      return CountStatus::notANumber;
    case model::Input::Number::outOfRange:
      return CountStatus::outOfRange;
    case model::Input::Number::ok:
      break;
  }
  return value < 0 ? CountStatus::negative : CountStatus::read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t blockSize = blockSizeFor(data[0]);
  const std::size_t most = mostFor(data[0]);
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = model::fileText(bytes);

  if (model::isUtf16(bytes)) {
    // Refused at the open, whose first read sees the mark; nothing is read.
    InputFile file(blockSize);
    PipedBytes source{&bytes, most};
    check(!file.open(PipedBytes::read, &source));
    check(file.fault() == TextFault::utf16);
    std::istream in(&file);
    check(in.get() == std::istream::traits_type::eof());
    check(!file.close());
    return 0;
  }

  {
    InputFile file(blockSize);
    PipedBytes source{&bytes, most};
    check(file.open(PipedBytes::read, &source));
    std::istream in(&file);
    const std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    check(read == text);
    check(file.close());
  }

  InputFile file(blockSize);
  PipedBytes source{&bytes, most};
  check(file.open(PipedBytes::read, &source));
  std::istream coursesIn(&file);
  int numCourses = -1;
  const CountStatus status = readCourseCount(coursesIn, numCourses);

  model::Input expected(text);
  std::int32_t value = 0;
  check(status == expectedCount(expected, value));
  if (status == CountStatus::read) {
    check(numCourses == value);
    const std::string rest{std::istreambuf_iterator<char>(coursesIn), std::istreambuf_iterator<char>()};
    check(rest == text.substr(expected.position()));
  } else {
    check(numCourses == -1);
  }
  check(file.close());
  return 0;
}
