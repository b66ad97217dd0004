#include "catalogue/name_arena.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

std::string_view NameArena::keep(std::string_view name) {
  if (name.empty()) {
    return {};
  }
  if (name.size() > left_) {
    // A name longer than a block gets a block of its own.
    const std::size_t size = std::max(kBlockSize, name.size());
    std::unique_ptr<char[]> block(new (std::nothrow) char[size]);
    if (!block) {
      failed_ = true;
      return {};
    }
    try {
      blocks_.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
      failed_ = true;
      return {};
    } catch (const std::length_error&) {
      failed_ = true;
      return {};
    }
    free_ = blocks_.back().get();
    left_ = size;
  }
  char* const kept = free_;
  std::memcpy(kept, name.data(), name.size());
  free_ += name.size();
  left_ -= name.size();
  return {kept, name.size()};
}
