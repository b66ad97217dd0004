#include "catalogue/course.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/lead_key.h"
#include "tests/support/keyed_table.h"

namespace {

// The forms of the table's operations, behind one face, so that every test
// below runs on each: the plain comparison of names, the keys, and the keys
// with lead keys.
struct PlainForm {
  explicit PlainForm(std::size_t size) : courses(size) {}
  void insert(int& placed, Course course) { insertInOrder(courses.data(), placed, std::move(course)); }
  int find(int numCourses, const Course& searchFor) const { return findCourse(courses.data(), numCourses, searchFor); }
  std::vector<Course> courses;
};

struct KeyedForm : KeyedTable {
  using KeyedTable::KeyedTable;
  void insert(int& placed, Course course) { insertInOrder(courses.data(), keys(), placed, std::move(course)); }
  int find(int numCourses, const Course& searchFor) {
    return findCourse(courses.data(), keys(), numCourses, searchFor);
  }
};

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
// The keys and, for lookups, the lead keys of the table as it then is.
struct LeadForm : KeyedTable {
  using KeyedTable::KeyedTable;
  void insert(int& placed, Course course) { insertInOrder(courses.data(), keys(), placed, std::move(course)); }
  int find(int numCourses, const Course& searchFor) {
    NameKeys made = keys();
    prepareLeadKeys(courses.data(), made, numCourses);
    return findCourse(courses.data(), made, numCourses, searchFor);
  }
};

using Forms = testing::Types<PlainForm, KeyedForm, LeadForm>;

// Names the tests after the form they run on.
struct FormName {
  template <typename Form>
  static std::string GetName(int) {
    if (std::is_same_v<Form, PlainForm>) {
      return "Plain";
    }
    return std::is_same_v<Form, KeyedForm> ? "Keyed" : "LeadKeyed";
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

std::vector<std::string> namesOf(const std::vector<Course>& table) {
  std::vector<std::string> names;
  for (const Course& course : table) {
    names.push_back(course.name);
  }
  return names;
}

TEST(CourseTest, DefaultRecordIsEmpty) {
  const Course course;
  EXPECT_EQ(course.name, "");
  EXPECT_EQ(course.capacity, 0);
  EXPECT_EQ(course.enrolled, 0);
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
    EXPECT_EQ(namesOf(this->tableOf(named(c.inserted)).courses), c.expected);
  }
}

TYPED_TEST(TableTest, EqualNamesKeepInsertionOrder) {
  Course first("ART");
  first.capacity = 1;
  Course second("ART");
  second.capacity = 5;
  TypeParam table = this->tableOf({Course("ZOO"), first, Course("ABC"), second});

  EXPECT_EQ(namesOf(table.courses), (std::vector<std::string>{"ABC", "ART", "ART", "ZOO"}));
  EXPECT_EQ(table.courses[1].capacity, 1);
  EXPECT_EQ(table.courses[2].capacity, 5);
  EXPECT_EQ(table.find(4, Course("ART")), 1);
}

TYPED_TEST(TableTest, InsertLeavesUnplacedSlotsAlone) {
  TypeParam table(3);
  table.courses[2].name = "untouched";
  int placed = 0;
  table.insert(placed, Course("B"));
  table.insert(placed, Course("A"));
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(namesOf(table.courses), (std::vector<std::string>{"A", "B", "untouched"}));
}

TYPED_TEST(TableTest, FindsOnlyExactNames) {
  const std::string nul("MATH\0", 5);
  TypeParam table =
      this->tableOf(named({"", "BIO", "CS1", "CS10", "MATH", nul, "TERM-2026-FALL-A", "TERM-2026-FALL-AB"}));
  const int n = static_cast<int>(table.courses.size());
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

TYPED_TEST(TableTest, FindLooksOnlyAtTheGivenLength) {
  TypeParam table = this->tableOf(named({"A", "B", "C"}));
  EXPECT_EQ(table.find(2, Course("C")), -1);
  EXPECT_EQ(table.find(0, Course("A")), -1);
  EXPECT_EQ(findCourse(nullptr, 0, Course("A")), -1);
  EXPECT_EQ(findCourse(nullptr, NameKeys{}, 0, Course("A")), -1);
}

}  // namespace
