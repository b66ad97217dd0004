// The seats given in a run, to tell afterwards which were second seats.
//
// A seat is a course's index in the table and a student's name, byte for
// byte, given on a line of the enrollment file. While requests are decided,
// the ledger only appends a record of each seat to blocks of its own that
// never move: a hash of the seat, taken while the name is fresh in the
// cache, the line (as the step from the seat before), the course, the name's
// length and the name's bytes.
// That is a copy into memory that was just written, whatever the number of
// seats: a lookup in a large table for every seat would reach far into memory
// between two decision lines, each a system call, and cost more than the
// rest of the decision. The seats are told apart once, at the end, in a hash
// table of 8-byte slots (a 32-bit hash of the seat and where its record is),
// at most three quarters full, filled in the order the seats were given and
// released at once. New memory is what costs most here, a page fault each
// 4 KiB: a seat with a name of 20 bytes takes 32 bytes and a slot and a
// third.
// Memory grows with the seats recorded, nothing else. Not copyable.

#ifndef ENROLL_ENROLLMENT_SEAT_LEDGER_H_
#define ENROLL_ENROLLMENT_SEAT_LEDGER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// How many seats were second seats, and the line of the first of them (0
// while there is none).
struct RepeatedSeats {
  long long count = 0;
  long long firstLine = 0;
};

// The layout of a seat's record: the seat's hash, how many lines on from the
// record before it the seat was given, and its shape: the course in the high
// 24 bits and the name's length in the low 8 (32 bits each), then the name's
// bytes. A step that does not fit is kFarStep, and the line itself follows
// in 64 bits; a course or a length that does not fit makes the shape
// kLongShape, and the course and the length follow in 32 bits each, before
// the line. Records start at multiples of kAlign within their block.
namespace seat_record {

struct Header {
  std::uint32_t hash;
  std::uint32_t lineStep;
  std::uint32_t shape;
};
constexpr std::size_t kHeader = sizeof(Header);
constexpr std::uint32_t kFarStep = UINT32_MAX;
constexpr std::size_t kFarLine = sizeof(std::int64_t);
constexpr std::uint32_t kLongShape = UINT32_MAX;
constexpr std::size_t kLongFields = 2 * sizeof(std::uint32_t);
constexpr std::uint32_t kShortCourses = 0xFFFFFF;
constexpr std::uint32_t kShortSizes = 0xFF;
constexpr std::size_t kAlign = 4;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

inline std::size_t recordSize(std::size_t nameSize, bool far, bool isLong) {
  return (kHeader + (isLong ? kLongFields : 0) + (far ? kFarLine : 0) + nameSize + kAlign - 1) / kAlign * kAlign;
}

inline std::uint64_t load64(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, 8);
  return word;
}

inline std::uint32_t load32(const char* at) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, 4);
  return word;
}

// A hash of the seat, eight bytes of the name at a time, taken while the
// name is fresh in the cache; a name longer than 8 bytes and not a multiple
// of 8 ends on a word that overlaps the one before. The last step mixes the
// high half into the low one, multiplies, and brings the high bits of the
// product down: every bit reaches the low 32.
inline std::uint32_t hashOf(std::uint32_t course, const char* name, std::size_t size) {
  std::uint64_t h = (course ^ (static_cast<std::uint64_t>(size) << 32)) * kMultiplier;
  if (size > 8) {
    const char* const last = name + size - 8;
    for (; name < last; name += 8) {
      h = (h ^ load64(name)) * kMultiplier;
    }
    h ^= load64(last);
  } else if (size >= 4) {
    h ^= load32(name) | static_cast<std::uint64_t>(load32(name + size - 4)) << 32;
  } else if (size > 0) {
    h ^= static_cast<std::uint64_t>(static_cast<unsigned char>(name[0])) |
         static_cast<std::uint64_t>(static_cast<unsigned char>(name[size / 2])) << 8 |
         static_cast<std::uint64_t>(static_cast<unsigned char>(name[size - 1])) << 16;
  }
  h ^= h >> 32;
  h *= kMultiplier;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

// Copies size bytes, eight at a time, with no call for a size known only
// here.
inline void copyName(char* to, const char* from, std::size_t size) {
  if (size >= 8) {
    for (std::size_t k = 0; k + 8 < size; k += 8) {
      const std::uint64_t word = load64(from + k);
      std::memcpy(to + k, &word, 8);
    }
    const std::uint64_t last = load64(from + size - 8);
    std::memcpy(to + size - 8, &last, 8);
  } else {
    for (std::size_t k = 0; k < size; ++k) {
      to[k] = from[k];
    }
  }
}

}  // namespace seat_record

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
    std::size_t size;
    std::size_t used;  // of every block but the last, whose end is next_
  };

  char* roomInNewBlock(std::size_t size);

  std::vector<Block> blocks_;
  char* next_ = nullptr;  // the free bytes of the last block: [next_, end_)
  char* end_ = nullptr;
  std::size_t count_ = 0;
  long long lastLine_ = 0;  // of the last seat recorded
};

// Defined here, so that the loop that decides the requests makes no call for
// a seat: a seat is a few stores into the last block.
inline bool SeatLedger::record(int course, std::string_view studentName, long long line) {
  using namespace seat_record;
  const auto seatCourse = static_cast<std::uint32_t>(course);
  const std::size_t nameSize = studentName.size();
  const long long step = line - lastLine_;
  const bool far = step >= kFarStep;
  const bool isLong = seatCourse >= kShortCourses || nameSize >= kShortSizes;
  const std::size_t size = recordSize(nameSize, far, isLong);
  if (size < nameSize || nameSize > UINT32_MAX) {
    return false;
  }
  char* at = next_;
  if (static_cast<std::size_t>(end_ - next_) >= size) {
    next_ += size;
  } else {
    at = roomInNewBlock(size);
    if (at == nullptr) {
      return false;
    }
  }
  const Header header{hashOf(seatCourse, studentName.data(), nameSize), far ? kFarStep : static_cast<std::uint32_t>(step),
                      isLong ? kLongShape : seatCourse << 8 | static_cast<std::uint32_t>(nameSize)};
  std::memcpy(at, &header, kHeader);
  at += kHeader;
  if (isLong) {
    const std::uint32_t fields[2] = {seatCourse, static_cast<std::uint32_t>(nameSize)};
    std::memcpy(at, fields, kLongFields);
    at += kLongFields;
  }
  if (far) {
    const std::int64_t whole = line;
    std::memcpy(at, &whole, kFarLine);
    at += kFarLine;
  }
  copyName(at, studentName.data(), nameSize);
  lastLine_ = line;
  ++count_;
  return true;
}

#endif  // ENROLL_ENROLLMENT_SEAT_LEDGER_H_
