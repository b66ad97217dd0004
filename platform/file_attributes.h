// What a file is besides its bytes -- owner, group, permission bits,
// extended attributes (ACLs among them on Linux) -- handed from the file a
// new one replaces to that new file.

#ifndef ENROLL_PLATFORM_FILE_ATTRIBUTES_H_
#define ENROLL_PLATFORM_FILE_ATTRIBUTES_H_

// Gives the file open on to the owner, group and extended attributes of the
// file open on from (not its security label, such as SELinux's, which the
// system gives a new file by its own policy); an access ACL that to took
// from its folder is removed when from has none. Returns 0, or the errno
// value of the first that could not be given (EPERM: another user's file, a
// group the runner is not in); the new file may then have some of them.
// Windows: nothing to do.
int keepOwnerAndExtendedAttributes(int from, int to);

// Gives the file open on to the permission bits of the file open on from,
// set-user and set-group bits among them. Made after the last write to to,
// which would clear those, and after keepOwnerAndExtendedAttributes, so that
// they are only ever on a file of from's owner. Returns 0, or the errno
// value of the failure. Windows: nothing to do.
int keepPermissionBits(int from, int to);

// Gives the file open on fd, new in the folder open on folder, the
// permission bits of a file the tool creates: readable and writable by all,
// less the umask, or, in a folder with a default ACL, that ACL as a plain
// creation gets it; made after its last write. Returns 0, or the errno
// value of the failure. Windows: nothing to do.
int giveNewFileMode(int folder, int fd);

#endif  // ENROLL_PLATFORM_FILE_ATTRIBUTES_H_
