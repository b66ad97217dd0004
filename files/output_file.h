// An output file: a stream buffer of a fixed size in front of a descriptor.
//
// What is inserted collects in the buffer and goes to the system when the
// stream is flushed (std::endl) or the buffer is full; a flush is one write
// (platform/descriptor.h; on Windows in text mode, so every LF becomes CR LF,
// and to a console as UTF-16, see platform/console.h). Nothing allocates once
// the OutputFile exists, and there is no C stdio underneath.
//
// The first failure of a write or of closing is kept as an errno value so
// that the caller can name it; after it, what is written is discarded, and
// the writer goes on as if it were written. Not copyable.

#ifndef ENROLL_FILES_OUTPUT_FILE_H_
#define ENROLL_FILES_OUTPUT_FILE_H_

#include <array>
#include <cstddef>
#include <streambuf>

#include "platform/descriptor.h"

class OutputFile : public std::streambuf {
 public:
  // How many bytes are written in one piece at most.
  static constexpr std::size_t kBlockSize = 16384;

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override;

  // Writes to descriptor fd, which is open already. When owned, close()
  // closes it; otherwise it stays open.
  // REQUIRES: nothing is being written yet.
  void writeTo(int fd, bool owned = false);

  // Writes out what the buffer holds and closes the descriptor if it is
  // owned. Returns true when nothing ever failed.
  bool close();

  // Makes errorNumber the file's failure unless it already has one.
  void fail(int errorNumber);

  // The errno value of the first failure, or 0.
  int error() const { return error_; }

  // The descriptor written to, or -1.
  int descriptor() const { return fd_; }

  // Writes out what the buffer holds, as a flush of the stream does, but
  // with no virtual call, and, where one write takes it all (most often),
  // with no call but the write (writeSome): a writer that flushes each line
  // pays for every call beside the system's, and one costs more than the
  // rest of the flush. Returns true when nothing ever failed.
  bool flush() {
    if (fd_ < 0 || error_ != 0 || console_ || pptr() == pbase()) {
      return fd_ < 0 ? error_ == 0 : writeOut();
    }
    const Bytes held{pbase(), static_cast<std::size_t>(pptr() - pbase())};
    const long written = writeSome(fd_, &held, 1);
    if (written <= 0 || static_cast<std::size_t>(written) != held.size) {
      return finishOut(written);
    }
    setp(pbase(), epptr());
    return true;
  }

  // Writes what the buffer holds and then the count pieces, as a flush after
  // inserting them would, but in one write however long they are: where they
  // fit in the buffer they are copied to it, and where they do not the
  // system gathers them (platform/console.h's writeLine). Returns true when
  // nothing ever failed.
  // REQUIRES: count < kMostGatheredPieces.
  bool writeLine(const Bytes pieces[], std::size_t count);

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool writeOut();
  bool finishOut(long written);

  int fd_ = -1;
  bool owned_ = false;
  bool console_ = false;  // fd_ is a Windows console, written in UTF-16
  int error_ = 0;
  std::array<char, kBlockSize> buffer_{};
};

#endif  // ENROLL_FILES_OUTPUT_FILE_H_
