#include "files/in_place_write.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/descriptor.h"
#include "tests/support/scratch_folder.h"

namespace {

// The old file is untouched until the commit, which leaves the new bytes
// and nothing of a longer old file after them; one abandoned stays as it was.
TEST(InPlaceWriteTest, TheOldFileChangesOnlyAtTheCommitAndThenWhole) {
  for (const bool committed : {true, false}) {
    const ScratchFolder folder;
    const std::string path = folder.write("old.txt", "a longer old text");
    InPlaceWrite write;
    const int target = openForWritingUntruncated(path.c_str());
    ASSERT_GE(target, 0);
    const int scratch = write.begin(target);
    ASSERT_GE(scratch, 0);
    EXPECT_TRUE(write.active());
    ASSERT_EQ(writeAll(scratch, "new", 3), 0);
    EXPECT_EQ(folder.read("old.txt"), "a longer old text") << committed;
    if (committed) {
      EXPECT_EQ(write.commit(scratch), 0);
    } else {
      write.abandon();
    }
    EXPECT_FALSE(write.active());
    closeDescriptor(scratch);
    EXPECT_EQ(folder.read("old.txt"), committed ? "new" : "a longer old text") << committed;
  }
}

}  // namespace
