#include "catalogue/lead_key.h"

#include <cstddef>

#include "catalogue/key_scan.h"

std::uint32_t leadKeyOf(const std::string& name, int offset) {
  return bigEndianAt<std::uint32_t>(name, static_cast<std::size_t>(offset));
}

void prepareLeadKeys(const Course courses[], NameKeys& keys, int numCourses) {
  // In a table in name order, what the first and the last name share, every
  // name between them shares too.
  std::size_t shared = 0;
  if (numCourses > 0) {
    const std::string& first = courses[0].name;
    const std::string& last = courses[numCourses - 1].name;
    while (shared < first.size() && shared < last.size() && first[shared] == last[shared]) {
      ++shared;
    }
  }
  keys.leadOffset = static_cast<int>(shared);
  for (int k = 0; k < numCourses; ++k) {
    keys.lead[k] = leadKeyOf(courses[k].name, keys.leadOffset);
  }
}

int firstLeadNotLess(const std::uint32_t lead[], int from, int numKeys, std::uint32_t key) {
  return keyscan::chosen().lead(lead, from, numKeys, key);
}
