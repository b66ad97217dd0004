#include "catalogue/keyed_table.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "catalogue/key_scan.h"

KeyedCourseTable::KeyedCourseTable(int numCourses) : numCourses_(numCourses), scans_(&keyscan::chosen()) {
  assert(numCourses >= 0);
  const auto slots = static_cast<std::size_t>(numCourses);
  // The count comes from outside: a table that cannot be had is the caller's
  // to report, not an abort.
  slots_.reset(new (std::nothrow) Slot[slots]);
  // Zero, the keys of empty names.
  high_.reset(new (std::nothrow) std::uint64_t[slots]());
  low_.reset(new (std::nothrow) std::uint64_t[slots]());
  lead_.reset(new (std::nothrow) std::int16_t[slots]());
  first_.reset(new (std::nothrow) std::int8_t[slots]());
  tails_.reset(new (std::nothrow) std::uint8_t[slots]());
  groups_.reset(new (std::nothrow) Group[256]);
  if (!high_ || !low_ || !lead_ || !first_ || !tails_ || !groups_) {
    slots_.reset();
  }
  if (!slots_) {
    numCourses_ = 0;  // new Slot[0] is not null: this is a failure
  }
}

namespace {

// Bytes [at, at + 8) of name as a big-endian number, zero past its end. The
// number does not depend on the machine's byte order: eight bytes that are all
// there are loaded at once and put in order, the last few of a name one by
// one.
std::uint64_t bigEndianAt(std::string_view name, std::size_t at) {
  if (at >= name.size()) {
    return 0;
  }
  if (at + 8 <= name.size()) {
    std::uint64_t loaded = 0;
    std::memcpy(&loaded, name.data() + at, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return loaded;
#elif defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(loaded);
#else
    std::uint64_t value = 0;
    for (int k = 0; k < 8; ++k, loaded >>= 8) {
      value = (value << 8) | (loaded & 0xFFU);
    }
    return value;
#endif
  }
  std::uint64_t value = 0;
  for (std::size_t k = at; k < at + 8; ++k) {
    value = (value << 8) | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0U);
  }
  return value;
}

// The key of the 16 bytes of name from offset on. Keys of names that share
// their first offset bytes order like the names, but that names that agree
// in the 16 bytes, or differ only by NUL bytes that the padding makes look
// alike ("A" and "A\0"), have equal keys: equal keys settle nothing.
NameKey keyOf(std::string_view name, std::size_t offset) {
  return {bigEndianAt(name, offset), bigEndianAt(name, offset + 8)};
}

// Byte `at` of name, zero past its end, as the keys pad it.
unsigned byteAt(std::string_view name, std::size_t at) {
  return at < name.size() ? static_cast<unsigned char>(name[at]) : 0U;
}

// Where the zero-padded names a and b first differ, or npos where they do
// not (they differ only by NUL bytes past the shorter one's end).
std::size_t firstDifference(std::string_view a, std::string_view b) {
  const std::size_t longest = std::max(a.size(), b.size());
  for (std::size_t k = 0; k < longest; ++k) {
    if (byteAt(a, k) != byteAt(b, k)) {
      return k;
    }
  }
  return std::string_view::npos;
}

// How many bits a number up to `most` takes.
int bitsFor(unsigned most) {
  int bits = 0;
  for (; most != 0; most >>= 1) {
    ++bits;
  }
  return bits;
}

// Asks for the cache line at `at` from memory, where the compiler can.
void prefetch(const void* at) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(at);
#else
  static_cast<void>(at);
#endif
}

// How many of the first limit bytes a and b share.
std::size_t sharedLength(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t most = std::min({limit, a.size(), b.size()});
  std::size_t k = 0;
  while (k < most && a[k] == b[k]) {
    ++k;
  }
  return k;
}

}  // namespace

// Shortens the shared prefix to what name has of it, and re-derives the keys
// of the placed records when it does: they must follow the prefix.
void KeyedCourseTable::adoptPrefixOf(std::string_view name, int numPlaced) {
  if (numPlaced == 0) {
    prefix_ = name.size();  // one name shares all of itself
    keepPrefixWords(name);
    return;
  }
  const std::size_t shared = sharedLength(name, nameOf(0), prefix_);
  if (shared == prefix_) {
    return;
  }
  prefix_ = shared;
  keepPrefixWords(name);
  for (int k = 0; k < numPlaced; ++k) {
    const NameKey key = keyOf(nameOf(k), prefix_);
    high_[k] = key.high;
    low_[k] = key.low;
  }
}

