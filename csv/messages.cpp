/*
 * Words the complaints, the help and the final report of enroll-csv. The say functions build one
 * MessageLine each or hand the parts to writeComplaint, while the helpers above them add fragments
 * to a line passed by reference. For a fault in the sheet, saySheetFault picks the case from
 * conversion.fault and leaves header and cell faults to sayHeaderFault and sayCellFault. Those two
 * add neither the line's end nor a write, since saySheetFault does both once at its end.
 */
#include "csv/messages.h"

#include <cstddef>
#include <string_view>

#include "csv/row_checks.h"
#include "platform/complaint.h"
#include "platform/message_line.h"
#include "platform/phrases.h"

namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

constexpr const char* kProgram = "enroll-csv";  // as the lines name it

// The usage lines.
MessageLine& addUsageLines(MessageLine& line) {
  return addUsage(line, kProgram, {"[OPTIONS] courses SHEET OUTPUT", "[OPTIONS] requests SHEET OUTPUT"});
}

// There is no default case, so a compiler that checks switches over enumerations can point out an
// encoding added without a name. The empty string after the switch serves only a value that is
// none of the enumerators.
const char* encodingName(SheetEncoding encoding) {
  switch (encoding) {
    case SheetEncoding::utf8:
      return "UTF-8";
    case SheetEncoding::utf8WithMark:
      return "UTF-8 with a byte order mark";
    case SheetEncoding::utf16Little:
      return "UTF-16 little-endian";
    case SheetEncoding::utf16Big:
      return "UTF-16 big-endian";
    case SheetEncoding::windows1252:
      return "windows-1252";
  }
  return "";
}

// What is wrong with text that could not be decoded.
const char* undecodable(SheetEncoding encoding) {
  // Each phrase ends a sentence that sayCellFault begins, as in "the student cell is not valid
  // UTF-16".
  switch (encoding) {
    case SheetEncoding::utf8:
    case SheetEncoding::utf8WithMark:
      return "is not valid UTF-8; for a sheet saved in windows-1252, give --encoding=windows-1252";
    case SheetEncoding::utf16Little:
    case SheetEncoding::utf16Big:
      return "is not valid UTF-16";
    case SheetEncoding::windows1252:
      return "holds a byte that stands for no character in windows-1252";
  }
  return "";
}

// Expects one of the three separators findLayout can choose: anything but a comma or a semicolon
// is called tab. A separator added there needs a branch here.
const char* separatorName(char separator) {
  if (separator == ',') {
    return "\",\"";
  }
  return separator == ';' ? "\";\"" : "tab";
}

// "row N: " after the sheet's name.
MessageLine& rowLine(MessageLine& line, const char* sheet, int row) {
  // Returns the same line, so that the caller goes on with the reason: row 12 of a.csv begins
  // "enroll-csv: a.csv: row 12: ".
  return beginComplaint(line, {kProgram, sheet}).add("row ").grouped(row).add(": ");
}

// The phrases are fragments shaped for sayHeaderFault. The first two follow a count or a quoted
// cell and so begin with a blank; the next two come before a title and end in an open quote, which
// the caller must close.
const char* describeHeader(HeaderFault fault) {
  switch (fault) {
    case HeaderFault::notTwoTitles:
      return " titles; name the two columns to convert with --columns=TITLE,TITLE";
    case HeaderFault::numberAsTitle:
      return " stands where the capacity's title should be; if the sheet has no header row, give --no-header";
    case HeaderFault::noSuchTitle:
      return "no column of the header is titled \"";
    case HeaderFault::twoSuchTitles:
      return "two columns of the header are titled \"";
    case HeaderFault::none:
      break;
  }
  return "";
}

void sayHeaderFault(MessageLine& line, const ConversionOptions& options, const Conversion& conversion) {
  switch (conversion.header) {
    case HeaderFault::notTwoTitles:
      line.add("the header has ").grouped(static_cast<int>(conversion.columns.width));
      line.add(describeHeader(conversion.header));
      return;
    case HeaderFault::numberAsTitle:
      // Cells count from 0, so cell 1 is the second one of the header.
      line.add("\"").add(conversion.headerRow.cell(1)).add("\"").add(describeHeader(conversion.header));
      return;
    case HeaderFault::noSuchTitle:
    case HeaderFault::twoSuchTitles:
      // conversion.title is an index into options.titles, so the line quotes the title that was
      // asked for, not a cell of the header.
      line.add(describeHeader(conversion.header)).add(options.titles[conversion.title]).add("\"");
      return;
    case HeaderFault::none:
      return;
  }
}

