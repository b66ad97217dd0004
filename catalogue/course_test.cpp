#include "catalogue/course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/keyed_table.h"
#include "catalogue/plain_table.h"

namespace {

// The forms of the table's operations, behind one face, so that every test
// below runs on each: the plain comparison of names on an array, the plain
// table, and the keyed table, unsealed and sealed.
// The plain array keeps views of names that the form keeps itself, as a
// table keeps its own.
struct ArrayForm {
  explicit ArrayForm(std::size_t size) : courses(size) {}
  void insert(int& placed, Course course) {
    course.name = names.emplace_back(course.name);
    insertInOrder(courses.data(), placed, course);
  }
  int find(int numCourses, const Course& searchFor) { return findCourse(courses.data(), numCourses, searchFor); }
  const Course& operator[](int k) const { return courses[static_cast<std::size_t>(k)]; }
  int size() const { return static_cast<int>(courses.size()); }
  std::vector<Course> courses;
  std::deque<std::string> names;  // never moved once in
};

template <typename Table, bool kSealed>
struct TableForm {
  explicit TableForm(std::size_t size) : table(std::make_unique<Table>(static_cast<int>(size))) {}
  void insert(int& placed, Course course) { table->insertInOrder(placed, std::move(course)); }
  // Sealed before every lookup when kSealed, as the tool's table is once it
  // is loaded.
  int find(int numCourses, const Course& searchFor) {
    if (kSealed) {
      table->seal();
    }
    return table->findCourse(numCourses, std::string_view(searchFor.name));
  }
  Course operator[](int k) const { return (*table)[k]; }
  int size() const { return table->size(); }
  std::unique_ptr<Table> table;
};

using PlainForm = TableForm<PlainCourseTable, true>;
using KeyedForm = TableForm<KeyedCourseTable, false>;
using SealedForm = TableForm<KeyedCourseTable, true>;
using Forms = testing::Types<ArrayForm, PlainForm, KeyedForm, SealedForm>;

template <typename Form>
class TableTest : public testing::Test {
 protected:
  // Fills a table through insertInOrder in the given order.
  static Form tableOf(const std::vector<Course>& inOrder) {
    Form table(inOrder.size());
    int placed = 0;
    for (const Course& course : inOrder) {
      table.insert(placed, course);
    }
    EXPECT_EQ(placed, static_cast<int>(inOrder.size()));
    return table;
  }
};

// Names the tests after the form they run on.
struct FormName {
  template <typename Form>
  static std::string GetName(int) {
    if (std::is_same_v<Form, ArrayForm>) {
      return "Array";
    }
    if (std::is_same_v<Form, PlainForm>) {
      return "PlainTable";
    }
    return std::is_same_v<Form, KeyedForm> ? "KeyedTable" : "SealedKeyedTable";
  }
};
TYPED_TEST_SUITE(TableTest, Forms, FormName);

std::vector<Course> named(const std::vector<std::string>& names) {
  std::vector<Course> courses;
  for (const std::string& name : names) {
    courses.emplace_back(name);
  }
  return courses;
}

template <typename Form>
std::vector<std::string> namesOf(const Form& table) {
  std::vector<std::string> names;
  for (int k = 0; k < table.size(); ++k) {
    names.emplace_back(table[k].name);
  }
  return names;
}

TEST(CourseTest, OrderAndEqualityUseTheNameAlone) {
  Course a("MATH");
  a.capacity = 9;
  Course b("MATH");
  b.enrolled = 3;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
}

struct OrderCase {
  std::vector<std::string> inserted;
  std::vector<std::string> expected;
};

TYPED_TEST(TableTest, InsertYieldsAscendingByteOrder) {
  const std::vector<OrderCase> cases = {
      {{"C", "B", "A"}, {"A", "B", "C"}},  // every insert shifts all
      {{"B", "D", "A", "C"}, {"A", "B", "C", "D"}},
      {{"a", "Z"}, {"Z", "a"}},                                      // upper case first
      {{"CS10", "CS1", "CS100"}, {"CS1", "CS10", "CS100"}},          // prefix first
      {{"cs101", "CS101"}, {"CS101", "cs101"}},                      // case makes two courses
      {{"\xc3\xa9t\xc3\xa9", "zoo"}, {"zoo", "\xc3\xa9t\xc3\xa9"}},  // bytes compare unsigned
      {{"B", "", "A", ""}, {"", "", "A", "B"}},                      // empty names first
      {{}, {}},
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(namesOf(this->tableOf(named(c.inserted))), c.expected);
  }
}

TYPED_TEST(TableTest, EqualNamesKeepInsertionOrder) {
  Course first("ART");
  first.capacity = 1;
  Course second("ART");
  second.capacity = 5;
  TypeParam table = this->tableOf({Course("ZOO"), first, Course("ABC"), second});

  EXPECT_EQ(namesOf(table), (std::vector<std::string>{"ABC", "ART", "ART", "ZOO"}));
  EXPECT_EQ(table[1].capacity, 1);
  EXPECT_EQ(table[2].capacity, 5);
  EXPECT_EQ(table.find(4, Course("ART")), 1);
}

TYPED_TEST(TableTest, InsertLeavesUnplacedSlotsAlone) {
  TypeParam table(3);
  int placed = 0;
  table.insert(placed, Course("B"));
  table.insert(placed, Course("A"));
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(namesOf(table), (std::vector<std::string>{"A", "B", ""}));
}

TYPED_TEST(TableTest, FindsOnlyExactNames) {
  const std::string nul("MATH\0", 5);
  TypeParam table =
      this->tableOf(named({"", "BIO", "CS1", "CS10", "MATH", nul, "TERM-2026-FALL-A", "TERM-2026-FALL-AB"}));
  const int n = table.size();
  EXPECT_EQ(table.find(n, Course("BIO")), 1);
  EXPECT_EQ(table.find(n, Course("CS10")), 3);
  EXPECT_EQ(table.find(n, Course("MATH")), 4);
  EXPECT_EQ(table.find(n, Course(nul)), 5);                  // its key ties with MATH's
  EXPECT_EQ(table.find(n, Course(nul + '\0')), -1);          // and so does this one's
  EXPECT_EQ(table.find(n, Course("TERM-2026-FALL-AB")), 7);  // the same first 16 bytes
  EXPECT_EQ(table.find(n, Course("TERM-2026-FALL-A")), 6);
  EXPECT_EQ(table.find(n, Course("TERM-2026-FALL-AA")), -1);
  EXPECT_EQ(table.find(n, Course("AAA")), -1);   // before the first name
  EXPECT_EQ(table.find(n, Course("CS")), -1);    // a prefix of a name
  EXPECT_EQ(table.find(n, Course("CS2")), -1);   // between two names
  EXPECT_EQ(table.find(n, Course("ZOO")), -1);   // after the last
  EXPECT_EQ(table.find(n, Course("math")), -1);  // case differs
}

// Names whose full keys are equal, being alike in the 16 bytes after the
// shared prefix but for NUL bytes past their ends, are told apart by their
// lengths, or by their bytes where both are longer than the key.
TYPED_TEST(TableTest, FindsNamesOfEqualKeysByLengthAndBytes) {
  const std::string p15 = "ABCDEFGHIJKLMNO";
  const std::string nul(1, '\0');
  const std::vector<std::string> names = {
      p15,        p15 + nul,  p15 + "P", p15 + "P" + nul, p15 + "P" + nul + nul, p15 + "P" + nul + "Q",
      p15 + "PQ", p15 + "PR", "Z"};  // no shared prefix
  std::vector<std::string> reversed(names.rbegin(), names.rend());
  TypeParam table = this->tableOf(named(reversed));
  const int n = table.size();
  for (std::size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(table.find(n, Course(names[k])), static_cast<int>(k)) << k;
  }
  const std::vector<std::string> absent = {"ABCDEFGHIJKLMN",           p15 + nul + nul, p15 + nul + "P",
                                           p15 + "P" + nul + "P",      p15 + "PP",      p15 + "PS",
                                           p15 + "P" + nul + nul + nul};
  for (const std::string& name : absent) {
    EXPECT_EQ(table.find(n, Course(name)), -1) << name.size();
  }
}

// A table keeps the bytes of its names, an empty one and ones longer than
// any block of its arena among them, each with its own length, capacity and
// count, whatever the caller does with its copy.
TYPED_TEST(TableTest, KeepsEveryNameWhole) {
  std::vector<std::string> names = {std::string(100000, 'B'), "", std::string(70000, 'A') + '\0',
                                    std::string(70000, 'A'), "C"};
  std::vector<Course> records = named(names);
  for (std::size_t k = 0; k < records.size(); ++k) {
    records[k].capacity = static_cast<std::int32_t>(k) + 1;
  }
  TypeParam table = this->tableOf(records);
  for (std::string& name : names) {
    std::fill(name.begin(), name.end(), 'x');  // the table's copy stays as it was
  }
  const std::vector<std::pair<std::string, std::int32_t>> expected = {{"", 2},
                                                                      {std::string(70000, 'A'), 4},
                                                                      {std::string(70000, 'A') + '\0', 3},
                                                                      {std::string(100000, 'B'), 1},
                                                                      {"C", 5}};
  ASSERT_EQ(table.size(), static_cast<int>(expected.size()));
  for (int k = 0; k < table.size(); ++k) {
    const auto& [name, capacity] = expected[static_cast<std::size_t>(k)];
    EXPECT_EQ(table[k].name, name) << "slot " << k;
    EXPECT_EQ(table[k].capacity, capacity) << "slot " << k;
    EXPECT_EQ(table[k].enrolled, 0) << "slot " << k;
    EXPECT_EQ(table.find(table.size(), Course(name)), k) << "slot " << k;
  }
}

TYPED_TEST(TableTest, FindLooksOnlyAtTheGivenLength) {
  TypeParam table = this->tableOf(named({"A", "B", "C"}));
  EXPECT_EQ(table.find(2, Course("C")), -1);
  EXPECT_EQ(table.find(0, Course("A")), -1);
  EXPECT_EQ(findCourse(nullptr, 0, Course("A")), -1);
  EXPECT_EQ(PlainCourseTable(0).findCourse(0, "A"), -1);
  EXPECT_EQ(KeyedCourseTable(0).findCourse(0, "A"), -1);
}

// Lookups between insertions, and insertions after sealing, see the table as
// it is: nothing derived from the records can be left stale.
TYPED_TEST(TableTest, LookupsSeeEveryInsertion) {
  TypeParam table(4);
  int placed = 0;
  table.insert(placed, Course("2026FA-MATH0042-SECTION-00002"));
  EXPECT_EQ(table.find(placed, Course("2026FA-MATH0042-SECTION-00002")), 0);
  table.insert(placed, Course("2026FA-MATH0042-SECTION-00001"));  // shares 28 bytes
  EXPECT_EQ(table.find(placed, Course("2026FA-MATH0042-SECTION-00002")), 1);
  table.insert(placed, Course("2026FA-ART0100-SECTION-00001"));  // shares 7
  EXPECT_EQ(table.find(placed, Course("2026FA-MATH0042-SECTION-00001")), 1);
  EXPECT_EQ(table.find(placed, Course("2026FA-ART0100-SECTION-00001")), 0);
  table.insert(placed, Course("1999SP-ART0100"));  // shares nothing
  EXPECT_EQ(namesOf(table),
            (std::vector<std::string>{"1999SP-ART0100", "2026FA-ART0100-SECTION-00001", "2026FA-MATH0042-SECTION-00001",
                                      "2026FA-MATH0042-SECTION-00002"}));
  for (int k = 0; k < placed; ++k) {
    EXPECT_EQ(table.find(placed, Course(table[k].name)), k);
  }
  EXPECT_EQ(table.find(placed, Course("2026FA-MATH0042-SECTION-00003")), -1);
}

// The shared prefix is what every placed name begins with, shortened as
// names come in that share less; the random tables of key_scan_test.cpp check
// the keys that follow it.
TEST(KeyedCourseTableTest, SharedPrefixIsWhatEveryPlacedNameBeginsWith) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::size_t>> inserted;  // each name, and the prefix after it
    std::vector<std::pair<std::string, int>> lookups;           // each name, and where it is found
  };
  const std::string nulThenB("A\0B", 3);
  const std::vector<Case> cases = {
      {"term-coded sections",
       {
           {"2026FA-MATH0042-SECTION-00002", 29},  // all of the one name
           {"2026FA-MATH0042-SECTION-00001", 28},
           {"2026FA-ART0100-SECTION-00001", 7},
           {"2026FA-", 7},  // a name that is the prefix itself
       },
       {{"2026FA-", 0}, {"2026F", -1}, {"2026FA-MATH0042-SECTION-00001", 2}}},
      // A prefix of 8 to 16 bytes is checked by two words that overlap: a
      // name that differs from it in either is none of the table's.
      {"a prefix longer than a word",
       {{"2026FA-MATH0042", 15}, {"2026FA-MATH0107", 12}, {"2026FA-MATH1000", 11}},
       {{"2026FA-MATH0107", 1},
        {"2026FB-MATH0107", -1},
        {"2026FA-MATX0107", -1},
        {"2026FA-MATH", -1},
        {"2026FA-MATH1", -1}}},
      // The new name ends where the placed one has a NUL: the prefix is the
      // new name's length, not a byte more.
      {"a name that ends where the other has a NUL",
       {{nulThenB, 3}, {"A", 1}},
       {{"A", 0}, {nulThenB, 1}, {std::string("A\0", 2), -1}, {"", -1}}},
  };
  for (const Case& c : cases) {
    KeyedCourseTable table(static_cast<int>(c.inserted.size()));
    int placed = 0;
    for (const auto& [name, prefix] : c.inserted) {
      table.insertInOrder(placed, Course(name));
      EXPECT_EQ(table.sharedPrefix(), prefix) << c.what << ", " << name.size() << "-byte name";
    }
    for (const bool sealed : {false, true}) {
      if (sealed) {
        table.seal();
      }
      for (const auto& [name, slot] : c.lookups) {
        EXPECT_EQ(table.findCourse(placed, std::string_view(name)), slot)
            << c.what << (sealed ? ", sealed, " : ", ") << name.size() << "-byte name";
      }
    }
  }
}

