// The course table with keys of its names: the form the tool runs on.
//
// The same array of records in name order as the plain table
// (catalogue/plain_table.h), the same insertion sort and the same lookup, with
// the same results record for record, but its scans read keys of the names
// (catalogue/key_scan.h) instead of the names. The table owns the records and
// everything derived from them, allocated together: the shared prefix of the
// names, the full keys of the bytes past it, and, once sealed, the lead keys
// and the names' lengths. It alone keeps them in step: each insertion places
// the keys with the record, and an insertion after sealing drops what sealing
// made. The layout and why: doc/table-keys.md.

#ifndef ENROLL_CATALOGUE_KEYED_TABLE_H_
#define ENROLL_CATALOGUE_KEYED_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>

#include "catalogue/course.h"
#include "catalogue/key_scan.h"
#include "catalogue/name_arena.h"

class KeyedCourseTable {
 public:
  // A table of numCourses default records. When memory for it cannot be had,
  // the table is empty and allocated() says so.
  // REQUIRES: numCourses >= 0.
  explicit KeyedCourseTable(int numCourses);
  KeyedCourseTable(const KeyedCourseTable&) = delete;
  KeyedCourseTable& operator=(const KeyedCourseTable&) = delete;
  KeyedCourseTable(KeyedCourseTable&&) = delete;
  KeyedCourseTable& operator=(KeyedCourseTable&&) = delete;
  ~KeyedCourseTable() = default;

  bool allocated() const { return slots_ != nullptr; }

  // The table's length, numCourses.
  int size() const { return numCourses_; }

  // Record k, its name a view of the bytes the table keeps. Names are only
  // ever changed through insertInOrder.
  Course operator[](int k) const {
    Course course(slots_[k].name.view());
    course.capacity = slots_[k].capacity;
    course.enrolled = slots_[k].enrolled;
    return course;
  }

  // Counts one more accepted student in record k.
  void enrollOne(int k) { ++slots_[k].enrolled; }

  // As the plain insertInOrder on the records, with a copy of the name's
  // bytes that the table keeps. If memory for them cannot be had, the record
  // is placed nameless and outOfMemory() says so.
  // REQUIRES: 0 <= numPlaced < size(), numPlaced records placed so far.
  void insertInOrder(int& numPlaced, Course course);

  // Whether the bytes of a name could not be kept.
  bool outOfMemory() const { return names_.failed(); }

  // Tells the table that every record is placed: lookups get the lead keys.
  void seal();

  // Whether the lead keys are there: sealed, and nothing inserted since.
  bool sealed() const { return sealed_; }

  // As the plain findCourse on the records, with the name alone as the key,
  // so that a caller need not copy it into a record; numCourses may be less
  // than size(), never more.
  int findCourse(int numCourses, std::string_view name) const;

  // The shared prefix's length and the full key of record k, for tests.
  std::size_t sharedPrefix() const { return prefix_; }
  std::uint64_t keyHigh(int k) const { return high_[k]; }
  std::uint64_t keyLow(int k) const { return low_[k]; }

  // The 2-byte lead key of record k, and how many bytes of its name it is
  // made of, for tests. REQUIRES: sealed().
  std::int16_t leadKey(int k) const { return lead_[k]; }
  int leadBytes(int k) const;

 private:
  // A record as the table keeps it: a Course whose name is one pointer into
  // the arena, 16 bytes that an insertion moves.
  struct Slot {
    CountedName name;
    std::int32_t capacity = 0;
    std::int32_t enrolled = 0;
  };

  // Bits of one byte of a full key that the 2-byte lead keys of a group
  // hold: (half >> shift) & mask, of the low half of the key where `low` is
  // set, the high one elsewhere, placed `place` bits up in the lead key.
  struct LeadField {
    std::uint16_t mask = 0;
    std::uint8_t shift = 0;
    std::uint8_t place = 0;
    bool low = false;
  };
  static constexpr int kLeadFields = 4;

  // The records of one first byte, which follow those of the bytes below:
  // they end at `end`, and their 2-byte lead keys are made of the first
  // numFields of `fields`. A group with none (one record, or names that agree
  // in every byte the full keys hold) has a single lead key.
  struct Group {
    int end = 0;
    int numFields = 0;
    LeadField fields[kLeadFields];
  };
  static std::size_t groupOf(std::int8_t first) { return static_cast<std::uint8_t>(first) ^ 0x80U; }

  // The tail of a name longer than its full key: past the shared prefix, it
  // has more bytes than the key's 16.
  static constexpr std::uint8_t kLongTail = 17;
  static std::uint8_t tailOf(std::size_t size, std::size_t prefix) {
    return static_cast<std::uint8_t>(std::min<std::size_t>(size - prefix, kLongTail));
  }

  void adoptPrefixOf(std::string_view name, int numPlaced);
  void keepPrefixWords(std::string_view name);
  bool hasPrefix(std::string_view name) const;
  void sealGroup(int start, int end);
  // The steps of findCourse, defined beside it and always inlined into it:
  // it is the lookup of every request.
  [[gnu::always_inline]] inline bool leadScan(int numCourses, NameKey key, int& i, int& end) const;
  [[gnu::always_inline]] inline int findAmongEqualKeys(int i, int end, NameKey key, std::string_view name) const;
  // The lead key in group of the name whose full key is key: its fields side
  // by side, with the top bit flipped so that the keys order as signed
  // numbers.
  static std::int16_t leadKeyIn(const Group& group, NameKey key) {
    const unsigned lead =
        std::accumulate(group.fields, group.fields + group.numFields, 0U, [&key](unsigned sum, const LeadField& field) {
          return sum |
                 static_cast<unsigned>((((field.low ? key.low : key.high) >> field.shift) & field.mask) << field.place);
        });
    return static_cast<std::int16_t>(lead ^ 0x8000U);
  }
  std::string_view nameOf(int k) const { return slots_[k].name.view(); }

  int numCourses_;
  std::unique_ptr<Slot[]> slots_;
  std::unique_ptr<std::uint64_t[]> high_;
  std::unique_ptr<std::uint64_t[]> low_;
  std::unique_ptr<std::int16_t[]> lead_;
  std::unique_ptr<std::int8_t[]> first_;
  std::unique_ptr<std::uint8_t[]> tails_;  // sealed: each name's length past the prefix, up to kLongTail
  std::unique_ptr<Group[]> groups_;        // 256, by first byte
  const keyscan::Scans* scans_;            // the processor's, chosen once
  std::size_t prefix_ = 0;
  // The shared prefix, where it is at most 16 bytes, as the words a name of
  // 8 bytes or more has at its front and 8 bytes before the prefix's end
  // (in the machine's order), with masks of the bytes that are the prefix's.
  std::uint64_t prefixHead_ = 0;
  std::uint64_t prefixTail_ = 0;
  std::uint64_t headMask_ = 0;
  std::uint64_t tailMask_ = 0;
  std::size_t tailAt_ = 0;
  int placed_ = 0;  // the records placed so far
  bool sealed_ = false;
  NameArena names_;
};

#endif  // ENROLL_CATALOGUE_KEYED_TABLE_H_
