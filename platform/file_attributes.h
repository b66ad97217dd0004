// What a file is besides its bytes -- owner, group, permission bits,
// extended attributes (ACLs among them on Linux) -- handed from the file a
// new one replaces to that new file.

#ifndef ENROLL_PLATFORM_FILE_ATTRIBUTES_H_
#define ENROLL_PLATFORM_FILE_ATTRIBUTES_H_

// Gives the file open on to the owner, group, permission bits and extended
// attributes of the file open on from (not its security label, such as
// SELinux's, which the system gives a new file by its own policy). The owner first, so that no bit that
// a change of owner clears is lost, and no set-user or set-group bit is ever
// on a file of another owner. Returns 0, or the errno value of the first
// that could not be given (EPERM: another user's file, a group the runner is
// not in); the new file may then have some of them. Windows: nothing to do.
int keepAttributes(int from, int to);

// Gives the file open on fd the permission bits of a file the tool creates:
// readable and writable by all, less the umask. Returns 0, or the errno
// value of the failure. Windows: nothing to do.
int giveNewFileMode(int fd);

#endif  // ENROLL_PLATFORM_FILE_ATTRIBUTES_H_
