/*
 * Splits a code point into UTF-16 units and ends a Utf16Decoder's text.
 */
#include "text/utf16.h"

std::size_t utf16Units(char32_t codePoint, char16_t units[2]) {
  if (codePoint < 0x10000) {
    units[0] = static_cast<char16_t>(codePoint);
    return 1;
  }
  // U+1F393 leaves the offset F393: its upper bits, 3C, make D83C and its low ten, 393, make DF93.
  const char32_t offset = codePoint - 0x10000;
  units[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  return 2;
}

bool Utf16Decoder::finish() {
  const bool unfinished = hasOddByte_ || highSurrogate_ != 0;
  hasOddByte_ = false;
  highSurrogate_ = 0;
  return unfinished;
}
