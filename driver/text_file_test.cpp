#include "driver/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A file in the test's working folder, removed afterwards.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) : path_(std::string("text_file_test_") + std::to_string(++count_)) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { std::remove(path_.c_str()); }
  const char* path() const { return path_.c_str(); }
  std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  static int count_;
  std::string path_;
};
int TempFile::count_ = 0;

std::string readThrough(const TempFile& file) {
  TextFile text;
  EXPECT_TRUE(text.openForReading(file.path()));
  std::istream in(&text);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(text.close());
  return content;
}

TEST(TextFileTest, CarriageReturnBeforeLineFeedIsPartOfTheLineEnd) {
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
  for (const auto& [bytes, expected] : cases) {
    const TempFile file(bytes);
    EXPECT_EQ(readThrough(file), expected) << bytes.size() << " bytes";
  }
}

TEST(TextFileTest, FailureToOpenKeepsTheReason) {
  TextFile missing;
  EXPECT_FALSE(missing.openForReading("no such file"));
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_FALSE(missing.close());

  TextFile report;
  EXPECT_FALSE(report.openForWriting("no such folder/report.txt"));
  EXPECT_EQ(report.error(), ENOENT);
  std::ostream out(&report);
  out << "discarded" << std::endl;
  EXPECT_FALSE(report.close());
}

TEST(TextFileTest, DirectoryCannotBeRead) {
  TextFile folder;
  EXPECT_FALSE(folder.openForReading("."));
  EXPECT_NE(folder.error(), 0);
}

TEST(TextFileTest, WritesWhatIsInserted) {
  const TempFile file("old content that is longer");
  TextFile text;
  ASSERT_TRUE(text.openForWriting(file.path()));
  std::ostream out(&text);
  out << "\"A\"," << 3 << std::endl << 'x';
  EXPECT_TRUE(text.close());
#ifdef _WIN32
  EXPECT_EQ(file.bytes(), "\"A\",3\r\nx");
#else
  EXPECT_EQ(file.bytes(), "\"A\",3\nx");
#endif
}

#ifndef _WIN32
TEST(TextFileTest, FullDeviceFailsAtTheFlush) {
  TextFile full;
  ASSERT_TRUE(full.openForWriting("/dev/full"));
  std::ostream out(&full);
  out << "line" << std::endl;
  EXPECT_TRUE(out.bad());
  EXPECT_FALSE(full.close());
  EXPECT_EQ(full.error(), ENOSPC);
}
#endif

}  // namespace
