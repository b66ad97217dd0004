#include "files/report_file.h"

#include <cerrno>

#include "platform/descriptor.h"

ReportFile::ReportFile(const char* path, const ReportGuard& guard) : path_(path), guard_(guard) {}

ReportFile::~ReportFile() { rollBack(); }

bool ReportFile::checkBeforeRun() {
  const Verdict verdict = guard_.verdictOnPath(path_);
  refusal_ = verdict.refusal;
  if (verdict.readError != 0) {
    fail(verdict.readError);
  }
  return verdict.allows();
}

// Whether the guard lets the report go over the file open on fd; if not, fd
// is closed and the refusal or failure kept.
bool ReportFile::admits(int fd, const FileIdentity& identity) {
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

void ReportFile::open() {
  opened_ = true;
  if (refusal_ != Refusal::none || error() != 0) {
    return;
  }
  // How to open it is chosen by what the name shows; what it is, is asked of
  // the open file, so that no name swapped in the meantime (a link, a
  // rename) can make it another one.
  const FileFacts named = factsOfPath(path_);
  if (named.kind == FileKind::missing && replace(path_, kNewFilePermissions)) {
    return;
  }
  errno = 0;
  // A FIFO is opened for writing only, so that the open waits for a reader.
  const int fd = named.kind == FileKind::fifo ? openForWritingOnly(path_) : openForWritingUntruncated(path_);
  if (fd < 0) {
    fail(errno);
    return;
  }
  const FileIdentity identity = identityOfDescriptor(fd);
  if (!admits(fd, identity)) {
    return;
  }
  if (guard_.isStandardOutput(identity)) {
    closeDescriptor(fd);
    writeTo(guard_.standardOutput());
    return;
  }
  const FileFacts facts = factsOfDescriptor(fd);
  if (facts.kind == FileKind::regular && facts.links == 1) {
    const char* const target = followLinks(path_, linkTarget_, sizeof linkTarget_) ? linkTarget_ : path_;
    if (replace(target, facts.permissions)) {
      closeDescriptor(fd);
      return;
    }
  }
  writeInPlace(fd, facts);
}

// Begins writing the report to a new file that is to replace target; false
// when no new file can be had there.
bool ReportFile::replace(const char* target, unsigned permissions) {
  const int fd = replacement_.begin(target, permissions);
  if (fd < 0) {
    return false;
  }
  writeTo(fd, true);
  return true;
}

void ReportFile::writeInPlace(int fd, const FileFacts& facts) {
  writeTo(fd, true);
  // Devices, pipes and terminals have nothing to truncate.
  const int truncated = facts.kind == FileKind::regular ? truncateToEmpty(fd) : 0;
  if (truncated != 0) {
    fail(truncated);
  }
}

ReportFile::int_type ReportFile::overflow(int_type ch) {
  if (!opened_) {
    open();
  }
  return OutputFile::overflow(ch);
}

int ReportFile::sync() {
  if (!opened_) {
    open();
  }
  return OutputFile::sync();
}

bool ReportFile::commit() {
  if (!opened_) {
    open();
  }
  if (replacement_.active()) {
    // Every byte is on the disk before the new file takes the old one's name.
    if (OutputFile::sync() == 0 && descriptor() >= 0) {
      const int synced = syncToDisk(descriptor());
      if (synced != 0) {
        fail(synced);
      }
    }
    close();
    const int replaced = error() == 0 ? replacement_.commit() : 0;
    if (replaced != 0) {
      fail(replaced);
    }
    replacement_.abandon();
  }
  close();
  return error() == 0 && refusal_ == Refusal::none;
}

void ReportFile::rollBack() {
  opened_ = true;          // nothing may open it any more
  setp(pbase(), epptr());  // what is buffered is not written
  close();
  replacement_.abandon();
}