// Sealing splits the records by their first byte after the shared prefix and
// makes each group's 2-byte lead keys of the bytes where the group's
// neighbouring names first differ; a name that lacks what its group shares,
// or stops inside it, is in none of them.
TEST(KeyedCourseTableTest, EachGroupTakesItsLeadKeysWhereItsNamesDiffer) {
  const std::string nulA("Q\0a", 3);
  const std::string nulB("Q\0b", 3);
  const std::vector<std::string> names = {"MATH0042", "MATH0107", "MATH1000", "PHYS12", "PHYS12", "PHYS13",
                                          "Z",        nulA,       nulB,       "Q",      "CS",     "CSX"};
  KeyedCourseTable table(static_cast<int>(names.size()) + 1);
  int placed = 0;
  for (const std::string& name : names) {
    table.insertInOrder(placed, Course(name));
  }
  EXPECT_FALSE(table.sealed());
  table.seal();
  EXPECT_TRUE(table.sealed());
  struct Row {
    std::string name;
    int bytes;  // how many bytes of its name its group's lead keys are made of
  };
  const std::vector<Row> slots = {
      {"CS", 1},       {"CSX", 1},                        // the group shares all of its shorter name
      {"MATH0042", 2}, {"MATH0107", 2}, {"MATH1000", 2},  // where 0107 and 1000 differ, and 0042 and 0107
      {"PHYS12", 1},   {"PHYS12", 1},   {"PHYS13", 1},
      {"Q", 1},        {nulA, 1},       {nulB, 1},  // "Q" ends where the others have a NUL
      {"Z", 0},                                     // one record: nothing to tell apart
  };
  ASSERT_EQ(placed, static_cast<int>(slots.size()));
  for (int k = 0; k < placed; ++k) {
    const Row& row = slots[static_cast<std::size_t>(k)];
    EXPECT_EQ(table[k].name, row.name) << "slot " << k;
    EXPECT_EQ(table.leadBytes(k), row.bytes) << "slot " << k;
  }
  const std::vector<std::pair<std::string, int>> lookups = {
      {"CS", 0},        {"CSX", 1},     {"MATH0107", 3}, {"PHYS12", 5},
      {"PHYS13", 7},    {"Q", 8},       {nulB, 10},      {"Z", 11},
      {"MATH", -1},      // stops inside what its group shares
      {"MATX0107", -1},  // differs inside it, with a member's lead key
      {"PHYS1", -1},    {"PHYS14", -1}, {"ZZ", -1},      {std::string("Q\0", 2), -1},
      {"C", -1},        {"", -1}};
  for (const auto& [name, slot] : lookups) {
    EXPECT_EQ(table.findCourse(placed, std::string_view(name)), slot) << name.size() << "-byte name " << name;
  }
  table.insertInOrder(placed, Course("MATH0108"));  // drops the lead keys, and is found
  EXPECT_FALSE(table.sealed());
  EXPECT_EQ(table.findCourse(placed, std::string_view("MATH0108")), 4);
  EXPECT_EQ(table.findCourse(placed, std::string_view("MATH1000")), 5);
}

