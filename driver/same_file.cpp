#include "driver/same_file.h"

#include <filesystem>
#include <system_error>

bool isSameRegularFile(const char* path, const char* other) {
  // The error_code forms never throw; a path that cannot be examined is not
  // the same file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  const bool same = std::filesystem::equivalent(path, other, error);
  return same && !error;
}
