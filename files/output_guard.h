// Which files an output may be written over, and where standard output may
// go.
//
// An output must never replace a file the user still needs: one of the
// inputs, an existing file that holds something other than the kind its
// judge accepts, or one that cannot be read to tell. Nor may standard output
// be one of the inputs. A file is judged by what is open on a descriptor,
// never by its name, so that no link or rename between the check and the
// writing can change which file it is. Standard output's file is never
// refused for what it holds: the output goes after what is written there.

#ifndef ENROLL_FILES_OUTPUT_GUARD_H_
#define ENROLL_FILES_OUTPUT_GUARD_H_

#include "platform/file_identity.h"
#include "platform/file_place.h"

// Why a file may not receive the output (or what goes to standard output).
enum class Refusal {
  none,
  firstInput,     // it is the first input the guard was given
  secondInput,    // it is the second input the guard was given
  otherKind,      // it is a regular file that holds something other than the kind its judge accepts
  unreadable,     // it is a regular file, not empty, that cannot be read
  untrustedLink,  // it is reached through a link in a shared sticky folder that another user owns
  othersFile,     // it is a file or FIFO in a shared sticky folder that another user owns
  placeChanged,   // its name led to another file, or none, when it was to be replaced
  inUse,          // another program holds it open and lets no one else read it (Windows)
};

// What the guard found of a file: a refusal, or the failure to read it that
// kept it from telling (an errno value). Intentionally copyable.
struct Verdict {
  Refusal refusal = Refusal::none;
  int readError = 0;

  bool allows() const { return refusal == Refusal::none && readError == 0; }
};

// Judges what the regular file open on fd holds, read from its start: a
// file of the kind to be written passes, anything else is refused as
// otherKind (files/contents_verdict.h). Each program gives its own.
using ContentsJudge = Verdict (*)(int fd);

// The files an output is checked against, each read from its open
// descriptor. Intentionally copyable.
class OutputGuard {
 public:
  // A guard for an output whose inputs are open on firstInput and
  // secondInput while standard output is standardOutput. A descriptor that
  // is not open (-1) matches no file. judge tells what an existing file may
  // hold to be written over.
  OutputGuard(int firstInput, int secondInput, int standardOutput, ContentsJudge judge);

  // Whether standard output may be written: not when it is one of the
  // inputs.
  Refusal refusalOfStandardOutput() const;

  // Whether the file open on fd, of identity (as read from fd), may be
  // written over. A regular file that is neither an input nor standard
  // output's file is read from its start by the judge, as far as its first
  // line that is not of the kind, and left at its start; unless fd is open
  // for reading, only an empty file passes.
  Verdict verdictOn(int fd, const FileIdentity& identity) const;

  // The same for the file path names now, opened for reading to be checked
  // and closed again: nothing is created or changed. A path that names no
  // regular file, or one that cannot be opened for another reason than its
  // permissions, is allowed: opening it for writing says what is wrong with
  // it.
  Verdict verdictOnPath(const char* path) const;

  // The same for the file at place (platform/file_place.h).
  Verdict verdictOnPlace(const FilePlace& place) const;

  // Whether identity is standard output's file, and its descriptor.
  bool isStandardOutput(const FileIdentity& identity) const { return sameRegularFile(identity, standardOutputFile_); }
  int standardOutput() const { return standardOutput_; }

 private:
  Refusal refusalAsInput(const FileIdentity& identity) const;

  ContentsJudge judge_;
  FileIdentity firstInput_;
  FileIdentity secondInput_;
  FileIdentity standardOutputFile_;
  int standardOutput_;
};

#endif  // ENROLL_FILES_OUTPUT_GUARD_H_
