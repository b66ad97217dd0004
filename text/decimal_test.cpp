/*
 * Checks the three decimal writers against literal texts, running one table of int counts through
 * all of them.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(DecimalTest, WritesEveryDigitAndGroupsThemInThrees) {
  struct Case {
    int count;
    const char* plain;
    const char* inGroups;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {48000, "48000", "48,000"},
      {200000, "200000", "200,000"},
      {1234567, "1234567", "1,234,567"},
      {INT_MAX, "2147483647", "2,147,483,647"},
  };
  for (const Case& c : cases) {
    // INT_MAX fills both buffers exactly: 10 digits and the NUL take 11 bytes, and 3 commas more
    // make 14.
    char digits[kDecimalSize];
    char groups[kGroupedSize];
    EXPECT_EQ(std::string(decimal(c.count, digits)), c.plain);
    EXPECT_EQ(std::string(grouped(c.count, groups)), c.inGroups);
    char longGroups[kLongGroupedSize];
    EXPECT_EQ(std::string(groupedLong(c.count, longGroups)), c.inGroups);
  }
  // The table's int cannot hold this count; its 19 digits, 6 commas and NUL take 26 bytes.
  char longGroups[kLongGroupedSize];
  EXPECT_EQ(std::string(groupedLong(LLONG_MAX, longGroups)), "9,223,372,036,854,775,807");
}

}  // namespace
