// An input file, read as text behind a stream buffer.
//
// Each read takes what the system returns, so a pipe, a FIFO or a terminal
// hands on each line as it arrives; the end is the first read that returns
// nothing. CR LF reads as LF (on Windows by text mode, where Ctrl-Z ends the
// input); any other CR is data. A UTF-8 byte order mark first is skipped; a
// UTF-16 one fails the open (TextFault::utf16); a file of lone CRs and no LF
// fails at its end where refuseClassicMacLineEnds() asked (TextFault::classicMac).
// The first failure is kept for the caller to name; bytes read before a read
// error are handed on first, then a stream learns of it from
// rdbuf()->pubsync(), which returns -1. Nothing allocates once the InputFile
// exists. Not copyable.

#ifndef ENROLL_FILES_INPUT_FILE_H_
#define ENROLL_FILES_INPUT_FILE_H_

#include <array>
#include <cstddef>
#include <streambuf>

#include "platform/descriptor.h"

// What the tool cannot read in an input that the system read well; no
// errno value names it.
enum class TextFault {
  none,
  utf16,       // it begins with a UTF-16 byte order mark (FF FE or FE FF)
  classicMac,  // its line ends are lone CRs
};

class InputFile : public std::streambuf {
 public:
  // How many bytes one read asks for.
  static constexpr std::size_t kBlockSize = 16384;

  // blockSize, at most kBlockSize, is smaller only in tests that need many
  // block boundaries in little input.
  explicit InputFile(std::size_t blockSize = kBlockSize);
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() override;

  // Makes a file of classic Mac line ends a failure (TextFault::classicMac).
  // REQUIRES: the file is not open yet.
  void refuseClassicMacLineEnds() { classicMacRefused_ = true; }

  // Opens path and reads its first block, so that a path that opens but
  // cannot be read (a directory, say) fails here already; a FIFO, a pipe or
  // a terminal, whose first block waits for its writer, is read only when
  // the stream first asks. Returns false on failure; error() tells why.
  bool open(const char* path);

  // The same for a source of the caller's (platform/descriptor.h), read
  // through read until the InputFile is closed; it has no descriptor, and
  // its bytes are taken as they are (no text mode) on every system.
  bool open(ReadFunction read, void* source);

  // Closes the file. Returns true when nothing ever failed.
  bool close();

  // Makes errorNumber the file's failure unless it already has one: for a
  // failure its reader found (no memory for what it read, say).
  void fail(int errorNumber);

  // The errno value of the first failure, or 0 when there was none or it
  // was a fault().
  int error() const { return error_; }

  // The first failure when it was a fault of the text, or TextFault::none.
  TextFault fault() const { return fault_; }

  // Whether anything failed.
  bool failed() const { return error_ != 0 || fault_ != TextFault::none; }

  // The descriptor the file is open on, or -1.
  int descriptor() const { return fd_; }

 protected:
  int_type underflow() override;
  int sync() override;
  // How much more can be read without waiting: for a regular file, at least
  // a byte until its end is seen; for a pipe, a FIFO or a terminal, only
  // what is in the buffer.
  std::streamsize showmanyc() override;

 private:
  bool openWith(ReadFunction read, void* source);
  void refuse(TextFault fault);
  std::size_t takeHeldByte();
  std::size_t readNext();
  void refuseClassicMacAtEnd();
  std::size_t readBlock();
  std::size_t readStart();
  int peekNext();
  void takeReadError();
  void noteLineEnds(std::size_t count);
  std::size_t dropByteOrderMark(std::size_t count);
  bool isUtf16(std::size_t count) const;
  std::size_t foldLineEnds(std::size_t count);

  std::size_t blockSize_;
  ReadFunction read_ = nullptr;
  void* source_ = nullptr;
  int fd_ = -1;
  bool regular_ = false;
  bool atStart_ = false;
  bool atEnd_ = false;         // a read returned nothing: there is no more
  int held_ = -1;              // a byte read ahead, to be handed on next
  bool foldLineEnds_ = false;  // the source leaves CR LF as it is
  bool classicMacRefused_ = false;
  bool lineFeedSeen_ = false;            // the file has a LF
  bool loneCarriageReturnSeen_ = false;  // and before it, a CR that no LF follows
  int error_ = 0;
  TextFault fault_ = TextFault::none;
  int readError_ = 0;  // a read failure behind the bytes still in the buffer
  std::array<char, kBlockSize> buffer_{};
};

#endif  // ENROLL_FILES_INPUT_FILE_H_
