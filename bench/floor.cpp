// The floor under enroll's decisions: writes the lines of a file to standard
// output, one write a line, from memory. enroll must write exactly these
// lines, one write each, and do everything else besides; the time of this
// program is what the writes alone cost.
//
//   floor DECISIONS     (the decision lines enroll wrote for the workload)

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/descriptor.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s DECISIONS\n", argc > 0 ? argv[0] : "floor");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in.is_open()) {
    std::fprintf(stderr, "floor: %s: cannot be opened\n", argv[1]);
    return 1;
  }
  const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    end = end == std::string::npos ? lines.size() : end + 1;
    if (writeAll(1, lines.data() + start, end - start) != 0) {
      return 1;
    }
    start = end;
  }
  return 0;
}
