// What file an open descriptor is, so that two opened files can be told to be
// one and the same whatever names led to them.
//
// The identity is read from the open file, never looked up by name: on POSIX
// the device and inode of fstat(), on Windows the volume serial number and
// file index of GetFileInformationByHandle(). Only regular files have an
// identity worth comparing; devices, pipes and terminals never count as the
// same file as anything, so that /dev/null or a terminal may be named twice.
// Intentionally copyable.

#ifndef ENROLL_PLATFORM_FILE_IDENTITY_H_
#define ENROLL_PLATFORM_FILE_IDENTITY_H_

#include <cstdint>

struct FileIdentity {
  bool regular = false;  // a regular file, and the numbers below were read
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
};

// The identity of the file open on descriptor fd (a C library descriptor on
// Windows too); not regular when fd is not open or cannot be examined.
FileIdentity identityOfDescriptor(int fd);

// What kind of file a path names or a descriptor is open on.
enum class FileKind {
  missing,  // nothing by that name
  regular,
  fifo,   // a FIFO or a pipe
  other,  // a device, a terminal, a folder, a link to nothing, or not known
};

// What an output needs to know of a file besides which one it is.
// Intentionally copyable.
struct FileFacts {
  FileKind kind = FileKind::other;
  unsigned links = 0;        // how many names the file has
  unsigned permissions = 0;  // its permission bits (0666 where it has none)
  long long size = 0;        // bytes, for a regular file
};

// The facts of the file open on fd.
FileFacts factsOfDescriptor(int fd);

// The facts of the file path names now, following links. A name can change
// at any time: this only chooses how to open it, and what is found is asked
// of the open file again.
FileFacts factsOfPath(const char* path);

// Whether a and b are one regular file.
inline bool sameRegularFile(const FileIdentity& a, const FileIdentity& b) {
  return a.regular && b.regular && a.volume == b.volume && a.index == b.index;
}

#endif  // ENROLL_PLATFORM_FILE_IDENTITY_H_
