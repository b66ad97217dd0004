// A sheet's text as UTF-8, whatever encoding it was saved in.
//
// The encoding is taken from the first bytes: a UTF-8 byte order mark
// (EF BB BF) is skipped; a UTF-16 mark (FF FE little-endian, FE FF
// big-endian: the "Unicode text" export) makes the rest UTF-16, turned into
// UTF-8; with no mark the text is UTF-8, or windows-1252 when the caller
// says so, turned into UTF-8 byte by byte. Nothing here checks that UTF-8 is
// valid (the row checks do, csv/row_checks.h); what cannot be decoded -- a
// UTF-16 surrogate without its pair, an odd last byte, a windows-1252 byte
// that stands for no character -- comes out as the byte FF, which is never
// valid UTF-8, so that the row that holds it is refused.
//
// The text is read a block at a time through a ReadFunction
// (platform/descriptor.h), so memory does not grow with the sheet. Not
// copyable.

#ifndef ENROLL_CSV_SHEET_TEXT_H_
#define ENROLL_CSV_SHEET_TEXT_H_

#include <array>
#include <cstddef>

#include "platform/descriptor.h"
#include "text/utf16.h"

enum class SheetEncoding {
  utf8,          // no mark
  utf8WithMark,  // EF BB BF first
  utf16Little,   // FF FE first
  utf16Big,      // FE FF first
  windows1252,   // no mark, and the caller named this code page
};

class SheetText {
 public:
  // How many bytes one read asks for; smaller in tests that need many block
  // boundaries.
  static constexpr std::size_t kBlockSize = 16384;

  SheetText(ReadFunction read, void* source, bool windows1252, std::size_t blockSize = kBlockSize);
  SheetText(const SheetText&) = delete;
  SheetText& operator=(const SheetText&) = delete;
  ~SheetText() = default;

  // The next byte of the text (0 to 255), or -1 at its end or after a read
  // error (readError()).
  int next() { return position_ < end_ ? static_cast<unsigned char>(text_[position_++]) : refill(); }

  // The next byte without taking it, or -1.
  int peek() {
    const int byte = next();
    if (byte >= 0) {
      --position_;
    }
    return byte;
  }

  // The text not yet taken, as far as it is decoded: at least its first
  // line, unless that is longer than a few blocks. For a look ahead at the
  // header row before it is read.
  const char* ahead(std::size_t& size);

  // Takes size bytes of what ahead() showed.
  void skip(std::size_t size) { position_ += size; }

  // The encoding found, once anything was read.
  SheetEncoding encoding() const { return encoding_; }

  // The errno value of a read that failed, or 0.
  int readError() const { return readError_; }

 private:
  int refill();
  bool decodeMore();
  void findEncoding();
  void decode(const unsigned char* bytes, std::size_t size);
  void put(char32_t codePoint);

  ReadFunction read_;
  void* source_;
  std::size_t blockSize_;
  bool windows1252_;
  SheetEncoding encoding_ = SheetEncoding::utf8;
  bool started_ = false;
  bool ended_ = false;
  int readError_ = 0;
  Utf16Decoder utf16_;
  std::array<unsigned char, kBlockSize> raw_{};
  // Decoded text: a windows-1252 byte takes up to three bytes, as does a
  // UTF-16 unit; kept for ahead() up to four blocks.
  static constexpr std::size_t kTextSize = std::size_t{4} * 3 * kBlockSize + 8;
  std::array<char, kTextSize> text_{};
  std::size_t position_ = 0;
  std::size_t end_ = 0;
};

#endif  // ENROLL_CSV_SHEET_TEXT_H_
