#include "platform/file_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/descriptor.h"
#include "platform/process.h"
#include "platform/system_calls.h"
#include "tests/support/scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
TEST(FilePlaceTest, ANewFileBesideIsReadableAndWritableByItsOwnerAloneWhateverTheUmask) {
  const ScratchFolder folder;
  const std::string path = folder.path("report.txt");
  FilePlace place;
  ASSERT_TRUE(findPlace(path.c_str(), place).done());
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    const mode_t before = umask(mask);
    char name[kBesideNameSize];
    const int fd = createBesideInPlace(place, name);
    umask(before);
    ASSERT_GE(fd, 0);
    struct stat info {};
    ASSERT_EQ(fstat(fd, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t{0600}) << "umask " << mask;
    closeDescriptor(fd);
    EXPECT_EQ(removeInPlace(place, name), 0);
  }
  closePlace(place);
}
#endif

// The new file's own name: on Windows the name made is a whole path.
std::string ownName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

TEST(FilePlaceTest, ANewFileBesideIsNamedAfterTheReportAndTheProcess) {
  const ScratchFolder folder;
  std::string wide;  // 240 bytes of two-byte characters
  for (int k = 0; k < 120; ++k) {
    wide += "\xC3\xA4";
  }
  struct Case {
    std::string report;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {"report.txt", ".report.txt.enroll-"},
      // Shortened to 178 bytes at most, at a character's start, so that the
      // whole name, with the three numbers the name before an exchange
      // takes, fits in 255 bytes.
      {wide + ".txt", "." + wide.substr(0, 178) + ".enroll-"},
  };
  const std::string pid = std::to_string(processId());
  // The name goes after the folder's path as the UTF-8 it is: a path made
  // with std::filesystem is read in the ANSI code page on Windows.
  std::string inFolder = folder.path("x");
  inFolder.pop_back();
  for (const Case& c : cases) {
    const std::string path = inFolder + c.report;
    FilePlace place;
    ASSERT_TRUE(findPlace(path.c_str(), place).done());
    char made[kBesideNameSize];
    const int fd = createBesideInPlace(place, made);
    ASSERT_GE(fd, 0) << c.prefix;
    const std::string name = ownName(made);
    EXPECT_LE(name.size(), 255U);
    ASSERT_EQ(name.compare(0, c.prefix.size(), c.prefix), 0) << name;
    const std::string rest = name.substr(c.prefix.size());
    EXPECT_EQ(rest.compare(0, pid.size() + 1, pid + "-"), 0) << rest;
    EXPECT_EQ(rest.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", pid.size() + 1), std::string::npos);
    EXPECT_EQ(pidOfBesideName(rest.c_str()), processId()) << rest;
    closeDescriptor(fd);
    removeInPlace(place, made);
    closePlace(place);
  }
}

TEST(FilePlaceTest, OnlyAProcessIdADashAndSixLettersEndANewFilesName) {
  const std::vector<std::pair<const char*, long>> cases = {
      {"4242-abc123", 4242}, {"1-zzzzzz", 1},     {"-abcdef", 0},     {"4242abcdef", 0},
      {"4242-abcde", 0},     {"4242-abcdefg", 0}, {"42x2-abcdef", 0}, {"", 0},
  };
  for (const auto& [rest, pid] : cases) {
    EXPECT_EQ(pidOfBesideName(rest), pid) << rest;
  }
}

}  // namespace
