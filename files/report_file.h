// The report file, from the check before the run to its last line.
//
// The life of the report reads as four steps, each a call the run sequence
// makes (driver/main.cpp) or the first byte written to it:
//   1. checkBeforeRun(): the file the path names now is checked against the
//      guard (files/report_guard.h), opened for reading only; nothing is
//      created or changed. A refused report stops the run before anything is
//      decided.
//   2. open(), the first time anything touches the file: when the first byte
//      of the report is written, or at commit() for a report with no line.
//      The file the path names is opened and checked again on the open file,
//      so that no link or rename since step 1 can make it another one. A
//      regular file of one name, or none, is then replaced whole: the report
//      is written to a new file beside it (files/replacement.h). Where that
//      would change what the user sees, the report is written in place, over
//      the emptied file: a file of several names (hard links), a folder where
//      no new file can be created, a device, a FIFO (which waits for its
//      reader here). Standard output's file gets the report after the
//      decisions, through standard output's descriptor. A symbolic link
//      stays a link: the file it leads to is the one replaced.
//   3. the lines, written by writeReport through a stream on this buffer.
//   4. commit(), which ends a complete report -- the new file handed to the
//      disk and put in the old one's place --, or rollBack(), which ends a
//      run that stopped before its report, or one whose report failed: the
//      new file is removed and the old one left as it was, or not created.
// A refusal, at step 1 or 2, is kept once, in refusal(); the first failure
// to read, open or write it in error(). Not copyable.

#ifndef ENROLL_FILES_REPORT_FILE_H_
#define ENROLL_FILES_REPORT_FILE_H_

#include <cstddef>

#include "files/output_file.h"
#include "files/replacement.h"
#include "files/report_guard.h"
#include "platform/file_identity.h"

class ReportFile : public OutputFile {
 public:
  // The report at path, guarded by guard. Nothing is touched yet. path must
  // stay valid for the ReportFile's life.
  ReportFile(const char* path, const ReportGuard& guard);
  ~ReportFile() override;

  // Step 1. Returns whether the run may go on; refusal() or error() tells
  // why not.
  bool checkBeforeRun();

  // Step 4 for a complete report: opens the file if nothing was written yet,
  // writes out what is buffered and puts the file in its place. Returns true
  // when the report was refused at no step and nothing failed; otherwise the
  // report is rolled back.
  bool commit();

  // Step 4 for a run that stopped before its report.
  void rollBack();

  // Why the guard refused the report, if it did.
  Refusal refusal() const { return refusal_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  static constexpr std::size_t kPathSize = 4096;

  void open();
  bool admits(int fd, const FileIdentity& identity);
  bool replace(const char* target, unsigned permissions);
  void writeInPlace(int fd, const FileFacts& facts);

  const char* path_;
  ReportGuard guard_;
  bool opened_ = false;  // step 2 has been taken, whatever came of it
  Refusal refusal_ = Refusal::none;
  Replacement replacement_;
  char linkTarget_[kPathSize] = {};  // where a symbolic link at path_ leads
};

#endif  // ENROLL_FILES_REPORT_FILE_H_
