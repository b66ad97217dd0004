#include "enrollment/seat_ledger.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/fits_in_memory.h"
#include "platform/pages.h"

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

// The blocks of records. Records start at multiples of kAlign within their
// block, so that a record's place in 32 bits reaches the first 16 GiB of
// records: the block's number times kPlacesPerBlock, plus its place in it.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr std::size_t kAlign = SeatLedger::kAlign;
constexpr std::size_t kPlacesPerBlock = kBlockSize / kAlign;
// The most a group's table takes to leave more slots free than it needs:
// what stays in the processor's nearest caches but one.
constexpr std::size_t kCachedTable = std::size_t{256} * 1024;
// The run of pages the blocks are cut from after the first: a large page.
constexpr std::size_t kLargestRun = 32 * kBlockSize;

// The record's word (seat_ledger.h), and the long header that follows it
// where the seat's fields do not fit: the course and the length in 32 bits
// each and the line itself in 64.
constexpr unsigned kFieldBits = SeatLedger::kFieldBits;
constexpr std::uint32_t kLong = SeatLedger::kLong;
constexpr std::size_t kWord = SeatLedger::kWord;

struct LongHeader {
  std::uint32_t course;
  std::uint32_t size;
  std::int64_t line;
};
constexpr std::size_t kLongHeader = sizeof(LongHeader);

std::size_t paddedSize(std::size_t nameSize) { return (nameSize + kAlign - 1) / kAlign * kAlign; }

// Mixes the high half into the low one, multiplies, and brings the high bits
// of the product down: every bit of x reaches the low 32.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 32;
  x *= kMultiplier;
  x ^= x >> 29;
  return x;
}

// A hash of the seat, eight bytes of the name at a time. The name stands in
// a record, zero-padded to a multiple of kAlign.
std::uint32_t hashOf(std::uint32_t course, const char* name, std::size_t size) {
  std::uint64_t h = mix(course ^ (static_cast<std::uint64_t>(size) << 32));
  std::size_t left = paddedSize(size);
  for (; left >= 8; left -= 8, name += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name, 8);
    h = mix(h ^ word);
  }
  if (left > 0) {
    std::uint32_t word = 0;
    std::memcpy(&word, name, kAlign);
    h = mix(h ^ word);
  }
  return static_cast<std::uint32_t>(h);
}

// The groups of courses whose seats are told apart together.
constexpr std::size_t kGroups = std::size_t{1} << SeatLedger::kGroupBits;

// A seat: its hash and its record's place plus 1.
struct HashedSeat {
  std::uint32_t hash;
  std::uint32_t place;
};

// A slot of a group's table: a seat's hash and its number among the seats
// plus 1.
struct TableSlot {
  std::uint32_t hash;
  std::uint32_t seat;
};

// The slots of a group's table for its seats: a power of two, at most half
// of them taken, a quarter while that still fits in kCachedTable, so that a
// free one always ends a probe and a seat not seen before passes few slots.
std::size_t slotsFor(std::uint32_t seats) {
  const std::size_t half = std::size_t{2} * seats;
  std::size_t slots = 8;
  while (slots < half) {
    slots *= 2;
  }
  const bool roomForAQuarter = slots < 2 * half && 2 * slots <= kCachedTable / sizeof(TableSlot);
  return roomForAQuarter ? 2 * slots : slots;
}

// A seat read from its record.
struct RecordedSeat {
  const char* name;
  long long line;
  std::uint32_t course;
  std::uint32_t size;
};

// Reads the record at: the seat's course, name and length, and its line,
// given the line of the record before. Returns the record's size.
inline std::size_t readRecord(const char* at, long long& line, RecordedSeat& seat) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, kWord);
  const std::uint32_t size = (word >> kFieldBits) & kLong;
  if (size != kLong) {
    seat.course = word >> (2 * kFieldBits);
    seat.size = size;
    line += word & kLong;
    seat.name = at + kWord;
  } else {
    LongHeader header{};
    std::memcpy(&header, at + kWord, kLongHeader);
    seat.course = header.course;
    seat.size = header.size;
    line = header.line;
    seat.name = at + kWord + kLongHeader;
  }
  seat.line = line;
  return static_cast<std::size_t>(seat.name - at) + paddedSize(seat.size);
}

// Whether the records at and other hold the same course and name.
bool sameSeat(const char* at, const char* other) {
  long long line = 0;
  RecordedSeat seat{};
  RecordedSeat seen{};
  readRecord(at, line, seen);
  readRecord(other, line, seat);
  return seen.course == seat.course && seen.size == seat.size && std::memcmp(seen.name, seat.name, seat.size) == 0;
}

// Gives back pages taken for a table when it goes.
struct PagesGone {
  std::size_t size;
  void operator()(char* pages) const { releasePages(pages, size); }
};

}  // namespace

SeatLedger::~SeatLedger() {
  for (const Run& run : runs_) {
    releasePages(run.pages, run.size);
  }
}

