/*
 * Reads, checks and writes UTF-8. In reading, leadOf settles the length from the first byte, the
 * continuation bytes add six bits each, and the finished value is checked last; isValidUtf8
 * repeats this along a text.
 */
#include "text/utf8.h"

namespace {

// What a lead byte above 0x7F says of its sequence: its length (0 for a byte
// that leads none), the bits it holds, and the smallest value of that
// length, below which the sequence is overlong.
struct Lead {
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
};

Lead leadOf(unsigned char lead) {
  // C0 and C1 are left out because they could lead only overlong forms of values below 80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, lead & 0x1Fu, 0x80};
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return {3, lead & 0x0Fu, 0x800};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return {4, lead & 0x07u, 0x10000};
  }
  return {};
}

}  // namespace

std::size_t utf8Sequence(const char* bytes, std::size_t size, char32_t& codePoint) {
  if (size == 0) {
    return 0;
  }
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) {
    codePoint = first;
    return 1;
  }
  const Lead lead = leadOf(first);
  // Checked before the loop, so that it never reads past size.
  if (lead.length == 0 || size < lead.length) {
    return 0;
  }
  char32_t value = lead.value;
  for (std::size_t k = 1; k < lead.length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if ((next & 0xC0u) != 0x80u) {
      return 0;
    }
    // C3 AB: the lead holds 3, and 3 << 6 with 2B added gives EB.
    value = (value << 6) | (next & 0x3Fu);
  }
  // Some bad sequences have a good lead: E0 80 AF comes to 2F, below 800, and F4 90 80 80 to
  // 110000.
  if (value < lead.least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  codePoint = value;
  return lead.length;
}

bool isValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t taken = utf8Sequence(text.data() + at, text.size() - at, codePoint);
    if (taken == 0) {
      return false;
    }
    at += taken;
  }
  return true;
}

std::size_t utf8Bytes(char32_t codePoint, char bytes[4]) {
  if (codePoint < 0x80) {
    bytes[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  // U+1F393 is written as F0 9F 8E 93.
  bytes[0] = static_cast<char>(0xF0 | (codePoint >> 18));
  bytes[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  bytes[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  bytes[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
  return 4;
}
