// The floor under enroll's decisions: writes the lines of a file to standard
// output, one write a line. The file is taken in with one read of its whole
// size, and each line leaves as one write(2) from where it stands: enroll must
// write exactly these lines, one write each, and do everything else besides;
// the time of this program is what the reading and the writes alone cost.
//
//   floor DECISIONS     (the decision lines enroll wrote for the workload)

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/descriptor.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s DECISIONS\n", argc > 0 ? argv[0] : "floor");
    return 2;
  }
  const int fd = openForReading(argv[1]);
  const long long size = fd < 0 ? -1 : sizeFromStart(fd);
  if (size < 0) {
    std::fprintf(stderr, "floor: %s: cannot be opened\n", argv[1]);
    return 1;
  }
  const auto length = static_cast<std::size_t>(size);
  const std::unique_ptr<char[]> lines(new (std::nothrow) char[length + 1]);
  if (!lines) {
    std::fprintf(stderr, "floor: %s: no memory for it\n", argv[1]);
    return 1;
  }
  // One read takes a regular file whole; the loop is for a system that
  // hands over less (or, in Windows' text mode, folds line ends on the way).
  std::size_t have = 0;
  for (long got = 1; have < length && got > 0; have += static_cast<std::size_t>(got)) {
    got = readSome(fd, lines.get() + have, length - have);
    if (got < 0) {
      std::fprintf(stderr, "floor: %s: cannot be read\n", argv[1]);
      return 1;
    }
  }
  closeDescriptor(fd);
  const char* start = lines.get();
  const char* const end = start + have;
  while (start < end) {
    const void* const lineEnd = std::memchr(start, '\n', static_cast<std::size_t>(end - start));
    const char* const next = lineEnd != nullptr ? static_cast<const char*>(lineEnd) + 1 : end;
    if (writeAll(1, start, static_cast<std::size_t>(next - start)) != 0) {
      return 1;
    }
    start = next;
  }
  return 0;
}
