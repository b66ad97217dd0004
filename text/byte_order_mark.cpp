/*
 * Matches the start of a text against one small table of marks. Both lookups take each mark's
 * length from byteOrderMarkSize, so a whole mark and the beginning of one are judged by the same
 * entries.
 */
#include "text/byte_order_mark.h"

#include <cstring>

namespace {

struct Mark {
  ByteOrderMark mark;
  const char* bytes;
};

constexpr Mark kMarks[] = {
    {ByteOrderMark::utf8, kUtf8ByteOrderMark},
    {ByteOrderMark::utf16Little, "\xFF\xFE"},
    {ByteOrderMark::utf16Big, "\xFE\xFF"},
};

}  // namespace

ByteOrderMark byteOrderMarkAt(const char* bytes, std::size_t size) {
  for (const Mark& m : kMarks) {
    const std::size_t length = byteOrderMarkSize(m.mark);
    if (size >= length && std::memcmp(bytes, m.bytes, length) == 0) {
      return m.mark;
    }
  }
  return ByteOrderMark::none;
}

std::size_t byteOrderMarkSize(ByteOrderMark mark) {
  switch (mark) {
    case ByteOrderMark::none:
      return 0;
    case ByteOrderMark::utf8:
      return kUtf8ByteOrderMarkSize;
    case ByteOrderMark::utf16Little:
    case ByteOrderMark::utf16Big:
      return 2;
  }
  return 0;
}

bool mayBeginAByteOrderMark(const char* bytes, std::size_t size) {
  for (const Mark& m : kMarks) {
    // With size 0 memcmp compares nothing and finds equality, so an empty start may still become a
    // mark. EF BB passes as two bytes of three; EF BF differs and fails.
    if (size < byteOrderMarkSize(m.mark) && std::memcmp(bytes, m.bytes, size) == 0) {
      return true;
    }
  }
  return false;
}
