#include "files/checked_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/writable_place.h"
#include "platform/descriptor.h"
#include "platform/file_attributes.h"

CheckedOutput::CheckedOutput(const char* path, const OutputGuard& guard) : path_(path), guard_(guard) {}

CheckedOutput::~CheckedOutput() {
  rollBack();
  closePlace(place_);
}

// Finds the output's folder and name, once for the whole life of the
// output, its links followed under the rule of platform/file_place.h; false,
// with the refusal or failure kept, when there is no place to write it.
bool CheckedOutput::findPlaceOnce() {
  placeFound_ = true;
  const PlaceResult found = findPlace(path_, place_);
  if (found.answer == PlaceAnswer::untrustedLink) {
    refusal_ = Refusal::untrustedLink;
  } else if (!found.done()) {
    fail(found.error);
  } else {
    // Before the file there is looked at: a process killed while it
    // replaced it may have left the file that had its name beside it, to be
    // put back.
    removeLeftoversInPlace(place_);
  }
  return found.done();
}

bool CheckedOutput::check() {
  if (!findPlaceOnce()) {
    return false;
  }
  if (isOthersInSharedFolder(place_, -1)) {
    refusal_ = Refusal::othersFile;
    return false;
  }
  const Verdict verdict = guard_.verdictOnPlace(place_);
  refusal_ = verdict.refusal;
  if (verdict.readError != 0) {
    fail(verdict.readError);
  }
  if (!verdict.allows()) {
    return false;
  }
  // What is there is kept, so that step 2 sees a file put there since.
  FileIdentity identity;
  const FileFacts facts = factsInPlace(place_, identity);
  foundAtCheck_ = facts.kind == FileKind::missing ? Found::nothing : Found::file;
  foundIdentity_ = identity;
  const int failure = failureToWriteAtAll(place_, facts);
  if (failure != 0) {
    fail(failure);
    return false;
  }
  return true;
}

// Step 2, taken once, at the first byte or at commit(), whatever comes of
// it.
void CheckedOutput::openOnce() {
  if (!opened_) {
    opened_ = true;
    open();
  }
}

// Opens the file at the place, never through a link, judges it again on the
// open file and begins one of the ways to write it. A regular file of one
// name, or none, is replaced whole: the output goes to a new file beside it
// that takes its owner, group, bits and extended attributes. Where no new
// file can be made there, or that would change what the user sees (a file
// of several names, an owner or group the process cannot give), it is
// written in place. A device or a FIFO (whose open waits for its reader) is
// written as it goes, and standard output's file through standard output's
// descriptor. Any other failure fails the output, the old file as it was.
void CheckedOutput::open() {
  if (refusal_ != Refusal::none || error() != 0 || (!placeFound_ && !findPlaceOnce())) {
    return;
  }
  // How to open it is chosen by what the name shows; what it is, is asked of
  // the open file, and the name is never followed again.
  FileIdentity named;
  const FileFacts found = factsInPlace(place_, named);
  // Such a file was refused at step 1: this one was put there since. So
  // was another user's file where step 1 found none, or another file.
  const bool appeared =
      found.kind != FileKind::missing &&
      (foundAtCheck_ == Found::nothing ||
       (foundAtCheck_ == Found::file && found.kind == FileKind::regular && !sameRegularFile(named, foundIdentity_)));
  if (isOthersInSharedFolder(place_, -1) || (appeared && isAnotherUsersInPlace(place_))) {
    refusal_ = Refusal::placeChanged;
    return;
  }
  if (found.kind == FileKind::missing) {
    const int begun = replaceWhole(-1);
    if (begun != 0) {
      fail(begun);
    }
    return;
  }
  bool readOnly = false;
  const int fd = openFound(found, readOnly);
  if (fd < 0) {
    return;
  }
  const FileIdentity identity = identityOfDescriptor(fd);
  if (!admits(fd, identity)) {
    return;
  }
  if (guard_.isStandardOutput(identity)) {
    writeAfterStandardOutput(fd);
    return;
  }
  const FileFacts facts = factsOfDescriptor(fd);
  if (facts.kind != FileKind::regular) {
    writeTo(fd, true);  // written as it goes: devices, pipes and terminals have nothing to lose
    return;
  }
  checked_ = identity;
  writeOverRegularFile(fd, facts, readOnly);
}

