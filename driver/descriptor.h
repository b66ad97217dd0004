// The few calls on the system's file descriptors that the driver makes, one
// spelling for POSIX and Windows (whose C library has the same calls with a
// leading underscore, and text mode on its descriptors: LF written becomes
// CR LF).

#ifndef ENROLL_DRIVER_DESCRIPTOR_H_
#define ENROLL_DRIVER_DESCRIPTOR_H_

#include <cstddef>

// Writes all size bytes of data to fd, in as few writes as the system takes.
// Returns 0, or the errno value of the failure.
int writeAll(int fd, const char* data, std::size_t size);

// Opens path for writing in text mode, creating it (readable and writable by
// all, less the umask) when it is missing, never truncating it. Returns the
// descriptor, or -1 with errno set.
int openForWritingUntruncated(const char* path);

// Empties the file open on fd. Returns 0, or the errno value of the failure.
int truncateToEmpty(int fd);

// Closes fd. Returns 0, or the errno value of the failure.
int closeDescriptor(int fd);

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null where they were
// closed), so that no file the tool opens gets one of them by chance and
// receives what is meant for standard output or standard error. Does nothing
// on Windows.
void keepStandardDescriptorsOpen();

#endif  // ENROLL_DRIVER_DESCRIPTOR_H_
