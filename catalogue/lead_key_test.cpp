#include "catalogue/lead_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/keyed_table.h"

namespace {

KeyedTable tableOf(const std::vector<std::string>& namesInOrder) {
  std::vector<Course> records;
  for (const std::string& name : namesInOrder) {
    records.emplace_back(name);
  }
  KeyedTable table(records);
  table.prepareLeads();
  return table;
}

TEST(LeadKeyTest, FollowsThePrefixEveryNameShares) {
  KeyedTable table = tableOf({"2026FA-ART0001", "2026FA-MATH0042", "2026FA-MUS"});
  EXPECT_EQ(table.leadOffset, 7);
  EXPECT_EQ(table.lead, (std::vector<std::uint32_t>{0x41525430, 0x4D415448, 0x4D555300}));  // ART0 MATH MUS\0

  // The shared prefix is what the first and the last name share.
  EXPECT_EQ(tableOf({"A", "B"}).leadOffset, 0);
  EXPECT_EQ(tableOf({"CS1", "CS10", "CS2"}).leadOffset, 2);
  EXPECT_EQ(tableOf({"", "X"}).leadOffset, 0);
  EXPECT_EQ(tableOf({"SAME", "SAME"}).leadOffset, 4);
  EXPECT_EQ(tableOf({}).leadOffset, 0);
}

TEST(LeadKeyTest, LookupsOnlyFindNamesWithThePrefix) {
  KeyedTable table = tableOf({"2026FA-ART0001", "2026FA-MATH0042", "2026FA-MATH0042", "2026FA-MUS"});
  const int n = table.size();
  const auto find = [&](const std::string& name) {
    return findCourse(table.courses.data(), table.keys(), n, Course(name));
  };
  EXPECT_EQ(find("2026FA-MATH0042"), 1);  // the first of two
  EXPECT_EQ(find("2026FA-MUS"), 3);
  EXPECT_EQ(find("2026FA-ART0001"), 0);
  EXPECT_EQ(find("2026FA-MATH0043"), -1);  // a lead key tie, then the name
  EXPECT_EQ(find("2026FA-MU"), -1);
  EXPECT_EQ(find("2026FA-"), -1);  // the prefix alone
  EXPECT_EQ(find("2026F"), -1);    // shorter than the prefix
  EXPECT_EQ(find("2026FB-ART0001"), -1);
  EXPECT_EQ(find("1999FA-ART0001"), -1);
}

}  // namespace