// A block of size bytes: cut from the last run of pages, or the first of a
// new run; a block larger than kBlockSize is a run of its own. nullptr when
// memory for it cannot be had.
char* SeatLedger::takeBlock(std::size_t size) {
  if (size == kBlockSize && runEnd_ - runFree_ >= static_cast<std::ptrdiff_t>(kBlockSize)) {
    char* const at = runFree_;
    runFree_ += kBlockSize;
    return at;
  }
  std::size_t runSize = size;
  if (size == kBlockSize) {
    // The first run is one block, enough for a small run of the tool; each
    // after it is the largest, which the system gives in large pages where
    // it has them (platform/pages.h): those cost a tenth as much to make
    // present, and the first block's small pages no more than a few seats.
    runSize = blocks_.empty() ? kBlockSize : kLargestRun;
  }
  if (!fitsInMemory([&] { runs_.reserve(runs_.size() + 1); })) {
    return nullptr;
  }
  char* const pages = takePages(runSize);
  if (pages == nullptr) {
    return nullptr;
  }
  runs_.push_back({pages, runSize});
  if (size == kBlockSize) {
    runFree_ = pages + kBlockSize;
    runEnd_ = pages + runSize;
  }
  return pages;
}

// Room for a record of size bytes at the start of a new block; nullptr when
// memory for it cannot be had.
char* SeatLedger::newBlockFor(std::size_t size) {
  // A record longer than a block gets a block of its own. The places of the
  // records are numbered in 32 bits, less the 0 of a free slot.
  if ((blocks_.size() + 1) * kPlacesPerBlock >= UINT32_MAX) {
    return nullptr;
  }
  if (!fitsInMemory([&] { blocks_.reserve(blocks_.size() + 1); })) {
    return nullptr;
  }
  const std::size_t blockSize = std::max(kBlockSize, size);
  char* const at = takeBlock(blockSize);
  if (at == nullptr) {
    return nullptr;
  }
  if (!blocks_.empty()) {
    blocks_.back().used = static_cast<std::size_t>(free_ - blocks_.back().bytes);
  }
  blocks_.push_back({at, size});
  free_ = at + size;
  end_ = at + blockSize;
  return at;
}

bool SeatLedger::recordAny(int course, std::string_view studentName, long long line) {
  const std::size_t nameSize = studentName.size();
  const auto where = static_cast<std::uint32_t>(course);
  const long long step = line - lastLine_;
  const bool fits = where < (1U << kCourseBits) && nameSize < kLong && step >= 0 && step < kLong;
  const std::size_t size = (fits ? kWord : kWord + kLongHeader) + paddedSize(nameSize);
  if (size < nameSize || nameSize > UINT32_MAX) {
    return false;
  }
  if (!groupSizes_ &&
      !fitsInMemory([&] { groupSizes_ = std::make_unique<std::uint32_t[]>(std::size_t{1} << kGroupBits); })) {
    return false;
  }
  char* at = free_;
  if (static_cast<std::size_t>(end_ - at) >= size) {
    free_ += size;
  } else {
    at = newBlockFor(size);
    if (at == nullptr) {
      return false;
    }
  }
  if (fits) {
    const std::uint32_t word = where << (2 * kFieldBits) | static_cast<std::uint32_t>(nameSize) << kFieldBits |
                               static_cast<std::uint32_t>(step);
    std::memcpy(at, &word, kWord);
    at += kWord;
  } else {
    const std::uint32_t word = kLong << kFieldBits;
    std::memcpy(at, &word, kWord);
    const LongHeader header{where, static_cast<std::uint32_t>(nameSize), line};
    std::memcpy(at + kWord, &header, kLongHeader);
    at += kWord + kLongHeader;
  }
  if (nameSize > 0) {
    // The padding is zero: the last word is cleared, then the name written.
    const std::uint32_t zero = 0;
    std::memcpy(at + paddedSize(nameSize) - kAlign, &zero, kAlign);
    std::memcpy(at, studentName.data(), nameSize);
  }
  lastLine_ = line;
  ++count_;
  ++groupSizes_[where & kGroupMask];
  return true;
}

// Calls visit(place, seat) with each record's place plus 1 and its seat, in
// the order the seats were given; a visit that returns a bool ends the walk
// when it returns false. (The walk of every record takes no such check: it
// is the longest loop of the end of a run.)
template <typename Visit>
void SeatLedger::forEachRecord(Visit visit) const {
  long long line = 0;
  for (std::size_t block = 0; block < blocks_.size(); ++block) {
    const char* const start = blocks_[block].bytes;
    const std::size_t used = block + 1 < blocks_.size() ? blocks_[block].used : static_cast<std::size_t>(free_ - start);
    for (std::size_t offset = 0; offset < used;) {
      RecordedSeat seat{};
      const auto place = static_cast<std::uint32_t>(block * kPlacesPerBlock + offset / kAlign + 1);
      offset += readRecord(start + offset, line, seat);
      if constexpr (std::is_same_v<decltype(visit(place, seat)), bool>) {
        if (!visit(place, seat)) {
          return;
        }
      } else {
        visit(place, seat);
      }
    }
  }
}

