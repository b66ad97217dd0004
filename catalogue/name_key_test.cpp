#include "catalogue/name_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/key_scan.h"
#include "catalogue/lead_key.h"
#include "tests/support/keyed_table.h"

namespace {

int compareKeys(NameKey a, NameKey b) {
  if (a.high != b.high) {
    return a.high < b.high ? -1 : 1;
  }
  if (a.low != b.low) {
    return a.low < b.low ? -1 : 1;
  }
  return 0;
}

TEST(NameKeyTest, KeysOrderLikeTheirNames) {
  const std::string nul(1, '\0');
  const std::vector<std::pair<std::string, std::string>> less = {
      {"", "A"},
      {"A", "B"},
      {"Z", "a"},
      {"CS1", "CS10"},
      {"\x7f", "\x80"},  // bytes are unsigned
      {"\x80", "\xff"},
      {"ABCDEFG", "ABCDEFGH"},  // lengths across the halves
      {"ABCDEFGH", "ABCDEFGHI"},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGH\x01", "ABCDEFGH\x02"},
  };
  for (const auto& [a, b] : less) {
    EXPECT_EQ(compareKeys(nameKeyOf(a), nameKeyOf(b)), -1) << a << " < " << b;
  }
  // Equal keys that settle nothing: trailing NUL bytes, and names that agree
  // in their first 16 bytes.
  EXPECT_EQ(compareKeys(nameKeyOf("A"), nameKeyOf("A" + nul)), 0);
  EXPECT_EQ(compareKeys(nameKeyOf(""), nameKeyOf(nul + nul)), 0);
  EXPECT_EQ(compareKeys(nameKeyOf("2026FA-MATH0042-A"), nameKeyOf("2026FA-MATH0042-B")), 0);
  // The same bytes give the same halves on every processor.
  EXPECT_EQ(nameKeyOf("ABCDEFGHIJ").high, 0x4142434445464748U);
  EXPECT_EQ(nameKeyOf("ABCDEFGHIJ").low, 0x494A000000000000U);
}

// Random names that make the keys work: every length from 0 to 40, NUL and
// high bytes, and often a long prefix shared with other names.
class NameMaker {
 public:
  explicit NameMaker(std::uint64_t seed) : random_(seed) {}
  std::string operator()() {
    static const char kBytes[] = {'\0', '\x01', 'A', 'B', 'a', '\x7f', '\x80', '\xff'};
    static const std::string kPrefix = "2026FA-MATH0042-SECTION-0001";
    const std::size_t length = random_() % 41;
    std::string name = random_() % 2 == 0 ? kPrefix.substr(0, std::min<std::size_t>(length, random_() % 29)) : "";
    while (name.size() < length) {
      name += kBytes[random_() % sizeof kBytes];
    }
    return name;
  }