// The lead keys of a group tell apart names that differ at places far apart
// (departments of one first letter, and the courses of each), order like the
// names, and tie only where the group's names differ at more places than 16
// bits hold: the full keys then tell the tied names apart.
TEST(KeyedCourseTableTest, LeadKeysTellNamesApartWhereTheirGroupsDiffer) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // in order
    std::vector<std::string> tied;   // names whose lead key is that of the name before
    std::vector<std::string> absent;
  };
  const std::string highByte("K\xFF\x01\x01", 4);
  const std::vector<Case> cases = {
      {"departments of one first letter",
       {"2026FA-ART0100", "2026FA-MATH0042", "2026FA-MATH0107", "2026FA-MECH0042", "2026FA-MECH0043", "2026FA-MUSC0042",
        "2026FA-MUSC9107", "2026FA-MUSC9108"},
       {},
       {"2026FA-MATH0043", "2026FA-MXSC0042", "2026FA-MUSC0107", "2026FA-MECH004", "2026FA-MECH00421",
        "2026FA-MATH9042", "2026FA-M"}},
      {"more places than the key holds",
       {"J", "K\x01\x01\x01", "K\x01\x01\x02", "K\x01\x11\x01", "K\x01\x11\x80", "K\x01\x11\x81", "K\x02\x01\x01",
        highByte},
       {"K\x01\x01\x02", "K\x01\x11\x81"},  // differ in bits the key has no room for
       {"K\x01\x11\x02", "K\x01\x12\x01", "K\x03\x01\x01", "K\xFF\x01\x02", "K\x01", "K"}},
      {"names that end where others go on", {"AB", "ABC", "ABCD", "ABD", "AC"}, {}, {"A", "ABCE", "ABB", "AD"}},
  };
  for (const Case& c : cases) {
    KeyedCourseTable table(static_cast<int>(c.names.size()));
    int placed = 0;
    for (const std::string& name : c.names) {
      table.insertInOrder(placed, Course(name));
    }
    table.seal();
    for (int k = 0; k < placed; ++k) {
      const std::string& name = c.names[static_cast<std::size_t>(k)];
      EXPECT_EQ(table[k].name, name) << c.what << ", slot " << k;
      EXPECT_EQ(table.findCourse(placed, name), k) << c.what << ", slot " << k;
      // Lead keys order within a group: the records of one first byte past
      // the shared prefix.
      const std::size_t at = table.sharedPrefix();
      if (k > 0 && name.substr(at, 1) == c.names[static_cast<std::size_t>(k) - 1].substr(at, 1)) {
        const bool tied = std::find(c.tied.begin(), c.tied.end(), name) != c.tied.end();
        if (tied) {
          EXPECT_EQ(table.leadKey(k), table.leadKey(k - 1)) << c.what << ", slot " << k;
        } else {
          EXPECT_LT(table.leadKey(k - 1), table.leadKey(k)) << c.what << ", slot " << k;
        }
      }
    }
    for (const std::string& name : c.absent) {
      EXPECT_EQ(table.findCourse(placed, name), -1) << c.what << ", " << name.size() << "-byte name";
    }
  }
}

// The tool seals its table once, when it is loaded; a table sealed and then
// inserted into still finds every name, the new ones included, sealed again
// or not.
TEST(KeyedCourseTableTest, AnInsertionAfterSealingIsSeenByLookups) {
  KeyedCourseTable table(3);
  int placed = 0;
  table.insertInOrder(placed, Course("MATH"));
  table.seal();
  table.insertInOrder(placed, Course("ART"));  // before it, with a lesser lead key
  EXPECT_EQ(table.findCourse(placed, "ART"), 0);
  EXPECT_EQ(table.findCourse(placed, "MATH"), 1);
  table.seal();
  table.insertInOrder(placed, Course("BIO"));
  EXPECT_EQ(table.findCourse(placed, "BIO"), 1);
  EXPECT_EQ(table.findCourse(placed, "MATH"), 2);
}

}  // namespace
