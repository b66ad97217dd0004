#include "enrollment/seat_ledger.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "catalogue/fits_in_memory.h"

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

// The blocks of records. Records start at multiples of kAlign within their
// block, so that a record's place in 32 bits reaches the first 16 GiB of
// records: the block's number times kPlacesPerBlock, plus its place in it.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr std::size_t kAlign = 4;
constexpr std::size_t kPlacesPerBlock = kBlockSize / kAlign;

// A record: the course, the name's length and how many lines on from the
// record before it the seat was given (32 bits each), then the name's bytes.
// A step that does not fit is kFarStep, and the line itself follows the
// header in 64 bits.
struct Header {
  std::uint32_t course;
  std::uint32_t size;
  std::uint32_t lineStep;
};
constexpr std::size_t kHeader = sizeof(Header);
constexpr std::uint32_t kFarStep = UINT32_MAX;
constexpr std::size_t kFarLine = sizeof(std::int64_t);

std::size_t recordSize(std::size_t nameSize, bool far) {
  return (kHeader + (far ? kFarLine : 0) + nameSize + kAlign - 1) / kAlign * kAlign;
}

// Mixes the high half into the low one, multiplies, and brings the high bits
// of the product down: every bit of x reaches the low 32.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 32;
  x *= kMultiplier;
  x ^= x >> 29;
  return x;
}

// A hash of the seat, eight bytes of the name at a time.
std::uint32_t hashOf(std::uint32_t course, const char* name, std::size_t size) {
  std::uint64_t h = mix(course ^ (static_cast<std::uint64_t>(size) << 32));
  for (; size >= 8; size -= 8, name += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name, 8);
    h = mix(h ^ word);
  }
  if (size > 0) {
    // The last bytes one at a time: a copy of a size not known here would
    // be a call, and a load of what it stored would wait for the store.
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < size; ++k) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[k])) << (8 * k);
    }
    h = mix(h ^ word);
  }
  return static_cast<std::uint32_t>(h);
}

struct Slot {
  std::uint32_t hash;
  std::uint32_t place;  // the record's place plus 1; 0 for a free slot
};

// A seat read from its record, waiting for its slot.
struct Pending {
  Header header;
  const char* name;
  long long line;
  std::uint32_t hash;
  std::uint32_t place;
};

// How many seats ahead a slot is asked for.
constexpr std::size_t kAhead = 16;

// Where the name of the record at begins.
const char* nameOf(const char* at, const Header& header) {
  return at + kHeader + (header.lineStep == kFarStep ? kFarLine : 0);
}

// Whether the record at holds the seat of header and name.
bool sameSeat(const char* at, const Header& header, const char* name) {
  Header seen{};
  std::memcpy(&seen, at, kHeader);
  return seen.course == header.course && seen.size == header.size &&
         std::memcmp(nameOf(at, seen), name, header.size) == 0;
}

// Asks for the cache line at from memory, where the compiler can.
void prefetch(const void* at) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(at);
#else
  static_cast<void>(at);
#endif
}

}  // namespace

// Room for a record of size bytes at the end of the last block, or in a new
// one; nullptr when memory for it cannot be had.
char* SeatLedger::roomFor(std::size_t size) {
  if (!blocks_.empty() && blocks_.back().size - blocks_.back().used >= size) {
    Block& last = blocks_.back();
    char* const at = last.bytes.get() + last.used;
    last.used += size;
    return at;
  }
  // A record longer than a block gets a block of its own. The places of the
  // records are numbered in 32 bits, less the 0 of a free slot.
  if ((blocks_.size() + 1) * kPlacesPerBlock >= UINT32_MAX) {
    return nullptr;
  }
  const std::size_t blockSize = std::max(kBlockSize, size);
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[blockSize]);
  if (!bytes) {
    return nullptr;
  }
  if (!fitsInMemory([&] { blocks_.push_back({std::move(bytes), blockSize, size}); })) {
    return nullptr;
  }
  return blocks_.back().bytes.get();
}