// The cell at fault and what is wrong with it.
void sayCellFault(MessageLine& line, const ConversionOptions& options, const Conversion& conversion) {
  // saySheetFault calls this for SheetFault::course and SheetFault::second only, so a fault that
  // is not the course's lies in the second chosen column: the capacity when courses are converted,
  // the student otherwise.
  const bool course = conversion.fault == SheetFault::course;
  const bool capacity = !course && options.kind == SheetKind::courses;
  const std::size_t column = course ? conversion.columns.first : conversion.columns.second;
  // A row may have fewer cells than the chosen column needs: with the column at index 1 and a row
  // of one cell, 1 < 1 is false and an empty view stands in for the cell.
  const std::string_view cell =
      withoutBlanksAround(column < conversion.row.cells() ? conversion.row.cell(column) : std::string_view());
  const char* const name = course ? "course" : capacity ? "capacity" : "student";
  switch (conversion.cell) {
    case CellFault::empty:
      line.add("the ").add(name).add(" cell is empty");
      return;
    case CellFault::lineBreak:
      line.add("the ").add(name).add(" cell holds a line break");
      return;
    // Of the checks in row_checks.cpp, only checkCourseName returns blank and only checkCapacity
    // returns notWhole or outOfRange, so these three messages name the cell outright instead of
    // using name.
    case CellFault::blank:
      line.add("course \"")
          .add(cell)
          .add("\" has a blank; a course name is one word (--blanks=- writes each blank as -)");
      return;
    case CellFault::notWhole:
      line.add("capacity \"").add(cell).add("\" is not a whole number");
      return;
    case CellFault::outOfRange:
      line.add("capacity \"").add(cell).add("\" does not fit in 32 bits (-2147483648 to 2147483647)");
      return;
    case CellFault::notUtf8:
      line.add("the ").add(name).add(" cell ").add(undecodable(conversion.encoding));
      return;
    case CellFault::none:
      return;
  }
}

}  // namespace

void sayUsageProblem(const char* problem, const char* argument) {
  MessageLine line(kStandardError);
  // The null path leaves out the PATH part, as a wrong command line concerns no file. A null
  // argument likewise leaves the problem standing alone.
  beginComplaint(line, {kProgram, nullptr}).add(problem);
  if (argument != nullptr) {
    line.add(" ").add(argument);
  }
  addUsageLines(line.add("\n")).add("Try 'enroll-csv --help' for the options.\n");
  line.write();
}

void sayHelp() {
  MessageLine line(kStandardOutput);
  // The literals join into a single string. The options and exit statuses are spelled out by hand,
  // so a change to either has to be made in this text too.
  addUsageLines(line).add(
      "Converts a sheet saved as CSV into a course file or an enrollment file that enroll reads.\n"
      "\n"
      "  --no-header          the sheet has no header row: its first two columns are converted\n"
      "  --columns=A,B        convert the columns titled A and B (course and capacity, or course and student)\n"
      "  --encoding=windows-1252\n"
      "                       the sheet is in this code page, not UTF-8 (a byte order mark still decides)\n"
      "  --blanks=TEXT        write each blank in a course name as TEXT instead of refusing it\n"
      "  --help               show this and exit\n"
      "\n"
      "Exit status: 0 converted, 1 refused (nothing written), 2 a wrong command line.\n");
  line.write();
}

// The error number is a parameter and errno is not read here, so the caller has to save it before
// another call can change it.
void sayFileFailure(const char* path, int error) { writeComplaint({kProgram, path}, {reasonFor(error)}); }

