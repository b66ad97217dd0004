/*
 * Checks TextFile against real files in a scratch folder: how bytes on disk become text when read,
 * and when a file written to is opened, truncated, refused or shared. The reading tests write
 * exact bytes, read them back through a std::istream on the TextFile and compare. The writing
 * tests insert through a std::ostream, close the TextFile and only then read the folder, since
 * text may wait in the buffer until a flush or close(). Expected output passes through asWritten
 * so that one literal serves both kinds of line end.
 */
#include "driver/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

// What lines written in text mode come out as: CR LF on Windows.
std::string asWritten(std::string text) {
#ifdef _WIN32
  // The search resumes two past the insertion, beyond the new CR and the LF it pushed along;
  // sooner, it would find the same LF forever. In "a\nb" the LF at 1 moves to 2 and the search
  // goes on from 3.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
#endif
  return text;
}

std::string readThrough(const std::string& path) {
  TextFile text;
  EXPECT_TRUE(text.openForReading(path.c_str()));
  std::istream in(&text);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // close() returns false if any read failed, so this tells a true end of file from an input cut
  // short, which the iterators above cannot.
  EXPECT_TRUE(text.close());
  return content;
}

TEST(TextFileTest, CarriageReturnBeforeLineFeedIsPartOfTheLineEnd) {
  const std::size_t block = 16384;  // the reader's block size
  // The long cases put the CR on either side of a block boundary. After block - 1 letters it is
  // the last byte of the first read, so the reader must look one byte into the file to see whether
  // a LF follows; after block letters it opens the second read.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"a\rb\r", "a\rb\r"},  // a lone CR stays, at the end too
      {"a\r\r\n", "a\r\n"},  // only the CR next to the LF goes
      {"\r\n\r\n", "\n\n"},
      {std::string(block - 1, 'x') + "\r\ny", std::string(block - 1, 'x') + "\ny"},  // CR ends a block
      {std::string(block - 1, 'x') + "\ry", std::string(block - 1, 'x') + "\ry"},
      {std::string(block - 1, 'x') + "\r", std::string(block - 1, 'x') + "\r"},
      {std::string(block, 'x') + "\r\n", std::string(block, 'x') + "\n"},
  };
  const ScratchFolder folder;
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(readThrough(folder.write("input.txt", bytes)), expected) << bytes.size() << " bytes";
  }
}

TEST(TextFileTest, ByteOrderMarkIsSkippedAtTheStartOnly) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {mark + "40\n", "40\n"},          {mark, ""},
      {mark + mark + "A", mark + "A"},                             // only the first is a mark
      {"A" + mark, "A" + mark},         {"\xEF\xBB", "\xEF\xBB"},  // too short to be one
      {"\xEF\xBB\xBE", "\xEF\xBB\xBE"}, {mark + "\r\n", "\n"},
  };
  const ScratchFolder folder;
  // Blocks of 1 and 2 bytes are shorter than the mark, so these sizes show that the first read
  // still takes three bytes. A file holding just the mark leaves nothing of that read, and the
  // reader must read again rather than return an empty block.
  for (const std::size_t blockSize : {std::size_t{1}, std::size_t{2}, TextFile::kBlockSize}) {
    for (const auto& [bytes, expected] : cases) {
      TextFile text(blockSize);
      ASSERT_TRUE(text.openForReading(folder.write("input.txt", bytes).c_str()));
      std::istream in(&text);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected)
          << bytes.size() << " bytes in blocks of " << blockSize;
    }
  }
}

TEST(TextFileTest, UnicodeTextFromNotepadFailsAtTheOpen) {
  const ScratchFolder folder;
  // The length is given because the text holds NUL bytes, at which a plain C string would end. The
  // literal is split so that the 3 is not taken as another digit of the hex escape.
  const std::string littleEndian(
      "\xFF\xFE"
      "3\0\r\0\n\0",
      8);
  const std::string bigEndian(
      "\xFE\xFF\0"
      "3",
      4);
  for (const std::size_t blockSize : {std::size_t{1}, TextFile::kBlockSize}) {
    for (const std::string& bytes : {littleEndian, bigEndian, std::string("\xFF\xFE")}) {
      TextFile text(blockSize);
      EXPECT_FALSE(text.openForReading(folder.write("unicode.txt", bytes).c_str()));
      EXPECT_EQ(text.error(), TextFile::kUtf16Text);
      // The failure sticks: a stream attached afterwards sees the end of the file, not the raw
      // bytes.
      std::istream in(&text);
      EXPECT_EQ(in.get(), EOF);
    }
  }
  // The same bytes elsewhere, or only one of them, are data.
  for (const std::string& bytes : {std::string("A\xFF\xFE"), std::string("\xFF"), std::string("\xFE\xFE")}) {
    TextFile text;
    ASSERT_TRUE(text.openForReading(folder.write("latin.txt", bytes).c_str()));
    std::istream in(&text);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
  }
}

