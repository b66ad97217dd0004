#include "files/report_guard.h"

#include <array>

#include "platform/descriptor.h"
#include "report/report_shape.h"

namespace {

// Whether the regular file open on fd is empty or holds report lines only.
// A file that cannot be read is not known to be a report.
bool holdsOnlyReportLines(int fd) {
  const long long size = sizeFromStart(fd);
  if (size <= 0) {
    return size == 0;  // empty, or it cannot even seek
  }
  ReportShape shape;
  std::array<char, 4096> block{};
  long count = 0;
  while ((count = readSome(fd, block.data(), block.size())) > 0 &&
         shape.take(block.data(), static_cast<std::size_t>(count))) {
  }
  // Read to its end without a failure; whatever comes next is written from
  // the start.
  return count == 0 && shape.holds() && seekToStart(fd) == 0;
}

}  // namespace

ReportGuard::ReportGuard(int courseFile, int enrollmentFile, int standardOutput)
    : courseFile_(identityOfDescriptor(courseFile)),
      enrollmentFile_(identityOfDescriptor(enrollmentFile)),
      standardOutputFile_(identityOfDescriptor(standardOutput)),
      standardOutput_(standardOutput) {}

Refusal ReportGuard::refusalOf(int fd, const FileIdentity& identity) const {
  if (sameRegularFile(identity, courseFile_)) {
    return Refusal::courseFile;
  }
  if (sameRegularFile(identity, enrollmentFile_)) {
    return Refusal::enrollmentFile;
  }
  if (!identity.regular || isStandardOutput(identity)) {
    return Refusal::none;
  }
  return holdsOnlyReportLines(fd) ? Refusal::none : Refusal::notAReport;
}

Refusal ReportGuard::refusalOfPath(const char* path) const {
  const int fd = openRegularFileForReading(path);
  if (fd < 0) {
    return Refusal::none;
  }
  const Refusal refusal = refusalOf(fd, identityOfDescriptor(fd));
  closeDescriptor(fd);
  return refusal;
}