// Opens the file found at the place; readOnly tells whether it was opened
// for reading only. Returns its descriptor, or -1 with the refusal or
// failure kept.
int CheckedOutput::openFound(const FileFacts& found, bool& readOnly) {
  errno = 0;
  // A regular file is read only, to be replaced, unless it is to be written
  // in place, or may not be read. A FIFO is opened for writing only, so that
  // the open waits for a reader.
  const bool reading = found.kind == FileKind::regular && !place_.systemLink;
  int fd = reading ? openRegularFileInPlace(place_) : -1;
  readOnly = fd >= 0;
  if (fd < 0) {
    fd = openInPlace(place_, found.kind == FileKind::fifo);
  }
  if (fd < 0) {
    // A link or nothing where the check found a file: another hand moved it.
    if (errno == ELOOP || errno == ENOENT) {
      refusal_ = Refusal::placeChanged;
    } else {
      fail(errno);
    }
    return -1;
  }
  if (isOthersInSharedFolder(place_, fd)) {
    refusal_ = Refusal::placeChanged;
    closeDescriptor(fd);
    return -1;
  }
  return fd;
}

// Whether the guard lets the output go over the file open on fd; if not, fd
// is closed and the refusal or failure kept.
bool CheckedOutput::admits(int fd, const FileIdentity& identity) {
  const Verdict verdict = guard_.verdictOn(fd, identity);
  if (verdict.allows()) {
    return true;
  }
  refusal_ = verdict.refusal;
  if (verdict.readError != 0) {
    fail(verdict.readError);
  }
  closeDescriptor(fd);
  return false;
}

// Written as it goes to standard output's file, fd, through standard
// output's descriptor, after what was written there.
void CheckedOutput::writeAfterStandardOutput(int fd) {
  closeDescriptor(fd);
  writeTo(guard_.standardOutput());
  toStandardOutput_ = true;
}

// The regular file open on fd, of those facts, replaced whole where it can
// be, written in place where not.
void CheckedOutput::writeOverRegularFile(int fd, const FileFacts& facts, bool readOnly) {
  if (facts.links == 1 && !place_.systemLink) {
    const int begun = replaceWhole(fd);
    if (begun == 0) {
      // Held open until the rename, so that no other file can get its
      // number meanwhile and pass for it.
      checkedFile_ = fd;
      return;
    }
    // Only a folder where no new file may be made, or a file whose owner or
    // group cannot be given to one, is written in place.
    if (begun != EACCES && begun != EPERM) {
      fail(begun);
      closeDescriptor(fd);
      return;
    }
  }
  if (readOnly) {
    fd = reopenForWriting(fd);
    if (fd < 0) {
      return;
    }
  }
  writeInPlace(fd);
}

// Begins writing the output to a new file that is to replace the file open
// on original (-1: none) and takes what the file is besides its bytes.
// Returns 0, EPERM when those cannot all be given to a new file, or the
// errno value of the failure to make one.
int CheckedOutput::replaceWhole(int original) {
  errno = 0;
  const int fd = replacement_.begin(place_);
  if (fd < 0) {
    return lastError();
  }
  // The bits come last, at commit(): a write would clear set-user and
  // set-group bits.
  const int kept = original >= 0 ? keepOwnerAndExtendedAttributes(original, fd) : 0;
  if (kept != 0) {
    closeDescriptor(fd);
    abandonReplacement();
    return EPERM;
  }
  writeTo(fd, true);
  return 0;
}

// The file checked, open on fd for reading, opened again to be written; fd
// is closed. Returns the new descriptor, or -1 with the failure or refusal
// kept when the name no longer leads to that file.
int CheckedOutput::reopenForWriting(int fd) {
  errno = 0;
  const int writable = openInPlace(place_, false);
  const int failure = errno;
  closeDescriptor(fd);
  if (writable < 0) {
    if (failure == ELOOP || failure == ENOENT) {
      refusal_ = Refusal::placeChanged;
    } else {
      fail(failure != 0 ? failure : EIO);
    }
    return -1;
  }
  if (!sameRegularFile(identityOfDescriptor(writable), checked_)) {
    refusal_ = Refusal::placeChanged;
    closeDescriptor(writable);
    return -1;
  }
  return writable;
}