TEST(TextFileTest, WritingLaterTouchesTheFileOnlyAtTheFirstWriteOrFlush) {
  const ScratchFolder folder;
  const std::string kept = folder.write("kept.txt", "old");
  const std::string flushed = folder.write("flushed.txt", "old");
  const std::string written = folder.path("written.txt");
  {
    TextFile unused;
    unused.openForWritingLater(kept.c_str());
    EXPECT_TRUE(unused.close());
  }
  TextFile empty;
  empty.openForWritingLater(flushed.c_str());
  std::ostream emptyOut(&empty);
  // Nothing was inserted, yet the flush opens the pending file and truncates it, which close()
  // alone does not do.
  emptyOut.flush();
  EXPECT_TRUE(empty.close());
  TextFile text;
  text.openForWritingLater(written.c_str());
  std::ostream out(&text);
  out << "\"A\",1" << std::endl;
  EXPECT_TRUE(text.close());

  EXPECT_EQ(folder.read("kept.txt"), "old");
  EXPECT_EQ(folder.read("flushed.txt"), "");
  EXPECT_EQ(folder.read("written.txt"), asWritten("\"A\",1\n"));

  TextFile missing;
  // openForWritingLater keeps only the pointer, so the path needs a named string that lives until
  // the file is opened; a temporary would be gone by the flush.
  const std::string inMissingFolder = folder.path("no such folder/report.txt");
  missing.openForWritingLater(inMissingFolder.c_str());
  std::ostream missingOut(&missing);
  missingOut.flush();
  EXPECT_TRUE(missingOut.bad());
  EXPECT_EQ(missing.error(), ENOENT);
}

// Opens path for reading on a descriptor of its own, as an input of a run is.
struct OpenInput {
  // The result is not looked at here; the test asserts that the descriptor belongs to a regular
  // file instead.
  explicit OpenInput(const std::string& path) { file.openForReading(path.c_str()); }
  TextFile file;
};

