/*
 * Decides whether an existing file may be written over, comparing identities before reading any
 * contents. A path is resolved to a place, the place is opened, and the open descriptor is judged,
 * so each way in ends at the same checks. The run's own files are identified once, at
 * construction, so they must be open by then.
 */
#include "files/report_guard.h"

#include <cerrno>

#include "files/contents_verdict.h"
#include "platform/descriptor.h"
#include "report/report_shape.h"

Verdict judgeAsReport(int fd) { return verdictOnContents<ReportShape>(fd); }

ReportGuard::ReportGuard(int courseFile, int enrollmentFile, int standardOutput, ContentsJudge judge)
    : judge_(judge),
      courseFile_(identityOfDescriptor(courseFile)),
      enrollmentFile_(identityOfDescriptor(enrollmentFile)),
      standardOutputFile_(identityOfDescriptor(standardOutput)),
      standardOutput_(standardOutput) {}

Refusal ReportGuard::refusalAsInput(const FileIdentity& identity) const {
  // When one file serves as both inputs, it is reported as the course file.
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
  // The input check comes first, so standard output's file is still refused if it is also an
  // input; otherwise its contents are not judged.
  if (verdict.refusal != Refusal::none || !identity.regular || isStandardOutput(identity)) {
    return verdict;
  }
  return judge_(fd);
}

Verdict ReportGuard::verdictOnPath(const char* path) const {
  FilePlace place;
  const PlaceResult found = findPlace(path, place);
  Verdict verdict;
  if (found.answer == PlaceAnswer::untrustedLink) {
    verdict.refusal = Refusal::untrustedLink;
  } else if (found.done()) {
    verdict = verdictOnPlace(place);
  }
  closePlace(place);
  return verdict;
}

Verdict ReportGuard::verdictOnPlace(const FilePlace& place) const {
  // Cleared so that an EACCES or EBUSY left by an earlier call cannot pass for this open's
  // failure.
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
    // Worked out before factsInPlace, which may change errno.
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
