/*
 * Checks sameRegularFile first on identities made by hand, then on those identityOfDescriptor
 * reads from real files. The second test holds its files open in InputFile objects, as an identity
 * is asked of a descriptor, and reaches one file by up to three names to show that the name plays
 * no part.
 */
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "files/input_file.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(FileIdentityTest, OneFileIsTheSameVolumeAndIndex) {
  FileIdentity file;
  file.regular = true;
  file.volume = 7;
  file.index = 42;
  FileIdentity otherVolume = file;  // the same number on another file system
  otherVolume.volume = 8;
  FileIdentity otherIndex = file;
  otherIndex.index = 43;
  FileIdentity notRegular = file;
  notRegular.regular = false;
  EXPECT_TRUE(sameRegularFile(file, file));
  EXPECT_FALSE(sameRegularFile(file, otherVolume));
  EXPECT_FALSE(sameRegularFile(file, otherIndex));
  EXPECT_FALSE(sameRegularFile(file, notRegular));
  EXPECT_FALSE(sameRegularFile(notRegular, notRegular));  // devices, pipes: never the same
}

TEST(FileIdentityTest, IsReadFromTheOpenFile) {
  const ScratchFolder folder;
  const std::string path = folder.write("a.txt", "a");
  // The same content as a.txt, so that only the identity can tell the two apart.
  const std::string copy = folder.write("b.txt", "a");
  std::error_code linkError;
  std::filesystem::create_hard_link(path, folder.path("link.txt"), linkError);
  InputFile first;
  InputFile again;
  InputFile other;
  ASSERT_TRUE(first.open(path.c_str()));
  ASSERT_TRUE(again.open(folder.path("./a.txt").c_str()));
  ASSERT_TRUE(other.open(copy.c_str()));
  const FileIdentity a = identityOfDescriptor(first.descriptor());
  EXPECT_TRUE(a.regular);
  EXPECT_TRUE(sameRegularFile(a, identityOfDescriptor(again.descriptor())));
  EXPECT_FALSE(sameRegularFile(a, identityOfDescriptor(other.descriptor())));
  // Where the hard link could not be made, this part is skipped; the error_code overload reports
  // that instead of throwing.
  if (!linkError) {
    InputFile link;
    ASSERT_TRUE(link.open(folder.path("link.txt").c_str()));
    EXPECT_TRUE(sameRegularFile(a, identityOfDescriptor(link.descriptor())));
  }
  EXPECT_FALSE(identityOfDescriptor(-1).regular);
}

}  // namespace