// The line of the seat at place (its record's place plus 1), found from the
// lines' steps of the records up to it.
long long SeatLedger::lineOf(std::uint32_t place) const {
  long long line = 0;
  forEachRecord([&](std::uint32_t at, const RecordedSeat& seat) {
    if (at != place) {
      return true;
    }
    line = seat.line;
    return false;
  });
  return line;
}

namespace {

// Writes where each group's seats start to starts[group], the groups one
// after another in their order, and where the last ends to starts[kGroups];
// returns the largest group's size.
std::uint32_t groupStarts(const std::uint32_t* groupSizes, std::uint32_t* starts) {
  std::uint32_t largest = 0;
  for (std::size_t group = 0; group < kGroups; ++group) {
    starts[group + 1] = starts[group] + groupSizes[group];
    largest = std::max(largest, groupSizes[group]);
  }
  return largest;
}

// Puts one group's seats, seats[groupStart] to seats[groupEnd - 1], through
// the table of slots: counts in repeats each seat whose course and name a
// seat before it in the group has, and keeps the least place of those in
// firstPlace. The groups go in the order of the seats' numbers, so a slot
// holding a number no greater than the group's start is one of a group
// before: free, with no clearing of the table between groups.
template <typename RecordAt>
inline void findGroupRepeats(const HashedSeat* seats, std::uint32_t groupStart, std::uint32_t groupEnd,
                             TableSlot* slots, const RecordAt& recordAt, RepeatedSeats& repeats,
                             std::uint32_t& firstPlace) {
  const std::size_t mask = slotsFor(groupEnd - groupStart) - 1;
  for (std::uint32_t k = groupStart; k < groupEnd; ++k) {
    const HashedSeat seat = seats[k];
    std::size_t slot = seat.hash & mask;
    for (; slots[slot].seat > groupStart; slot = (slot + 1) & mask) {
      if (slots[slot].hash == seat.hash &&
          sameSeat(recordAt(seats[slots[slot].seat - 1].place), recordAt(seat.place))) {
        break;
      }
    }
    if (slots[slot].seat <= groupStart) {
      slots[slot] = {seat.hash, k + 1};
    } else {
      ++repeats.count;
      firstPlace = std::min(firstPlace, seat.place);
    }
  }
}

}  // namespace

bool SeatLedger::findRepeats(RepeatedSeats& repeats) const {
  repeats = {};
  if (count_ == 0) {
    return true;
  }
  // Each group's seats, its hash and its record's place, in the order they
  // were given: the groups one after another, each where the sizes of those
  // before it end.
  std::vector<std::uint32_t> next;
  if (!fitsInMemory([&] { next.resize(kGroups + 1); })) {
    return false;
  }
  const std::uint32_t largest = groupStarts(groupSizes_.get(), next.data());
  const std::size_t seatsSize = count_ * sizeof(HashedSeat);
  // A seat's first slot in its group's table is the low bits of its hash.
  const std::size_t tableSize = slotsFor(largest) * sizeof(TableSlot);
  if (seatsSize / sizeof(HashedSeat) != count_ || tableSize / sizeof(TableSlot) != slotsFor(largest)) {
    return false;
  }
  const std::unique_ptr<char, PagesGone> seatPages(takePages(seatsSize), PagesGone{seatsSize});
  const std::unique_ptr<char, PagesGone> tablePages(takePages(tableSize), PagesGone{tableSize});
  if (!seatPages || !tablePages) {
    return false;
  }
  HashedSeat* const seats = reinterpret_cast<HashedSeat*>(seatPages.get());
  TableSlot* const slots = reinterpret_cast<TableSlot*>(tablePages.get());
  forEachRecord([&](std::uint32_t place, const RecordedSeat& seat) {
    seats[next[seat.course & kGroupMask]++] = {hashOf(seat.course, seat.name, seat.size), place};
  });
  // next[group] is now where the group after it starts.
  const auto recordAt = [this](std::uint32_t place) {
    const std::size_t k = place - 1;
    return blocks_[k / kPlacesPerBlock].bytes + k % kPlacesPerBlock * kAlign;
  };
  std::uint32_t firstPlace = UINT32_MAX;
  std::uint32_t groupStart = 0;
  for (std::size_t group = 0; group < kGroups; ++group) {
    const std::uint32_t groupEnd = next[group];
    const std::uint32_t size = groupEnd - groupStart;
    if (size > 1) {
      findGroupRepeats(seats, groupStart, groupEnd, slots, recordAt, repeats, firstPlace);
    }
    groupStart = groupEnd;
  }
  // The places are in the order the seats were given: the first second
  // seat's is the least.
  if (repeats.count > 0) {
    repeats.firstLine = lineOf(firstPlace);
  }
  return true;
}
