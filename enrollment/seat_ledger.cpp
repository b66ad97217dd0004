#include "enrollment/seat_ledger.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

using namespace seat_record;

// The blocks of records. Records start at multiples of kAlign within their
// block, so that a record's place in 32 bits reaches the first 16 GiB of
// records: the block's number times kPlacesPerBlock, plus its place in it.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
constexpr std::size_t kPlacesPerBlock = kBlockSize / kAlign;

struct Slot {
  std::uint32_t hash;
  std::uint32_t place;  // the record's place plus 1; 0 for a free slot
};

// A seat read from its record, waiting for its slot.
struct Pending {
  std::uint32_t hash;
  std::uint32_t course;
  std::size_t size;
  const char* name;
  long long line;
  std::uint32_t place;
};

// How many seats ahead a slot is asked for.
constexpr std::size_t kAhead = 16;

// The course, the name's length and where the name begins in the record at;
// returns where the line, if the record has one, is.
const char* readShape(const char* at, const Header& header, std::uint32_t& course, std::size_t& size) {
  at += kHeader;
  if (header.shape == kLongShape) {
    course = load32(at);
    size = load32(at + 4);
    at += kLongFields;
  } else {
    course = header.shape >> 8;
    size = header.shape & kShortSizes;
  }
  return at;
}

// Whether the record at holds the seat.
bool sameSeat(const char* at, const Pending& seat) {
  Header seen{};
  std::memcpy(&seen, at, kHeader);
  std::uint32_t course = 0;
  std::size_t size = 0;
  const char* name = readShape(at, seen, course, size);
  name += seen.lineStep == kFarStep ? kFarLine : 0;
  return course == seat.course && size == seat.size && std::memcmp(name, seat.name, size) == 0;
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

// Room for a record of size bytes in a new block, the last one being full;
// nullptr when memory for it cannot be had.
char* SeatLedger::roomInNewBlock(std::size_t size) {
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
  char* const at = bytes.get();
  try {
    blocks_.push_back({std::move(bytes), blockSize, size});
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
  if (blocks_.size() > 1) {
    blocks_[blocks_.size() - 2].used = static_cast<std::size_t>(next_ - blocks_[blocks_.size() - 2].bytes.get());
  }
  next_ = at + size;
  end_ = at + blockSize;
  return at;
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
      if (slots[slot].hash == seat.hash && sameSeat(recordAt(slots[slot].place), seat)) {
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
    const std::size_t used =
        block + 1 < blocks_.size() ? blocks_[block].used : static_cast<std::size_t>(next_ - start);
    for (std::size_t offset = 0; offset < used;) {
      Pending& next = pending[asked % kAhead];
      if (asked - placed == kAhead) {
        place(next);
        ++placed;
      }
      const char* const at = start + offset;
      Header header{};
      std::memcpy(&header, at, kHeader);
      const char* rest = readShape(at, header, next.course, next.size);
      const bool far = header.lineStep == kFarStep;
      if (far) {
        std::int64_t whole = 0;
        std::memcpy(&whole, rest, kFarLine);
        line = whole;
        rest += kFarLine;
      } else {
        line += header.lineStep;
      }
      next.line = line;
      next.name = rest;
      next.hash = header.hash;
      next.place = static_cast<std::uint32_t>(block * kPlacesPerBlock + offset / kAlign + 1);
      prefetch(&slots[firstSlot(next.hash)]);
      ++asked;
      offset += recordSize(next.size, far, header.shape == kLongShape);
    }
  }
  for (; placed < asked; ++placed) {
    place(pending[placed % kAhead]);
  }
  return true;
}