void sayOutputRefusal(const char* path, Refusal refusal, SheetKind kind) {
  const char* reason = "";
  // Only otherKind and unreadable fill this in; for the other refusals it stays empty.
  const char* advice = "";
  switch (refusal) {
    case Refusal::none:
      return;
    case Refusal::firstInput:  // the sheet is the guard's first input
    case Refusal::secondInput:
      reason = "is the sheet; name another file for the output";
      break;
    case Refusal::otherKind:
      // kind is what this run writes, not what the file holds: writing courses over an enrollment
      // file gives "exists and is not a course file".
      reason = kind == SheetKind::courses ? "exists and is not a course file" : "exists and is not an enrollment file";
      advice = kRemoveOrNameAnother;
      break;
    case Refusal::unreadable:
      reason = "cannot be read to see what it holds";
      advice = kRemoveOrNameAnother;
      break;
    case Refusal::untrustedLink:
      reason = kOthersLink;
      break;
    case Refusal::othersFile:
      reason = kOthersFile;
      break;
    case Refusal::placeChanged:
      reason = "changed while the sheet was converted; it was not written";
      break;
    case Refusal::inUse:
      reason = kInUse;
      break;
  }
  writeComplaint({kProgram, path}, {reason, advice});
}

void saySheetFault(const char* sheet, const ConversionOptions& options, const Conversion& conversion) {
  MessageLine line(kStandardError);
  switch (conversion.fault) {
    case SheetFault::none:
      return;
    case SheetFault::empty:
      beginComplaint(line, {kProgram, sheet}).add("the sheet is empty; it has not even a header row");
      break;
    case SheetFault::unclosedQuote:
      rowLine(line, sheet, conversion.row.number).add("a quote that opens a cell never closes");
      break;
    case SheetFault::textAfterQuote:
      rowLine(line, sheet, conversion.row.number)
          .add("a quoted cell goes on after its closing quote; a quote inside a cell is written twice");
      break;
    case SheetFault::header:
      sayHeaderFault(rowLine(line, sheet, conversion.row.number), options, conversion);
      break;
    case SheetFault::tooManyCells:
      // filledCells leaves out empty cells at the end, so "CS,Ada,," counts as 2. An unquoted
      // comma in a name is the typical cause: "CS,Lovelace, Ada" has 3 cells where the header has
      // 2.
      rowLine(line, sheet, conversion.row.number)
          .grouped(static_cast<int>(conversion.row.filledCells()))
          .add(" cells where the ")
          .add(options.header ? "header has " : "sheet has ")
          .grouped(static_cast<int>(conversion.columns.width))
          .add("; a cell that holds the separator must be quoted");
      break;
    case SheetFault::course:
    case SheetFault::second:
      sayCellFault(rowLine(line, sheet, conversion.row.number), options, conversion);
      break;
  }
  // The cases that break out of the switch leave their line open, so it is ended and written here,
  // once for all of them.
  line.add("\n").write();
}

// A sheet of two courses may give, after its name: UTF-8, separator ",", header row 1
// "Course","Capacity", columns 1 and 2, 2 rows read, 0 blank rows skipped; 2 courses written to
// out.txt.
void sayWhatWasTaken(const char* sheet, const char* output, const ConversionOptions& options,
                     const Conversion& conversion) {
  MessageLine line(kStandardError);
  beginComplaint(line, {kProgram, sheet}).add(encodingName(conversion.encoding));
  line.add(", separator ").add(separatorName(conversion.layout.separator));
  // A header may be expected and still have no cells to quote; that is reported like a sheet
  // without one.
  if (options.header && conversion.headerRow.cells() > 0) {
    line.add(", header row ").grouped(conversion.headerRow.number);
    line.add(" \"").add(conversion.headerRow.cell(conversion.columns.first)).add("\",\"");
    line.add(conversion.headerRow.cell(conversion.columns.second)).add("\"");
  } else {
    line.add(", no header row");
  }
  // Column indexes start at 0 and are told from 1: indexes 0 and 2 read "columns 1 and 3".
  line.add(", columns ").grouped(static_cast<int>(conversion.columns.first + 1));
  line.add(" and ").grouped(static_cast<int>(conversion.columns.second + 1));
  line.add(", ").grouped(conversion.rowsRead).add(conversion.rowsRead == 1 ? " row read, " : " rows read, ");
  line.grouped(conversion.blankRows).add(conversion.blankRows == 1 ? " blank row skipped; " : " blank rows skipped; ");
  const bool courses = options.kind == SheetKind::courses;
  line.grouped(conversion.linesWritten);
  if (courses) {
    line.add(conversion.linesWritten == 1 ? " course" : " courses");
  } else {
    line.add(conversion.linesWritten == 1 ? " request" : " requests");
  }
  line.add(" written to ").add(output).add("\n").write();
}
