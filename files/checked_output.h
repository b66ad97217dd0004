// An output file written whole or not at all, over no file its guard
// (files/output_guard.h) refuses. Calling sequence:
//   1. check(): the output's place is found once (platform/file_place.h) and
//      the file there judged; an output that could not be written at all
//      fails here. Nothing is created or changed but for what runs that died
//      left beside it (removeLeftoversInPlace).
//   2. the first byte written, or commit() for an output with no byte, opens
//      it once: the file is judged again on the open file and written
//      replaced whole (files/replacement.h), in place (files/in_place_write.h)
//      or as it goes (a device, a FIFO, standard output's file).
//   3. commit() puts a complete output in its place; rollBack() ends one
//      that stopped or failed, the old file as it was, or none created.
// A refusal is kept once in refusal(), the first failure in error().

#ifndef ENROLL_FILES_CHECKED_OUTPUT_H_
#define ENROLL_FILES_CHECKED_OUTPUT_H_

#include "files/in_place_write.h"
#include "files/output_file.h"
#include "files/output_guard.h"
#include "files/replacement.h"
#include "platform/file_identity.h"
#include "platform/file_place.h"

// Not copyable.
class CheckedOutput : public OutputFile {
 public:
  // The output at path, guarded by guard. Nothing is touched yet. path must
  // stay valid for the CheckedOutput's life.
  CheckedOutput(const char* path, const OutputGuard& guard);
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  ~CheckedOutput() override;

  // Step 1. Returns whether the output may be written; refusal() or error()
  // tells why not.
  bool check();

  // Step 3 for a complete output: opens the file if nothing was written
  // yet, writes out what is buffered and puts the file in its place.
  // Returns true when the output was refused at no step and nothing failed;
  // otherwise it is rolled back.
  bool commit();

  // Step 3 for an output that is not to be written after all.
  void rollBack();

  // Why the guard refused the output, if it did.
  Refusal refusal() const { return refusal_; }

  // The failure to remove the new file of an output that failed (an errno
  // value, or 0), and the name it is left under in the output's folder.
  int leftoverError() const { return leftoverError_; }
  const char* leftover() const { return leftover_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool findPlaceOnce();
  void openOnce();
  void open();
  int openFound(const FileFacts& found, bool& readOnly);
  bool admits(int fd, const FileIdentity& identity);
  void writeAfterStandardOutput(int fd);
  void writeOverRegularFile(int fd, const FileFacts& facts, bool readOnly);
  int replaceWhole(int original);
  int reopenForWriting(int fd);
  void writeInPlace(int fd);
  void replaceInPlace();
  void commitReplacement();
  void abandonReplacement();
  void closeCheckedFile();

  const char* path_;
  OutputGuard guard_;
  bool opened_ = false;  // step 2 has been taken, whatever came of it
  bool placeFound_ = false;
  bool toStandardOutput_ = false;  // the output goes after what standard output wrote
  Refusal refusal_ = Refusal::none;
  FilePlace place_;
  enum class Found { unknown, nothing, file };
  Found foundAtCheck_ = Found::unknown;  // what step 1 found at the name
  FileIdentity foundIdentity_;           // and its identity, if regular
  FileIdentity checked_;                 // the file checked at step 2, or none
  int checkedFile_ = -1;                 // that file, open until it is replaced
  Replacement replacement_;
  InPlaceWrite inPlace_;
  int leftoverError_ = 0;
  char leftover_[kBesideNameSize] = {};
};

#endif  // ENROLL_FILES_CHECKED_OUTPUT_H_
