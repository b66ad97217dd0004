/*
 * Takes zeroed, writable memory straight from the system and gives it back.
 */
#include "platform/pages.h"

#include <windows.h>

char* takePages(std::size_t size) {
  if (size == 0) {
    return nullptr;
  }
  return static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void releasePages(char* pages, std::size_t /*size*/) {
  if (pages != nullptr) {
    // MEM_RELEASE demands a size of 0 and frees the whole reservation.
    VirtualFree(pages, 0, MEM_RELEASE);
  }
}
