// The seats given so far, to tell when a student is given a second one.
//
// A seat is a course's index in the table and a student's name, byte for
// byte. The ledger keeps one entry for each seat it is told of: the name's
// bytes in an arena of its own (catalogue/name_arena.h), and a hash table of
// small slots, each a part of the seat's hash and the entry's number, so that
// a probe reads 8 bytes a slot and looks at an entry only where the hashes
// agree. Memory grows with the seats recorded, nothing else. Not copyable.

#ifndef ENROLL_ENROLLMENT_SEAT_LEDGER_H_
#define ENROLL_ENROLLMENT_SEAT_LEDGER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/name_arena.h"

// What recording a seat found.
enum class Seat {
  first,     // the student held no seat in that course before
  repeated,  // the student already held one there
  noMemory,  // the seat could not be recorded: nothing changed
};

class SeatLedger {
 public:
  SeatLedger() = default;
  SeatLedger(const SeatLedger&) = delete;
  SeatLedger& operator=(const SeatLedger&) = delete;
  SeatLedger(SeatLedger&&) = delete;
  SeatLedger& operator=(SeatLedger&&) = delete;
  ~SeatLedger() = default;

  // Records a seat of studentName in course number course, and says whether
  // the student held one there already. The bytes of studentName need not
  // outlive the call.
  Seat record(int course, std::string_view studentName);

 private:
  struct Slot {
    std::uint32_t hash = 0;   // the seat's hash, its low 32 bits
    std::uint32_t entry = 0;  // the entry's number plus 1; 0 for a free slot
  };
  struct Entry {
    std::string_view studentName;
    int course;
  };

  bool grow();

  std::unique_ptr<Slot[]> slots_;
  std::size_t mask_ = 0;  // the number of slots less 1, once there are any
  std::vector<Entry> entries_;
  NameArena names_;
};

#endif  // ENROLL_ENROLLMENT_SEAT_LEDGER_H_
