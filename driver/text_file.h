// A file opened in text mode, behind a stream buffer.
//
// The C library opens the file, so on Windows its text mode applies: CR LF
// reads as LF, a byte 0x1A (Ctrl-Z) ends the input, and every LF written
// becomes CR LF. Elsewhere, reading folds a carriage return that directly
// precedes a line feed into the line end, so a file with CR LF line ends reads
// exactly like one with LF ends; a carriage return anywhere else is kept. On
// every platform a UTF-8 byte order mark (EF BB BF) as the first three bytes
// of an input is skipped; the same bytes later on are data. Writing goes to
// the C library's buffer and a flush (std::endl) hands it to the system.
//
// The first failure -- opening, reading, writing or closing -- is kept as an
// errno value so that the caller can name it. After a failure, reading sees
// the end of the file and writes are discarded. A stream on a TextFile learns
// of a read failure from rdbuf()->pubsync(), which then returns -1. Not
// copyable.

#ifndef ENROLL_DRIVER_TEXT_FILE_H_
#define ENROLL_DRIVER_TEXT_FILE_H_

#include <array>
#include <cstddef>
#include <cstdio>
#include <streambuf>
#include <string>

class TextFile : public std::streambuf {
 public:
  // How many bytes one read asks the C library for.
  static constexpr std::size_t kBlockSize = 16384;

  // blockSize, at most kBlockSize, is smaller only in tests that need many
  // block boundaries in little input.
  explicit TextFile(std::size_t blockSize = kBlockSize);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&&) = delete;
  TextFile& operator=(TextFile&&) = delete;
  ~TextFile() override;

  // Opens path for reading and reads its first block, so that a path that
  // opens but cannot be read (a directory, say) fails here already.
  // Returns false on failure; error() tells why.
  bool openForReading(const char* path);

  // The same for a stream the caller opened for reading; the TextFile takes
  // it over and closes it.
  bool openForReading(std::FILE* file);

  // Opens path for writing, creating or truncating it. Returns false on
  // failure; error() tells why.
  bool openForWriting(const char* path);

  // Prepares to write path without touching it: the file is created or
  // truncated at the first write or flush. If neither comes, the file is
  // left as it was, or not created.
  void openForWritingLater(const char* path);

  // Closes the file if it is open. Returns true when nothing ever failed.
  bool close();

  // The errno value of the first failure, or 0.
  int error() const { return error_; }

 protected:
  int_type underflow() override;
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize count) override;
  int sync() override;

 private:
  void recordFailure();
  void takeReadError();
  bool openPendingFile();
  std::size_t dropByteOrderMark(std::size_t count);
  std::size_t foldLineEnds(std::size_t count);

  std::size_t blockSize_;
  std::FILE* file_ = nullptr;
  std::string pendingPath_;
  bool pending_ = false;  // pendingPath_ is still to be created
  bool writing_ = false;
  bool atStart_ = false;
  int error_ = 0;
  int readError_ = 0;  // a read failure behind the bytes still in the buffer
  std::array<char, kBlockSize> buffer_{};
};

#endif  // ENROLL_DRIVER_TEXT_FILE_H_
