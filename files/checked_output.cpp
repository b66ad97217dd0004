#include "files/checked_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/file_attributes.h"
#include "platform/process.h"

CheckedOutput::CheckedOutput(const char* path, const OutputGuard& guard) : path_(path), guard_(guard) {}

CheckedOutput::~CheckedOutput() {
  rollBack();
  closePlace(place_);
}

// Finds the report's folder and name, once for the whole run; false, with
// the refusal or failure kept, when there is no place to write it.
bool CheckedOutput::findPlaceOnce() {
  placeFound_ = true;
  const PlaceResult found = findPlace(path_, place_);
  if (found.answer == PlaceAnswer::untrustedLink) {
    refusal_ = Refusal::untrustedLink;
  } else if (!found.done()) {
    fail(found.error);
  } else {
    // Before the file there is looked at: a run killed while it replaced
    // it may have left the file that had its name beside it, to be put back.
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
  // A report that could be written neither as a new file nor over the old
  // one fails now, before anything is decided, as its writing would: a
  // file marked to stay as it is, or one that can only be written in place
  // (a folder that takes no new file, a file of several names, an owner
  // that cannot be given) and may not be written.
  FileIdentity identity;
  const FileFacts facts = factsInPlace(place_, identity);
  foundAtCheck_ = facts.kind == FileKind::missing ? Found::nothing : Found::file;
  foundIdentity_ = identity;
  const int creatable = mayCreateInPlace(place_);
  int failure = 0;
  bool madeNew = facts.kind == FileKind::missing;  // the report is to be a new file
  if (facts.kind == FileKind::regular && !place_.systemLink) {
    failure = mayChangeInPlace(place_);
    const bool inPlace = creatable != 0 || facts.links > 1 || !mayGiveOwnerInPlace(place_);
    madeNew = !inPlace;
    const int writable = failure == 0 && inPlace ? mayWriteInPlace(place_) : 0;
    if (writable != 0) {
      failure = creatable != 0 ? creatable : writable;
    }
  } else if (facts.kind == FileKind::missing || (creatable != 0 && mayWriteInPlace(place_) != 0)) {
    // Nothing there must be made new; anything else may still be written.
    failure = creatable;
  }
  // Nor can the report be written where the process's limits leave no
  // descriptor or no byte for it: it needs one for the file it is written
  // to, and, over a regular file, one more for the old file, held until it
  // is replaced (or for the scratch file of a report written in place).
  if (failure == 0) {
    const bool overRegularFile = facts.kind == FileKind::regular && !place_.systemLink;
    failure = limitThatStopsNewFiles(overRegularFile ? 2 : 1, overRegularFile || facts.kind == FileKind::missing);
  }
  // Nor where a new file is to be made and its file system has no file or
  // no block left for one.
  if (failure == 0 && madeNew) {
    failure = roomForNewFileInPlace(place_);
  }
  if (failure != 0) {
    fail(failure);
    return false;
  }
  return true;
}

// Whether the guard lets the report go over the file open on fd; if not, fd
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

void CheckedOutput::open() {
  opened_ = true;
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
    const int begun = replace(-1);
    if (begun != 0) {
      fail(begun);
    }
    return;
  }
  errno = 0;
  // A regular file is read only, to be replaced, unless it is to be written
  // in place (below), or may not be read. A FIFO is opened for writing only,
  // so that the open waits for a reader.
  const bool reading = found.kind == FileKind::regular && !place_.systemLink;
  int fd = reading ? openRegularFileInPlace(place_) : -1;
  const bool readOnly = fd >= 0;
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
    return;
  }
  if (isOthersInSharedFolder(place_, fd)) {
    refusal_ = Refusal::placeChanged;
    closeDescriptor(fd);
    return;
  }
  const FileIdentity identity = identityOfDescriptor(fd);
  if (!admits(fd, identity)) {
    return;
  }
  if (guard_.isStandardOutput(identity)) {
    closeDescriptor(fd);
    writeTo(guard_.standardOutput());
    toStandardOutput_ = true;
    return;
  }
  const FileFacts facts = factsOfDescriptor(fd);
  if (facts.kind != FileKind::regular) {
    writeTo(fd, true);  // devices, pipes and terminals have nothing to lose
    return;
  }
  checked_ = identity;
  if (facts.links == 1 && !place_.systemLink) {
    const int begun = replace(fd);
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
  writeInPlaceLater(fd);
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

// Begins writing the report to a new file that is to replace the file open
// on original (-1: none) and takes what the file is besides its bytes.
// Returns 0, EPERM when those cannot all be given to a new file, or the
// errno value of the failure to make one.
int CheckedOutput::replace(int original) {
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

// The report goes whole to a scratch file first; fd, the old file, is
// written over only at commit().
void CheckedOutput::writeInPlaceLater(int fd) {
  errno = 0;
  const int scratch = createScratchFile();
  if (scratch < 0) {
    fail(lastError());
    closeDescriptor(fd);
    return;
  }
  inPlace_ = fd;
  writeTo(scratch, true);
}

// Writes the whole file open on from over the file open on to: once no other
// run writes it in place, room for it reserved first, so that a full disk
// changes nothing, and no signal let in while the old bytes are being
// replaced.
void CheckedOutput::copyInPlace(int from, int to) {
  errno = 0;
  const long long size = sizeFromStart(from);
  if (size < 0) {
    fail(lastError());
    return;
  }
  const int locked = lockWhileOpen(to);
  if (locked != 0) {
    fail(locked);
    return;
  }
  holdFatalSignals();
  int failure = reserveSpace(to, size);
  if (failure == 0) {
    failure = copyOver(from, to, size);
  }
  if (failure == 0 && factsOfDescriptor(to).kind == FileKind::regular) {
    failure = syncToDisk(to);
  }
  releaseFatalSignals();
  if (failure != 0) {
    fail(failure);
  }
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
    copyInPlace(replacement_.kept(), fd);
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
  // each name shows the report.
  if (error() == 0 && checkedFile_ >= 0 && replacement_.kept() >= 0 && factsOfDescriptor(checkedFile_).links > 1) {
    replaceInPlace();
    abandonReplacement();
    closeCheckedFile();
    return;
  }
  // Only the file checked is replaced: another that took its name since,
  // whatever it holds (an empty file, another run's report), fails the run.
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
  if (!opened_) {
    open();
  }
  return OutputFile::overflow(ch);
}

int CheckedOutput::sync() {
  if (!opened_) {
    open();
  }
  return OutputFile::sync();
}

bool CheckedOutput::commit() {
  if (!opened_) {
    open();
  }
  if (replacement_.active()) {
    commitReplacement();
  }
  if (toStandardOutput_ && OutputFile::sync() == 0 && error() == 0) {
    // Standard output's file opened without emptying it (1<>FILE) holds
    // nothing after the report.
    const int cut = truncateAtPosition(descriptor());
    if (cut != 0) {
      fail(cut);
    }
  }
  if (inPlace_ >= 0) {
    if (OutputFile::sync() == 0 && error() == 0 && descriptor() >= 0) {
      copyInPlace(descriptor(), inPlace_);
    }
    closeDescriptor(inPlace_);
    inPlace_ = -1;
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
  if (inPlace_ >= 0) {
    closeDescriptor(inPlace_);
    inPlace_ = -1;
  }
}
