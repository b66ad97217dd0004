/*
 * Makes names for new files beside a place's file, and reads the process number back out of such a
 * name. createBesideInPlace has besidePrefix write the fixed part once, then puts the process
 * number and fresh letters after it, trying again only while the name is taken, up to 100 times.
 */
#include "platform/file_place.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/process.h"
#include "platform/system_calls.h"

namespace {

constexpr char kMark[] = ".enroll-";

// Six letters and digits to make a new name from: one case only, as a name
// on Windows has.
void writeLetters(char (&letters)[7]) {
  static unsigned long long counter = 0;
  const auto now = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
  // The counter alters the value even when the clock has not moved between two calls, so a retry
  // starts from another number.
  unsigned long long value = now ^ (++counter * 0x9E3779B97F4A7C15ULL);
  for (int k = 0; k < 6; ++k) {
    letters[k] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
    value /= 36;
  }
  letters[6] = '\0';
}

}  // namespace

std::size_t besidePrefix(const FilePlace& place, char (&prefix)[kBesideNameSize]) {
  constexpr std::size_t kRoom = 255 - 1 - (sizeof kMark - 1) - 10 - 1 - 6 - 3 * (1 + kNumberRoom);
  const std::size_t folder = nameStartInPlace(place);
  const char* const name = place.name + folder;
  std::size_t length = std::strlen(name);
  if (length == 0 || folder + 255 >= kBesideNameSize) {
    errno = length == 0 ? EISDIR : ENAMETOOLONG;
    return 0;
  }
  if (length > kRoom) {
    length = kRoom;
    // name[length] is the first byte left out; while it continues a UTF-8 character the cut moves
    // back, so a two-byte ë split in the middle is dropped whole.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
      --length;
    }
  }
  std::memcpy(prefix, place.name, folder);
  prefix[folder] = '.';
  std::memcpy(prefix + folder + 1, name, length);
  std::memcpy(prefix + folder + 1 + length, kMark, sizeof kMark);
  return folder + 1 + length + sizeof kMark - 1;
}

long pidOfBesideName(const char* rest) {
  long pid = 0;
  const char* at = rest;
  // The bound keeps pid within a 32-bit long: 123456789 is taken, but a tenth digit stays unread
  // and then fails the test for the hyphen.
  for (; *at >= '0' && *at <= '9' && pid < 100000000; ++at) {
    pid = pid * 10 + (*at - '0');
  }
  if (at == rest || *at != '-' || std::strlen(at + 1) != 6) {
    return 0;
  }
  return pid;
}

int createBesideInPlace(const FilePlace& place, char (&name)[kBesideNameSize]) {
  const std::size_t prefix = besidePrefix(place, name);
  if (prefix == 0) {
    return -1;
  }
  const long pid = processId();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char letters[7];
    writeLetters(letters);
    std::snprintf(name + prefix, sizeof name - prefix, "%ld-%s", pid, letters);
    const int fd = createNewInPlace(place, name);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}
