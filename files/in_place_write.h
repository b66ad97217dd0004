// An output written over the very file it is to replace, for where no new
// file can take that file's place. The output goes whole to a scratch file
// first (begin()); commit() then copies it over the old file, under a lock,
// once room for it is reserved and with the fatal signals held
// (copyOverOldFile), so that a full disk or a signal leaves the old file as
// it was. Until commit() the old file is untouched; abandon() lets it go as
// it was. Not copyable.

#ifndef ENROLL_FILES_IN_PLACE_WRITE_H_
#define ENROLL_FILES_IN_PLACE_WRITE_H_

class InPlaceWrite {
 public:
  InPlaceWrite() = default;
  InPlaceWrite(const InPlaceWrite&) = delete;
  InPlaceWrite& operator=(const InPlaceWrite&) = delete;
  ~InPlaceWrite() { abandon(); }

  // Takes target, the old file open for writing, to be written over at
  // commit(), and returns the scratch file the output is written to, which
  // the caller closes; or -1 with errno set when there is no scratch file,
  // target then left to the caller.
  // REQUIRES: !active().
  int begin(int target);

  // Whether an old file is held, neither committed nor abandoned.
  bool active() const { return target_ >= 0; }

  // Copies the whole of the file open on scratch over the old file and lets
  // the old file go. Returns 0, or the errno value of the failure.
  // REQUIRES: active().
  int commit(int scratch);

  // Lets the old file go as it is, if one is held.
  void abandon();

 private:
  int target_ = -1;
};

// Writes the whole file open on from over the file open on to, once no
// other run writes it in place, room for it reserved first and no fatal
// signal let in while the old bytes are replaced. Returns 0, or the errno
// value of the failure.
int copyOverOldFile(int from, int to);

#endif  // ENROLL_FILES_IN_PLACE_WRITE_H_
