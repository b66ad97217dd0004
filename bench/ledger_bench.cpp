// Micro-benchmarks of the seat ledger (enrollment/seat_ledger.h): recording
// 200,000 seats of 20-byte names spread over a number of courses, as a run
// of 300,000 requests gives them, then telling the second seats apart; with
// no second seat, and with every seat given twice in a row.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "enrollment/seat_ledger.h"

namespace {

constexpr int kSeats = 200000;

struct Seat {
  int course;
  std::string name;
};

std::vector<Seat> seatsOf(int courses, bool twice) {
  std::mt19937_64 draw(1);
  std::vector<Seat> seats;
  seats.reserve(kSeats);
  while (seats.size() < kSeats) {
    std::string name(20, ' ');
    for (char& c : name) {
      c = static_cast<char>('a' + draw() % 26);
    }
    const int course = static_cast<int>(draw() % static_cast<std::uint64_t>(courses));
    seats.push_back({course, name});
    if (twice) {
      seats.push_back({course, name});
    }
  }
  return seats;
}

void run(benchmark::State& state, bool twice) {
  const std::vector<Seat> seats = seatsOf(static_cast<int>(state.range(0)), twice);
  for (auto _ : state) {
    SeatLedger ledger;
    long long line = 0;
    for (const Seat& seat : seats) {
      benchmark::DoNotOptimize(ledger.record(seat.course, seat.name, ++line));
    }
    RepeatedSeats repeats;
    benchmark::DoNotOptimize(ledger.findRepeats(repeats));
    benchmark::DoNotOptimize(repeats);
  }
}

void BM_LedgerNoRepeats(benchmark::State& state) { run(state, false); }

void BM_LedgerEverySeatTwice(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_LedgerNoRepeats)->Arg(50)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerEverySeatTwice)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
