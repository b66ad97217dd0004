// windows-1252, the ANSI code page of western Windows systems, in which a
// sheet may be saved: one byte a character. The bytes below 80 are ASCII and
// those from A0 are the code points of the same number (as in Latin-1); 80
// to 9F are typographic marks and letters, and five of them (81, 8D, 8F, 90,
// 9D) stand for no character.

#ifndef ENROLL_TEXT_CODE_PAGE_1252_H_
#define ENROLL_TEXT_CODE_PAGE_1252_H_

// The code point that byte stands for in windows-1252, into codePoint.
// Returns false, leaving codePoint as it is, for a byte that stands for none.
bool fromCodePage1252(unsigned char byte, char32_t& codePoint);

#endif  // ENROLL_TEXT_CODE_PAGE_1252_H_
