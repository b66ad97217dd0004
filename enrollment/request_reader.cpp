#include "enrollment/request_reader.h"

#include <cstdint>
#include <cstring>

#include "enrollment/stream_areas.h"
#include "platform/fits_in_memory.h"
#include "text/whitespace.h"

namespace {

// Where the first whitespace byte of [at, end) stands, or end. Where the
// machine allows, eight bytes are looked at a time: a byte below '!' sets the
// top bit of its lane in low (the lowest lane set is the first such byte; the
// lanes above it may be set by its borrow), and only that byte is looked at
// alone, since not every byte below '!' is whitespace.
const char* tokenEnd(const char* at, const char* const end) {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr std::uint64_t kBang = 0x2121212121212121ULL;
  constexpr std::uint64_t kTops = 0x8080808080808080ULL;
  while (end - at >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    const std::uint64_t low = (word - kBang) & ~word & kTops;
    if (low == 0) {
      at += 8;
      continue;
    }
    at += __builtin_ctzll(low) / 8;
    if (isAsciiWhitespace(*at)) {
      return at;
    }
    ++at;
  }
#endif
  while (at < end && !isAsciiWhitespace(*at)) {
    ++at;
  }
  return at;
}

}  // namespace

RequestReader::RequestReader(std::streambuf& in) : in_(in), file_(dynamic_cast<InputFile*>(&in)) {}

// Makes sure the get area holds a byte, refilling it when it is used up;
// false at the end of the input. A view marked to keep is moved out of the
// buffer first.
bool RequestReader::fill() {
  if (GetArea::next(in_) < GetArea::end(in_)) {
    return true;
  }
  if (atEnd_) {
    return false;
  }
  if (keep_ != nullptr && !keep_->empty() && keep_->data() != courseJoin_.data()) {
    courseKept_.assign(keep_->data(), keep_->size());
    *keep_ = courseKept_;
  }
  keep_ = nullptr;
  atEnd_ = std::streambuf::traits_type::eq_int_type(in_.sgetc(), std::streambuf::traits_type::eof());
  return !atEnd_;
}

// Skips whitespace, counting its LFs; returns whether there was one. Most
// often there is nothing to skip, or one blank: that is settled here, with
// no call.
inline bool RequestReader::skipSpace() {
  const char* next = GetArea::next(in_);
  const char* const last = GetArea::end(in_);
  if (next < last) {
    if (!isAsciiWhitespace(*next)) {
      return false;
    }
    if (*next == ' ' && last - next >= 2 && !isAsciiWhitespace(next[1])) {
      GetArea::take(in_, next + 1);
      return false;
    }
  }
  return skipSpaceRun();
}

// Skips a run of whitespace, across blocks; returns whether it held a LF.
bool RequestReader::skipSpaceRun() {
  const long long before = line_;
  while (fill()) {
    const char* at = GetArea::next(in_);
    const char* const end = GetArea::end(in_);
    while (at < end && isAsciiWhitespace(*at)) {
      line_ += *at == '\n' ? 1 : 0;
      ++at;
    }
    GetArea::take(in_, at);
    if (at < end) {
      break;
    }
  }
  return line_ != before;
}

bool RequestReader::readCourseName(std::string_view& courseName) {
  keep_ = nullptr;
  skipSpace();
  if (outOfMemory_ || !fill()) {
    return false;
  }
  courseLine_ = line_;
  const char* start = GetArea::next(in_);
  const char* const end = GetArea::end(in_);
  const char* at = tokenEnd(start, end);
  GetArea::take(in_, at);
  if (at < end) {
    courseName = std::string_view(start, static_cast<std::size_t>(at - start));
    keep_ = &courseName;  // in the buffer: moved out of it if it refills
    return true;
  }
  // The name runs on past the buffer: joined in a string of its own.
  if (!joinCourseName(start, at)) {
    outOfMemory_ = true;
    return false;
  }
  courseName = courseJoin_;
  return true;
}

// Joins in courseJoin_ the bytes from start to at, the end of the buffer,
// and the rest of the name in the blocks after it. Returns false when there
// is no memory for it.
bool RequestReader::joinCourseName(const char* start, const char* at) {
  return fitsInMemory([&] {
    courseJoin_.assign(start, at);
    while (fill()) {
      start = GetArea::next(in_);
      const char* const blockEnd = GetArea::end(in_);
      at = tokenEnd(start, blockEnd);
      courseJoin_.append(start, at);
      GetArea::take(in_, at);
      if (at < blockEnd) {
        break;
      }
    }
  });
}

std::string_view RequestReader::readStudentName(bool& onLaterLine) {
  onLaterLine = skipSpace();
  if (!fill()) {
    return {};
  }
  const char* start = GetArea::next(in_);
  const char* end = GetArea::end(in_);
  const auto* lineEnd = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
  if (lineEnd != nullptr) {
    GetArea::take(in_, lineEnd + 1);
    ++line_;
    return {start, static_cast<std::size_t>(lineEnd - start)};
  }
  const bool joined = fitsInMemory([&] {
    studentJoin_.assign(start, end);
    GetArea::take(in_, end);
    while (fill()) {
      start = GetArea::next(in_);
      end = GetArea::end(in_);
      lineEnd = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
      studentJoin_.append(start, lineEnd != nullptr ? lineEnd : end);
      GetArea::take(in_, lineEnd != nullptr ? lineEnd + 1 : end);
      if (lineEnd != nullptr) {
        ++line_;
        break;
      }
    }
  });
  if (!joined) {
    outOfMemory_ = true;
    return {};
  }
  return studentJoin_;
}
