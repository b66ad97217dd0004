// An input file, read as text behind a stream buffer.
//
// Reading goes through the C library (platform/descriptor.h). On Windows its
// text mode applies: CR LF reads as LF and a byte 0x1A (Ctrl-Z) ends the
// input. Elsewhere, reading folds a carriage return that directly precedes a
// line feed into the line end, so a file with CR LF line ends reads exactly
// like one with LF ends; a carriage return anywhere else is kept. On every
// platform a UTF-8 byte order mark (EF BB BF) as the first three bytes is
// skipped; the same bytes later on are data. A file that begins with a UTF-16
// byte order mark fails at its open (kUtf16Text).
//
// The first failure -- opening, reading or closing -- is kept as an errno
// value so that the caller can name it. Bytes read before a read error are
// handed on first; the error counts once they are used up, so that a reader
// knows that a line it is still reading was cut off, and that a whole one was
// not. After a failure, reading sees the end of the file. A stream on an
// InputFile learns of a read failure from rdbuf()->pubsync(), which then
// returns -1. Nothing allocates once the InputFile exists. Not copyable.

#ifndef ENROLL_FILES_INPUT_FILE_H_
#define ENROLL_FILES_INPUT_FILE_H_

#include <array>
#include <cstddef>
#include <cstdio>
#include <streambuf>

class InputFile : public std::streambuf {
 public:
  // Not an errno value: the failure of an input that begins with a UTF-16
  // byte order mark (FF FE or FE FF), which this tool cannot read.
  static constexpr int kUtf16Text = -1;

  // How many bytes one read asks the C library for.
  static constexpr std::size_t kBlockSize = 16384;

  // blockSize, at most kBlockSize, is smaller only in tests that need many
  // block boundaries in little input.
  explicit InputFile(std::size_t blockSize = kBlockSize);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() override;

  // Opens path and reads its first block, so that a path that opens but
  // cannot be read (a directory, say) fails here already. Returns false on
  // failure; error() tells why.
  bool open(const char* path);

  // The same for a stream the caller opened for reading; the InputFile takes
  // it over and closes it.
  bool open(std::FILE* file);

  // Closes the file. Returns true when nothing ever failed.
  bool close();

  // Makes errorNumber the file's failure unless it already has one: for a
  // failure its reader found (no memory for what it read, say).
  void fail(int errorNumber);

  // The errno value of the first failure (or kUtf16Text), or 0.
  int error() const { return error_; }

  // The descriptor the file is open on, or -1.
  int descriptor() const;

 protected:
  int_type underflow() override;
  int sync() override;

 private:
  void takeReadError();
  std::size_t dropByteOrderMark(std::size_t count);
  bool isUtf16(std::size_t count) const;
  std::size_t foldLineEnds(std::size_t count);

  std::size_t blockSize_;
  std::FILE* file_ = nullptr;
  bool atStart_ = false;
  bool foldLineEnds_ = false;  // the C library leaves CR LF as it is
  int error_ = 0;
  int readError_ = 0;  // a read failure behind the bytes still in the buffer
  std::array<char, kBlockSize> buffer_{};
};

#endif  // ENROLL_FILES_INPUT_FILE_H_
