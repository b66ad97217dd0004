// Order-preserving keys of course names, so that the table can be scanned
// without touching the records.
//
// A name's key is its first 16 bytes, zero-padded, read as two big-endian
// unsigned 64-bit integers: high holds bytes 0 to 7, low bytes 8 to 15.
// Comparing keys -- high first, then low -- orders names as comparing the
// names does (unsigned bytes, a prefix first), with one gap: names that agree
// in their first 16 bytes, or differ only by NUL bytes that the padding makes
// look alike ("A" and "A\0"), have equal keys. Equal keys therefore settle
// nothing, and the caller compares the names; unequal keys settle the order.
//
// NameKeys is where a table keeps the keys of its records: two arrays of the
// table's length beside it, all high halves in one and all low halves in the
// other, kept in the records' order (key k belongs to record k). A scan over
// names that differ within their first 8 bytes thus reads 8 bytes a record in
// one tight loop, and looks at a record only where it stops. Once the table
// is complete it may also get lead keys (catalogue/lead_key.h), a third,
// narrower array that a lookup scans first.

#ifndef ENROLL_CATALOGUE_NAME_KEY_H_
#define ENROLL_CATALOGUE_NAME_KEY_H_

#include <cstddef>
#include <cstdint>
#include <string>

struct NameKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

inline bool operator==(NameKey a, NameKey b) { return a.high == b.high && a.low == b.low; }
inline bool operator!=(NameKey a, NameKey b) { return !(a == b); }

// Bytes [at, at + sizeof(Number)) of name as a big-endian unsigned number,
// zero past its end. The shifts are the same on every processor, so the
// number does not depend on the machine's byte order.
template <typename Number>
Number bigEndianAt(const std::string& name, std::size_t at) {
  Number value = 0;
  for (std::size_t k = at; k < at + sizeof(Number); ++k) {
    const Number byte = k < name.size() ? static_cast<unsigned char>(name[k]) : 0;
    value = static_cast<Number>(value << 8) | byte;
  }
  return value;
}

// The key of name.
NameKey nameKeyOf(const std::string& name);

// The keys of a table's records, as two arrays of the table's length that the
// table's creator owns. Intentionally copyable: it only points at them.
struct NameKeys {
  std::uint64_t* high = nullptr;
  std::uint64_t* low = nullptr;
  // The lead keys, and the length of the prefix they follow; null and -1
  // until prepareLeadKeys has made them.
  std::uint32_t* lead = nullptr;
  int leadOffset = -1;

  NameKey operator[](int k) const { return {high[k], low[k]}; }
  void set(int k, NameKey key) const {
    high[k] = key.high;
    low[k] = key.low;
  }
};

// The first index from `from` on, below numKeys, whose key is not less than
// key; numKeys when there is none. Reads only the keys.
// REQUIRES: keys[0..numKeys) in non-decreasing order; 0 <= from <= numKeys.
int firstKeyNotLess(const NameKeys& keys, int from, int numKeys, NameKey key);

// The last index below `before`, at `from` or above, whose key is not greater
// than key, or from - 1 when there is none. Reads only the keys.
// REQUIRES: keys[from..before) in non-decreasing order.
int lastKeyNotGreater(const NameKeys& keys, int from, int before, NameKey key);

#endif  // ENROLL_CATALOGUE_NAME_KEY_H_
