#include "enrollment/enrollment.h"

#include <iostream>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace {

// The whitespace of the file formats. Fixed here rather than asked of the
// stream's locale, which would cost a facet lookup for every request.
bool isSpace(std::streambuf::int_type c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips whitespace, as std::ws does: reaching the end of the input sets
// eofbit, and a stream that is not good is left alone. Returns whether a line
// feed was skipped.
bool skipSpace(std::istream& in) {
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  bool lineFeed = false;
  std::streambuf& buffer = *in.rdbuf();
  for (std::streambuf::int_type c = buffer.sgetc();; c = buffer.snextc()) {
    if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
      in.setstate(std::ios::eofbit);
      return lineFeed;
    }
    if (!isSpace(c)) {
      return lineFeed;
    }
    lineFeed = lineFeed || c == '\n';
  }
}

// Reads a token into token, as in >> token does: whitespace first is
// skipped; the whitespace that ends the token is not consumed; the end of the
// input sets eofbit; reading nothing sets failbit and leaves token unchanged;
// a token too long for memory sets badbit, as the library's own extractions
// do, instead of throwing.
void readToken(std::istream& in, std::string& token) {
  skipSpace(in);
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return;
  }
  token.clear();
  try {
    std::streambuf& buffer = *in.rdbuf();
    for (std::streambuf::int_type c = buffer.sgetc(); !isSpace(c); c = buffer.snextc()) {
      if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
        in.setstate(std::ios::eofbit);
        return;
      }
      token += std::streambuf::traits_type::to_char_type(c);
    }
  } catch (const std::bad_alloc&) {
    in.setstate(std::ios::badbit);
  } catch (const std::length_error&) {
    in.setstate(std::ios::badbit);
  }
}

// Whether the request just read is unusable: a name did not fit in memory
// (badbit), or the input's buffer reports a read error (its pubsync() fails).
// Either way badbit is set, so that the caller stops.
bool readFailed(std::istream& in) {
  if (!in.bad() && in.rdbuf()->pubsync() == -1) {
    in.setstate(std::ios::badbit);
  }
  return in.bad();
}

}  // namespace

int processEnrollments(std::istream& enrollmentIn, int numCourses, CourseTable& courses) {
  // The course token is read straight into the lookup key.
  Course searchFor;
  std::string& courseName = searchFor.name;
  std::string studentName;
  int withoutStudent = 0;
  readToken(enrollmentIn, courseName);
  // End of file alone does not stop the loop: a last request with a course
  // name but no student name is still decided. Only a failed read does.
  while (!enrollmentIn.fail()) {
    const bool nameOnLaterLine = skipSpace(enrollmentIn);
    // getline leaves the name alone when it cannot read at all (the course
    // name ended the file), so empty it first. The strings are reused: once
    // they have grown to the longest names a request allocates nothing.
    studentName.clear();
    std::getline(enrollmentIn, studentName);
    // A request is decided only once it was read whole.
    if (readFailed(enrollmentIn)) {
      return withoutStudent;
    }
    // Only the end of the file leaves the name empty.
    if (nameOnLaterLine || studentName.empty()) {
      ++withoutStudent;
    }

    const int index = findCourse(courses, numCourses, searchFor);
    if (index >= 0 && courses[index].enrolled < courses[index].capacity) {
      std::cout << studentName << " has enrolled in " << courseName << std::endl;
      courses.enrollOne(index);
    } else {
      std::cout << studentName << " cannot be enrolled in " << courseName << std::endl;
    }

    readToken(enrollmentIn, courseName);
  }
  readFailed(enrollmentIn);
  return withoutStudent;
}
