#include "catalogue/key_scan.h"

#include <cstdint>

#if ENROLL_HAVE_VECTOR_SCAN
#include <immintrin.h>
#endif

namespace keyscan {

int portable(const KeyColumns& keys, int from, int numKeys, NameKey key) {
  int i = from;
  // The low halves matter only where the high ones are equal, which in a
  // table of names that differ early is at most where the scan stops.
  while (i < numKeys && (keys.high[i] < key.high || (keys.high[i] == key.high && keys.low[i] < key.low))) {
    ++i;
  }
  return i;
}

int portableLead(const std::int16_t lead[], int from, int numKeys, std::int16_t key) {
  int i = from;
  while (i < numKeys && lead[i] < key) {
    ++i;
  }
  return i;
}

int portableFirst(const std::int8_t first[], int from, int numKeys, std::int8_t key) {
  int i = from;
  while (i < numKeys && first[i] < key) {
    ++i;
  }
  return i;
}

int portableDown(const KeyColumns& keys, int from, int before, NameKey key) {
  int j = before - 1;
  while (j >= from && (key.high < keys.high[j] || (key.high == keys.high[j] && key.low < keys.low[j]))) {
    --j;
  }
  return j;
}

#if ENROLL_HAVE_VECTOR_SCAN

namespace {

// All ones in each of the sixteen lanes whose lead key, at `at`, is less
// than the sought one.
__attribute__((target("avx2"))) inline __m256i lessLead(__m256i key, const std::int16_t* at) {
  return _mm256_cmpgt_epi16(key, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// The same for the thirty-two 1-byte lead keys at `at`.
__attribute__((target("avx2"))) inline __m256i lessFirst(__m256i key, const std::int8_t* at) {
  return _mm256_cmpgt_epi8(key, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

}  // namespace

__attribute__((target("avx2"))) int vector(const KeyColumns& keys, int from, int numKeys, NameKey key) {
  // x < y as unsigned is x ^ top < y ^ top as signed.
  const __m256i top = _mm256_set1_epi64x(INT64_MIN);
  const __m256i high = _mm256_set1_epi64x(static_cast<std::int64_t>(key.high));
  const __m256i highFlipped = _mm256_xor_si256(high, top);
  const __m256i lowFlipped = _mm256_xor_si256(_mm256_set1_epi64x(static_cast<std::int64_t>(key.low)), top);
  int i = from;
  // Sixteen keys at a time while all of them are less by their high halves,
  // which is most of a long scan; then four at a time to find the stop.
  for (; numKeys - i >= 16; i += 16) {
    const auto* at = reinterpret_cast<const __m256i*>(keys.high + i);
    const __m256i less01 =
        _mm256_and_si256(_mm256_cmpgt_epi64(highFlipped, _mm256_xor_si256(_mm256_loadu_si256(at), top)),
                         _mm256_cmpgt_epi64(highFlipped, _mm256_xor_si256(_mm256_loadu_si256(at + 1), top)));
    const __m256i less23 =
        _mm256_and_si256(_mm256_cmpgt_epi64(highFlipped, _mm256_xor_si256(_mm256_loadu_si256(at + 2), top)),
                         _mm256_cmpgt_epi64(highFlipped, _mm256_xor_si256(_mm256_loadu_si256(at + 3), top)));
    if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_and_si256(less01, less23))) != 0xF) {
      break;
    }
  }
  for (; numKeys - i >= 4; i += 4) {
    const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys.high + i));
    // One bit a key, set where the key is less by its high half alone.
    int less = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(highFlipped, _mm256_xor_si256(four, top))));
    if (less == 0xF) {
      continue;
    }
    const int equal = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(four, high)));
    if (equal != 0) {
      const __m256i lows = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys.low + i));
      less |=
          equal & _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(lowFlipped, _mm256_xor_si256(lows, top))));
    }
    if (less != 0xF) {
      return i + __builtin_ctz(static_cast<unsigned>(~less));
    }
  }
  return portable(keys, i, numKeys, key);
}

