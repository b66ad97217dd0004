#include "files/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/descriptor.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_mode.h"

namespace {

TEST(OutputFileTest, WritesWhatIsInsertedAtEachFlushAndAtTheClose) {
  const ScratchFolder folder;
  const std::string path = folder.write("out.txt", "");
  OutputFile file;
  file.writeTo(openForWritingUntruncated(path.c_str()), true);
  std::ostream out(&file);
  out << "\"A\"," << 3 << std::endl;
  EXPECT_EQ(folder.read("out.txt"), asWritten("\"A\",3\n"));  // the flush wrote the line
  out << 'x';
  EXPECT_EQ(folder.read("out.txt"), asWritten("\"A\",3\n"));  // the rest waits for the close
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.read("out.txt"), asWritten("\"A\",3\nx"));
}

TEST(OutputFileTest, MoreThanTheBufferHoldsComesOutWhole) {
  const ScratchFolder folder;
  const std::string path = folder.write("out.txt", "");
  const std::string line(OutputFile::kBlockSize * 2 + 3, 'y');
  OutputFile file;
  file.writeTo(openForWritingUntruncated(path.c_str()), true);
  std::ostream out(&file);
  out << line << std::endl;
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.read("out.txt"), asWritten(line + "\n"));
}

TEST(OutputFileTest, FullDeviceFailsAtTheFlush) {
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "this system has no /dev/full";
  }
  OutputFile full;
  full.writeTo(openForWritingUntruncated("/dev/full"), true);
  std::ostream out(&full);
  out << "line" << std::endl;
  EXPECT_TRUE(out.bad());
  out << "more" << std::endl;  // discarded, the first failure kept
  EXPECT_FALSE(full.close());
  EXPECT_EQ(full.error(), ENOSPC);
}

}  // namespace
