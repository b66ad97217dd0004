#include "platform/pages.h"

#include <sys/mman.h>

char* takePages(std::size_t size) {
  if (size == 0) {
    return nullptr;
  }
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
  flags |= MAP_POPULATE;
#endif
  void* const pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  return pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
}

void releasePages(char* pages, std::size_t size) {
  if (pages != nullptr) {
    munmap(pages, size);
  }
}
