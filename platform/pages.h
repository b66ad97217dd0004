// Memory taken from the system whole pages at a time, for a large store
// that is filled at once.
//
// Where the system allows (Linux), every page of a run is made present by
// the call that takes it: one call for many pages instead of a page fault
// each time a new page is first touched, which costs more than writing it.
// A run of 1 MiB or more is taken in whole large pages of 2 MiB where the
// system gives them (Linux with transparent huge pages on request), its
// size rounded up to a whole number of them: making a large page present
// costs about a tenth of making its 512 small ones present.

#ifndef ENROLL_PLATFORM_PAGES_H_
#define ENROLL_PLATFORM_PAGES_H_

#include <cstddef>

// Takes size bytes of zeroed memory, whole pages, readable and writable.
// Returns nullptr when they cannot be had (or size is 0).
char* takePages(std::size_t size);

// Gives back memory that takePages(size) returned, with the same size.
// Does nothing for nullptr.
void releasePages(char* pages, std::size_t size);

#endif  // ENROLL_PLATFORM_PAGES_H_
