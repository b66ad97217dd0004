#include "csv/sheet_text.h"

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "text/byte_order_mark.h"
#include "text/code_page_1252.h"
#include "text/utf8.h"

namespace {

// What cannot be decoded, written as a byte that is never valid UTF-8.
constexpr char32_t kUndecodable = Utf16Decoder::kNoCharacter;

}  // namespace

// A block size of 0 or above kBlockSize becomes kBlockSize, which is all that raw_ holds.
SheetText::SheetText(ReadFunction read, void* source, bool windows1252, std::size_t blockSize)
    : read_(read),
      source_(source),
      blockSize_(blockSize < kBlockSize && blockSize > 0 ? blockSize : kBlockSize),
      windows1252_(windows1252) {}

void SheetText::put(char32_t codePoint) {
  if (codePoint == kUndecodable) {
    text_[end_++] = static_cast<char>(0xFF);
  } else {
    end_ += utf8Bytes(codePoint, text_.data() + end_);
  }
}

void SheetText::decode(const unsigned char* bytes, std::size_t size) {
  switch (encoding_) {
    case SheetEncoding::utf8:
    case SheetEncoding::utf8WithMark:
      std::memcpy(text_.data() + end_, bytes, size);
      end_ += size;
      return;
    case SheetEncoding::windows1252:
      for (std::size_t i = 0; i < size; ++i) {
        char32_t codePoint = 0;
        put(fromCodePage1252(bytes[i], codePoint) ? codePoint : kUndecodable);
      }
      return;
    case SheetEncoding::utf16Little:
    case SheetEncoding::utf16Big:
      utf16_.decode(bytes, size, [this](char32_t codePoint) { put(codePoint); });
      return;
  }
}

// Reads the first bytes, as many as a mark takes, and chooses the encoding.
void SheetText::findEncoding() {
  started_ = true;
  encoding_ = windows1252_ ? SheetEncoding::windows1252 : SheetEncoding::utf8;
  std::size_t have = 0;
  while (have < kLongestByteOrderMark) {
    const long count = read_(source_, reinterpret_cast<char*>(raw_.data()) + have, kLongestByteOrderMark - have);
    if (count < 0) {
      readError_ = lastError();
      ended_ = true;
      break;
    }
    if (count == 0) {
      ended_ = true;
      break;
    }
    have += static_cast<std::size_t>(count);
  }
  const ByteOrderMark mark = byteOrderMarkAt(reinterpret_cast<const char*>(raw_.data()), have);
  switch (mark) {
    case ByteOrderMark::none:
      break;
    case ByteOrderMark::utf8:
      encoding_ = SheetEncoding::utf8WithMark;
      break;
    case ByteOrderMark::utf16Little:
      encoding_ = SheetEncoding::utf16Little;
      utf16_ = Utf16Decoder(false);
      break;
    case ByteOrderMark::utf16Big:
      encoding_ = SheetEncoding::utf16Big;
      utf16_ = Utf16Decoder(true);
      break;
  }
  const std::size_t markSize = byteOrderMarkSize(mark);
  decode(raw_.data() + markSize, have - markSize);
}

// Decodes one more block after what is there; false at the end.
bool SheetText::decodeMore() {
  if (!started_) {
    findEncoding();
    return true;
  }
  if (ended_) {
    return false;
  }
  const long count = read_(source_, reinterpret_cast<char*>(raw_.data()), blockSize_);
  if (count <= 0) {
    if (count < 0) {
      readError_ = lastError();
    }
    ended_ = true;
    // A unit cut off by the end, or a pair never finished.
    if (utf16_.finish()) {
      put(kUndecodable);
      return true;
    }
    return false;
  }
  decode(raw_.data(), static_cast<std::size_t>(count));
  return true;
}

int SheetText::refill() {
  // What was taken makes room; what was not stays in front.
  if (position_ == end_) {
    position_ = 0;
    end_ = 0;
  }
  while (position_ == end_) {
    // Loops because a block may decode to nothing, such as a mark alone or half a UTF-16 unit.
    if (!decodeMore()) {
      return -1;
    }
  }
  // Through unsigned char, FF comes out as 255 and not as the -1 that means the end.
  return static_cast<unsigned char>(text_[position_++]);
}

const char* SheetText::ahead(std::size_t& size) {
  if (position_ > 0) {
    std::memmove(text_.data(), text_.data() + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
  }
  // Decoded until a line end shows, as long as three more blocks fit.
  while (std::memchr(text_.data(), '\n', end_) == nullptr && std::memchr(text_.data(), '\r', end_) == nullptr &&
         end_ + 3 * blockSize_ + 8 <= kTextSize && decodeMore()) {
  }
  // The pointer returned leads into text_, so its bytes hold only until a later refill() or
  // ahead() moves or overwrites them.
  size = end_;
  return text_.data();
}
