// Whether two paths name one and the same file.

#ifndef ENROLL_DRIVER_SAME_FILE_H_
#define ENROLL_DRIVER_SAME_FILE_H_

// True when path names an existing regular file that is also what other
// names: the same path, another spelling of it, a symbolic link to it or a
// hard link of it. Files are compared by identity (device and file number),
// not by name. False when either does not exist and whenever path is not a
// regular file (a terminal, a pipe, a device): those are never the same file
// in this sense, even when other is the same device.
bool isSameRegularFile(const char* path, const char* other);

#endif  // ENROLL_DRIVER_SAME_FILE_H_
