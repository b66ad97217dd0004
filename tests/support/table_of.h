// A course table for tests, filled and sealed as the tool's is.

#ifndef ENROLL_TESTS_SUPPORT_TABLE_OF_H_
#define ENROLL_TESTS_SUPPORT_TABLE_OF_H_

#include <memory>
#include <vector>

#include "catalogue/course_table.h"

// A table of records.size() slots holding records, placed through
// insertInOrder in the order given, then sealed.
inline std::unique_ptr<CourseTable> tableOf(const std::vector<Course>& records) {
  auto table = std::make_unique<CourseTable>(static_cast<int>(records.size()));
  int placed = 0;
  for (const Course& course : records) {
    insertInOrder(*table, placed, course);
  }
  table->seal();
  return table;
}

// The records of a table, slot by slot.
inline std::vector<Course> recordsOf(const CourseTable& table) {
  std::vector<Course> records;
  for (int k = 0; k < table.size(); ++k) {
    records.push_back(table[k]);
  }
  return records;
}

#endif  // ENROLL_TESTS_SUPPORT_TABLE_OF_H_
