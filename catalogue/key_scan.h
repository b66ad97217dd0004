// The loops at the heart of every lookup and every insertion: from a given
// index on, find the first key of a table (catalogue/name_key.h) that is not
// less than a key; and, going down from a given index, the last one that is
// not greater (where an insertion puts its record).
//
// Two implementations with one contract. The portable one compares one key
// at a time. On x86-64, where the processor has AVX2, a vector one compares
// four keys at a time: it loads four high halves (32 bytes), compares them
// with the key's as unsigned numbers (AVX2 compares signed, so both sides
// have their top bit flipped first), looks at the low halves only where the
// high ones are equal, and stops in the first group of four that holds a key
// not less than the sought one, at that key. Both read the keys in order from
// the front and stop at the same index; the vector one may read up to three
// keys past it, never past numKeys. The downward scan is the same, mirrored;
// the scan of lead keys compares eight 32-bit keys at a time.
//
// chosen() picks one set, once, for firstKeyNotLess, lastKeyNotGreater
// (name_key.h) and firstLeadNotLess (lead_key.h): the vector scans where
// they can run, unless the build defines ENROLL_PORTABLE_SCAN. The tests run
// both.

#ifndef ENROLL_CATALOGUE_KEY_SCAN_H_
#define ENROLL_CATALOGUE_KEY_SCAN_H_

#include <cstdint>

#include "catalogue/name_key.h"

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define ENROLL_HAVE_VECTOR_SCAN 1
#else
#define ENROLL_HAVE_VECTOR_SCAN 0
#endif

namespace keyscan {

// REQUIRES (both): 0 <= from <= numKeys; keys has numKeys entries.
int portable(const NameKeys& keys, int from, int numKeys, NameKey key);

// REQUIRES (both): from <= before; keys has at least `before` entries.
int portableDown(const NameKeys& keys, int from, int before, NameKey key);

// The same as portable and vector for lead keys (catalogue/lead_key.h).
// REQUIRES (both): 0 <= from <= numKeys; lead has numKeys entries.
int portableLead(const std::uint32_t lead[], int from, int numKeys, std::uint32_t key);

#if ENROLL_HAVE_VECTOR_SCAN
// REQUIRES: vectorAvailable().
int vector(const NameKeys& keys, int from, int numKeys, NameKey key);
int vectorDown(const NameKeys& keys, int from, int before, NameKey key);
int vectorLead(const std::uint32_t lead[], int from, int numKeys, std::uint32_t key);
#endif

// Whether this build and this processor can run the vector scan.
bool vectorAvailable();

// The scans the tool runs.
struct Scans {
  int (*up)(const NameKeys& keys, int from, int numKeys, NameKey key);
  int (*down)(const NameKeys& keys, int from, int before, NameKey key);
  int (*lead)(const std::uint32_t lead[], int from, int numKeys, std::uint32_t key);
};
const Scans& chosen();

}  // namespace keyscan

#endif  // ENROLL_CATALOGUE_KEY_SCAN_H_
