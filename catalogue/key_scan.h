// The loops at the heart of every lookup and insertion of the keyed course
// table (catalogue/keyed_table.h), over the columns of keys it keeps.
//
// A NameKey is 16 bytes of a name, zero-padded, as two big-endian unsigned
// 64-bit numbers; lead keys are 1 or 2 bytes read with the top bit flipped, so
// that they order as signed numbers. Keys order like the bytes they come from.
// Three sets of scans share one contract -- the portable one, AVX2 and 512-bit
// AVX-512: each stops at the first key not less than the one sought, at the
// same index, and none reads past numKeys. chosen() picks one set once, the
// widest the processor runs, unless the build defines ENROLL_PORTABLE_SCAN.
// The tests run every set the processor has. How each scans: doc/table-keys.md.

#ifndef ENROLL_CATALOGUE_KEY_SCAN_H_
#define ENROLL_CATALOGUE_KEY_SCAN_H_

#include <cstdint>

// The vector scans need AVX2 and a run-time check of the processor that
// links: GCC's and clang's __builtin_cpu_supports, outside MSVC's runtime
// (where clang-cl has no library for it). Elsewhere, the portable scans.
#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define ENROLL_HAVE_VECTOR_SCAN 1
#else
#define ENROLL_HAVE_VECTOR_SCAN 0
#endif

struct NameKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

inline bool operator==(NameKey a, NameKey b) { return a.high == b.high && a.low == b.low; }

// The lead keys of a full key: its first byte, and its first two bytes (the
// table makes its 2-byte keys of other bits of a name, in the same form).
inline std::int8_t firstKeyOf(NameKey key) { return static_cast<std::int8_t>((key.high >> 56) ^ 0x80U); }
inline std::int16_t leadKeyOf(NameKey key) { return static_cast<std::int16_t>((key.high >> 48) ^ 0x8000U); }

// The two columns of full keys of a table. Intentionally copyable: it only
// points at them.
struct KeyColumns {
  const std::uint64_t* high = nullptr;
  const std::uint64_t* low = nullptr;

  NameKey operator[](int k) const { return {high[k], low[k]}; }
};

namespace keyscan {

// The first index from `from` on, below numKeys, whose key is not less than
// key; numKeys when there is none.
// REQUIRES: keys[0..numKeys) in non-decreasing order; 0 <= from <= numKeys.
int portable(const KeyColumns& keys, int from, int numKeys, NameKey key);

// The last index below `before`, at `from` or above, whose key is not greater
// than key, or from - 1 when there is none.
// REQUIRES: keys[from..before) in non-decreasing order; 0 <= from <= before.
int portableDown(const KeyColumns& keys, int from, int before, NameKey key);

// The first index from `from` on, below numKeys, whose lead key is not less
// than key; numKeys when there is none.
// REQUIRES: lead[0..numKeys) in non-decreasing order; 0 <= from <= numKeys.
int portableLead(const std::int16_t lead[], int from, int numKeys, std::int16_t key);

// The same over the 1-byte lead keys.
int portableFirst(const std::int8_t first[], int from, int numKeys, std::int8_t key);

#if ENROLL_HAVE_VECTOR_SCAN
// The same four with AVX2. REQUIRES: vectorAvailable().
int vector(const KeyColumns& keys, int from, int numKeys, NameKey key);
int vectorDown(const KeyColumns& keys, int from, int before, NameKey key);
int vectorLead(const std::int16_t lead[], int from, int numKeys, std::int16_t key);
int vectorFirst(const std::int8_t first[], int from, int numKeys, std::int8_t key);

// The same four with 512-bit vectors. REQUIRES: wideAvailable().
int wide(const KeyColumns& keys, int from, int numKeys, NameKey key);
int wideDown(const KeyColumns& keys, int from, int before, NameKey key);
int wideLead(const std::int16_t lead[], int from, int numKeys, std::int16_t key);
int wideFirst(const std::int8_t first[], int from, int numKeys, std::int8_t key);
#endif

// Whether this build and this processor can run the AVX2 scans.
bool vectorAvailable();

// Whether this build and this processor can run the 512-bit scans
// (AVX-512 F and BW).
bool wideAvailable();

// The scans the tool runs.
struct Scans {
  const char* name;  // "wide", "vector" or "portable"
  int (*up)(const KeyColumns& keys, int from, int numKeys, NameKey key);
  int (*down)(const KeyColumns& keys, int from, int before, NameKey key);
  int (*lead)(const std::int16_t lead[], int from, int numKeys, std::int16_t key);
  int (*first)(const std::int8_t first[], int from, int numKeys, std::int8_t key);
};
const Scans& chosen();

}  // namespace keyscan

#endif  // ENROLL_CATALOGUE_KEY_SCAN_H_