 private:
  std::mt19937_64 random_;
};

TEST(NameKeyTest, KeyedTableMatchesThePlainOneOnRandomTables) {
  NameMaker makeName(20261222);
  for (int round = 0; round < 200; ++round) {
    const int size = round % 50;
    // Every third table has names that all share a prefix, as the lead keys
    // expect of term-coded catalogues.
    const std::string shared = round % 3 == 0 ? "2026FA-MATH" : "";
    std::vector<Course> plain(static_cast<std::size_t>(size));
    KeyedTable keyed(static_cast<std::size_t>(size));
    std::vector<std::string> names;
    int plainPlaced = 0;
    int keyedPlaced = 0;
    for (int k = 0; k < size; ++k) {
      // Some names twice, to check that equal names keep insertion order.
      names.push_back(k > 0 && k % 7 == 0 ? names[static_cast<std::size_t>(k) / 2] : shared + makeName());
      Course course(names.back());
      course.capacity = k;  // tells the records apart
      insertInOrder(plain.data(), plainPlaced, course);
      insertInOrder(keyed.courses.data(), keyed.keys(), keyedPlaced, course);
    }
    ASSERT_EQ(plainPlaced, keyedPlaced);
    for (int k = 0; k < size; ++k) {
      ASSERT_EQ(keyed.courses[k].name, plain[k].name) << "round " << round << ", slot " << k;
      ASSERT_EQ(keyed.courses[k].capacity, plain[k].capacity) << "round " << round << ", slot " << k;
#ifndef ENROLL_PLAIN_SCAN  // a plain-scan build leaves the keys alone
      ASSERT_EQ(compareKeys(keyed.keys()[k], nameKeyOf(plain[k].name)), 0) << "round " << round << ", slot " << k;
#endif
    }
    // Every name of the table, and as many that are probably not in it.
    std::vector<std::string> probes = names;
    for (int k = 0; k < size + 5; ++k) {
      probes.push_back(k % 2 == 0 ? shared + makeName() : makeName());
      probes.push_back(shared.substr(0, static_cast<std::size_t>(k) % (shared.size() + 1)));
    }
    KeyedTable withLeads(keyed.courses);
    withLeads.prepareLeads();
    for (const std::string& probe : probes) {
      const Course searchFor(probe);
      const int expected = findCourse(plain.data(), size, searchFor);
      ASSERT_EQ(findCourse(keyed.courses.data(), keyed.keys(), size, searchFor), expected)
          << "round " << round << ", " << probe.size() << "-byte name";
      ASSERT_EQ(findCourse(withLeads.courses.data(), withLeads.keys(), size, searchFor), expected)
          << "with lead keys, round " << round << ", " << probe.size() << "-byte name";
    }
  }
}

// Every scan the build has, against the plain definitions: the first index
// from `from` on whose key is not less, and the last one at `from` or above
// whose key is not greater.
TEST(KeyScanTest, EveryScanStopsAtTheFirstKeyNotLess) {
  using Scan = int (*)(const NameKeys&, int, int, NameKey);
  using LeadScan = int (*)(const std::uint32_t[], int, int, std::uint32_t);
  struct Scans {
    const char* name;
    Scan up;
    Scan down;
    LeadScan lead;
  };
  std::vector<Scans> scans = {{"portable", keyscan::portable, keyscan::portableDown, keyscan::portableLead}};
#if ENROLL_HAVE_VECTOR_SCAN
  if (keyscan::vectorAvailable()) {
    scans.push_back({"vector", keyscan::vector, keyscan::vectorDown, keyscan::vectorLead});
  } else {
    std::cout << "the vector scan is not run: this processor has no AVX2\n";
  }
#endif
  NameMaker makeName(7);
  for (int round = 0; round < 300; ++round) {
    const int size = round % 40;
    std::vector<std::string> names;
    for (int k = 0; k < size; ++k) {
      names.push_back(makeName());
    }
    std::sort(names.begin(), names.end());
    std::vector<Course> records;
    for (const std::string& name : names) {
      records.emplace_back(name);
    }
    KeyedTable table(records);
    table.prepareLeads();
    for (int probe = 0; probe < 20; ++probe) {
      const std::string name = probe < size ? names[static_cast<std::size_t>(probe)] : makeName();
      const NameKey key = nameKeyOf(name);
      for (int from = 0; from <= size; from += 1 + size / 4) {
        int expected = from;
        while (expected < size && compareKeys(table.keys()[expected], key) < 0) {
          ++expected;
        }
        // Down from the end to `from`: the last key not greater, or from - 1.
        int expectedDown = size - 1;
        while (expectedDown >= from && compareKeys(table.keys()[expectedDown], key) > 0) {
          --expectedDown;
        }
        const std::uint32_t lead = leadKeyOf(name, table.leadOffset);
        int expectedLead = from;
        while (expectedLead < size && table.lead[static_cast<std::size_t>(expectedLead)] < lead) {
          ++expectedLead;
        }
        for (const Scans& scan : scans) {
          ASSERT_EQ(scan.lead(table.lead.data(), from, size, lead), expectedLead)
              << scan.name << " lead, round " << round;
          ASSERT_EQ(scan.up(table.keys(), from, size, key), expected) << scan.name << ", round " << round;
          ASSERT_EQ(scan.down(table.keys(), from, size, key), expectedDown) << scan.name << " down, round " << round;
        }
      }
    }
  }
}

}  // namespace