// Keeps the words of the shared prefix that hasPrefix compares, from a name
// that has it.
void KeyedCourseTable::keepPrefixWords(std::string_view name) {
  unsigned char head[8] = {};
  unsigned char tail[8] = {};
  unsigned char headMask[8] = {};
  unsigned char tailMask[8] = {};
  tailAt_ = prefix_ > 8 ? prefix_ - 8 : 0;
  if (prefix_ <= 16) {
    for (std::size_t k = 0; k < 8; ++k) {
      if (k < prefix_) {
        head[k] = static_cast<unsigned char>(name[k]);
        headMask[k] = 0xFFU;
      }
      if (prefix_ > 8) {
        tail[k] = static_cast<unsigned char>(name[tailAt_ + k]);
        tailMask[k] = 0xFFU;
      }
    }
  }
  std::memcpy(&prefixHead_, head, 8);
  std::memcpy(&prefixTail_, tail, 8);
  std::memcpy(&headMask_, headMask, 8);
  std::memcpy(&tailMask_, tailMask, 8);
}

// Whether name begins with the shared prefix: where both it and the name
// allow, by two words of the name's, which overlap where the prefix is
// shorter than 16 bytes.
bool KeyedCourseTable::hasPrefix(std::string_view name) const {
  if (prefix_ == 0) {
    return true;  // every name begins with an empty prefix
  }
  if (name.size() < prefix_) {
    return false;
  }
  if (name.size() >= 8 && prefix_ <= 16) {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + tailAt_, 8);
    return (((head ^ prefixHead_) & headMask_) | ((tail ^ prefixTail_) & tailMask_)) == 0;
  }
  return std::memcmp(name.data(), nameOf(0).data(), prefix_) == 0;
}

void KeyedCourseTable::insertInOrder(int& numPlaced, Course course) {
  assert(numPlaced >= 0 && numPlaced < numCourses_);
  sealed_ = false;  // the lead keys would be stale
  const Slot placed{names_.keepCounted(course.name), course.capacity, course.enrolled};
  const std::string_view name = placed.name.view();
  adoptPrefixOf(name, numPlaced);
  const NameKey key = keyOf(name, prefix_);
  const KeyColumns keys{high_.get(), low_.get()};
  // The new record goes after every record that is not greater. The keys
  // find the last one not greater; of a run of equal keys below it, those
  // whose names are greater are passed by comparing the names.
  int j = scans_->down(keys, 0, numPlaced, key);
  while (j >= 0 && keys[j] == key && name < nameOf(j)) {
    --j;
  }
  // Every record above the slot moves up one, its key with it: records are
  // plain bytes, so each column moves as one block.
  const int slot = j + 1;
  std::copy_backward(slots_.get() + slot, slots_.get() + numPlaced, slots_.get() + numPlaced + 1);
  std::copy_backward(high_.get() + slot, high_.get() + numPlaced, high_.get() + numPlaced + 1);
  std::copy_backward(low_.get() + slot, low_.get() + numPlaced, low_.get() + numPlaced + 1);
  slots_[slot] = placed;
  high_[slot] = key.high;
  low_[slot] = key.low;
  ++numPlaced;
  placed_ = numPlaced;
}

void KeyedCourseTable::seal() {
  for (int k = 0; k < placed_; ++k) {
    first_[k] = firstKeyOf({high_[k], low_[k]});
    tails_[k] = tailOf(nameOf(k).size(), prefix_);
  }
  for (int start = 0; start < placed_;) {
    const std::int8_t first = first_[start];
    int end = start + 1;
    while (end < placed_ && first_[end] == first) {
      ++end;
    }
    sealGroup(start, end);
    start = end;
  }
  sealed_ = true;
}

// The lead keys of the group of records [start, end). Two names of the group
// first differ where some two neighbours among them first differ, since they
// are in order; so a key made of the bytes at those places, the first place
// the most significant, orders like the names. Of each such byte it holds the
// bits that vary in the group (those above are the same in all its names, so
// the bits below order like the bytes), and as many of those places as fit in
// its 16 bits, the first ones first, within the full key: what it leaves out
// comes after every bit it holds, and ties at most.
void KeyedCourseTable::sealGroup(int start, int end) {
  // The first places where neighbours differ, in order.
  std::size_t places[kLeadFields];
  int numPlaces = 0;
  for (int k = start + 1; k < end; ++k) {
    const std::size_t at = firstDifference(nameOf(k - 1), nameOf(k));
    if (at == std::string_view::npos || std::find(places, places + numPlaces, at) != places + numPlaces) {
      continue;
    }
    int slot = numPlaces < kLeadFields ? numPlaces++ : kLeadFields;
    for (; slot > 0 && places[slot - 1] > at; --slot) {
      if (slot < kLeadFields) {
        places[slot] = places[slot - 1];
      }
    }
    if (slot < kLeadFields) {
      places[slot] = at;
    }
  }
  Group group;
  group.end = end;
  int bitsLeft = 16;
  for (int f = 0; f < numPlaces && bitsLeft > 0 && places[f] - prefix_ < 16; ++f) {
    unsigned varying = 0;  // the bits in which some byte there differs from the first name's
    const unsigned firstByte = byteAt(nameOf(start), places[f]);
    for (int k = start + 1; k < end; ++k) {
      varying |= byteAt(nameOf(k), places[f]) ^ firstByte;
    }
    const int width = bitsFor(varying);
    const int kept = std::min(width, bitsLeft);
    bitsLeft -= kept;
    const std::size_t offset = places[f] - prefix_;  // in the full key
    LeadField& field = group.fields[f];
    field.low = offset >= 8;
    field.shift = static_cast<std::uint8_t>(56 - 8 * (offset % 8) + static_cast<std::size_t>(width - kept));
    field.mask = static_cast<std::uint16_t>((1U << static_cast<unsigned>(kept)) - 1U);
    field.place = static_cast<std::uint8_t>(bitsLeft);
    group.numFields = f + 1;
  }
  groups_[groupOf(first_[start])] = group;
  for (int k = start; k < end; ++k) {
    lead_[k] = leadKeyIn(group, {high_[k], low_[k]});
  }
}

