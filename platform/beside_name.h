// What the neutral part of the file place (platform/file_place.cpp) and each
// platform's source share: the names of new files beside a place, and the
// one call that creates such a file, which each platform makes its own way.

#ifndef ENROLL_PLATFORM_BESIDE_NAME_H_
#define ENROLL_PLATFORM_BESIDE_NAME_H_

#include <cstddef>

#include "platform/file_place.h"

// Writes the folder part of the place's name (on Windows the path up to its
// last separator; on POSIX nothing) and ".NAME.enroll-" for the name after
// it into prefix, NAME shortened at a character's start so that the pid, a
// dash and six letters still fit in a name of 255 bytes. Returns its
// length, or 0 with errno EISDIR when the place's name ends in a separator.
std::size_t besidePrefix(const FilePlace& place, char (&prefix)[kBesideNameSize]);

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

#endif  // ENROLL_PLATFORM_BESIDE_NAME_H_
