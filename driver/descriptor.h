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
// all, less the umask) when it is missing, never truncating it; for reading
// too where the file allows it, so that what it holds can be checked first.
// Returns the descriptor, or -1 with errno set.
int openForWritingUntruncated(const char* path);

// Opens path for reading if it names a regular file now; a FIFO or a device
// is not opened, as that could block or do something. Returns the
// descriptor, or -1.
int openRegularFileForReading(const char* path);

// Reads up to size bytes from fd at its position (text mode on Windows).
// Returns how many were read, 0 at the end of the file, or -1 with errno set.
long readSome(int fd, char* data, std::size_t size);

// The size of the file open on fd in bytes, which leaves fd at the start of
// the file; -1 with errno set when fd cannot seek.
long long sizeFromStart(int fd);

// Moves fd to the start of its file. Returns 0, or the errno value of the
// failure.
int seekToStart(int fd);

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
