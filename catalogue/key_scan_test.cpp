#include "catalogue/key_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/keyed_table.h"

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

// The key of 16 bytes of name from offset on, spelled out byte by byte.
NameKey keyAt(std::string_view name, std::size_t offset) {
  NameKey key;
  for (std::size_t k = 0; k < 16; ++k) {
    const std::uint64_t byte = offset + k < name.size() ? static_cast<unsigned char>(name[offset + k]) : 0;
    (k < 8 ? key.high : key.low) |= byte << (8 * (7 - k % 8));
  }
  return key;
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

// The keyed table against the plain array on random tables: every record
// in the same slot, every lookup the same, unsealed and sealed.
TEST(KeyedCourseTableTest, MatchesThePlainFormsOnRandomTables) {
  NameMaker makeName(20261222);
  for (int round = 0; round < 300; ++round) {
    const int size = round % 50;
    // Most tables have names that all share a prefix, as term-coded catalogues
    // do; some of them a long one, so that the keys tie.
    const std::string shared = round % 3 == 0 ? "" : round % 3 == 1 ? "2026FA-" : "2026FA-MATH0042-SECTION-000";
    std::vector<Course> plain(static_cast<std::size_t>(size));
    KeyedCourseTable table(size);
    std::deque<std::string> names;  // the plain array's names: never moved once in
    int plainPlaced = 0;
    int tablePlaced = 0;
    for (int k = 0; k < size; ++k) {
      // Some names twice, to check that equal names keep insertion order.
      names.push_back(k > 0 && k % 7 == 0 ? names[static_cast<std::size_t>(k) / 2] : shared + makeName());
      Course course(names.back());
      course.capacity = k;  // tells the records apart
      insertInOrder(plain.data(), plainPlaced, course);
      table.insertInOrder(tablePlaced, course);
    }
    ASSERT_EQ(plainPlaced, tablePlaced);
    for (int k = 0; k < size; ++k) {
      ASSERT_EQ(table[k].name, plain[static_cast<std::size_t>(k)].name) << "round " << round << ", slot " << k;
      ASSERT_EQ(table[k].capacity, plain[static_cast<std::size_t>(k)].capacity) << "round " << round << ", slot " << k;
    }
    // Every name of the table and the names beside it, where keys tell names
    // apart by a byte (cut short, a byte longer, the last byte one off), and
    // as many that are probably not in it.
    std::vector<std::string> probes;
    for (const std::string& name : names) {
      probes.insert(probes.end(), {name, name + '\0', name + '\xFF'});
      if (name.empty()) {
        continue;
      }
      probes.push_back(name.substr(0, name.size() - 1));
      for (const int step : {1, -1}) {
        std::string beside = name;
        beside.back() = static_cast<char>(static_cast<unsigned char>(beside.back()) + step);
        probes.push_back(beside);
      }
    }
    for (int k = 0; k < size + 5; ++k) {
      probes.push_back(k % 2 == 0 ? shared + makeName() : makeName());
      probes.push_back(shared.substr(0, static_cast<std::size_t>(k) % (shared.size() + 1)));
    }
    for (const bool sealed : {false, true}) {
      if (sealed) {
        table.seal();
      }
      for (const std::string& probe : probes) {
        const Course searchFor(probe);
        ASSERT_EQ(table.findCourse(size, std::string_view(probe)), findCourse(plain.data(), size, searchFor))
            << (sealed ? "sealed, " : "") << "round " << round << ", " << probe.size() << "-byte name";
      }
    }
  }
}

// Every scan the build has, against the plain definitions: the first index
// from `from` on whose key is not less, and the last one at `from` or above
// whose key is not greater.
// The scan the tool runs is one this processor can run. ENROLL_EXPECT_SCAN,
// when set, names the one it must be (CI runs these tests on an emulated
// x86-64 without AVX2, which must get the portable scan).
TEST(KeyScanTest, TheToolRunsAScanThisProcessorHas) {
  const std::string chosen = keyscan::chosen().name;
  std::cout << "the tool's table runs the " << chosen << " scan here\n";
  if (!keyscan::vectorAvailable()) {
    EXPECT_EQ(chosen, "portable");
  }
  if (!keyscan::wideAvailable()) {
    EXPECT_NE(chosen, "wide");
  }
  const char* expected = std::getenv("ENROLL_EXPECT_SCAN");
  if (expected != nullptr) {
    EXPECT_EQ(chosen, expected);
  }
}

TEST(KeyScanTest, EveryScanStopsAtTheFirstKeyNotLess) {
  std::vector<keyscan::Scans> scans = {
      {"portable", keyscan::portable, keyscan::portableDown, keyscan::portableLead, keyscan::portableFirst}};
#if ENROLL_HAVE_VECTOR_SCAN
  if (keyscan::vectorAvailable()) {
    scans.push_back({"vector", keyscan::vector, keyscan::vectorDown, keyscan::vectorLead, keyscan::vectorFirst});
  } else {
    std::cout << "the vector scan is not run: this processor has no AVX2\n";
  }
  if (keyscan::wideAvailable()) {
    scans.push_back({"wide", keyscan::wide, keyscan::wideDown, keyscan::wideLead, keyscan::wideFirst});
  } else {
    std::cout << "the wide scan is not run: this processor has no AVX-512\n";
  }
#else
  std::cout << "the vector scan is not run: this build has none\n";
#endif
  NameMaker makeName(7);
  for (int round = 0; round < 300; ++round) {
    // Past 128 keys, so that the widest steps of the vector scans are taken
    // and stopped in.
    const int size = round % 3 == 0 ? round % 300 : round % 40;
    std::deque<std::string> names;  // the plain array's names: never moved once in
    for (int k = 0; k < size; ++k) {
      names.push_back(makeName());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::uint64_t> high;
    std::vector<std::uint64_t> low;
    std::vector<std::int16_t> lead;
    std::vector<std::int8_t> first;
    for (const std::string& name : names) {
      const NameKey key = keyAt(name, 0);
      high.push_back(key.high);
      low.push_back(key.low);
      lead.push_back(leadKeyOf(key));
      first.push_back(firstKeyOf(key));
    }
    const KeyColumns keys{high.data(), low.data()};
    for (int probe = 0; probe < 20; ++probe) {
      // Names of the table spread over it, so that scans stop deep in it too,
      // and names that are probably not in it.
      const std::string name = probe < 15 && size > 0 ? names[static_cast<std::size_t>(probe * size / 15)] : makeName();
      const NameKey key = keyAt(name, 0);
      const std::int16_t leadKey = leadKeyOf(key);
      const std::int8_t firstKey = firstKeyOf(key);
      for (int from = 0; from <= size; from += 1 + size / 4) {
        int expected = from;
        while (expected < size && compareKeys(keys[expected], key) < 0) {
          ++expected;
        }
        // Down from the end to `from`: the last key not greater, or from - 1.
        int expectedDown = size - 1;
        while (expectedDown >= from && compareKeys(keys[expectedDown], key) > 0) {
          --expectedDown;
        }
        int expectedLead = from;
        while (expectedLead < size && lead[static_cast<std::size_t>(expectedLead)] < leadKey) {
          ++expectedLead;
        }
        int expectedFirst = from;
        while (expectedFirst < size && first[static_cast<std::size_t>(expectedFirst)] < firstKey) {
          ++expectedFirst;
        }
        for (const keyscan::Scans& scan : scans) {
          ASSERT_EQ(scan.first(first.data(), from, size, firstKey), expectedFirst)
              << scan.name << " first, round " << round;
          ASSERT_EQ(scan.lead(lead.data(), from, size, leadKey), expectedLead) << scan.name << " lead, round " << round;
          ASSERT_EQ(scan.up(keys, from, size, key), expected) << scan.name << ", round " << round;
          ASSERT_EQ(scan.down(keys, from, size, key), expectedDown) << scan.name << " down, round " << round;
        }
      }
    }
  }
}

}  // namespace
