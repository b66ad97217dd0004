/*
 * Draws a set of distinct course names at construction, then writes a catalogue and a request file
 * from it. Names, capacities, misses and student names all come from the one generator in random_,
 * so the order of calls is part of the result: a draw added or moved changes everything drawn
 * after it. Only reversedNames and sectionName leave the generator alone.
 */
#include "bench/workload.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

constexpr char kCourseAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char kStudentAlphabet[] = "abcdefghijklmnopqrstuvwxyz";

}  // namespace

Workload::Workload(const WorkloadOptions& options) : options_(options), random_(options.seed) {
  if (options.courses < 0 || options.requests < 0 || options.courseNameLength < 1 || options.studentNameLength < 1 ||
      options.unknownShare < 0 || options.unknownShare > 1) {
    throw std::invalid_argument("workload: a size is out of range");
  }
  double possible = 1;
  for (int k = 0; k < options.courseNameLength && possible < 1e18; ++k) {
    possible *= sizeof kCourseAlphabet - 1;
  }
  if (options.departments > 0) {
    possible = options.departments * options.terms * 10000.0 * std::max(1, options.sectionsMax);
  }
  if (options.terms < 1 || options.terms > 8 || options.sectionsMin < 0 || options.sectionsMax < options.sectionsMin ||
      (options.sectionsMax > 0 && (options.departments <= 0 || options.sectionsMin < 1))) {
    throw std::invalid_argument("workload: terms or sections out of range");
  }
  // Names are redrawn until a new one turns up, here and in unknownName, so the pool must be well
  // above the catalogue's size for those loops to end soon. One department and one term without
  // sections give 10,000 names, enough for up to 4,744 courses.
  if (possible < 2.0 * options.courses + 512) {
    throw std::invalid_argument("workload: course names too short for so many courses");
  }
  // Drawn at random, so the catalogue comes out in no particular order.
  std::set<std::string> seen;
  while (static_cast<int>(courseNames_.size()) < options.courses) {
    if (options.sectionsMax == 0) {
      std::string name = randomCourseName();
      if (seen.insert(name).second) {
        courseNames_.push_back(std::move(name));
      }
      continue;
    }
    // A course and all of its sections.
    const std::string course = randomCourseName();
    // Both ends count: 2-5 gives a spread of 4, and below(4) adds 0 to 3 to the minimum.
    const auto spread = static_cast<std::uint64_t>(options.sectionsMax - options.sectionsMin + 1);
    const std::uint64_t sections = static_cast<std::uint64_t>(options.sectionsMin) + below(spread);
    // A full catalogue ends the loop, so the last course may get fewer sections than sectionsMin.
    for (std::uint64_t s = 1; s <= sections && static_cast<int>(courseNames_.size()) < options.courses; ++s) {
      std::string name = sectionName(course, s);
      if (seen.insert(name).second) {
        courseNames_.push_back(std::move(name));
      }
    }
  }
  // Sections were drawn course by course; the catalogue lists them shuffled.
  for (std::size_t k = courseNames_.size(); k > 1; --k) {
    std::swap(courseNames_[k - 1], courseNames_[below(k)]);
  }
}

std::string Workload::sectionName(const std::string& course, std::uint64_t section) const {
  const int digits = options_.sectionWord ? 5 : 2;
  std::string name = course + (options_.sectionWord ? "-SECTION-" : "-");
  std::uint64_t scale = 1;
  for (int k = 1; k < digits; ++k) {
    scale *= 10;
  }
  // Digits come out highest first: section 7 at scale 10 gives 0, then 7 at scale 1, so the name
  // ends in -07.
  for (; scale > 0; scale /= 10) {
    name += static_cast<char>('0' + section / scale % 10);
  }
  return name;
}

