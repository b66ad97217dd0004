// The system's file calls that the tool makes, one spelling for POSIX and
// Windows. On Windows every file is opened by the wide form of its UTF-8 name
// (platform/wide_name.h), and its descriptors are in text mode: a LF written
// becomes CR LF.

#ifndef ENROLL_PLATFORM_DESCRIPTOR_H_
#define ENROLL_PLATFORM_DESCRIPTOR_H_

#include <cerrno>
#include <cstddef>

// The room for a path or a name that the tool keeps, with its NUL: PATH_MAX
// on Linux.
constexpr std::size_t kPathSize = 4096;

// The errno value of a call that has just failed: EIO where it set none.
inline int lastError() { return errno != 0 ? errno : EIO; }

// Opens path for reading, in text mode. Returns the descriptor, or -1 with
// errno set.
int openForReading(const char* path);

// Opens path for reading its bytes as they are, in binary mode on Windows
// too (no CR LF folded, no end at a Ctrl-Z). Returns the descriptor, or -1
// with errno set.
int openBytesForReading(const char* path);

// Whether a descriptor opened for reading already reads CR LF as LF: Windows'
// text mode does (and ends the input at a byte 0x1A, Ctrl-Z); elsewhere the
// bytes come as they are.
bool readingFoldsLineEnds();

// Bytes to write, where they are. Intentionally copyable.
struct Bytes {
  const char* data = nullptr;
  std::size_t size = 0;
};

// The most pieces writeAllGathered takes.
constexpr std::size_t kMostGatheredPieces = 16;

// Writes all size bytes of data to fd, in as few writes as the system takes,
// going on after a write cut short or interrupted by a signal, and waiting
// where fd would block (waitUntilWritable). Returns 0, or
// the errno value of the failure. The same on every system.
int writeAll(int fd, const char* data, std::size_t size);

// Goes on writing the size bytes of data to fd, as writeAll does, after a
// first writeSome of all of them returned written, with errno as the write
// left it (so that a caller can make that first write itself where a call
// less counts). Returns 0, or the errno value of the failure.
// REQUIRES: size > 0.
int finishWriting(int fd, const char* data, std::size_t size, long written);

// Writes the count pieces to fd one after another, as writeAll does, in one
// write where the system takes them all at once: on POSIX the system
// gathers them (writev), so a line of any length is one write. On Windows
// they are copied together and written at once where they fit in a few KiB,
// and written one after another where they do not. Returns 0, or the errno
// value of the failure.
// REQUIRES: count <= kMostGatheredPieces.
int writeAllGathered(int fd, const Bytes pieces[], std::size_t count);

// One write of as much of the first count pieces, in order, as the system
// takes at once. Returns how many bytes were written, or -1 with errno set.
// REQUIRES: 0 < count <= kMostGatheredPieces.
long writeSome(int fd, const Bytes pieces[], std::size_t count);

// Waits until fd, open without blocking (O_NONBLOCK, which another program
// may have set on a shared pipe), can take more. Returns 0, or the errno
// value of the failure. Windows: returns 0 at once.
int waitUntilWritable(int fd);

// Opens path for writing in text mode, creating it (readable and writable by
// all, less the umask) when it is missing, never truncating it; for reading
// too where the file allows it, so that what it holds can be checked first.
// Returns the descriptor, or -1 with errno set.
int openForWritingUntruncated(const char* path);

// Opens path for writing only, in text mode, creating it (as above) when it is
// missing and never truncating it. A FIFO waits here for its reader, as for
// any program that writes to one. Returns the descriptor, or -1 with errno
// set.
int openForWritingOnly(const char* path);

// Hands what is written to fd to the disk, with what it takes to read it
// back (fdatasync on Linux, fsync elsewhere, _commit on Windows). Returns 0,
// or the errno value of the failure.
int syncToDisk(int fd);

// Removes the name path. Returns 0, or the errno value of the failure.
int removeFile(const char* path);

// Opens path for reading if it names a regular file now; a FIFO or a device
// is not opened, as that could block or do something. Returns the
// descriptor, or -1 (with errno EBUSY on Windows for a file another program
// holds open without sharing it).
int openRegularFileForReading(const char* path);

// Reads up to size bytes from fd at its position (text mode on Windows).
// Returns how many were read, 0 at the end of the file, or -1 with errno set.
long readSome(int fd, char* data, std::size_t size);

// Where a reader of text takes its bytes from: a function that reads like
// readSome, up to size bytes of source into data. A descriptor
// (readDescriptor), or in tests any source.
using ReadFunction = long (*)(void* source, char* data, std::size_t size);

// readSome as a ReadFunction: source points to the descriptor, an int.
long readDescriptor(void* source, char* data, std::size_t size);

// The size of the file open on fd in bytes, which leaves fd at the start of
// the file; -1 with errno set when fd cannot seek.
long long sizeFromStart(int fd);

// Moves fd to the start of its file. Returns 0, or the errno value of the
// failure.
int seekToStart(int fd);

// Empties the file open on fd. Returns 0, or the errno value of the failure.
int truncateToEmpty(int fd);

// Creates a file of no name for bytes on their way, readable and writable,
// gone once it is closed (in memory, or in the folder for temporary files).
// Returns the descriptor, or -1 with errno set.
int createScratchFile();

// Makes sure that the file open on fd has room for size bytes from its start,
// so that writing them cannot run out of space; its bytes and its size are left
// as they are where the system can reserve room beyond a file's end (Linux),
// and it is made size bytes long elsewhere. Returns 0, or the errno value of
// the failure (ENOSPC, EFBIG, EDQUOT). Where the file system cannot reserve
// room, it is not reserved.
int reserveSpace(int fd, long long size);

// Waits until no other process holds the file open on fd locked, then
// holds it locked until fd is closed, so that two runs that write one file
// in place write it one after the other. Returns 0, or the errno value of
// the failure; a file system without locks is not locked. Windows: nothing
// is locked.
int lockWhileOpen(int fd);

// Writes the first size bytes of the file open on from over the start of the
// file open on to, byte for byte, then cuts to at size bytes where it is a
// regular file. Returns 0, or the errno value of the failure.
int copyOver(int from, int to, long long size);

// A second descriptor of the file open on fd, sharing its position and its
// locks, not inherited by other programs; -1 with errno set when there is
// none.
int duplicateDescriptor(int fd);

// Cuts the regular file open on fd at its position, so that nothing it held
// beyond what was just written is left after it; a file open for appending,
// and any other kind of file, is left as it is. Returns 0, or the errno value
// of the failure. Windows: nothing is cut.
int truncateAtPosition(int fd);

// Closes fd. Returns 0, or the errno value of the failure.
int closeDescriptor(int fd);

#endif  // ENROLL_PLATFORM_DESCRIPTOR_H_
