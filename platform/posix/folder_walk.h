// The walk of a path to its folder on POSIX, one part at a time, and the
// rule for the links met on the way: what the sources of a file's place in
// platform/posix/ share. Nothing outside platform/posix/ includes it.

#ifndef ENROLL_PLATFORM_POSIX_FOLDER_WALK_H_
#define ENROLL_PLATFORM_POSIX_FOLDER_WALK_H_

#include <sys/types.h>

#include "platform/file_place.h"

// The most links followed for one path, as the kernel allows.
constexpr int kMostLinks = 40;

// Whether a link owned by linkOwner, in the folder open on folder (AT_FDCWD:
// the root), may be followed (or a file of that owner there written): not
// in a sticky folder that all may write, unless the link is the runner's or
// the folder owner's.
bool mayFollow(int folder, uid_t linkOwner);

// Whether the folder open on folder is one whose links the system makes up
// (/proc/self/fd): what they name is no path to follow by hand.
bool hasSystemLinks(int folder);

// openat, again after a signal. A file it creates is readable and writable
// by its owner alone.
int retryOpenat(int folder, const char* name, int flags);

// Opens the folder part of path (up to its last slash; "." when it has none)
// relative to at, one part at a time, so that every symbolic link on the way
// is followed under mayFollow's rule in the folder it is in, and copies the
// last part to name ("." when path ends with a slash, so that a folder is
// found to be one); links counts the links followed, at most kMostLinks.
// Done with the folder open on folder, untrustedLink, or failed.
PlaceResult openFolderOf(int at, const char* path, char (&name)[FilePlace::kNameSize], int& links, int& folder);

#endif  // ENROLL_PLATFORM_POSIX_FOLDER_WALK_H_
