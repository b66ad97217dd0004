#include "catalogue/course.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "catalogue/lead_key.h"

void insertInOrder(Course courses[], int& numPlaced, Course course) {
  assert(numPlaced >= 0);
  int j = numPlaced - 1;
  // One step of an insertion sort: shift every greater record up one slot.
  // Moving a record hands its name over instead of copying the bytes.
  while (j >= 0 && course < courses[j]) {
    courses[j + 1] = std::move(courses[j]);
    --j;
  }
  courses[j + 1] = std::move(course);
  ++numPlaced;
}

int findCourse(const Course courses[], int numCourses, const Course& searchFor) {
  int i = 0;
  // The table is ordered, so the scan may stop at the first name not less than
  // the key; that is also the first of several equal names.
  while (i < numCourses && courses[i] < searchFor) {
    ++i;
  }
  if (i < numCourses && courses[i] == searchFor) {
    return i;
  }
  return -1;
}

void insertInOrder(Course courses[], const NameKeys& keys, int& numPlaced, Course course) {
#ifdef ENROLL_PLAIN_SCAN
  static_cast<void>(keys);
  insertInOrder(courses, numPlaced, std::move(course));
#else
  assert(numPlaced >= 0);
  const NameKey key = nameKeyOf(course.name);
  // The new record goes after every record that is not greater. The keys
  // find that slot; a record whose key equals the new one's is greater only
  // if its name is.
  int j = numPlaced - 1;
  for (;;) {
    j = lastKeyNotGreater(keys, 0, j + 1, key);
    if (j < 0 || keys[j] != key || !(course < courses[j])) {
      break;
    }
    --j;
  }
  // Every record above the slot moves up one, its key with it.
  const int slot = j + 1;
  std::move_backward(courses + slot, courses + numPlaced, courses + numPlaced + 1);
  std::copy_backward(keys.high + slot, keys.high + numPlaced, keys.high + numPlaced + 1);
  std::copy_backward(keys.low + slot, keys.low + numPlaced, keys.low + numPlaced + 1);
  courses[slot] = std::move(course);
  keys.set(slot, key);
  ++numPlaced;
#endif
}

int findCourse(const Course courses[], const NameKeys& keys, int numCourses, const Course& searchFor) {
#ifdef ENROLL_PLAIN_SCAN
  static_cast<void>(keys);
  return findCourse(courses, numCourses, searchFor);
#else
  int i = 0;
  if (keys.leadOffset >= 0 && numCourses > 0) {
    // Every name of the table starts with the prefix the lead keys follow:
    // a name that does not is none of them.
    const std::string& name = searchFor.name;
    const auto offset = static_cast<std::size_t>(keys.leadOffset);
    if (name.size() < offset || name.compare(0, offset, courses[0].name, 0, offset) != 0) {
      return -1;
    }
    // Past every record whose lead key is less, and so whose name is less;
    // the full keys take over where the lead keys tie.
    const std::uint32_t lead = leadKeyOf(name, keys.leadOffset);
    i = firstLeadNotLess(keys.lead, 0, numCourses, lead);
    if (i == numCourses || keys.lead[i] != lead) {
      return -1;
    }
  }
  const NameKey key = nameKeyOf(searchFor.name);
  for (;;) {
    // Past every record whose key is less, and so whose name is less.
    i = firstKeyNotLess(keys, i, numCourses, key);
    if (i == numCourses || keys[i] != key) {
      return -1;  // a greater key is a greater name: the scan stops here
    }
    // An equal key settles nothing: the name does.
    if (!(courses[i] < searchFor)) {
      return courses[i] == searchFor ? i : -1;
    }
    ++i;
  }
#endif
}
