// A course table for tests: the records in a vector and the keys of their
// names beside them, as the tool's stages take them; the lead keys once
// prepareLeads() has made them.

#ifndef ENROLL_TESTS_SUPPORT_KEYED_TABLE_H_
#define ENROLL_TESTS_SUPPORT_KEYED_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "catalogue/course.h"
#include "catalogue/lead_key.h"
#include "catalogue/name_key.h"

struct KeyedTable {
  // numCourses default records; their keys are those of empty names.
  explicit KeyedTable(std::size_t numCourses)
      : courses(numCourses), high(numCourses), low(numCourses), lead(numCourses) {}

  // Records as given (already in name order, if a stage needs that), keyed.
  explicit KeyedTable(std::vector<Course> records) : courses(std::move(records)) {
    for (const Course& course : courses) {
      const NameKey key = nameKeyOf(course.name);
      high.push_back(key.high);
      low.push_back(key.low);
    }
    lead.resize(courses.size());
  }

  NameKeys keys() { return {high.data(), low.data(), lead.data(), leadOffset}; }

  // Makes the lead keys of the table as it is now, for the lookups after.
  void prepareLeads() {
    NameKeys made = keys();
    prepareLeadKeys(courses.data(), made, size());
    leadOffset = made.leadOffset;
  }
  int size() const { return static_cast<int>(courses.size()); }

  std::vector<Course> courses;
  std::vector<std::uint64_t> high;
  std::vector<std::uint64_t> low;
  std::vector<std::uint32_t> lead;
  int leadOffset = -1;
};

#endif  // ENROLL_TESTS_SUPPORT_KEYED_TABLE_H_
