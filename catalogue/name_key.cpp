#include "catalogue/name_key.h"

#include <algorithm>
#include <cstddef>

#include "catalogue/key_scan.h"

namespace {

// Bytes [at, at + 8) of name as a big-endian integer, zero past its end. The
// shifts are the same on every processor, so the key does not depend on the
// machine's byte order.
std::uint64_t bigEndianAt(const std::string& name, std::size_t at) {
  std::uint64_t value = 0;
  const std::size_t end = std::min(name.size(), at + 8);
  for (std::size_t k = at; k < at + 8; ++k) {
    const std::uint64_t byte = k < end ? static_cast<unsigned char>(name[k]) : 0;
    value = (value << 8) | byte;
  }
  return value;
}

}  // namespace

NameKey nameKeyOf(const std::string& name) { return {bigEndianAt(name, 0), bigEndianAt(name, 8)}; }

int firstKeyNotLess(const NameKeys& keys, int from, int numKeys, NameKey key) {
#if ENROLL_HAVE_VECTOR_SCAN && !defined(ENROLL_PORTABLE_SCAN)
  // The one place where the scan is chosen.
  static const bool vector = keyscan::vectorAvailable();
  if (vector) {
    return keyscan::vector(keys, from, numKeys, key);
  }
#endif
  return keyscan::portable(keys, from, numKeys, key);
}

int lastKeyNotGreater(const NameKeys& keys, int from, int before, NameKey key) {
#if ENROLL_HAVE_VECTOR_SCAN && !defined(ENROLL_PORTABLE_SCAN)
  static const bool vector = keyscan::vectorAvailable();
  if (vector) {
    return keyscan::vectorDown(keys, from, before, key);
  }
#endif
  return keyscan::portableDown(keys, from, before, key);
}