int KeyedCourseTable::leadBytes(int k) const {
  const Group& group = groups_[groupOf(first_[k])];
  return group.numFields;
}

// The lead scan of a sealed table: narrows [i, end), the first numCourses
// records, to the records of the name's first byte, from the first whose lead
// key is no less than the name's. A name of the group has its record's lead
// key, and the lead keys are in order, so its record is not among those
// passed; the full keys take over where the lead keys tie. False when no
// record has the name's first byte or lead key.
bool KeyedCourseTable::leadScan(int numCourses, NameKey key, int& i, int& end) const {
  const keyscan::Scans& scans = *scans_;
  // Past every record whose first byte is less: their names are less.
  const std::int8_t first = firstKeyOf(key);
  i = scans.first(first_.get(), 0, numCourses, first);
  if (i == numCourses || first_[i] != first) {
    return false;
  }
  const Group& group = groups_[groupOf(first)];
  end = group.end < numCourses ? group.end : numCourses;
  // A group of a single lead key has nothing to pass.
  if (group.numFields > 0) {
    const std::int16_t lead = leadKeyIn(group, key);
    i = scans.lead(lead_.get(), i, end, lead);
    if (i == end || lead_[i] != lead) {
      return false;
    }
  }
  // The record is most often the one found here: its count, read next by
  // the caller, and its length are asked for while the full keys are read.
  prefetch(slots_.get() + i);
  prefetch(tails_.get() + i);
  return true;
}

// The record of name among the records of an equal key from i on, before
// end, in a sealed table, or -1: past those whose names are less, to the
// first whose name is no less. Names of equal keys agree in the bytes the
// keys hold, and a name that stops inside them has zeros there: where one of
// two names is no longer than its key, the shorter name is the lesser, and
// equal lengths are equal names. Only two longer ones need their bytes
// compared.
int KeyedCourseTable::findAmongEqualKeys(int i, int end, NameKey key, std::string_view name) const {
  const KeyColumns keys{high_.get(), low_.get()};
  const std::uint8_t tail = tailOf(name.size(), prefix_);
  for (; i < end && keys[i] == key; ++i) {
    const int order = tails_[i] != kLongTail || tail != kLongTail ? tails_[i] - tail : nameOf(i).compare(name);
    if (order >= 0) {
      return order == 0 ? i : -1;
    }
  }
  return -1;
}

int KeyedCourseTable::findCourse(int numCourses, std::string_view name) const {
  assert(numCourses >= 0 && numCourses <= numCourses_);
  if (numCourses == 0) {
    return -1;
  }
  // Every name of the table starts with the shared prefix: a name that does
  // not is none of them.
  if (!hasPrefix(name)) {
    return -1;
  }
  const NameKey key = keyOf(name, prefix_);
  const bool leadKeys = sealed_ && numCourses <= placed_;
  int i = 0;
  int end = numCourses;
  if (leadKeys && !leadScan(numCourses, key, i, end)) {
    return -1;
  }
  const KeyColumns keys{high_.get(), low_.get()};
  // Where the lead keys found it, the record is most often the one sought
  // or a greater one: its key alone says so, with no scan.
  if (i < end && (keys.high[i] < key.high || (keys.high[i] == key.high && keys.low[i] < key.low))) {
    i = scans_->up(keys, i + 1, end, key);
  }
  // Past the records of an equal key whose names are less; a greater key is
  // a greater name, and the scan stops there.
  if (leadKeys) {
    return findAmongEqualKeys(i, end, key, name);
  }
  for (; i < end && keys[i] == key; ++i) {
    const int order = nameOf(i).compare(name);
    if (order >= 0) {
      return order == 0 ? i : -1;
    }
  }
  return -1;
}
