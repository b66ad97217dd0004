/*
 * Compares a candidate file with identities taken once, in the constructor, from the open
 * descriptors of both inputs and standard output. A path is resolved to a place, the place is
 * opened for reading, and that descriptor goes through the same check as one the caller opened.
 * The judge comes last, when identity alone has not settled the answer.
 */
#include "files/output_guard.h"

#include <cerrno>

#include "platform/descriptor.h"

OutputGuard::OutputGuard(int firstInput, int secondInput, int standardOutput, ContentsJudge judge)
    : judge_(judge),
      firstInput_(identityOfDescriptor(firstInput)),
      secondInput_(identityOfDescriptor(secondInput)),
      standardOutputFile_(identityOfDescriptor(standardOutput)),
      standardOutput_(standardOutput) {}

Refusal OutputGuard::refusalAsInput(const FileIdentity& identity) const {
  if (sameRegularFile(identity, firstInput_)) {
    return Refusal::firstInput;
  }
  if (sameRegularFile(identity, secondInput_)) {
    return Refusal::secondInput;
  }
  return Refusal::none;
}

Refusal OutputGuard::refusalOfStandardOutput() const { return refusalAsInput(standardOutputFile_); }

Verdict OutputGuard::verdictOn(int fd, const FileIdentity& identity) const {
  Verdict verdict;
  verdict.refusal = refusalAsInput(identity);
  // Standard output's file leaves here before the judge, so a decisions file with a line such as
  // "Al has enrolled in A" passes although it is not of the kind. An input is refused above even
  // when it is standard output's file too.
  if (verdict.refusal != Refusal::none || !identity.regular || isStandardOutput(identity)) {
    return verdict;
  }
  return judge_(fd);
}

Verdict OutputGuard::verdictOnPath(const char* path) const {
  FilePlace place;
  const PlaceResult found = findPlace(path, place);
  Verdict verdict;
  if (found.answer == PlaceAnswer::untrustedLink) {
    verdict.refusal = Refusal::untrustedLink;
  } else if (found.done()) {
    verdict = verdictOnPlace(place);
  }
  // Reached on each outcome of findPlace, so a refused link or a failed lookup gives back what
  // place holds as well.
  closePlace(place);
  return verdict;
}

Verdict OutputGuard::verdictOnPlace(const FilePlace& place) const {
  // Cleared so that an open that fails without setting errno is not taken for an EBUSY or EACCES
  // left by an earlier call.
  errno = 0;
  const int fd = openRegularFileInPlace(place);
  if (fd < 0) {
    Verdict verdict;
    // A file that is there but may not be read cannot be known to be of
    // the kind; an empty one has nothing to lose.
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
  // The identity is read from fd, not from the place, so the file compared is the very one the
  // judge reads.
  const Verdict verdict = verdictOn(fd, identityOfDescriptor(fd));
  closeDescriptor(fd);
  return verdict;
}
