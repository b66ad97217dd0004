#include "enrollment/seat_ledger.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

// Mixes every bit of x into the high half and folds it down.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 32;
  x *= kMultiplier;
  x ^= x >> 29;
  return x;
}

// A hash of the seat, eight bytes of the name at a time: a name is a few
// dozen bytes, hashed once for each seat given.
std::uint32_t hashOf(int course, std::string_view name) {
  std::uint64_t h = mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(course)) ^ (name.size() << 32));
  const char* at = name.data();
  std::size_t left = name.size();
  for (; left >= 8; left -= 8, at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    h = mix(h ^ word);
  }
  if (left > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, left);
    h = mix(h ^ word);
  }
  return static_cast<std::uint32_t>(h);
}

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

Seat SeatLedger::record(int course, std::string_view studentName) {
  // At most half the slots are taken, so a free one always ends a probe.
  if (entries_.size() >= mask_ / 2 && !grow()) {
    return Seat::noMemory;
  }
  const std::uint32_t hash = hashOf(course, studentName);
  std::size_t at = hash & mask_;
  for (; slots_[at].entry != 0; at = (at + 1) & mask_) {
    if (slots_[at].hash == hash) {
      const Entry& entry = entries_[slots_[at].entry - 1];
      if (entry.course == course && entry.studentName == studentName) {
        return Seat::repeated;
      }
    }
  }
  const std::string_view kept = names_.keep(studentName);
  if (names_.failed()) {
    return Seat::noMemory;
  }
  try {
    entries_.push_back({kept, course});
  } catch (const std::bad_alloc&) {
    return Seat::noMemory;
  } catch (const std::length_error&) {
    return Seat::noMemory;
  }
  slots_[at] = {hash, static_cast<std::uint32_t>(entries_.size())};
  return Seat::first;
}

// Doubles the slots (or makes the first ones) and places every entry again.
bool SeatLedger::grow() {
  const std::size_t count = mask_ == 0 ? kFirstSlots : (mask_ + 1) * 2;
  // The entries are numbered in 32 bits.
  if (count / 2 > UINT32_MAX) {
    return false;
  }
  std::unique_ptr<Slot[]> slots(new (std::nothrow) Slot[count]);
  if (!slots) {
    return false;
  }
  const std::size_t mask = count - 1;
  for (std::size_t k = 0; k <= mask_ && mask_ != 0; ++k) {
    const Slot slot = slots_[k];
    if (slot.entry != 0) {
      std::size_t at = slot.hash & mask;
      while (slots[at].entry != 0) {
        at = (at + 1) & mask;
      }
      slots[at] = slot;
    }
  }
  slots_ = std::move(slots);
  mask_ = mask;
  return true;
}
