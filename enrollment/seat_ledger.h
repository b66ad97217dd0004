// The seats given in a run, to tell afterwards which were second seats.
//
// A seat is a course's index in the table and a student's name, byte for
// byte, given on a line of the enrollment file. While requests are decided,
// record() only appends a compact record of each seat to blocks that never
// move; at the end the seats are told apart once, group of courses by group,
// through one small hash table reused from group to group. Memory comes in
// runs of whole pages (platform/pages.h) and grows with the seats recorded,
// nothing else: 24 bytes a seat of a 20-byte name during the run, 8 more at
// the end. The layout and why: doc/table-keys.md. Not copyable.

#ifndef ENROLL_ENROLLMENT_SEAT_LEDGER_H_
#define ENROLL_ENROLLMENT_SEAT_LEDGER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "enrollment/short_copy.h"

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
  ~SeatLedger();

  // Records a seat of studentName in course number course, given on line
  // line. Returns false, recording nothing, when memory for it cannot be had.
  // The bytes of studentName need not outlive the call.
  bool record(int course, std::string_view studentName, long long line) {
    const std::size_t size = studentName.size();
    const auto step = static_cast<unsigned long long>(line - lastLine_);
    // Most seats: a record in one word, in the room left in the last block.
    if (static_cast<unsigned>(course) < (1U << kCourseBits) && size < kLong && step < kLong &&
        end_ - free_ >= static_cast<std::ptrdiff_t>(kWord + kLong + 1)) {
      const std::uint32_t word = static_cast<std::uint32_t>(course) << (2 * kFieldBits) |
                                 static_cast<std::uint32_t>(size) << kFieldBits | static_cast<std::uint32_t>(step);
      std::memcpy(free_, &word, kWord);
      char* const name = free_ + kWord;
      const std::size_t padded = (size + kAlign - 1) / kAlign * kAlign;
      if (size > 0) {
        const std::uint32_t zero = 0;
        std::memcpy(name + padded - kAlign, &zero, kAlign);
        copyShort(name, studentName.data(), size);
      }
      free_ = name + padded;
      lastLine_ = line;
      ++count_;
      ++groupSizes_[static_cast<std::uint32_t>(course) & kGroupMask];
      return true;
    }
    return recordAny(course, studentName, line);
  }

  // Finds the seats whose course and student name a seat recorded before
  // them has too. Returns false when memory for that cannot be had.
  bool findRepeats(RepeatedSeats& repeats) const;

  // A record is one 32-bit word, then the name's bytes, zero-padded to a
  // multiple of kAlign. The word holds the course in its high kCourseBits,
  // the name's length and how many lines on from the record before it the
  // seat was given in kFieldBits each. A seat whose course, length or step
  // does not fit has kLong in its length and a long header after the word.
  static constexpr std::size_t kAlign = 4;
  static constexpr unsigned kFieldBits = 6;
  static constexpr unsigned kCourseBits = 32 - 2 * kFieldBits;
  static constexpr std::uint32_t kLong = (1U << kFieldBits) - 1;
  static constexpr std::size_t kWord = sizeof(std::uint32_t);
  // The seats are told apart group by group, a group the courses of the
  // same low kGroupBits: a seat and its second seat are in one group, and
  // a group's table is small enough to stay in the processor's caches.
  static constexpr unsigned kGroupBits = 12;
  static constexpr std::uint32_t kGroupMask = (1U << kGroupBits) - 1;

 private:
  struct Block {
    char* bytes;
    std::size_t used;  // final once a later block is made
  };
  // Pages taken from the system, the blocks cut from them.
  struct Run {
    char* pages;
    std::size_t size;
  };

  // Records any seat: in a long record, or in a new block.
  bool recordAny(int course, std::string_view studentName, long long line);
  char* newBlockFor(std::size_t size);
  char* takeBlock(std::size_t size);
  // Steps of findRepeats: the walk of every record, and the line of one.
  template <typename Visit>
  void forEachRecord(Visit visit) const;
  long long lineOf(std::uint32_t place) const;

  std::vector<Run> runs_;
  char* runFree_ = nullptr;  // the last run's pages not yet in a block
  char* runEnd_ = nullptr;
  std::vector<Block> blocks_;
  char* free_ = nullptr;  // where the next record goes in the last block
  char* end_ = nullptr;   // the last block's end
  std::size_t count_ = 0;
  long long lastLine_ = 0;  // of the last seat recorded
  // How many seats each group has; taken with the first block.
  std::unique_ptr<std::uint32_t[]> groupSizes_;
};

#endif  // ENROLL_ENROLLMENT_SEAT_LEDGER_H_