__attribute__((target("avx2"))) int vectorDown(const KeyColumns& keys, int from, int before, NameKey key) {
  const __m256i top = _mm256_set1_epi64x(INT64_MIN);
  const __m256i high = _mm256_set1_epi64x(static_cast<std::int64_t>(key.high));
  const __m256i highFlipped = _mm256_xor_si256(high, top);
  const __m256i lowFlipped = _mm256_xor_si256(_mm256_set1_epi64x(static_cast<std::int64_t>(key.low)), top);
  int j = before;  // the four keys looked at are j - 4 to j - 1
  for (; j - from >= 4; j -= 4) {
    const __m256i four = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys.high + j - 4));
    // One bit a key, set where the key is greater by its high half alone.
    int greater = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_xor_si256(four, top), highFlipped)));
    if (greater == 0xF) {
      continue;
    }
    const int equal = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(four, high)));
    if (equal != 0) {
      const __m256i lows = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys.low + j - 4));
      greater |=
          equal & _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_xor_si256(lows, top), lowFlipped)));
    }
    if (greater != 0xF) {
      // The highest lane whose key is not greater.
      return j - 4 + (31 - __builtin_clz(static_cast<unsigned>(~greater & 0xF)));
    }
  }
  return portableDown(keys, from, j, key);
}

__attribute__((target("avx2"))) int vectorLead(const std::int16_t lead[], int from, int numKeys, std::int16_t key) {
  // Lead keys are signed already: no bit to flip.
  const __m256i keys = _mm256_set1_epi16(key);
  int i = from;
  // Sixty-four keys at a time while all are less, then sixteen at a time.
  for (; numKeys - i >= 64; i += 64) {
    const __m256i all =
        _mm256_and_si256(_mm256_and_si256(lessLead(keys, lead + i), lessLead(keys, lead + i + 16)),
                         _mm256_and_si256(lessLead(keys, lead + i + 32), lessLead(keys, lead + i + 48)));
    if (static_cast<unsigned>(_mm256_movemask_epi8(all)) != 0xFFFFFFFFU) {
      break;
    }
  }
  for (; numKeys - i >= 16; i += 16) {
    // Two bits a key, set where the key is less.
    const auto less = static_cast<unsigned>(_mm256_movemask_epi8(lessLead(keys, lead + i)));
    if (less != 0xFFFFFFFFU) {
      return i + __builtin_ctz(~less) / 2;
    }
  }
  return portableLead(lead, i, numKeys, key);
}

__attribute__((target("avx2"))) int vectorFirst(const std::int8_t first[], int from, int numKeys, std::int8_t key) {
  const __m256i keys = _mm256_set1_epi8(key);
  int i = from;
  // A hundred and twenty-eight keys at a time while all are less, then
  // thirty-two at a time.
  for (; numKeys - i >= 128; i += 128) {
    const __m256i all =
        _mm256_and_si256(_mm256_and_si256(lessFirst(keys, first + i), lessFirst(keys, first + i + 32)),
                         _mm256_and_si256(lessFirst(keys, first + i + 64), lessFirst(keys, first + i + 96)));
    if (static_cast<unsigned>(_mm256_movemask_epi8(all)) != 0xFFFFFFFFU) {
      break;
    }
  }
  for (; numKeys - i >= 32; i += 32) {
    // One bit a key, set where the key is less.
    const auto less = static_cast<unsigned>(_mm256_movemask_epi8(lessFirst(keys, first + i)));
    if (less != 0xFFFFFFFFU) {
      return i + __builtin_ctz(~less);
    }
  }
  return portableFirst(first, i, numKeys, key);
}

bool vectorAvailable() {
  static const bool available = __builtin_cpu_supports("avx2") != 0;
  return available;
}

// The 512-bit scans. A vector that would reach past the end of the keys is
// loaded under a mask of the keys that are there: the lanes beyond are not
// read, and no scan has a loop of one key at a time. The upward scans take
// whole blocks of four vectors while every key is less, and then finish in
// the block where they stop with no loop and no branch: the keys are in
// order, so those less than the sought one come first, and how many of the
// block's keys are less is where the scan stops in it.

#define ENROLL_WIDE __attribute__((target("avx512f,avx512bw,popcnt")))

namespace {

// The lanes of the count keys of a vector of eight that are there: none
// when count is 0 or less, all eight when it is 8 or more.
ENROLL_WIDE inline __mmask8 lanesOf(int count) {
  return count >= 8 ? static_cast<__mmask8>(0xFF)
                    : static_cast<__mmask8>((1U << static_cast<unsigned>(count > 0 ? count : 0)) - 1U);
}

// The same for vectors of thirty-two 2-byte or sixty-four 1-byte keys.
ENROLL_WIDE inline __mmask32 lanesOf32(int count) {
  return count >= 32 ? ~__mmask32{0} : (__mmask32{1} << static_cast<unsigned>(count > 0 ? count : 0)) - 1U;
}
ENROLL_WIDE inline __mmask64 lanesOf64(int count) {
  return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << static_cast<unsigned>(count > 0 ? count : 0)) - 1U;
}