std::string Workload::randomCourseName() {
  if (options_.departments <= 0) {
    return randomName(options_.courseNameLength, false);
  }
  // Department d is a fixed four letters; the term and the number are drawn.
  static const char* const kTerms[] = {"2026FA", "2027SP", "2027SU", "2027FA", "2028SP", "2028SU", "2028FA", "2029SP"};
  // A single term costs no draw; the constructor's limit of 8 terms keeps the index inside kTerms.
  const std::string term = kTerms[options_.terms > 1 ? below(static_cast<std::uint64_t>(options_.terms)) : 0];
  const auto department = static_cast<std::uint64_t>(below(static_cast<std::uint64_t>(options_.departments)));
  std::string name = term + "-";
  // 7919 shares no factor with 26, so the first 456,976 departments (26 to the 4th) get different
  // letters. Department 0 gives 12345, which comes out as VGSA.
  std::uint64_t letters = department * 7919 + 12345;
  for (int k = 0; k < 4; ++k) {
    name += static_cast<char>('A' + letters % 26);
    letters /= 26;
  }
  const std::uint64_t number = below(10000);
  for (std::uint64_t scale = 1000; scale > 0; scale /= 10) {
    name += static_cast<char>('0' + number / scale % 10);
  }
  return name;
}

std::string Workload::unknownName() {
  for (;;) {
    std::string name = randomCourseName();
    if (options_.sectionsMax > 0) {
      name = sectionName(name, 1 + below(static_cast<std::uint64_t>(options_.sectionsMax)));
    }
    // Scans the whole catalogue at each try, a cost writeRequests pays for 256 names and not for
    // each request.
    if (std::find(courseNames_.begin(), courseNames_.end(), name) == courseNames_.end()) {
      return name;
    }
  }
}

std::vector<std::string> Workload::reversedNames() const {
  std::vector<std::string> names = courseNames_;
  std::sort(names.begin(), names.end(), std::greater<>());
  return names;
}

std::string Workload::randomName(int length, bool withBlank) {
  const char* alphabet = withBlank ? kStudentAlphabet : kCourseAlphabet;
  const std::uint64_t size = withBlank ? sizeof kStudentAlphabet - 1 : sizeof kCourseAlphabet - 1;
  std::string name;
  name.reserve(static_cast<std::size_t>(length));
  for (int k = 0; k < length; ++k) {
    name += alphabet[below(size)];
  }
  // At length 20 the blank replaces index 10; below 3 it would land on the first or last byte.
  if (withBlank && length >= 3) {
    name[static_cast<std::size_t>(length / 2)] = ' ';
  }
  return name;
}

void Workload::writeCatalogue(std::ostream& out) {
  // 300,000 requests over 50 courses give a share of 6,000, so capacities run from 0 to 12,000.
  // With fewer requests than courses the share is 0, and so is every capacity.
  const std::int64_t share = options_.courses > 0 ? options_.requests / options_.courses : 0;
  // Sorting a copy leaves courseNames_ as it was, and each order makes the same number of draws,
  // so the requests written next do not depend on it.
  std::vector<std::string> listed = courseNames_;
  if (options_.order == CatalogueOrder::sorted) {
    std::sort(listed.begin(), listed.end());
  } else if (options_.order == CatalogueOrder::descending) {
    listed = reversedNames();
  }
  out << options_.courses << '\n';
  for (const std::string& name : listed) {
    out << name << ' ' << below(static_cast<std::uint64_t>(2 * share + 1)) << '\n';
  }
}

void Workload::writeRequests(std::ostream& out) {
  // A few hundred unknown names, reused, so that misses land all over the
  // table.
  std::vector<std::string> unknown;
  for (int k = 0; k < 256; ++k) {
    unknown.push_back(unknownName());
  }
  const auto threshold = static_cast<std::uint64_t>(options_.unknownShare * 1000000.0);
  for (std::int64_t r = 0; r < options_.requests; ++r) {
    // A share of 0.1 makes the threshold 100,000, so draws from 0 to 99,999 are misses. An empty
    // catalogue has no name to pick, so every request is then a miss, whatever the share.
    const bool miss = courseNames_.empty() || below(1000000) < threshold;
    const std::string& course = miss ? unknown[below(unknown.size())] : courseNames_[below(courseNames_.size())];
    out << course << ' ' << randomName(options_.studentNameLength, true) << '\n';
  }
}
