// The words both programs of the project say alike: running out of memory,
// and what they say of an output they refuse to write over. Beside
// complaint.h, whose reasonFor says one of them and whose frame every line
// that says them is written in; the wording of each program's own lines
// stays in its messages file (driver/messages.cpp, csv/messages.cpp).

#ifndef ENROLL_PLATFORM_PHRASES_H_
#define ENROLL_PLATFORM_PHRASES_H_

// What a failure for want of memory says ("enroll: not enough memory").
constexpr const char* kNotEnoughMemory = "not enough memory";

// What follows "exists and is not ..." or "cannot be read to see ...": what
// the user may do about an output that is not of its program's kind.
constexpr const char* kRemoveOrNameAnother = "; remove it or name another file";

// Why an output is not written through or over, the same for either program.
constexpr const char* kOthersLink = "is a link another user owns in a shared folder; it is not followed";
constexpr const char* kOthersFile = "is a file another user owns in a shared folder; it is not written";
constexpr const char* kInUse = "is in use by another program; close it there or name another file";

#endif  // ENROLL_PLATFORM_PHRASES_H_
