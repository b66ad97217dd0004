// The seats given in a run, to tell afterwards which were second seats.
//
// A seat is a course's index in the table and a student's name, byte for
// byte, given on a line of the enrollment file. While requests are decided,
// the ledger only appends a record of each seat to blocks of its own that
// never move: the course, the name's length and the line (as the step from
// the seat before) in one 32-bit word where they fit, and the name's bytes.
// That is a copy into memory that was just written, whatever the number of
// seats: a lookup in a large table for every seat would reach far into memory
// between two decision lines, each a system call, and cost more than the
// rest of the decision. The seats are told apart once, at the end, in a hash
// table of 8-byte slots (a 32-bit hash of the seat and where its record is),
// at most three fifths full, filled in the order the seats were given and
// released at once. New memory is what costs most here, a page fault each
// 4 KiB: a seat with a name of 20 bytes takes 24 bytes and a slot and two
// thirds.
// Memory grows with the seats recorded, nothing else. Not copyable.

#ifndef ENROLL_ENROLLMENT_SEAT_LEDGER_H_
#define ENROLL_ENROLLMENT_SEAT_LEDGER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// How many seats were second seats, and the line of the first of them (0
// while there is none).
struct RepeatedSeats {
  long long count = 0;
  long long firstLine = 0;
};

class SeatLedger {
 public:
  SeatLedger() = default;
  SeatLedger(const SeatLedger&) = delete;
  SeatLedger& operator=(const SeatLedger&) = delete;
  SeatLedger(SeatLedger&&) = delete;
  SeatLedger& operator=(SeatLedger&&) = delete;
  ~SeatLedger() = default;

  // Records a seat of studentName in course number course, given on line
  // line. Returns false, recording nothing, when memory for it cannot be had.
  // The bytes of studentName need not outlive the call.
  bool record(int course, std::string_view studentName, long long line);

  // Finds the seats whose course and student name a seat recorded before
  // them has too. Returns false when memory for that cannot be had.
  bool findRepeats(RepeatedSeats& repeats) const;

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used;  // final once a later block is made
  };

  char* newBlockFor(std::size_t size);

  std::vector<Block> blocks_;
  char* free_ = nullptr;  // where the next record goes in the last block
  char* end_ = nullptr;   // the last block's end
  std::size_t count_ = 0;
  long long lastLine_ = 0;  // of the last seat recorded
};

#endif  // ENROLL_ENROLLMENT_SEAT_LEDGER_H_
