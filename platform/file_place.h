// Where a file to be replaced lives: its folder, held open, and its name in
// that folder, found once from the path the user gave.
//
// A path is looked up by name once, by findPlace(); everything after that
// works relative to the open folder (openat, renameat, unlinkat), so that no
// link or rename of the folders on the way can make a later step land in
// another folder. Every symbolic link on the way, the file's own and its
// folders', is followed one by one, one folder at a time, as the kernel's
// protected_symlinks rule does whatever the system's setting: a
// link in a sticky folder that all may write is followed only when its owner
// is the user running the tool or the folder's owner. The place stays open
// until closePlace().
//
// On Windows the place is the path itself: the calls below take the same
// names, and no link is followed by hand.

#ifndef ENROLL_PLATFORM_FILE_PLACE_H_
#define ENROLL_PLATFORM_FILE_PLACE_H_

#include <cstddef>

#include "platform/descriptor.h"
#include "platform/file_identity.h"

// What findPlace and renameInPlace come to: done, a failure of the system,
// or an answer of their own, which no errno value stands for.
enum class PlaceAnswer {
  done,
  failed,         // PlaceResult::error says why
  untrustedLink,  // findPlace: a link another user may have planted
  changed,        // renameInPlace: the name no longer leads to the file checked
};

struct PlaceResult {
  PlaceAnswer answer = PlaceAnswer::done;
  int error = 0;  // the errno value, when failed

  // Done for 0, otherwise failed with the errno value error.
  static PlaceResult ofError(int error) { return error == 0 ? PlaceResult{} : PlaceResult{PlaceAnswer::failed, error}; }
  bool done() const { return answer == PlaceAnswer::done; }
};

// The folder and name of a file. Not copyable.
struct FilePlace {
  static constexpr std::size_t kNameSize = kPathSize;

  FilePlace() = default;
  FilePlace(const FilePlace&) = delete;
  FilePlace& operator=(const FilePlace&) = delete;
  ~FilePlace() = default;

  int folder = -1;  // the open folder (POSIX), or -1
  // The name of a link the system resolves itself (/proc/self/fd/N,
  // /dev/stdout): such a file is opened through it and never replaced.
  bool systemLink = false;
  char name[kNameSize] = {};  // in folder (POSIX); the whole path (Windows)
};

// Finds the place of the file path names: its folder opened and its links
// followed (see above). Done, untrustedLink, or failed with the errno value
// that writing a file there would fail with: no such folder, not a folder, a
// folder at path itself (EISDIR), a name too long.
PlaceResult findPlace(const char* path, FilePlace& place);

// Closes the place's folder, if it is open.
void closePlace(FilePlace& place);

// The facts of the file at the place, and its identity in identity; a link
// is not followed (a systemLink is). kind is missing when there is no file.
FileFacts factsInPlace(const FilePlace& place, FileIdentity& identity);

// Opens the file at the place to be written, never creating it, never
// through a link (ELOOP) but a systemLink: for reading and writing where the
// file allows it, for writing only where it does not or where writingOnly
// (a FIFO, which waits here for its reader). Returns the descriptor, or -1
// with errno set.
int openInPlace(const FilePlace& place, bool writingOnly);

// Opens the file at the place for reading if it is a regular file now (a
// FIFO or a device could block or do something). Returns the descriptor, or
// -1 with errno set.
int openRegularFileInPlace(const FilePlace& place);

// Whether the file at the place, or the one open on fd when fd >= 0, is a
// regular file or a FIFO that another user may have planted, as the
// kernel's protected_regular and protected_fifos rules see it whatever the
// system's setting: in a sticky folder that all may write, owned by neither
// the user running the tool nor the folder's owner. Windows: never.
bool isOthersInSharedFolder(const FilePlace& place, int fd);

// Whether the file at the place belongs to a user other than the one
// running the tool. Windows: never.
bool isAnotherUsersInPlace(const FilePlace& place);

// Whether a new file may be made in the place's folder, and whether the file
// at the place may be written: 0, or the errno value (EACCES, EROFS) that
// would stop it.
int mayCreateInPlace(const FilePlace& place);
int mayWriteInPlace(const FilePlace& place);

// Whether the file system of the place's folder has a file and a block left
// for a new file: 0, or ENOSPC when either is used up (a system that counts
// none is taken to have them). Windows: 0.
int roomForNewFileInPlace(const FilePlace& place);

// Whether the file at the place could be replaced or written over, as far
// as it tells: 0, or EPERM when it is marked immutable or append-only
// (chattr +i, +a). Windows: 0.
int mayChangeInPlace(const FilePlace& place);

// Whether the owner and group of the file at the place can be given to a
// new file by the user running the tool: root, or the owner in the file's
// group. Windows: true.
bool mayGiveOwnerInPlace(const FilePlace& place);

// The room for a name that createBesideInPlace makes (on Windows a whole
// path).
constexpr std::size_t kBesideNameSize = FilePlace::kNameSize + 64;

// Creates a new, empty file in the place's folder, named after the place's name
// and this process (".NAME.enroll-PID-XXXXXX", NAME shortened so that the whole
// fits in a name), exclusively, readable and writable by its owner alone, and
// locked as long as it is open, so that another run can tell it is alive. On
// Windows it is marked to be deleted when it is last closed, until
// renameInPlace gives it its name, so that a run ended in any way leaves
// nothing. Its name goes to name. Returns the descriptor, or -1 with errno set.
int createBesideInPlace(const FilePlace& place, char (&name)[kBesideNameSize]);

// Removes the new files that runs which are gone left beside the place (a
// run killed outright, a crash): named as createBesideInPlace names them for
// this place, owned by the user running the tool, of a process that no
// longer exists, and not locked. Never a live run's file, and never another
// file that a run killed while it replaced the place's file left under its
// new file's name (POSIX): that one is put back at the place's name when the
// name still leads to that run's new file, which is then removed.
void removeLeftoversInPlace(const FilePlace& place);

// Gives the file named from in the place's folder, open on kept, the
// place's name, in one step, provided that the name still leads to the file
// of identity checked (or to nothing, when checked is not regular). Done,
// changed (when nothing was changed), or failed with the errno value of the
// failure; from is then the file's name, which this may have changed
// (POSIX: to one that tells a later run what an exchange left under it).
PlaceResult renameInPlace(const FilePlace& place, char (&from)[kBesideNameSize], int kept, const FileIdentity& checked);

// Lets go of fd, the file checked before renameInPlace, where a file open
// cannot be renamed over: on Windows fd is closed and set to -1 (a file's
// number there is not given to another soon). On POSIX it stays open, so
// that no other file can get its number and pass for it.
void letGoBeforeRename(int& fd);

// Removes the name name in the place's folder. Returns 0, or the errno value
// of the failure. Windows: a file createBesideInPlace made is deleted when it
// is last closed, and this does nothing.
int removeInPlace(const FilePlace& place, const char* name);

#endif  // ENROLL_PLATFORM_FILE_PLACE_H_
