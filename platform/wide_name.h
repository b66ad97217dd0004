// The edge between the tool's UTF-8 and Windows' UTF-16.
//
// Inside the tool a path is UTF-8 on every platform. Windows hands the
// command line over as UTF-16 and names files in UTF-16: the arguments are
// turned into UTF-8 once, at the start, and every file is opened by the wide
// form of its UTF-8 name, so that a name outside the ANSI code page (Greek on
// a western system, CJK, emoji) reaches the file system as typed. Only built
// on Windows, by its sources of platform/ and its entry point.

#ifndef ENROLL_PLATFORM_WIDE_NAME_H_
#define ENROLL_PLATFORM_WIDE_NAME_H_

#include <cstddef>

// The wide form of a UTF-8 path, in a buffer of its own: nothing allocates.
// Not copyable; large, so keep it on the stack only while opening.
class WideName {
 public:
  explicit WideName(const char* utf8);
  WideName(const WideName&) = delete;
  WideName& operator=(const WideName&) = delete;

  // The wide name, or nullptr (with errno set to ENAMETOOLONG or EINVAL) when
  // the path does not fit in a Windows path or is not UTF-8.
  const wchar_t* get() const { return ok_ ? wide_ : nullptr; }

 private:
  static constexpr std::size_t kMaxLength = 32768;  // the longest path Windows takes, with its NUL
  wchar_t wide_[kMaxLength];
  bool ok_ = false;
};

// The UTF-8 form of the argc wide arguments, as an argument vector ending in
// nullptr; nullptr when there is not enough memory for it. It lives until the
// process ends.
char** utf8Arguments(int argc, wchar_t** wide);

#endif  // ENROLL_PLATFORM_WIDE_NAME_H_