// Of the keys in lanes of the eight at `at`, those less than the key. The
// low halves are read only where the high ones are equal.
ENROLL_WIDE inline unsigned lessKeys(const KeyColumns& keys, int at, __mmask8 lanes, __m512i high, __m512i low) {
  const __m512i highs = _mm512_maskz_loadu_epi64(lanes, keys.high + at);
  const __mmask8 less = _mm512_mask_cmplt_epu64_mask(lanes, highs, high);
  const __mmask8 equal = _mm512_mask_cmpeq_epu64_mask(lanes, highs, high);
  return less | _mm512_mask_cmplt_epu64_mask(equal, _mm512_maskz_loadu_epi64(equal, keys.low + at), low);
}

// Of the keys in lanes of the eight at `at`, those greater than the key.
ENROLL_WIDE inline unsigned greaterKeys(const KeyColumns& keys, int at, __mmask8 lanes, __m512i high, __m512i low) {
  const __m512i highs = _mm512_maskz_loadu_epi64(lanes, keys.high + at);
  __mmask8 greater = _mm512_mask_cmpgt_epu64_mask(lanes, highs, high);
  const __mmask8 equal = _mm512_mask_cmpeq_epu64_mask(lanes, highs, high);
  if (equal != 0) {
    greater |= _mm512_mask_cmpgt_epu64_mask(equal, _mm512_maskz_loadu_epi64(equal, keys.low + at), low);
  }
  return greater;
}

}  // namespace

ENROLL_WIDE int wide(const KeyColumns& keys, int from, int numKeys, NameKey key) {
  // Unsigned compares: no bit to flip.
  const __m512i high = _mm512_set1_epi64(static_cast<std::int64_t>(key.high));
  const __m512i low = _mm512_set1_epi64(static_cast<std::int64_t>(key.low));
  int i = from;
  for (;;) {
    // Thirty-two keys at a time while all are less by their high halves.
    for (; numKeys - i >= 32; i += 32) {
      const __mmask8 all = _mm512_cmplt_epu64_mask(_mm512_loadu_si512(keys.high + i), high) &
                           _mm512_cmplt_epu64_mask(_mm512_loadu_si512(keys.high + i + 8), high) &
                           _mm512_cmplt_epu64_mask(_mm512_loadu_si512(keys.high + i + 16), high) &
                           _mm512_cmplt_epu64_mask(_mm512_loadu_si512(keys.high + i + 24), high);
      if (all != 0xFF) {
        break;
      }
    }
    // The stop is among the next thirty-two keys, or past the last, unless
    // they are all less by their low halves (a long run of one high half).
    const int left = numKeys - i;
    const int less = __builtin_popcount(lessKeys(keys, i, lanesOf(left), high, low)) +
                     __builtin_popcount(lessKeys(keys, i + 8, lanesOf(left - 8), high, low)) +
                     __builtin_popcount(lessKeys(keys, i + 16, lanesOf(left - 16), high, low)) +
                     __builtin_popcount(lessKeys(keys, i + 24, lanesOf(left - 24), high, low));
    if (less < 32) {
      return i + less;
    }
    i += 32;
  }
}

ENROLL_WIDE int wideDown(const KeyColumns& keys, int from, int before, NameKey key) {
  const __m512i high = _mm512_set1_epi64(static_cast<std::int64_t>(key.high));
  const __m512i low = _mm512_set1_epi64(static_cast<std::int64_t>(key.low));
  int j = before;  // the keys looked at are below j
  // Thirty-two keys at a time while all are greater by their high halves,
  // which is most of an insertion into a catalogue in descending order.
  for (; j - from >= 32; j -= 32) {
    const __mmask8 all = _mm512_cmpgt_epu64_mask(_mm512_loadu_si512(keys.high + j - 8), high) &
                         _mm512_cmpgt_epu64_mask(_mm512_loadu_si512(keys.high + j - 16), high) &
                         _mm512_cmpgt_epu64_mask(_mm512_loadu_si512(keys.high + j - 24), high) &
                         _mm512_cmpgt_epu64_mask(_mm512_loadu_si512(keys.high + j - 32), high);
    if (all != 0xFF) {
      break;
    }
  }
  while (j > from) {
    const int count = j - from < 8 ? j - from : 8;
    const int start = j - count;
    const unsigned lanes = lanesOf(count);
    const unsigned notGreater = lanes & ~greaterKeys(keys, start, static_cast<__mmask8>(lanes), high, low);
    if (notGreater != 0) {
      return start + (31 - __builtin_clz(notGreater));
    }
    j = start;
  }
  return from - 1;
}

