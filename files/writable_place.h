// Whether an output can be written at its place at all, asked before
// anything is written (CheckedOutput::check, files/checked_output.h), so that
// an output bound to fail fails first. It is asked as the output would be
// written: as a new file beside the one there (files/replacement.h), or over
// it (files/in_place_write.h). Nothing is created or changed.

#ifndef ENROLL_FILES_WRITABLE_PLACE_H_
#define ENROLL_FILES_WRITABLE_PLACE_H_

#include "platform/file_identity.h"
#include "platform/file_place.h"

// Why an output at place, where the file found there has facts, could be
// written neither as a new file nor over the old one, as an errno value: a
// file marked to stay as it is, one that can only be written in place (a
// folder that takes no new file, a file of several names, an owner that
// cannot be given) and may not be written, limits of the process that leave
// no descriptor or byte for it, or no file or block left for a new one. 0
// when it can be written.
int failureToWriteAtAll(const FilePlace& place, const FileFacts& facts);

#endif  // ENROLL_FILES_WRITABLE_PLACE_H_
