#include "text/code_page_1252.h"

namespace {

// The characters of the bytes 80 to 9F; 0 where the code page has none.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

bool fromCodePage1252(unsigned char byte, char32_t& codePoint) {
  if (byte < 0x80 || byte >= 0xA0) {
    codePoint = byte;
    return true;
  }
  const char16_t mapped = kHigh[byte - 0x80];
  if (mapped == 0) {
    return false;
  }
  codePoint = mapped;
  return true;
}
