// UTF-16 written one code point at a time, as a Windows console takes it
// (platform/console.h), and read from bytes block by block, as a sheet saved
// as "Unicode text" holds it. Plain code, the same on every platform.

#ifndef ENROLL_TEXT_UTF16_H_
#define ENROLL_TEXT_UTF16_H_

#include <cstddef>

// Writes codePoint (at most U+10FFFF, no surrogate) as UTF-16 into units:
// one unit, or a surrogate pair beyond U+FFFF. Returns how many.
std::size_t utf16Units(char32_t codePoint, char16_t units[2]);

// Turns the bytes of UTF-16 text, little- or big-endian and with its byte
// order mark already taken, into code points. The bytes may come in blocks
// of any size: a unit cut by a block's end, and a high surrogate that waits
// for its pair, are kept for the next block. What stands for no character
// -- a surrogate without its pair, an odd last byte -- comes out as
// kNoCharacter, once for each. Intentionally copyable.
class Utf16Decoder {
 public:
  // Never a code point.
  static constexpr char32_t kNoCharacter = 0xFFFFFFFF;

  explicit Utf16Decoder(bool bigEndian = false) : bigEndian_(bigEndian) {}

  // Hands take (a function of one char32_t) each code point that the size
  // bytes complete, in order.
  template <typename Take>
  void decode(const unsigned char* bytes, std::size_t size, Take take);

  // Ends the text. Returns true when a unit was cut off or a pair left
  // unfinished there: that much stands for one kNoCharacter at the end.
  bool finish();

 private:
  template <typename Take>
  void takeUnit(char16_t unit, Take& take);

  bool bigEndian_;
  unsigned char oddByte_ = 0;
  bool hasOddByte_ = false;
  char16_t highSurrogate_ = 0;
};

template <typename Take>
void Utf16Decoder::decode(const unsigned char* bytes, std::size_t size, Take take) {
  std::size_t at = 0;
  while (at < size) {
    unsigned char first = 0;
    if (hasOddByte_) {
      first = oddByte_;
      hasOddByte_ = false;
    } else {
      first = bytes[at++];
      if (at == size) {
        oddByte_ = first;
        hasOddByte_ = true;
        return;
      }
    }
    const unsigned char second = bytes[at++];
    takeUnit(static_cast<char16_t>(bigEndian_ ? (first << 8) | second : first | (second << 8)), take);
  }
}

template <typename Take>
void Utf16Decoder::takeUnit(char16_t unit, Take& take) {
  if (highSurrogate_ != 0) {
    const char16_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      take(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
      return;
    }
    take(kNoCharacter);
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    take(kNoCharacter);
  } else {
    take(unit);
  }
}

#endif  // ENROLL_TEXT_UTF16_H_
