// enroll-csv [OPTIONS] courses SHEET OUTPUT
// enroll-csv [OPTIONS] requests SHEET OUTPUT
//
// Converts a sheet saved as CSV into the course file or the enrollment file
// that enroll reads, or refuses, naming the row, and writes nothing. The
// output is written as enroll writes its report (files/checked_output.h):
// whole or not at all, never over the sheet, and only over a file of the
// kind being written. Exit status: 0 converted, 1 refused, 2 a wrong
// command line.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>

#include "csv/conversion.h"
#include "csv/course_output.h"
#include "csv/messages.h"
#include "csv/output_shapes.h"
#include "files/checked_output.h"
#include "files/output_file.h"
#include "files/output_guard.h"
#include "platform/descriptor.h"
#include "platform/process.h"
#include "platform/program_entry.h"
#include "text/whitespace.h"

namespace {

constexpr int kConverted = 0;
constexpr int kRefused = 1;
constexpr int kWrongCommandLine = 2;

struct Arguments {
  ConversionOptions options;
  const char* sheet = nullptr;
  const char* output = nullptr;
  bool help = false;
};

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Whether option is name followed by its value, and that value.
bool takesValue(std::string_view option, std::string_view name, std::string_view& value) {
  if (!startsWith(option, name)) {
    return false;
  }
  value = option.substr(name.size());
  return true;
}

// Reads --columns='s two titles, parted by a comma, into options; false,
// with the problem said, when they are not two different ones.
bool readColumns(const char* argument, std::string_view titles, ConversionOptions& options) {
  const std::size_t comma = titles.find(',');
  if (comma == std::string_view::npos || comma == 0 || comma + 1 == titles.size() ||
      titles.substr(0, comma) == titles.substr(comma + 1)) {
    sayUsageProblem("--columns= takes two different titles, parted by a comma:", argument);
    return false;
  }
  options.titlesNamed = true;
  options.titles[0] = titles.substr(0, comma);
  options.titles[1] = titles.substr(comma + 1);
  return true;
}

// Reads --encoding='s name into options; false, with the problem said, when
// it is not one known.
bool readEncoding(const char* argument, std::string_view encoding, ConversionOptions& options) {
  if (encoding == "windows-1252") {
    options.windows1252 = true;
  } else if (encoding == "utf-8" || encoding == "UTF-8") {
    options.windows1252 = false;
  } else {
    sayUsageProblem("unknown encoding (windows-1252 and UTF-8 are known):", argument);
    return false;
  }
  return true;
}

// Reads --blanks='s text into options; false, with the problem said, when it
// is empty or holds a blank.
bool readBlanks(const char* argument, std::string_view blanks, ConversionOptions& options) {
  options.blanks = blanks;
  if (blanks.empty() || std::any_of(blanks.begin(), blanks.end(), isAsciiWhitespace)) {
    sayUsageProblem("--blanks= takes text with no blank:", argument);
    return false;
  }
  return true;
}

// Reads an option other than "--", with its value, into arguments; false,
// with the problem said, when it is wrong.
bool readOption(const char* argument, Arguments& arguments) {
  const std::string_view option = argument;
  std::string_view value;
  if (option == "--help") {
    arguments.help = true;
  } else if (option == "--no-header") {
    arguments.options.header = false;
  } else if (takesValue(option, "--columns=", value)) {
    return readColumns(argument, value, arguments.options);
  } else if (takesValue(option, "--encoding=", value)) {
    return readEncoding(argument, value, arguments.options);
  } else if (takesValue(option, "--blanks=", value)) {
    return readBlanks(argument, value, arguments.options);
  } else {
    sayUsageProblem("unknown option", argument);
    return false;
  }
  return true;
}

// Reads the kind of sheet, the sheet and the output from the three
// arguments that are not options; false, with the problem said, when the
// kind is none known.
bool readFiles(const char* const (&positional)[3], Arguments& arguments) {
  const std::string_view kind = positional[0];
  if (kind == "courses") {
    arguments.options.kind = SheetKind::courses;
  } else if (kind == "requests") {
    arguments.options.kind = SheetKind::requests;
  } else {
    sayUsageProblem("the first argument is courses or requests, not", positional[0]);
    return false;
  }
  arguments.sheet = positional[1];
  arguments.output = positional[2];
  return true;
}

// Reads the command line into arguments; false, with the problem said, when
// it is wrong.
bool readArguments(int argc, char* argv[], Arguments& arguments) {
  const char* positional[3] = {};
  int count = 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && startsWith(argument, "--")) {
      if (!readOption(argv[i], arguments)) {
        return false;
      }
    } else if (count < 3) {
      positional[count++] = argv[i];
    } else {
      sayUsageProblem("too many arguments:", argv[i]);
      return false;
    }
  }
  if (arguments.help) {
    return true;
  }
  if (arguments.options.titlesNamed && !arguments.options.header) {
    sayUsageProblem("--columns= names titles of a header row, and --no-header says there is none", nullptr);
    return false;
  }
  if (count < 3) {
    sayUsageProblem("missing arguments", nullptr);
    return false;
  }
  return readFiles(positional, arguments);
}

