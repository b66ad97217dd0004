#include "files/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

std::string readThrough(const std::string& path) {
  InputFile text;
  EXPECT_TRUE(text.open(path.c_str()));
  std::istream in(&text);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(text.close());
  return content;
}

TEST(InputFileTest, CarriageReturnBeforeLineFeedIsPartOfTheLineEnd) {
  const std::size_t block = 16384;  // the reader's block size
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

TEST(InputFileTest, ByteOrderMarkIsSkippedAtTheStartOnly) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {mark + "40\n", "40\n"},          {mark, ""},
      {mark + mark + "A", mark + "A"},                             // only the first is a mark
      {"A" + mark, "A" + mark},         {"\xEF\xBB", "\xEF\xBB"},  // too short to be one
      {"\xEF\xBB\xBE", "\xEF\xBB\xBE"}, {mark + "\r\n", "\n"},
  };
  const ScratchFolder folder;
  for (const std::size_t blockSize : {std::size_t{1}, std::size_t{2}, InputFile::kBlockSize}) {
    for (const auto& [bytes, expected] : cases) {
      InputFile text(blockSize);
      ASSERT_TRUE(text.open(folder.write("input.txt", bytes).c_str()));
      std::istream in(&text);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected)
          << bytes.size() << " bytes in blocks of " << blockSize;
    }
  }
}

TEST(InputFileTest, UnicodeTextFromNotepadFailsAtTheOpen) {
  const ScratchFolder folder;
  const std::string littleEndian(
      "\xFF\xFE"
      "3\0\r\0\n\0",
      8);
  const std::string bigEndian(
      "\xFE\xFF\0"
      "3",
      4);
  for (const std::size_t blockSize : {std::size_t{1}, InputFile::kBlockSize}) {
    for (const std::string& bytes : {littleEndian, bigEndian, std::string("\xFF\xFE")}) {
      InputFile text(blockSize);
      EXPECT_FALSE(text.open(folder.write("unicode.txt", bytes).c_str()));
      EXPECT_EQ(text.error(), InputFile::kUtf16Text);
      std::istream in(&text);
      EXPECT_EQ(in.get(), EOF);
    }
  }
  // The same bytes elsewhere, or only one of them, are data.
  for (const std::string& bytes : {std::string("A\xFF\xFE"), std::string("\xFF"), std::string("\xFE\xFE")}) {
    InputFile text;
    ASSERT_TRUE(text.open(folder.write("latin.txt", bytes).c_str()));
    std::istream in(&text);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
  }
}

TEST(InputFileTest, FailureToOpenKeepsTheReason) {
  const ScratchFolder folder;
  InputFile missing;
  EXPECT_FALSE(missing.open(folder.path("no such file").c_str()));
  EXPECT_EQ(missing.error(), ENOENT);
  std::istream in(&missing);
  EXPECT_EQ(in.get(), EOF);
  EXPECT_FALSE(missing.close());
}

TEST(InputFileTest, DirectoryCannotBeRead) {
  const ScratchFolder folder;
  InputFile text;
  EXPECT_FALSE(text.open(folder.path("").c_str()));
  EXPECT_NE(text.error(), 0);
}

}  // namespace
