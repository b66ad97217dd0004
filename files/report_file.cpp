#include "files/report_file.h"

#include <cerrno>

#include "platform/descriptor.h"
#include "platform/file_identity.h"

ReportFile::ReportFile(const char* path, const ReportGuard& guard) : path_(path), guard_(guard) {}

ReportFile::~ReportFile() { rollBack(); }

bool ReportFile::checkBeforeRun() {
  refusal_ = guard_.refusalOfPath(path_);
  return refusal_ == Refusal::none;
}

void ReportFile::open() {
  opened_ = true;
  if (refusal_ != Refusal::none) {
    return;
  }
  errno = 0;
  const int fd = openForWritingUntruncated(path_);
  if (fd < 0) {
    fail(errno);
    return;
  }
  // Which file this is, is asked of the open file, so that no name swapped
  // in the meantime (a link, a rename) can make it another one.
  const FileIdentity opened = identityOfDescriptor(fd);
  refusal_ = guard_.refusalOf(fd, opened);
  if (refusal_ != Refusal::none) {
    closeDescriptor(fd);
    return;
  }
  if (guard_.isStandardOutput(opened)) {
    closeDescriptor(fd);
    writeTo(guard_.standardOutput());
    return;
  }
  writeTo(fd, true);
  // Devices, pipes and terminals have nothing to truncate.
  const int truncated = opened.regular ? truncateToEmpty(fd) : 0;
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
  return close() && refusal_ == Refusal::none;
}

void ReportFile::rollBack() {
  opened_ = true;          // nothing may open it any more
  setp(pbase(), epptr());  // what is buffered is not written
  close();
}
