/*
 * Copies names into blocks by advancing a pointer: keep and keepCounted say how many bytes they
 * need, take finds the room, and a failure sets a flag that nothing here clears.
 */
#include "catalogue/name_arena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/fits_in_memory.h"

char* NameArena::take(std::size_t size) {
  if (size > left_) {
    // A name longer than a block gets a block of its own.
    const std::size_t blockSize = std::max(kBlockSize, size);
    std::unique_ptr<char[]> block(new (std::nothrow) char[blockSize]);
    if (!block) {
      failed_ = true;
      return nullptr;
    }
    // The free pointer and count change only once the block is stored, so a failure leaves the
    // previous block's tail usable for a shorter name.
    if (!fitsInMemory([&] { blocks_.push_back(std::move(block)); })) {
      failed_ = true;
      return nullptr;
    }
    free_ = blocks_.back().get();
    left_ = blockSize;
  }
  char* const taken = free_;
  free_ += size;
  left_ -= size;
  return taken;
}

std::string_view NameArena::keep(std::string_view name) {
  if (name.empty()) {
    return {};
  }
  char* const kept = take(name.size());
  if (kept == nullptr) {
    return {};
  }
  std::memcpy(kept, name.data(), name.size());
  return {kept, name.size()};
}

CountedName NameArena::keepCounted(std::string_view name) {
  const std::size_t size = name.size();
  // The second test keeps the sum below from wrapping; an empty name is no failure.
  if (size == 0 || size > SIZE_MAX - sizeof size) {
    failed_ = failed_ || size != 0;
    return {};
  }
  char* const kept = take(sizeof size + size);
  if (kept == nullptr) {
    return {};
  }
  std::memcpy(kept, &size, sizeof size);
  std::memcpy(kept + sizeof size, name.data(), size);
  return CountedName(kept);
}
