// The system's file calls that the tool makes, one spelling for POSIX and
// Windows. On Windows every file is opened by the wide form of its UTF-8 name
// (platform/wide_name.h), and its descriptors are in text mode: a LF written
// becomes CR LF.

#ifndef ENROLL_PLATFORM_DESCRIPTOR_H_
#define ENROLL_PLATFORM_DESCRIPTOR_H_

#include <cstddef>
#include <cstdio>

// Opens path for reading through the C library, in text mode. Returns the
// stream, or nullptr with errno set.
std::FILE* openStreamForReading(const char* path);

// The descriptor the C library's stream file reads from.
int descriptorOfStream(std::FILE* file);

// Whether a stream opened for reading already reads CR LF as LF: Windows'
// text mode does (and ends the input at a byte 0x1A, Ctrl-Z); elsewhere the
// bytes come as they are.
bool streamsFoldLineEnds();

// Writes all size bytes of data to fd, in as few writes as the system takes,
// going on after a write cut short or interrupted by a signal. Returns 0, or
// the errno value of the failure. The same on every system.
int writeAll(int fd, const char* data, std::size_t size);

// One write of up to size bytes of data to fd. Returns how many were written,
// or -1 with errno set.
long writeSome(int fd, const char* data, std::size_t size);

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

#endif  // ENROLL_PLATFORM_DESCRIPTOR_H_
