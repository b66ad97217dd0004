// A file written whole beside the one it is to replace, as a lock file is.
//
// begin() creates the new file in the target's folder; the caller writes it,
// hands it to the disk and closes it; commit() gives it the target's name in
// one step, or abandon() removes it. Until commit() the target is as it was, whatever
// fails, and SIGINT, SIGTERM and SIGHUP remove the new file before they end
// the process. Two runs that replace one target each write a file of their
// own, so the target ends up as one of them, whole. Not copyable.

#ifndef ENROLL_FILES_REPLACEMENT_H_
#define ENROLL_FILES_REPLACEMENT_H_

#include <cstddef>

class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { abandon(); }

  // Creates the new file for target with the permission bits permissions (as
  // the file it replaces has, or kNewFilePermissions). Returns its
  // descriptor, which the caller closes, or -1 with errno set when no new
  // file can be had there (a folder that may not be written, a name too
  // long); nothing is changed then.
  // REQUIRES: target stays valid until commit() or abandon().
  int begin(const char* target, unsigned permissions);

  // Whether a new file was begun and is neither committed nor abandoned.
  bool active() const { return active_; }

  // Gives the new file, closed, the target's name. Returns 0, or the errno
  // value of the failure, after which the new file is removed.
  // REQUIRES: active().
  int commit();

  // Removes the new file, if there is one.
  void abandon();

 private:
  static constexpr std::size_t kPathSize = 4096 + 64;

  const char* target_ = nullptr;
  bool active_ = false;
  char path_[kPathSize] = {};
};

#endif  // ENROLL_FILES_REPLACEMENT_H_
