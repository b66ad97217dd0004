// Telling a report from any other text: whether every line of a file is a
// line this tool writes in a report, "NAME",COUNT, so that a file that is
// something else is never written over.
//
// A report line is a double quote, a name (any bytes but whitespace, quotes
// and commas included), a double quote, a comma and the count in decimal
// digits; it ends with LF or CR LF, or with the end of the file. Blank lines
// (nothing but spaces, tabs and the like) may stand between. A UTF-8 byte
// order mark at the very start, which an editor may add when the report is
// saved again, is not part of the first line. An empty file holds no line that
// is not a report line.

#ifndef ENROLL_REPORT_REPORT_SHAPE_H_
#define ENROLL_REPORT_REPORT_SHAPE_H_

#include <cstddef>

class ReportShape {
 public:
  // Takes the next size bytes of the file. Returns false as soon as a line
  // is seen that is not a report line; there is no need to read further.
  bool take(const char* bytes, std::size_t size);

  // Whether every line taken, a last one without a line end too, is a report
  // line or blank.
  bool holds() const;

 private:
  std::size_t takeMark(const char* bytes, std::size_t size);
  void takeByte(char c);
  bool lineIsReport() const;

  bool atStart_ = true;             // still in the bytes a byte order mark may take
  std::size_t markBytes_ = 0;       // how many of them were the mark's
  bool broken_ = false;             // a line was seen that is not a report line
  std::size_t length_ = 0;          // bytes of the current line so far
  bool quoted_ = false;             // it began with a double quote
  bool blank_ = false;              // it began with whitespace
  bool carriageReturn_ = false;     // the last byte was a CR, which only a LF may follow
  char previous_ = 0;               // the line's last byte so far
  char beforePrevious_ = 0;         // the one before it
  std::size_t digits_ = 0;          // how many digits end the line so far
  bool digitsFollowQuote_ = false;  // `",` stands right before them, after a name
};

#endif  // ENROLL_REPORT_REPORT_SHAPE_H_
