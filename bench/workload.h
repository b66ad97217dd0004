// Deterministic workloads for measuring enroll: a catalogue and a request
// file drawn from a seeded generator, identical on every platform for the
// same options (the generator is std::mt19937_64 and the draws are done here,
// not by the library's distributions).

#ifndef ENROLL_BENCH_WORKLOAD_H_
#define ENROLL_BENCH_WORKLOAD_H_

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// How the catalogue lists its courses.
enum class CatalogueOrder { random, sorted, descending };

struct WorkloadOptions {
  int courses = 50;
  std::int64_t requests = 300000;
  double unknownShare = 0.1;  // requests for a course that is not in the catalogue
  int courseNameLength = 8;
  int studentNameLength = 20;
  std::uint64_t seed = 1;
  // With departments > 0, course names are term-coded like 2026FA-MATH0042:
  // a term, one of that many four-letter departments, a four-digit number
  // (courseNameLength is then ignored). Names of one department share their
  // first 11 bytes, so a comparison of the first 8 bytes settles nothing.
  int departments = 0;
  // With departments, names may also have one of that many terms (2026FA,
  // 2027SP, ...; at most 8) and sections: each course then has between
  // sectionsMin and sectionsMax sections, named 2026FA-MATH0042-NN, or
  // 2026FA-MATH0042-SECTION-NNNNN with sectionWord. Sections of one course
  // share all but their last bytes.
  int terms = 1;
  int sectionsMin = 0;  // 0: no sections
  int sectionsMax = 0;
  bool sectionWord = false;
  CatalogueOrder order = CatalogueOrder::random;
};

class Workload {
 public:
  explicit Workload(const WorkloadOptions& options);

  // Distinct course names, in shuffled order.
  const std::vector<std::string>& courseNames() const { return courseNames_; }

  // The names in descending order: the order that makes every insertion
  // shift every placed record.
  std::vector<std::string> reversedNames() const;

  // A name of the same shape that is not in the catalogue.
  std::string unknownName();

  // The course file: count, then "NAME CAPACITY" lines in the chosen order.
  // Capacities are drawn from 0 to twice a course's fair share of requests,
  // so that some courses fill up and others do not.
  void writeCatalogue(std::ostream& out);

  // The enrollment file: "COURSE STUDENT NAME" lines.
  void writeRequests(std::ostream& out);

 private:
  std::uint64_t below(std::uint64_t bound) { return random_() % bound; }
  std::string randomName(int length, bool withBlank);
  std::string randomCourseName();
  std::string sectionName(const std::string& course, std::uint64_t section) const;

  WorkloadOptions options_;
  std::mt19937_64 random_;
  std::vector<std::string> courseNames_;
};

#endif  // ENROLL_BENCH_WORKLOAD_H_
