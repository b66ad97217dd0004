#include "csv/sheet_text.h"

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "text/byte_order_mark.h"

namespace {

// The characters of windows-1252's bytes 80 to 9F; 0 where the code page
// has none. The bytes A0 to FF are the code points of the same number.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// What cannot be decoded: a byte that is never valid UTF-8.
constexpr char32_t kUndecodable = 0xFFFFFFFF;

}  // namespace

SheetText::SheetText(ReadFunction read, void* source, bool windows1252, std::size_t blockSize)
    : read_(read),
      source_(source),
      blockSize_(blockSize < kBlockSize && blockSize > 0 ? blockSize : kBlockSize),
      windows1252_(windows1252) {}

void SheetText::put(char32_t codePoint) {
  char* out = text_.data() + end_;
  if (codePoint == kUndecodable) {
    *out = static_cast<char>(0xFF);
    end_ += 1;
  } else if (codePoint < 0x80) {
    *out = static_cast<char>(codePoint);
    end_ += 1;
  } else if (codePoint < 0x800) {
    out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    end_ += 2;
  } else if (codePoint < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    end_ += 3;
  } else {
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    end_ += 4;
  }
}

void SheetText::decodeUtf16(const unsigned char* bytes, std::size_t size) {
  const bool little = encoding_ == SheetEncoding::utf16Little;
  std::size_t at = 0;
  while (at < size) {
    unsigned char first = 0;
    if (hasOddByte_) {
      first = oddByte_;
      hasOddByte_ = false;
    } else {
      first = bytes[at++];
      if (at == size) {
        oddByte_ = first;
        hasOddByte_ = true;
        return;
      }
    }
    const unsigned char second = bytes[at++];
    const auto unit = static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
    if (highSurrogate_ != 0) {
      const char16_t high = highSurrogate_;
      highSurrogate_ = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        put(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      put(kUndecodable);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      put(kUndecodable);
    } else {
      put(unit);
    }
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
        const unsigned char byte = bytes[i];
        if (byte < 0x80) {
          text_[end_++] = static_cast<char>(byte);
        } else if (byte >= 0xA0) {
          put(byte);
        } else {
          const char16_t mapped = kWindows1252High[byte - 0x80];
          put(mapped != 0 ? mapped : kUndecodable);
        }
      }
      return;
    case SheetEncoding::utf16Little:
    case SheetEncoding::utf16Big:
      decodeUtf16(bytes, size);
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
      break;
    case ByteOrderMark::utf16Big:
      encoding_ = SheetEncoding::utf16Big;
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
    if (hasOddByte_ || highSurrogate_ != 0) {
      hasOddByte_ = false;
      highSurrogate_ = 0;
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
    if (!decodeMore()) {
      return -1;
    }
  }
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
  size = end_;
  return text_.data();
}
