#include "files/input_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <string>
#include <utility>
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
  const std::size_t block = InputFile::kBlockSize;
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
      // The byte looked at past a CR that ends a block is any byte, the
      // ones above 0x7F too, and stays.
      {std::string(block - 1, 'x') + "\r\xFF\n", std::string(block - 1, 'x') + "\r\xFF\n"},
      {std::string(block - 1, 'x') + "\r\xC3\xA9\n", std::string(block - 1, 'x') + "\r\xC3\xA9\n"},
      {std::string(block - 1, 'x') + "\r\x80", std::string(block - 1, 'x') + "\r\x80"},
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
      EXPECT_EQ(text.fault(), TextFault::utf16);
      EXPECT_EQ(text.error(), 0);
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

// Reads as read(2) does from a pipe or a terminal: what is left of each
// piece in turn, never more at once however much is asked for; an empty
// piece is an end of input (Ctrl-D), a null one a failure with EIO.
struct Pieces {
  std::vector<const char*> pieces;
  std::size_t next = 0;
  std::size_t at = 0;  // in the next piece
  std::size_t reads = 0;

  static long read(void* source, char* data, std::size_t size) {
    auto& from = *static_cast<Pieces*>(source);
    ++from.reads;
    if (from.next == from.pieces.size()) {
      return 0;
    }
    const char* piece = from.pieces[from.next];
    if (piece == nullptr) {
      ++from.next;
      errno = EIO;
      return -1;
    }
    const std::size_t length = std::min(size, std::strlen(piece) - from.at);
    std::memcpy(data, piece + from.at, length);
    from.at += length;
    if (piece[from.at] == '\0') {
      ++from.next;
      from.at = 0;
    }
    return static_cast<long>(length);
  }
};

// What a reader gets of pieces through an InputFile, and the file's failure.
struct Read {
  std::string text;
  int error = 0;
  TextFault fault = TextFault::none;
  bool operator==(const Read& other) const {
    return text == other.text && error == other.error && fault == other.fault;
  }
};

Read readPieces(Pieces pieces, bool refuseClassicMac = false) {
  InputFile file;
  if (refuseClassicMac) {
    file.refuseClassicMacLineEnds();
  }
  file.open(Pieces::read, &pieces);
  std::istream in(&file);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return {text, file.error(), file.fault()};
}

TEST(InputFileTest, TakesWhatEachReadGives) {
  const std::vector<std::pair<Pieces, Read>> cases = {
      {{{"A Al\n", "B Bo\n"}}, {"A Al\nB Bo\n", 0}},
      {{{"\xEF", "\xBB", "\xBF", "A\n"}}, {"A\n", 0}},       // a mark in three reads
      {{{"\xFF", "\xFE", "3"}}, {"", 0, TextFault::utf16}},  // and UTF-16's in two
      {{{"A Al\r", "\nB"}}, {"A Al\nB", 0}},                 // CR LF across two reads
      {{{"A Al\n", "", "B Bo\n"}}, {"A Al\n", 0}},           // one Ctrl-D ends it
      {{{"A Al\n", nullptr, "B Bo\n"}}, {"A Al\n", EIO}},    // a failure ends it
      {{{"A Al\r", nullptr, "\nB"}}, {"A Al\r", EIO}},       // the look past a CR fails
      {{{"A Al\r", "\xFF\n"}}, {"A Al\r\xFF\n", 0}},         // the byte past it is above 0x7F
      {{{"A Al\r", "\x80", "\r\n"}}, {"A Al\r\x80\n", 0}},
      {{{"A Al\r", "\xE9", "\r", "\n"}}, {"A Al\r\xE9\n", 0}},
  };
  for (const auto& [pieces, expected] : cases) {
    EXPECT_EQ(readPieces(pieces), expected) << pieces.pieces.size() << " pieces, the first " << pieces.pieces[0];
  }
}

// A read failure shows to a stream as a sync that fails, once the bytes
// before it are used up; the first failure stays the file's.
TEST(InputFileTest, TheFirstFailureIsKeptAndASyncSaysIt) {
  Pieces pieces{{"A Al\n", nullptr}};
  InputFile file;
  ASSERT_TRUE(file.open(Pieces::read, &pieces));
  std::istream in(&file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "A Al");
  EXPECT_EQ(in.rdbuf()->pubsync(), 0);  // nothing has failed yet
  EXPECT_EQ(in.get(), EOF);
  EXPECT_EQ(in.rdbuf()->pubsync(), -1);
  file.fail(ENOMEM);
  EXPECT_EQ(file.error(), EIO);
  EXPECT_FALSE(file.close());
  EXPECT_EQ(file.error(), EIO);

  // A failure of the reader's own is the file's in the same way.
  Pieces whole{{"A Al\n"}};
  InputFile read;
  ASSERT_TRUE(read.open(Pieces::read, &whole));
  read.fail(ENOMEM);
  read.fail(EIO);
  EXPECT_EQ(read.error(), ENOMEM);
  EXPECT_FALSE(read.close());
}

// After a failure the reader gets what the buffer holds, then the end, and
// the file is read no more.
TEST(InputFileTest, AfterAFailureOnlyWhatIsBufferedIsHandedOn) {
  Pieces pieces{{"A Al\n", "B Bo\n"}};
  InputFile file;
  ASSERT_TRUE(file.open(Pieces::read, &pieces));
  std::istream in(&file);
  EXPECT_EQ(in.get(), 'A');
  const std::size_t reads = pieces.reads;
  file.fail(ENOMEM);
  const std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(rest, " Al\n");
  EXPECT_EQ(pieces.reads, reads);
  EXPECT_EQ(file.error(), ENOMEM);
}

TEST(InputFileTest, ALineIsHandedOnAsSoonAsItEnds) {
  // The LF after a CR that ends a read is read ahead, and goes on at once:
  // nothing more is waited for.
  Pieces pieces{{"A Al\r", "\n", "B Bo\n"}};
  InputFile file;
  file.open(Pieces::read, &pieces);
  std::istream in(&file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "A Al");
  EXPECT_EQ(pieces.reads, 2U);
}

TEST(InputFileTest, ClassicMacLineEndsAreRefusedWhereAsked) {
  struct Case {
    Pieces pieces;
    TextFault fault;
  };
  const std::vector<Case> cases = {
      {{{"A Al\rB Bo\r"}}, TextFault::classicMac},
      {{{"A Al\r"}}, TextFault::classicMac},
      {{{"A Al\r", "B Bo\r"}}, TextFault::classicMac},
      {{{"A Al\r\nB Bo\r\n"}}, TextFault::none},
      {{{"A Al\r", "\n"}}, TextFault::none},       // CR LF across two reads
      {{{"A Bo\rb\r\nA Cy\r"}}, TextFault::none},  // a CR in a file of LF line ends is data
      {{{"A Al"}}, TextFault::none},
      {{{""}}, TextFault::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readPieces(c.pieces, true).fault, c.fault) << c.pieces.pieces[0];
    EXPECT_EQ(readPieces(c.pieces, false).fault, TextFault::none) << c.pieces.pieces[0];
  }
}

}  // namespace