// The output goes whole to a scratch file; fd, the old file, is written
// over only at commit().
void CheckedOutput::writeInPlace(int fd) {
  const int scratch = inPlace_.begin(fd);
  if (scratch < 0) {
    fail(lastError());
    closeDescriptor(fd);
    return;
  }
  writeTo(scratch, true);
}

// For a rename the system refuses where no new file may take the name (a
// file mounted on its own): the new file is copied over the old one, which
// must still be the file checked.
void CheckedOutput::replaceInPlace() {
  const int fd = openInPlace(place_, false);
  if (fd < 0) {
    fail(lastError());
    return;
  }
  if (!sameRegularFile(identityOfDescriptor(fd), checked_)) {
    refusal_ = Refusal::placeChanged;
  } else {
    const int copied = copyOverOldFile(replacement_.kept(), fd);
    if (copied != 0) {
      fail(copied);
    }
  }
  closeDescriptor(fd);
}

void CheckedOutput::commitReplacement() {
  // Every byte is written, then the bits given, and all on the disk before
  // the new file takes the old one's name.
  if (OutputFile::sync() == 0 && descriptor() >= 0) {
    int failure = checkedFile_ >= 0 ? keepPermissionBits(checkedFile_, descriptor())
                                    : giveNewFileMode(place_.folder, descriptor());
    if (failure == 0) {
      failure = syncToDisk(descriptor());
    }
    if (failure != 0) {
      fail(failure);
    }
  }
  close();
  letGoBeforeRename(checkedFile_);
  // A file checked with one name that has a second one now (a hard link
  // made since) is written over, as such a file found at step 2 is, so that
  // each name shows the output.
  if (error() == 0 && checkedFile_ >= 0 && replacement_.kept() >= 0 && factsOfDescriptor(checkedFile_).links > 1) {
    replaceInPlace();
    abandonReplacement();
    closeCheckedFile();
    return;
  }
  // Only the file checked is replaced: another that took its name since,
  // whatever it holds (an empty file, another process's output), fails it.
  const PlaceResult replaced = error() == 0 ? replacement_.commit(checked_) : PlaceResult{};
  if (replaced.answer == PlaceAnswer::changed) {
    refusal_ = Refusal::placeChanged;
  } else if ((replaced.error == EBUSY || replaced.error == EXDEV) && checked_.regular && replacement_.kept() >= 0) {
    replaceInPlace();
  } else if (!replaced.done()) {
    fail(replaced.error);
  }
  abandonReplacement();
  closeCheckedFile();
}

void CheckedOutput::closeCheckedFile() {
  if (checkedFile_ >= 0) {
    closeDescriptor(checkedFile_);
    checkedFile_ = -1;
  }
}

// Removes the new file, if it is still there; a failure to is kept, with its
// name.
void CheckedOutput::abandonReplacement() {
  if (!replacement_.active()) {
    return;
  }
  const std::size_t length = std::strlen(replacement_.name());
  std::memcpy(leftover_, replacement_.name(), std::min(length + 1, sizeof leftover_));
  leftover_[sizeof leftover_ - 1] = '\0';
  const int removed = replacement_.abandon();
  if (removed != 0 && leftoverError_ == 0) {
    leftoverError_ = removed;
  }
}

CheckedOutput::int_type CheckedOutput::overflow(int_type ch) {
  openOnce();
  return OutputFile::overflow(ch);
}

int CheckedOutput::sync() {
  openOnce();
  return OutputFile::sync();
}

bool CheckedOutput::commit() {
  openOnce();
  if (replacement_.active()) {
    commitReplacement();
  }
  if (toStandardOutput_ && OutputFile::sync() == 0 && error() == 0) {
    // Standard output's file opened without emptying it (1<>FILE) holds
    // nothing after the output.
    const int cut = truncateAtPosition(descriptor());
    if (cut != 0) {
      fail(cut);
    }
  }
  if (inPlace_.active()) {
    if (OutputFile::sync() == 0 && error() == 0 && descriptor() >= 0) {
      const int copied = inPlace_.commit(descriptor());
      if (copied != 0) {
        fail(copied);
      }
    }
    inPlace_.abandon();
  }
  close();
  return error() == 0 && refusal_ == Refusal::none;
}

void CheckedOutput::rollBack() {
  opened_ = true;          // nothing may open it any more
  setp(pbase(), epptr());  // what is buffered is not written
  close();
  abandonReplacement();
  closeCheckedFile();
  inPlace_.abandon();
}
