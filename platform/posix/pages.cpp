#include "platform/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

int mapFlags() {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;
#endif
  return flags;
}

#if defined(MADV_HUGEPAGE)

// The size of a large page where the system has them (Linux on x86-64 and
// aarch64 with 4 KiB pages). A run of at least half this size is taken in
// whole large pages, aligned: making one present costs about a tenth of
// making its 512 small pages present, and giving it back much less too.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeRun = kLargePage / 2;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

std::size_t largeRunSize(std::size_t size) { return (size + kLargePage - 1) / kLargePage * kLargePage; }

// size whole large pages, aligned, made present; nullptr when the mapping
// cannot be had, for the caller to take small pages instead.
char* takeLargePages(std::size_t size) {
  const std::size_t mapped = size + kLargePage;
  if (mapped < size) {
    return nullptr;
  }
  void* const at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) {
    return nullptr;
  }
  char* const start = static_cast<char*>(at);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  char* const aligned = start + ((kLargePage - address % kLargePage) % kLargePage);
  if (aligned > start) {
    munmap(start, static_cast<std::size_t>(aligned - start));
  }
  char* const end = start + mapped;
  if (end > aligned + size) {
    munmap(aligned + size, static_cast<std::size_t>(end - (aligned + size)));
  }
  // Advice only: where large pages are refused the pages are small ones.
  madvise(aligned, size, MADV_HUGEPAGE);
  if (madvise(aligned, size, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
    // A kernel that does not know the advice: each page is made present by
    // a write, a large page by the first write into it.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::size_t k = 0; k < size; k += page) {
      static_cast<volatile char*>(aligned)[k] = 0;
    }
  }
  return aligned;
}

#endif

}  // namespace

char* takePages(std::size_t size) {
  if (size == 0) {
    return nullptr;
  }
#if defined(MADV_HUGEPAGE)
  // releasePages gives back the same rounded size whichever pages these are.
  if (size >= kLargeRun) {
    const std::size_t large = largeRunSize(size);
    if (large < size) {
      return nullptr;
    }
    char* const pages = takeLargePages(large);
    if (pages != nullptr) {
      return pages;
    }
    size = large;
  }
#endif
  void* const pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, mapFlags(), -1, 0);
  return pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
}

void releasePages(char* pages, std::size_t size) {
  if (pages == nullptr) {
    return;
  }
#if defined(MADV_HUGEPAGE)
  if (size >= kLargeRun) {
    size = largeRunSize(size);
  }
#endif
  munmap(pages, size);
}