bool SeatLedger::record(int course, std::string_view studentName, long long line) {
  const long long step = line - lastLine_;
  const bool far = step >= kFarStep;
  const std::size_t size = recordSize(studentName.size(), far);
  if (size < studentName.size() || studentName.size() > UINT32_MAX) {
    return false;
  }
  char* at = roomFor(size);
  if (at == nullptr) {
    return false;
  }
  const Header header{static_cast<std::uint32_t>(course), static_cast<std::uint32_t>(studentName.size()),
                      far ? kFarStep : static_cast<std::uint32_t>(step)};
  std::memcpy(at, &header, kHeader);
  at += kHeader;
  if (far) {
    const std::int64_t whole = line;
    std::memcpy(at, &whole, kFarLine);
    at += kFarLine;
  }
  if (!studentName.empty()) {
    std::memcpy(at, studentName.data(), studentName.size());
  }
  lastLine_ = line;
  ++count_;
  return true;
}

bool SeatLedger::findRepeats(RepeatedSeats& repeats) const {
  repeats = {};
  if (count_ == 0) {
    return true;
  }
  // At most three quarters of the slots are taken, so a free one always
  // ends a probe; a seat's first slot is its hash scaled to their number.
  const std::size_t slotCount = std::max<std::size_t>(1024, count_ / 3 * 4 + 4);
  const std::unique_ptr<Slot[]> slots(new (std::nothrow) Slot[slotCount]());
  if (!slots) {
    return false;
  }
  const auto firstSlot = [slotCount](std::uint32_t hash) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * slotCount) >> 32);
  };
  const auto recordAt = [this](std::uint32_t place) {
    const std::size_t k = place - 1;
    return blocks_[k / kPlacesPerBlock].bytes.get() + k % kPlacesPerBlock * kAlign;
  };
  // Places a seat in its slot, or counts it when an earlier one holds it.
  const auto place = [&](const Pending& seat) {
    std::size_t slot = firstSlot(seat.hash);
    for (; slots[slot].place != 0; slot = slot + 1 < slotCount ? slot + 1 : 0) {
      if (slots[slot].hash == seat.hash && sameSeat(recordAt(slots[slot].place), seat.header, seat.name)) {
        if (repeats.count++ == 0) {
          repeats.firstLine = seat.line;
        }
        return;
      }
    }
    slots[slot] = {seat.hash, seat.place};
  };
  // The seats are placed in the order they were given, each a few seats
  // after its slot was asked for from memory: a slot is a random place in a
  // table larger than the caches, and waiting for each would stall every
  // placement.
  Pending pending[kAhead] = {};
  std::size_t asked = 0;
  std::size_t placed = 0;
  long long line = 0;
  for (std::size_t block = 0; block < blocks_.size(); ++block) {
    const char* const start = blocks_[block].bytes.get();
    for (std::size_t offset = 0; offset < blocks_[block].used;) {
      Pending& next = pending[asked % kAhead];
      if (asked - placed == kAhead) {
        place(next);
        ++placed;
      }
      const char* const at = start + offset;
      std::memcpy(&next.header, at, kHeader);
      const bool far = next.header.lineStep == kFarStep;
      if (far) {
        std::int64_t whole = 0;
        std::memcpy(&whole, at + kHeader, kFarLine);
        line = whole;
      } else {
        line += next.header.lineStep;
      }
      next.line = line;
      next.name = nameOf(at, next.header);
      next.hash = hashOf(next.header.course, next.name, next.header.size);
      next.place = static_cast<std::uint32_t>(block * kPlacesPerBlock + offset / kAlign + 1);
      prefetch(&slots[firstSlot(next.hash)]);
      ++asked;
      offset += recordSize(next.header.size, far);
    }
  }
  for (; placed < asked; ++placed) {
    place(pending[placed % kAhead]);
  }
  return true;
}