TEST(TextFileTest, WritingLaterChecksTheOpenFileAgainstTheRules) {
  const ScratchFolder folder;
  const std::string course = folder.write("course.txt", "1\nA 5\n");
  folder.write("notes.txt", "\"A\",1\nmy notes\n");
  folder.write("report.txt", "\"A\",1\r\n\"B\",0\r\n");
  folder.write("empty.txt", "");
  const OpenInput courseIn(course);
  WriteRules rules;
  // Slot 1 is the enrollment file's, which is why writing over this file is expected to be refused
  // as enrollmentFile. courseIn keeps the descriptor open throughout the test.
  rules.inputs[1] = identityOfDescriptor(courseIn.file.descriptor());
  ASSERT_TRUE(rules.inputs[1].regular);
  rules.reportsOnly = true;

  // The file is what counts, by the same name or another; a refused file is
  // left as it was.
  struct Case {
    const char* name;
    Refusal refusal;
    const char* after;  // what the file holds then, before text-mode line ends
  };
  const Case cases[] = {
      {"course.txt", Refusal::enrollmentFile, "1\nA 5\n"},
      {"./course.txt", Refusal::enrollmentFile, "1\nA 5\n"},
      {"notes.txt", Refusal::notAReport, "\"A\",1\nmy notes\n"},
      {"report.txt", Refusal::none, "\"C\",2\n"},
      {"empty.txt", Refusal::none, "\"C\",2\n"},
      {"missing.txt", Refusal::none, "\"C\",2\n"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.path(c.name);
    // Asked before anything is written, while missing.txt does not exist yet; the check by path
    // must agree with the later one on the open file.
    EXPECT_EQ(rules.refusalOfPath(path.c_str()), c.refusal) << c.name;
    TextFile report;
    report.openForWritingLater(path.c_str(), rules);
    std::ostream out(&report);
    out << "\"C\",2" << std::endl;
    EXPECT_EQ(report.refusal(), c.refusal) << c.name;
    EXPECT_EQ(report.close(), c.refusal == Refusal::none) << c.name;
    // A refusal is not an error: error() stays 0, and only refusal() and the result of close()
    // show that the line was discarded.
    EXPECT_EQ(report.error(), 0) << c.name;
    const bool written = c.refusal == Refusal::none;
    EXPECT_EQ(folder.read(c.name), written ? asWritten(c.after) : std::string(c.after)) << c.name;
  }
}

TEST(TextFileTest, WritingLaterToTheSharedFileAddsToWhatItHolds) {
  const ScratchFolder folder;
  const std::string shared = folder.write("shared.txt", "");
  TextFile first;
  ASSERT_TRUE(first.openForWriting(shared.c_str()));
  std::ostream firstOut(&first);
  // The flush matters for the order: each TextFile has its own buffer, and "first" must reach the
  // descriptor before the second one writes there.
  firstOut << "first" << std::endl;
  WriteRules rules;
  rules.shared = identityOfDescriptor(first.descriptor());
  rules.sharedDescriptor = first.descriptor();
  {
    TextFile second;
    second.openForWritingLater(shared.c_str(), rules);
    std::ostream secondOut(&second);
    secondOut << "second" << std::endl;
    // Closing flushes but leaves the descriptor open, because the second TextFile only borrowed
    // it.
    EXPECT_TRUE(second.close());
  }
  firstOut << "third" << std::endl;  // the shared descriptor is still open
  EXPECT_TRUE(first.close());
  EXPECT_EQ(folder.read("shared.txt"), asWritten("first\nsecond\nthird\n"));
}

TEST(TextFileTest, FailureToOpenKeepsTheReason) {
  const ScratchFolder folder;
  TextFile missing;
  EXPECT_FALSE(missing.openForReading(folder.path("no such file").c_str()));
  EXPECT_EQ(missing.error(), ENOENT);
  // Nothing is open to close, but the earlier failure still makes the result false.
  EXPECT_FALSE(missing.close());

  TextFile report;
  EXPECT_FALSE(report.openForWriting(folder.path("no such folder/report.txt").c_str()));
  EXPECT_EQ(report.error(), ENOENT);
  std::ostream out(&report);
  out << "discarded" << std::endl;
  EXPECT_FALSE(report.close());
}

TEST(TextFileTest, DirectoryCannotBeRead) {
  const ScratchFolder folder;
  TextFile text;
  EXPECT_FALSE(text.openForReading(folder.path("").c_str()));
  // No particular value is expected, since whether the open or the first read fails depends on the
  // system.
  EXPECT_NE(text.error(), 0);
}

TEST(TextFileTest, WritesWhatIsInserted) {
  const ScratchFolder folder;
  // The old text is longer than the new, so a missing truncation would leave its tail behind.
  const std::string path = folder.write("report.txt", "old content that is longer");
  TextFile text;
  ASSERT_TRUE(text.openForWriting(path.c_str()));
  std::ostream out(&text);
  // The final x is not followed by a flush; close() has to write it out.
  out << "\"A\"," << 3 << std::endl << 'x';
  EXPECT_TRUE(text.close());
  EXPECT_EQ(folder.read("report.txt"), asWritten("\"A\",3\nx"));
}

TEST(TextFileTest, FullDeviceFailsAtTheFlush) {
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "this system has no /dev/full";
  }
  TextFile full;
  // The open succeeds, as a device is not truncated; the lack of space shows only when std::endl
  // forces the write.
  ASSERT_TRUE(full.openForWriting("/dev/full"));
  std::ostream out(&full);
  out << "line" << std::endl;
  EXPECT_TRUE(out.bad());
  EXPECT_FALSE(full.close());
  // The first failure is still the one reported after close().
  EXPECT_EQ(full.error(), ENOSPC);
}

}  // namespace
