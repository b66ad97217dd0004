// A file opened in text mode, behind a stream buffer.
//
// Reading goes through the C library, so on Windows its text mode applies: CR
// LF reads as LF and a byte 0x1A (Ctrl-Z) ends the input. Elsewhere, reading
// folds a carriage return that directly precedes a line feed into the line
// end, so a file with CR LF line ends reads exactly like one with LF ends; a
// carriage return anywhere else is kept. On every platform a UTF-8 byte order
// mark (EF BB BF) as the first three bytes of an input is skipped; the same
// bytes later on are data. An input that begins with a UTF-16 byte order mark
// fails at its first read (kUtf16Text).
//
// Writing goes through a buffer of the TextFile's own straight to the
// system's descriptor (on Windows in text mode, so every LF becomes CR LF; to
// a console as UTF-16, see driver/console.h); a flush (std::endl) is one
// write. Nothing allocates once the TextFile exists.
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

#include "driver/write_rules.h"

class TextFile : public std::streambuf {
 public:
  // Not an errno value: the failure of an input that begins with a UTF-16
  // byte order mark (FF FE or FE FF), which this tool cannot read.
  static constexpr int kUtf16Text = -1;

  // How many bytes one read asks the C library for, and how many bytes are
  // written in one piece at most.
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

  // Prepares to write path without touching it. At the first write or flush
  // the file is opened (created if missing) without truncation, checked
  // against rules on the open file, and only then truncated -- unless rules
  // refuse it (nothing is written then) or it is the shared one. If no write
  // or flush comes, the file is left as it was, or not created. path is kept as given
  // and must stay valid until close().
  void openForWritingLater(const char* path, const WriteRules& rules = WriteRules());

  // Writes to descriptor fd, which is open already and stays open on close().
  void writeTo(int fd);

  // Flushes what is written, closes the file if the TextFile opened it.
  // Returns true when nothing ever failed.
  bool close();

  // Makes errorNumber the file's failure unless it already has one: for a
  // failure its reader found (no memory for what it read, say).
  void fail(int errorNumber);

  // The errno value of the first failure, or 0.
  int error() const { return error_; }

  // Why the rules refused the file opened for writing later, if they did.
  Refusal refusal() const { return refusal_; }

  // The descriptor the file is open on, or -1.
  int descriptor() const;

 protected:
  int_type underflow() override;
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  void recordFailure();
  void takeReadError();
  bool openPendingFile();
  bool writeOut();
  std::size_t dropByteOrderMark(std::size_t count);
  bool isUtf16(std::size_t count) const;
  std::size_t foldLineEnds(std::size_t count);

  std::size_t blockSize_;
  std::FILE* file_ = nullptr;  // when reading
  int fd_ = -1;                // when writing
  bool ownsFd_ = false;
  bool console_ = false;               // fd_ is a Windows console, written in UTF-16
  const char* pendingPath_ = nullptr;  // still to be opened for writing
  WriteRules rules_;
  Refusal refusal_ = Refusal::none;
  bool atStart_ = false;
  int error_ = 0;
  int readError_ = 0;  // a read failure behind the bytes still in the buffer
  std::array<char, kBlockSize> buffer_{};
};

#endif  // ENROLL_DRIVER_TEXT_FILE_H_
