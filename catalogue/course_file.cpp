#include "catalogue/course_file.h"

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/fits_in_memory.h"
#include "text/whitespace.h"

namespace {

// How often a watcher hears of the load: rarely enough to cost nothing.
constexpr int kRecordsBetweenWatches = 4096;

// Whether anything but whitespace is left in in, which must not have failed,
// as far as it can be seen without waiting: an input from a pipe whose
// writer stays open must not hold the run once its last record is in.
bool textFollows(std::istream& in) {
  using Traits = std::istream::traits_type;
  std::streambuf& buffer = *in.rdbuf();
  while (buffer.in_avail() > 0) {
    const Traits::int_type c = buffer.sgetc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      return false;
    }
    if (!isAsciiWhitespace(Traits::to_char_type(c))) {
      return true;
    }
    buffer.sbumpc();
  }
  return false;
}

// Counts the names that the sealed table holds more than once, and keeps the
// first of them. In name order twins are neighbours, so one pass finds them.
void findTwins(const CourseTable& courses, int numCourses, CourseFileReading& reading, std::istream& coursesIn) {
  for (int k = 1; k < numCourses; ++k) {
    const std::string_view name = courses[k].name;
    // Counted once, where the second record of a name follows its first.
    if (!name.empty() && name == courses[k - 1].name && (k < 2 || courses[k - 2].name != name)) {
      if (reading.twinNames++ == 0) {
        if (!fitsInMemory([&] { reading.firstTwin.assign(name.data(), name.size()); })) {
          coursesIn.setstate(std::ios::badbit);
        }
      }
    }
  }
}

}  // namespace

CourseFileReading readCourses(std::istream& coursesIn, int numCourses, CourseTable& courses,
                              const LoadWatcher* watcher) {
  CourseFileReading reading;
  int i = 0;
  // Each name is read into one string, reused, and copied from there into
  // the table, which keeps the bytes.
  std::string name;
  while (i < numCourses) {
    name.clear();
    coursesIn >> name;
    Course course(name);
    // The stream stores its own limit for a number outside 32 bits; a value
    // that could not be read keeps the default capacity of 0 instead.
    std::int32_t capacity = 0;
    if (coursesIn >> capacity) {
      course.capacity = capacity;
      ++reading.wholeRecords;
    } else if (reading.end == CourseFileEnd::asCounted) {
      // The first record not read whole says why. A number outside 32 bits
      // leaves its limit, not 0, even at the end of the file.
      reading.end = coursesIn.eof() && capacity == 0 ? CourseFileEnd::endsEarly : CourseFileEnd::unreadableCapacity;
    }
    insertInOrder(courses, i, course);
    if (courses.outOfMemory()) {
      coursesIn.setstate(std::ios::badbit);  // as when the name did not fit
    }
    if (watcher != nullptr && i % kRecordsBetweenWatches == 0) {
      watcher->seen(watcher->context, i, numCourses);
    }
  }
  if (watcher != nullptr) {
    watcher->seen(watcher->context, numCourses, numCourses);
  }
  if (reading.end == CourseFileEnd::asCounted && !coursesIn.fail() && textFollows(coursesIn)) {
    reading.end = CourseFileEnd::textAfter;
  }
  courses.seal();
  findTwins(courses, numCourses, reading, coursesIn);
  return reading;
}
