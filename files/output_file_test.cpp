/*
 * Checks when bytes reach the system as well as which ones, by reading a scratch file back between
 * steps. Each test hands an owned descriptor to an OutputFile, puts an ostream over it and mixes
 * stream inserts with direct flush() and writeLine() calls, which share one buffer, so order must
 * hold across both. Expected text goes through asWritten because a line feed may be stored as CR
 * LF. Failures come from /dev/full, where writes fail with ENOSPC.
 */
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
  out << "B";
  EXPECT_TRUE(file.flush());  // as the stream's flush, with no virtual call
  EXPECT_EQ(folder.read("out.txt"), asWritten("\"A\",3\nB"));
  EXPECT_TRUE(file.flush());  // nothing held: nothing written
  out << 'x';
  EXPECT_EQ(folder.read("out.txt"), asWritten("\"A\",3\nB"));  // the rest waits for the close
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.read("out.txt"), asWritten("\"A\",3\nBx"));
}

TEST(OutputFileTest, MoreThanTheBufferHoldsComesOutWhole) {
  const ScratchFolder folder;
  const std::string path = folder.write("out.txt", "");
  // 32771 characters: the buffer fills twice, each overflow writing 16384, and the flush writes
  // the last 3 with the line feed.
  const std::string line(OutputFile::kBlockSize * 2 + 3, 'y');
  OutputFile file;
  file.writeTo(openForWritingUntruncated(path.c_str()), true);
  std::ostream out(&file);
  out << line << std::endl;
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.read("out.txt"), asWritten(line + "\n"));
}

TEST(OutputFileTest, ALineOfPiecesFollowsWhatTheBufferHeldShortOrLong) {
  const ScratchFolder folder;
  const std::string path = folder.write("out.txt", "");
  const std::string longName(OutputFile::kBlockSize * 2 + 3, 'z');
  OutputFile file;
  file.writeTo(openForWritingUntruncated(path.c_str()), true);
  std::ostream out(&file);
  out << "held ";  // not flushed: the lines come after it
  // 9 bytes fit behind the 5 held, so they are copied into the buffer and leave in one write; the
  // empty piece is skipped.
  const Bytes shortLine[] = {{"Ann", 3}, {" has ", 5}, {"", 0}, {"\n", 1}};
  EXPECT_TRUE(file.writeLine(shortLine, 4));
  EXPECT_EQ(folder.read("out.txt"), asWritten("held Ann has \n"));  // written at once
  out << "again ";
  // 32774 bytes cannot fit, so the held "again " becomes the first piece of a gathered write.
  const Bytes longLine[] = {{longName.data(), longName.size()}, {" x", 2}, {"\n", 1}};
  EXPECT_TRUE(file.writeLine(longLine, 3));
  EXPECT_EQ(folder.read("out.txt"), asWritten("held Ann has \nagain " + longName + " x\n"));
  // Shows that the gathered write emptied the buffer: otherwise "again " would come out twice.
  out << "tail";
  EXPECT_TRUE(file.close());
  EXPECT_EQ(folder.read("out.txt"), asWritten("held Ann has \nagain " + longName + " x\ntail"));
}

TEST(OutputFileTest, FullDeviceFailsAtTheFlush) {
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "this system has no /dev/full";
  }
  OutputFile flushed;  // the flush without the stream fails the same way
  flushed.writeTo(openForWritingUntruncated("/dev/full"), true);
  // Destroying the temporary stream does not flush it, so the text is still held for flush().
  std::ostream(&flushed) << "line";
  EXPECT_FALSE(flushed.flush());
  EXPECT_EQ(flushed.error(), ENOSPC);
  EXPECT_FALSE(flushed.close());
  OutputFile full;
  full.writeTo(openForWritingUntruncated("/dev/full"), true);
  std::ostream out(&full);
  out << "line" << std::endl;
  EXPECT_TRUE(out.bad());
  // The stream is already bad and drops this itself; writeLine below bypasses the stream and meets
  // the kept error.
  out << "more" << std::endl;  // discarded, the first failure kept
  const Bytes line[] = {{"more", 4}, {"\n", 1}};
  EXPECT_FALSE(full.writeLine(line, 2));  // so is a line
  full.fail(EIO);                         // and a later failure does not replace it
  EXPECT_FALSE(full.close());
  EXPECT_EQ(full.error(), ENOSPC);
}

}  // namespace
