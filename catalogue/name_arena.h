// The bytes of a table's names, kept for the table's whole life.
//
// A record's name is a view (catalogue/course.h); the table it is placed in
// owns the bytes it views, here. Names are appended to blocks that never move
// once a name is in them, so a view stays valid until the arena goes, and a
// record is plain bytes that an insertion shifts as one move. Sizes are
// 64-bit: no name is too long for the arena but for memory. Not copyable.

#ifndef ENROLL_CATALOGUE_NAME_ARENA_H_
#define ENROLL_CATALOGUE_NAME_ARENA_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// A name kept in an arena with its length in front of its bytes: one pointer,
// half of a view, for a record that an insertion moves. Null is the empty
// name. Intentionally copyable: it only points at the bytes.
class CountedName {
 public:
  CountedName() = default;

  // The name's bytes. REQUIRES: the arena that keeps them is alive.
  std::string_view view() const {
    if (at_ == nullptr) {
      return {};
    }
    std::size_t size = 0;
    std::memcpy(&size, at_, sizeof size);
    return {at_ + sizeof size, size};
  }

 private:
  friend class NameArena;
  explicit CountedName(const char* at) : at_(at) {}

  const char* at_ = nullptr;  // the length, then the bytes
};

class NameArena {
 public:
  NameArena() = default;
  NameArena(const NameArena&) = delete;
  NameArena& operator=(const NameArena&) = delete;
  ~NameArena() = default;

  // A copy of name's bytes in the arena, viewed; an empty view, and failed()
  // from then on, when memory for it cannot be had.
  std::string_view keep(std::string_view name);

  // A copy of name's bytes with its length in front, as a CountedName; the
  // empty name, and failed() from then on, when memory for it cannot be had.
  CountedName keepCounted(std::string_view name);

  // Whether memory for a name could not be had.
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  // Room for size bytes, or null (and failed()) when it cannot be had.
  char* take(std::size_t size);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // the unused end of the last block
  std::size_t left_ = 0;
  bool failed_ = false;
};

#endif  // ENROLL_CATALOGUE_NAME_ARENA_H_
