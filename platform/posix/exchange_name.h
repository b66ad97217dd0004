// What the exchange (exchange.cpp) and the cleanup (leftovers.cpp) share of
// the name a new file takes just before its exchange with the old file,
// which a run killed in between leaves for the next to read:
// ".NAME.enroll-PID-XXXXXX-NEW-OLD-TIME", NEW the new file's number, OLD the
// old file's and TIME the time the new one was last written, in nanoseconds,
// all in hexadecimal. The first writes that name, the second reads it: a
// change to its form changes both. Nothing outside platform/posix/ includes
// it.

#ifndef ENROLL_PLATFORM_POSIX_EXCHANGE_NAME_H_
#define ENROLL_PLATFORM_POSIX_EXCHANGE_NAME_H_

#include <sys/stat.h>

#include <cstdint>

// The time the file was last written, in nanoseconds.
inline std::uint64_t writtenAt(const struct stat& info) {
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000U +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
}

// Whether info is that of a regular file of number index.
inline bool isNumbered(const struct stat& info, std::uint64_t index) {
  return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_ino) == index;
}

#endif  // ENROLL_PLATFORM_POSIX_EXCHANGE_NAME_H_
