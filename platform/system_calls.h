// What the platform-neutral sources of platform/ (descriptor.cpp,
// file_place.cpp) and each platform's sources share: the calls each platform
// makes its own way ("Platform:" below), and the names of new files beside a
// place. Nothing outside platform/ includes it.

#ifndef ENROLL_PLATFORM_SYSTEM_CALLS_H_
#define ENROLL_PLATFORM_SYSTEM_CALLS_H_

#include <cstddef>

#include "platform/file_place.h"

// Writes the folder part of the place's name (on Windows the path up to its
// last separator; on POSIX nothing) and ".NAME.enroll-" for the name after
// it into prefix, NAME shortened at a character's start so that the pid, a
// dash and six letters still fit in a name of 255 bytes, and the three
// numbers of the name a new file takes just before its exchange (see
// renameInPlace). Returns its length, or 0 with errno EISDIR when the place's
// name ends in a separator.
std::size_t besidePrefix(const FilePlace& place, char (&prefix)[kBesideNameSize]);

// The room for one file's number, in hexadecimal, in the name a new file
// takes just before its exchange.
constexpr std::size_t kNumberRoom = 16;

// The process id in the rest of a new file's name after its prefix
// ("PID-XXXXXX"), or 0 when the rest is not of that form.
long pidOfBesideName(const char* rest);

// Platform: where the name in the place's name begins, after its folder
// part.
std::size_t nameStartInPlace(const FilePlace& place);

// Platform: creates the new file name beside the place as
// createBesideInPlace describes, exclusively. Returns the descriptor, or -1
// with errno set (EEXIST when the name is taken).
int createNewInPlace(const FilePlace& place, const char* name);

// Platform: opens path for writing, and for reading too where reading, in
// text mode, creating it (readable and writable by all, less the umask) when
// it is missing, never truncating it. Returns the descriptor, or -1 with
// errno set.
int openWritable(const char* path, bool reading);

// Platform: moves fd to the end of its file. Returns the position there, the
// file's size, or -1 with errno set.
long long seekToEnd(int fd);

#endif  // ENROLL_PLATFORM_SYSTEM_CALLS_H_
