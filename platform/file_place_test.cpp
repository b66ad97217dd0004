#include "platform/file_place.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/descriptor.h"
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
  ASSERT_EQ(findPlace(path.c_str(), place), 0);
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

}  // namespace
