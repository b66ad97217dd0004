// The report file, from the check before the run to its last line.
//
// The life of the report reads as four steps, each a call the run sequence
// makes (driver/main.cpp) or the first byte written to it:
//   1. check(): the report's place is found once -- its folder held
//      open, its links followed under the rule of platform/file_place.h --
//      and the file there is checked against the guard
//      (files/output_guard.h), opened for reading only; a report that could
//      not be written at all (no such folder, a folder, neither a new file
//      nor the old one writable, limits that leave no descriptor or no byte
//      for it, no file or block left for a new one) fails here. Nothing is created or changed, but for what runs
//      that died left beside it (removeLeftoversInPlace).
//      A refused report stops the run before anything is decided.
//   2. open(), the first time anything touches the file: when the first byte
//      of the report is written, or at commit() for a report with no line.
//      The file at the place is opened, never through a link, and checked
//      again on the open file. A regular file of one name, or none, is then
//      replaced whole: the report is written to a new file beside it
//      (files/replacement.h) that takes its owner, group, permission bits
//      and extended attributes. Where no new file can be made there (a
//      folder that may not be written), or that would change what the user
//      sees (a file of several names, one whose owner or group the runner
//      cannot give), the report is written in place: first whole to a
//      scratch file, then, at commit(), over the old file once its room is
//      reserved, with the fatal signals held back. A device or a FIFO (which
//      waits for its reader here) is written as it goes. Standard output's
//      file gets the report after the decisions, through standard output's
//      descriptor. Any other failure fails the report, the old file as it
//      was.
//   3. the lines, written by writeReport through a stream on this buffer.
//   4. commit(), which ends a complete report -- the new file handed to the
//      disk and put in the old one's place provided the name still leads to
//      the very file checked at step 2, or copied over it (a file mounted
//      on its own, or one that got a second name since) --, or rollBack(),
//      which ends a run that stopped before its report, or one whose report
//      failed: the new file is removed and the old one left as it was, or
//      not created.
// A refusal, at step 1, 2 or 4, is kept once, in refusal(); the first
// failure to read, open or write it in error(). Not copyable.

#ifndef ENROLL_FILES_CHECKED_OUTPUT_H_
#define ENROLL_FILES_CHECKED_OUTPUT_H_

#include "files/output_file.h"
#include "files/output_guard.h"
#include "files/replacement.h"
#include "platform/file_identity.h"
#include "platform/file_place.h"

class CheckedOutput : public OutputFile {
 public:
  // The report at path, guarded by guard. Nothing is touched yet. path must
  // stay valid for the CheckedOutput's life.
  CheckedOutput(const char* path, const OutputGuard& guard);
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  ~CheckedOutput() override;

  // Step 1. Returns whether the run may go on; refusal() or error() tells
  // why not.
  bool check();

  // Step 4 for a complete report: opens the file if nothing was written yet,
  // writes out what is buffered and puts the file in its place. Returns true
  // when the report was refused at no step and nothing failed; otherwise the
  // report is rolled back.
  bool commit();

  // Step 4 for a run that stopped before its report.
  void rollBack();

  // Why the guard refused the report, if it did.
  Refusal refusal() const { return refusal_; }

  // The failure to remove the new file of a report that failed (an errno
  // value, or 0), and the name it is left under in the report's folder.
  int leftoverError() const { return leftoverError_; }
  const char* leftover() const { return leftover_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool findPlaceOnce();
  void open();
  bool admits(int fd, const FileIdentity& identity);
  int replace(int original);
  int reopenForWriting(int fd);
  void writeInPlaceLater(int fd);
  void copyInPlace(int from, int to);
  void replaceInPlace();
  void commitReplacement();
  void abandonReplacement();
  void closeCheckedFile();

  const char* path_;
  OutputGuard guard_;
  bool opened_ = false;  // step 2 has been taken, whatever came of it
  bool placeFound_ = false;
  bool toStandardOutput_ = false;  // the report goes after the decisions
  Refusal refusal_ = Refusal::none;
  FilePlace place_;
  enum class Found { unknown, nothing, file };
  Found foundAtCheck_ = Found::unknown;  // what step 1 found at the name
  FileIdentity foundIdentity_;           // and its identity, if regular
  FileIdentity checked_;                 // the file checked at step 2, or none
  int checkedFile_ = -1;                 // that file, open until it is replaced
  Replacement replacement_;
  int inPlace_ = -1;  // the old file, to be written over at commit()
  int leftoverError_ = 0;
  char leftover_[kBesideNameSize] = {};
};

#endif  // ENROLL_FILES_CHECKED_OUTPUT_H_
