// Micro-benchmarks of the course table the tool runs on (CourseTable,
// catalogue/course_table.h):
// filling it through insertInOrder, and looking names up in the sealed table
// with findCourse, at 10 to 10,000 records. A build with ENROLL_PLAIN_SCAN
// measures the plain name comparison instead.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/workload.h"
#include "catalogue/course_table.h"
#include "tests/support/table_of.h"

namespace {

Workload workloadOf(int courses, int nameLength = 8) {
  WorkloadOptions options;
  options.courses = courses;
  options.requests = 0;
  options.courseNameLength = nameLength;
  return Workload(options);
}

void fill(benchmark::State& state, const std::vector<std::string>& names) {
  std::vector<Course> records;
  for (const std::string& name : names) {
    records.emplace_back(name);
  }
  for (auto _ : state) {
    CourseTable table(static_cast<int>(records.size()));
    int placed = 0;
    for (const Course& course : records) {
      insertInOrder(table, placed, course);
    }
    benchmark::DoNotOptimize(table[0]);
  }
  state.SetComplexityN(state.range(0));
}

void BM_InsertReversed(benchmark::State& state) {
  fill(state, workloadOf(static_cast<int>(state.range(0))).reversedNames());
}

// Names too long for the string's inline buffer: shifting by copy would
// allocate for every step.
void BM_InsertReversedLongNames(benchmark::State& state) {
  fill(state, workloadOf(static_cast<int>(state.range(0)), 32).reversedNames());
}

void BM_InsertRandom(benchmark::State& state) {
  fill(state, workloadOf(static_cast<int>(state.range(0))).courseNames());
}

// A table in name order, as readCourses leaves it.
std::unique_ptr<CourseTable> orderedTable(const Workload& workload) {
  const std::vector<std::string> names = workload.courseNames();
  std::vector<Course> records;
  for (const std::string& name : names) {
    records.emplace_back(name);
  }
  return tableOf(records);
}

void BM_FindHitNearEnd(benchmark::State& state) {
  const auto table = orderedTable(workloadOf(static_cast<int>(state.range(0))));
  const std::string name((*table)[table->size() - 2].name);
  const std::string_view key(name);
  for (auto _ : state) {
    benchmark::DoNotOptimize(findCourse(*table, table->size(), key));
  }
  state.SetComplexityN(state.range(0));
}

void BM_FindMiss(benchmark::State& state) {
  const auto table = orderedTable(workloadOf(static_cast<int>(state.range(0))));
  // Just below the last name: the scan goes through all the others.
  std::string name((*table)[table->size() - 1].name);
  name.back() = static_cast<char>(name.back() - 1);
  name += '~';
  const std::string_view key(name);
  for (auto _ : state) {
    benchmark::DoNotOptimize(findCourse(*table, table->size(), key));
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_InsertReversed)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(BM_InsertReversedLongNames)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(BM_InsertRandom)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(BM_FindHitNearEnd)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(BM_FindMiss)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
