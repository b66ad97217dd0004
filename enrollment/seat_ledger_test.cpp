#include "enrollment/seat_ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Given {
  int course;
  std::string name;
};

RepeatedSeats repeatsOf(const std::vector<Given>& seats) {
  SeatLedger ledger;
  long long line = 0;
  for (const Given& seat : seats) {
    EXPECT_TRUE(ledger.record(seat.course, seat.name, ++line));
  }
  RepeatedSeats repeats;
  EXPECT_TRUE(ledger.findRepeats(repeats));
  return repeats;
}

// A second seat is the same course and the same name, byte for byte; its
// line is the line it was given on.
TEST(SeatLedgerTest, TellsSecondSeatsByCourseAndBytes) {
  struct Case {
    const char* what;
    std::vector<Given> seats;
    long long count, firstLine;
  };
  const std::vector<Case> cases = {
      {"none", {}, 0, 0},
      {"one seat", {{0, "Al"}}, 0, 0},
      {"the same seat twice", {{0, "Al"}, {1, "Al"}, {0, "Al"}}, 1, 3},
      {"a third seat counts too", {{0, "Al"}, {0, "Al"}, {0, "Al"}}, 2, 2},
      {"a blank more", {{0, "Al"}, {0, "Al "}}, 0, 0},
      {"case", {{0, "Al"}, {0, "al"}}, 0, 0},
      {"bytes after a NUL", {{0, std::string("Al\0x", 4)}, {0, std::string("Al\0y", 4)}}, 0, 0},
      {"the same bytes with a NUL", {{0, std::string("Al\0x", 4)}, {0, std::string("Al\0x", 4)}}, 1, 2},
      {"empty names", {{0, ""}, {1, ""}, {1, ""}}, 1, 3},
      {"a name longer than a block", {{0, std::string(70000, 'n')}, {0, "Al"}, {0, std::string(70000, 'n')}}, 1, 3},
      {"names of 254 and 255 bytes",
       {{0, std::string(254, 'n')}, {0, std::string(255, 'n')}, {0, std::string(255, 'n')}, {0, std::string(254, 'n')}},
       2,
       3},
      {"names of 62 and 63 bytes",
       {{0, std::string(62, 'n')}, {0, std::string(63, 'n')}, {0, std::string(63, 'n')}, {0, std::string(62, 'n')}},
       2,
       3},
      {"courses past 20 bits", {{0x100000, "Al"}, {0, "Al"}, {0xFFFFF, "Al"}, {0x100000, "Al"}, {0xFFFFF, "Al"}}, 2, 4},
      {"courses past 24 bits", {{0x1000000, "Al"}, {0, "Al"}, {0xFFFFFF, "Al"}, {0x1000000, "Al"}}, 1, 4},
      {"courses of one group", {{4097, "Al"}, {1, "Al"}, {8193, "Al"}, {4097, "Al"}}, 1, 4},
      {"the first in a later group", {{4000, "Xa"}, {4000, "Xa"}, {3, "Yb"}, {3, "Yb"}}, 2, 2},
      {"short names",
       {{0, "A"}, {0, "AB"}, {0, "ABC"}, {0, "ABCD"}, {0, "ABCDEFG"}, {0, "ABCDEFGH"}, {0, "ABC"}},
       1,
       7},
  };
  for (const Case& c : cases) {
    const RepeatedSeats repeats = repeatsOf(c.seats);
    EXPECT_EQ(repeats.count, c.count) << c.what;
    EXPECT_EQ(repeats.firstLine, c.firstLine) << c.what;
  }
}

// Lines are kept however far apart the seats are: steps that fit in 32 bits,
// the largest of them, and those past it.
TEST(SeatLedgerTest, KeepsLinesFarApart) {
  for (const long long step : {4294967294LL, 4294967295LL, 4294967296LL, 4999999999LL}) {
    SeatLedger ledger;
    ASSERT_TRUE(ledger.record(0, "Al", 1));
    ASSERT_TRUE(ledger.record(0, "Bo", 1 + step));
    ASSERT_TRUE(ledger.record(0, "Bo", 2 + step));
    ASSERT_TRUE(ledger.record(0, "Al", 2 + 2 * step));
    RepeatedSeats repeats;
    ASSERT_TRUE(ledger.findRepeats(repeats));
    EXPECT_EQ(repeats.count, 2) << "a step of " << step;
    EXPECT_EQ(repeats.firstLine, 2 + step) << "a step of " << step;
  }
}

// A seat's line is kept whatever the step from the seat before, short or
// long, and whichever form the seat before took.
TEST(SeatLedgerTest, KeepsLinesAtEveryStep) {
  const std::vector<long long> steps = {0, 1, 62, 63, 64, 1000, 1, 0x100000000LL, 62};
  for (const long long step : steps) {
    SeatLedger ledger;
    long long line = 7;
    ASSERT_TRUE(ledger.record(1, "Al", line));
    ASSERT_TRUE(ledger.record(0x100000, "Al", line += step));  // a long record between
    ASSERT_TRUE(ledger.record(2, "Bo", line += step));
    ASSERT_TRUE(ledger.record(2, "Bo", line += step));
    const long long repeated = line;
    ASSERT_TRUE(ledger.record(1, "Al", line += step));
    RepeatedSeats repeats;
    ASSERT_TRUE(ledger.findRepeats(repeats));
    EXPECT_EQ(repeats.count, 2) << "step " << step;
    EXPECT_EQ(repeats.firstLine, step == 0 ? 7 : repeated) << "step " << step;
  }
}

// The names are copied, and found across many blocks and a large table.
TEST(SeatLedgerTest, KeepsEverySeat) {
  SeatLedger ledger;
  constexpr int kSeats = 20000;
  long long line = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < kSeats; ++k) {
      std::string name = "Student " + std::to_string(k) + " of a name longer than eight bytes";
      ASSERT_TRUE(ledger.record(k % 7, name, ++line));
      ASSERT_TRUE(ledger.record((k + pass) % 7 + 7, name, ++line));
      name.assign(name.size(), '#');
    }
  }
  RepeatedSeats repeats;
  ASSERT_TRUE(ledger.findRepeats(repeats));
  // The second pass repeats the first's seats in courses 0 to 6 only.
  EXPECT_EQ(repeats.count, kSeats);
  EXPECT_EQ(repeats.firstLine, 2 * kSeats + 1);
}

// Seats are found across the runs of pages the blocks are cut from, with
// names longer than a block, each in pages of its own, between them.
TEST(SeatLedgerTest, FindsSeatsAcrossRunsAndLongNames) {
  SeatLedger ledger;
  const std::string longName(100000, 'n');
  long long line = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 60000; ++k) {
      ASSERT_TRUE(ledger.record(pass, "Student number " + std::to_string(k), ++line));
      if (k % 20000 == 0) {
        ASSERT_TRUE(ledger.record(2, longName + std::to_string(k), ++line));
      }
    }
  }
  RepeatedSeats repeats;
  ASSERT_TRUE(ledger.findRepeats(repeats));
  // The second pass is in another course but for its long names.
  EXPECT_EQ(repeats.count, 3);
  EXPECT_EQ(repeats.firstLine, 60000 + 3 + 2);
}

}  // namespace
