#include "files/report_guard.h"

#include <array>
#include <cerrno>

#include "platform/descriptor.h"
#include "report/report_shape.h"

namespace {

// Whether the regular file open on fd is empty or holds report lines only:
// the verdict on what it holds.
Verdict verdictOnContents(int fd) {
  Verdict verdict;
  errno = 0;
  const long long size = sizeFromStart(fd);
  if (size <= 0) {
    if (size < 0) {
      verdict.refusal = Refusal::notAReport;  // it cannot even seek
    }
    return verdict;
  }
  ReportShape shape;
  std::array<char, 4096> block{};
  long count = 0;
  errno = 0;
  while ((count = readSome(fd, block.data(), block.size())) > 0 &&
         shape.take(block.data(), static_cast<std::size_t>(count))) {
  }
  if (count < 0) {
    // Open for writing only, it cannot be read to tell; otherwise reading
    // failed, and that is what to say.
    if (errno == EBADF || errno == EACCES) {
      verdict.refusal = Refusal::unreadable;
    } else {
      verdict.readError = lastError();
    }
    return verdict;
  }
  if (count > 0 || !shape.holds()) {
    verdict.refusal = Refusal::notAReport;
    return verdict;
  }
  // Read to its end: whatever comes next is written from the start.
  verdict.readError = seekToStart(fd);
  return verdict;
}

}  // namespace

ReportGuard::ReportGuard(int courseFile, int enrollmentFile, int standardOutput)
    : courseFile_(identityOfDescriptor(courseFile)),
      enrollmentFile_(identityOfDescriptor(enrollmentFile)),
      standardOutputFile_(identityOfDescriptor(standardOutput)),
      standardOutput_(standardOutput) {}

Refusal ReportGuard::refusalAsInput(const FileIdentity& identity) const {
  if (sameRegularFile(identity, courseFile_)) {
    return Refusal::courseFile;
  }
  if (sameRegularFile(identity, enrollmentFile_)) {
    return Refusal::enrollmentFile;
  }
  return Refusal::none;
}

Refusal ReportGuard::refusalOfStandardOutput() const { return refusalAsInput(standardOutputFile_); }

Verdict ReportGuard::verdictOn(int fd, const FileIdentity& identity) const {
  Verdict verdict;
  verdict.refusal = refusalAsInput(identity);
  if (verdict.refusal != Refusal::none || !identity.regular || isStandardOutput(identity)) {
    return verdict;
  }
  return verdictOnContents(fd);
}

Verdict ReportGuard::verdictOnPath(const char* path) const {
  FilePlace place;
  const int found = findPlace(path, place);
  Verdict verdict;
  if (found == kUntrustedLink) {
    verdict.refusal = Refusal::untrustedLink;
  } else if (found == 0) {
    verdict = verdictOnPlace(place);
  }
  closePlace(place);
  return verdict;
}

Verdict ReportGuard::verdictOnPlace(const FilePlace& place) const {
  errno = 0;
  const int fd = openRegularFileInPlace(place);
  if (fd < 0) {
    Verdict verdict;
    // A file that is there but may not be read cannot be known to be a
    // report; an empty one has nothing to lose.
    if (errno == EBUSY) {
      verdict.refusal = Refusal::inUse;
      return verdict;
    }
    const bool forbidden = errno == EACCES || errno == EPERM;
    FileIdentity identity;
    const FileFacts facts = factsInPlace(place, identity);
    if (forbidden && facts.kind == FileKind::regular && facts.size > 0) {
      verdict.refusal = Refusal::unreadable;
    }
    return verdict;
  }
  const Verdict verdict = verdictOn(fd, identityOfDescriptor(fd));
  closeDescriptor(fd);
  return verdict;
}
