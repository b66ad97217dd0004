#include "catalogue/course.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills a table through insertInOrder in the given order.
std::vector<Course> tableOf(const std::vector<Course>& inOrder) {
  std::vector<Course> table(inOrder.size());
  int placed = 0;
  for (const Course& course : inOrder) {
    insertInOrder(table.data(), placed, course);
  }
  EXPECT_EQ(placed, static_cast<int>(inOrder.size()));
  return table;
}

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

TEST(InsertInOrderTest, YieldsAscendingByteOrder) {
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
    EXPECT_EQ(namesOf(tableOf(named(c.inserted))), c.expected);
  }
}

TEST(InsertInOrderTest, EqualNamesKeepInsertionOrder) {
  Course first("ART");
  first.capacity = 1;
  Course second("ART");
  second.capacity = 5;
  const std::vector<Course> table = tableOf({Course("ZOO"), first, Course("ABC"), second});

  EXPECT_EQ(namesOf(table), (std::vector<std::string>{"ABC", "ART", "ART", "ZOO"}));
  EXPECT_EQ(table[1].capacity, 1);
  EXPECT_EQ(table[2].capacity, 5);
  EXPECT_EQ(findCourse(table.data(), 4, Course("ART")), 1);
}

TEST(InsertInOrderTest, LeavesUnplacedSlotsAlone) {
  std::vector<Course> table(3);
  table[2].name = "untouched";
  int placed = 0;
  insertInOrder(table.data(), placed, Course("B"));
  insertInOrder(table.data(), placed, Course("A"));
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(namesOf(table), (std::vector<std::string>{"A", "B", "untouched"}));
}

TEST(FindCourseTest, FindsOnlyExactNames) {
  const std::vector<Course> table = tableOf(named({"", "BIO", "CS1", "CS10", "MATH"}));
  const int n = static_cast<int>(table.size());
  EXPECT_EQ(findCourse(table.data(), n, Course("BIO")), 1);
  EXPECT_EQ(findCourse(table.data(), n, Course("CS10")), 3);
  EXPECT_EQ(findCourse(table.data(), n, Course("MATH")), 4);
  EXPECT_EQ(findCourse(table.data(), n, Course("AAA")), -1);   // before the first name
  EXPECT_EQ(findCourse(table.data(), n, Course("CS")), -1);    // a prefix of a name
  EXPECT_EQ(findCourse(table.data(), n, Course("CS2")), -1);   // between two names
  EXPECT_EQ(findCourse(table.data(), n, Course("ZOO")), -1);   // after the last
  EXPECT_EQ(findCourse(table.data(), n, Course("math")), -1);  // case differs
}

TEST(FindCourseTest, LooksOnlyAtTheGivenLength) {
  const std::vector<Course> table = tableOf(named({"A", "B", "C"}));
  EXPECT_EQ(findCourse(table.data(), 2, Course("C")), -1);
  EXPECT_EQ(findCourse(table.data(), 0, Course("A")), -1);
  EXPECT_EQ(findCourse(nullptr, 0, Course("A")), -1);
}

}  // namespace
