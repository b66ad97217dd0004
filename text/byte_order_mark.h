// The byte order marks a text may begin with: U+FEFF in UTF-8 (EF BB BF),
// which some editors put before UTF-8 text, and in UTF-16 little-endian
// (FF FE, Notepad's "Unicode") or big-endian (FE FF). Only the very start of
// a text can hold one; what a reader does with it is the reader's. Plain
// functions on bytes.

#ifndef ENROLL_TEXT_BYTE_ORDER_MARK_H_
#define ENROLL_TEXT_BYTE_ORDER_MARK_H_

#include <cstddef>

enum class ByteOrderMark {
  none,
  utf8,         // EF BB BF
  utf16Little,  // FF FE
  utf16Big,     // FE FF
};

// The UTF-8 mark's bytes, for a reader that takes them one at a time.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kUtf8ByteOrderMarkSize = sizeof kUtf8ByteOrderMark - 1;

// How many first bytes of a text tell which mark it begins with: the longest
// mark's size.
constexpr std::size_t kLongestByteOrderMark = kUtf8ByteOrderMarkSize;

// The mark the size bytes begin with; none when they begin with none, or
// with only a part of one.
ByteOrderMark byteOrderMarkAt(const char* bytes, std::size_t size);

// How many bytes mark takes; 0 for none.
std::size_t byteOrderMarkSize(ByteOrderMark mark);

// Whether the size bytes are the first part of a mark but not all of it: a
// text that begins with them may begin with a mark once more is read.
bool mayBeginAByteOrderMark(const char* bytes, std::size_t size);

#endif  // ENROLL_TEXT_BYTE_ORDER_MARK_H_