// Says why the output was not written; it is as it was.
int refuseOutput(const Arguments& arguments, CheckedOutput& output) {
  if (output.refusal() != Refusal::none) {
    sayOutputRefusal(arguments.output, output.refusal(), arguments.options.kind);
  } else {
    sayFileFailure(arguments.output, output.error() != 0 ? output.error() : EIO);
  }
  if (output.leftoverError() != 0) {
    sayFileFailure(output.leftover(), output.leftoverError());
  }
  return kRefused;
}

// Converts the sheet open on sheet into output, checked already.
int convert(const Arguments& arguments, int sheet, CheckedOutput& output) {
  const ConversionOptions& options = arguments.options;
  SheetText text(readDescriptor, &sheet, options.windows1252);
  Conversion conversion;
  std::ostream out(&output);
  // Courses go to a scratch file first: their count comes before them.
  CourseLines courses;
  if (options.kind == SheetKind::courses && !courses.open()) {
    output.rollBack();
    sayFileFailure(arguments.output, courses.error());
    return kRefused;
  }
  std::ostream lines(options.kind == SheetKind::courses ? courses.buffer() : &output);
  const bool converted = convertSheet(text, options, lines, conversion);
  if (text.readError() != 0) {
    output.rollBack();
    sayFileFailure(arguments.sheet, text.readError());
    return kRefused;
  }
  if (!converted) {
    output.rollBack();
    saySheetFault(arguments.sheet, options, conversion);
    return kRefused;
  }
  if (options.kind == SheetKind::courses && !courses.writeWithCount(conversion.linesWritten, out)) {
    output.rollBack();
    sayFileFailure(arguments.output, courses.error());
    return kRefused;
  }
  if (!output.commit()) {
    return refuseOutput(arguments, output);
  }
  sayWhatWasTaken(arguments.sheet, arguments.output, options, conversion);
  return kConverted;
}

int enrollCsv(int argc, char* argv[]) {
  keepStandardDescriptorsOpen();
  surviveReadersThatGoAway();
  Arguments arguments;
  if (!readArguments(argc, argv, arguments)) {
    return kWrongCommandLine;
  }
  if (arguments.help) {
    sayHelp();
    return kConverted;
  }
  failWritesBeyondTheSizeLimit();
  errno = 0;
  const int sheet = openBytesForReading(arguments.sheet);
  if (sheet < 0) {
    sayFileFailure(arguments.sheet, lastError());
    return kRefused;
  }
  // The sheet is the guard's first input: the output is refused when it is
  // the sheet, by any name.
  const OutputGuard guard(sheet, -1, -1,
                          arguments.options.kind == SheetKind::courses ? judgeAsCourseFile : judgeAsEnrollmentFile);
  CheckedOutput output(arguments.output, guard);
  const int status = output.check() ? convert(arguments, sheet, output) : refuseOutput(arguments, output);
  closeDescriptor(sheet);
  return status;
}

}  // namespace

int runProgram(int argc, char* argv[]) { return enrollCsv(argc, argv); }

int sayNoMemoryForArguments() {
  sayFileFailure(nullptr, ENOMEM);
  return 1;
}
