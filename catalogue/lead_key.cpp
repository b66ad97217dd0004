#include "catalogue/lead_key.h"

#include <cstddef>

#include "catalogue/key_scan.h"

std::uint32_t leadKeyOf(const std::string& name, int offset) {
  std::uint32_t value = 0;
  for (std::size_t k = static_cast<std::size_t>(offset); k < static_cast<std::size_t>(offset) + 4; ++k) {
    const std::uint32_t byte = k < name.size() ? static_cast<unsigned char>(name[k]) : 0;
    value = (value << 8) | byte;
  }
  return value;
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
#if ENROLL_HAVE_VECTOR_SCAN && !defined(ENROLL_PORTABLE_SCAN)
  static const bool vector = keyscan::vectorAvailable();
  if (vector) {
    return keyscan::vectorLead(lead, from, numKeys, key);
  }
#endif
  return keyscan::portableLead(lead, from, numKeys, key);
}
