// A file written whole beside the one it is to replace, as a lock file is.
//
// begin() creates the new file in the target's folder (platform/file_place.h);
// the caller writes it,
// hands it to the disk and closes it; commit() gives it the target's name in
// one step, provided the name still leads to the file the caller checked, or
// abandon() removes it. Until commit() the target is as it was, whatever
// fails, and every signal that ends the process (platform/process.h)
// removes the new file before it ends it. The new file stays locked while
// it exists, so that no other run takes it for a dead run's. Two runs that
// replace one target each write a file of their own, so the target ends up
// as one of them, whole. Not copyable.

#ifndef ENROLL_FILES_REPLACEMENT_H_
#define ENROLL_FILES_REPLACEMENT_H_

#include "platform/file_identity.h"
#include "platform/file_place.h"

class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { abandon(); }

  // Creates the new file beside the file at place, readable and writable by
  // its owner alone. Returns its descriptor, which the caller closes, or -1
  // with errno set when no new file can be had there; nothing is changed
  // then.
  // REQUIRES: place stays open until commit() or abandon().
  int begin(const FilePlace& place);

  // Whether a new file was begun and is neither committed nor abandoned.
  bool active() const { return active_; }

  // A descriptor of the new file, open for reading, until commit() or
  // abandon(): what it holds can still be copied when the rename is refused.
  int kept() const { return kept_; }

  // Gives the new file, closed by the caller, the target's name, provided
  // the name still leads to the file of identity checked (to nothing, when
  // checked is not regular). Done, changed (nothing changed), or failed
  // with the errno value of the failure (platform/file_place.h); after a
  // failure the new file is still there, for abandon().
  // REQUIRES: active().
  PlaceResult commit(const FileIdentity& checked);

  // Removes the new file, if there is one. Returns 0, or the errno value of
  // the failure to remove it.
  int abandon();

  // The new file's name in the target's folder, while active(); a commit()
  // that fails may have changed it (platform/file_place.h, renameInPlace).
  const char* name() const { return name_; }

 private:
  void release();

  const FilePlace* place_ = nullptr;
  bool active_ = false;
  int kept_ = -1;
  char name_[kBesideNameSize] = {};
};

#endif  // ENROLL_FILES_REPLACEMENT_H_
