#include "text/decimal.h"

namespace {

// Writes count from the end of digits, of size bytes, backwards, with a
// comma every three digits when grouping; returns where it begins.
const char* backwards(long long count, char* digits, std::size_t size, bool grouping) {
  char* at = digits + size - 1;
  *at = '\0';
  int place = 0;
  do {
    if (grouping && place > 0 && place % 3 == 0) {
      *--at = ',';
    }
    *--at = static_cast<char>('0' + count % 10);
    count /= 10;
    ++place;
  } while (count != 0);
  return at;
}

}  // namespace

const char* decimal(int count, char* digits) { return backwards(count, digits, kDecimalSize, false); }

const char* grouped(int count, char* digits) { return backwards(count, digits, kGroupedSize, true); }

const char* groupedLong(long long count, char* digits) { return backwards(count, digits, kLongGroupedSize, true); }
