/*
 * Converts names between UTF-8 and the UTF-16 that Windows calls take, with failures told by errno
 * or a null result.
 */
#include "platform/wide_name.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>

WideName::WideName(const char* utf8) {
  // The -1 converts the terminator too, so even an empty string gives length 1 and 0 can only mean
  // failure.
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide_, static_cast<int>(kMaxLength));
  ok_ = length > 0;
  if (!ok_) {
    errno = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ENAMETOOLONG : EINVAL;
  }
}

char** utf8Arguments(int argc, wchar_t** wide) {
  // One slot more than argc, zeroed, leaves the list ended by a null pointer.
  auto** utf8 = static_cast<char**>(std::calloc(static_cast<std::size_t>(argc) + 1, sizeof(char*)));
  if (utf8 == nullptr) {
    return nullptr;
  }
  for (int k = 0; k < argc; ++k) {
    // A lone surrogate, which a Windows name may hold, becomes U+FFFD.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, nullptr, 0, nullptr, nullptr);
    utf8[k] = size > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
    if (utf8[k] == nullptr || WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, utf8[k], size, nullptr, nullptr) != size) {
      return nullptr;
    }
  }
  return utf8;
}
