#include "enrollment/seat_ledger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SeatLedgerTest, TellsASeatHeldBeforeByCourseAndBytes) {
  SeatLedger ledger;
  EXPECT_EQ(ledger.record(0, "Al"), Seat::first);
  EXPECT_EQ(ledger.record(0, "Al"), Seat::repeated);
  EXPECT_EQ(ledger.record(1, "Al"), Seat::first) << "another course";
  EXPECT_EQ(ledger.record(0, "Al "), Seat::first) << "a blank more";
  EXPECT_EQ(ledger.record(0, "al"), Seat::first) << "case";
  EXPECT_EQ(ledger.record(0, std::string("Al\0x", 4)), Seat::first) << "bytes after a NUL";
  EXPECT_EQ(ledger.record(0, std::string("Al\0x", 4)), Seat::repeated);
  EXPECT_EQ(ledger.record(0, ""), Seat::first) << "an empty name";
  EXPECT_EQ(ledger.record(0, ""), Seat::repeated);
}

// The names are copied: a seat is found again after the caller's bytes are
// gone, and after the table has grown many times over.
TEST(SeatLedgerTest, KeepsEverySeatAcrossGrowth) {
  SeatLedger ledger;
  constexpr int kSeats = 20000;
  for (int k = 0; k < kSeats; ++k) {
    std::string name = "Student " + std::to_string(k) + " of a name longer than eight bytes";
    ASSERT_EQ(ledger.record(k % 7, name), Seat::first) << k;
    name.assign(name.size(), '#');
  }
  for (int k = 0; k < kSeats; ++k) {
    const std::string name = "Student " + std::to_string(k) + " of a name longer than eight bytes";
    ASSERT_EQ(ledger.record(k % 7, name), Seat::repeated) << k;
    ASSERT_EQ(ledger.record((k + 1) % 7, name), Seat::first) << k;
  }
}

}  // namespace