// The operations of wideUp on lead keys of 2 bytes (32 lanes) or 1 (64).
template <typename Key>
ENROLL_WIDE inline __m512i wideAll(Key key) {
  if constexpr (sizeof(Key) == 2) {
    return _mm512_set1_epi16(key);
  } else {
    return _mm512_set1_epi8(key);
  }
}
template <typename Key>
ENROLL_WIDE inline __m512i wideMost(__m512i a, __m512i b) {
  if constexpr (sizeof(Key) == 2) {
    return _mm512_max_epi16(a, b);
  } else {
    return _mm512_max_epi8(a, b);
  }
}
template <typename Key>
ENROLL_WIDE inline bool allLess(__m512i keys, __m512i key) {
  if constexpr (sizeof(Key) == 2) {
    return _mm512_cmplt_epi16_mask(keys, key) == ~__mmask32{0};
  } else {
    return _mm512_cmplt_epi8_mask(keys, key) == ~__mmask64{0};
  }
}
// How many of the count keys at `at` (a vector's, when count reaches it)
// are less than key.
template <typename Key>
ENROLL_WIDE inline int lessOf(const Key* at, int count, __m512i key) {
  if constexpr (sizeof(Key) == 2) {
    const __mmask32 lanes = lanesOf32(count);
    return __builtin_popcount(_mm512_mask_cmplt_epi16_mask(lanes, _mm512_maskz_loadu_epi16(lanes, at), key));
  } else {
    const __mmask64 lanes = lanesOf64(count);
    return __builtin_popcountll(_mm512_mask_cmplt_epi8_mask(lanes, _mm512_maskz_loadu_epi8(lanes, at), key));
  }
}

// The first of the keys from `from` on that is not less than key: blocks of
// four vectors while all their keys are less, then, in the block where the
// stop is (or past the last key), the count of its keys that are less.
template <typename Key>
ENROLL_WIDE int wideUp(const Key column[], int from, int numKeys, Key key) {
  constexpr int kLanes = 64 / static_cast<int>(sizeof(Key));
  constexpr int kBlock = 4 * kLanes;
  const __m512i keys = wideAll(key);
  int i = from;
  for (; numKeys - i >= kBlock; i += kBlock) {
    const __m512i most = wideMost<Key>(
        wideMost<Key>(_mm512_loadu_si512(column + i), _mm512_loadu_si512(column + i + kLanes)),
        wideMost<Key>(_mm512_loadu_si512(column + i + 2 * kLanes), _mm512_loadu_si512(column + i + 3 * kLanes)));
    if (!allLess<Key>(most, keys)) {
      break;
    }
  }
  const int left = numKeys - i;
  int less = 0;
  for (int k = 0; k < kBlock; k += kLanes) {
    less += lessOf(column + i + k, left - k, keys);
  }
  return i + less;
}

ENROLL_WIDE int wideLead(const std::int16_t lead[], int from, int numKeys, std::int16_t key) {
  return wideUp(lead, from, numKeys, key);
}

ENROLL_WIDE int wideFirst(const std::int8_t first[], int from, int numKeys, std::int8_t key) {
  return wideUp(first, from, numKeys, key);
}

#undef ENROLL_WIDE

bool wideAvailable() {
  static const bool available = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                                __builtin_cpu_supports("popcnt") != 0;
  return available;
}

#else

bool vectorAvailable() { return false; }
bool wideAvailable() { return false; }

#endif

const Scans& chosen() {
  // The one place where the scan is chosen.
  static const Scans scans = [] {
#if ENROLL_HAVE_VECTOR_SCAN && !defined(ENROLL_PORTABLE_SCAN)
    if (wideAvailable()) {
      return Scans{"wide", wide, wideDown, wideLead, wideFirst};
    }
    if (vectorAvailable()) {
      return Scans{"vector", vector, vectorDown, vectorLead, vectorFirst};
    }
#endif
    return Scans{"portable", portable, portableDown, portableLead, portableFirst};
  }();
  return scans;
}

}  // namespace keyscan
