// enroll courseFile enrollmentFile reportFile
//
// Reads the catalogue, decides every request first come, first served, prints
// one decision line per request and writes a report of how many students each
// course took. Exit status: 0 on success, 1 when a file or the course count
// cannot be used, -1 for a wrong number of arguments.

#include "driver/messages.h"
#include "driver/run.h"
#include "platform/process.h"

#ifdef _WIN32
#include "platform/wide_name.h"
#endif

namespace {

// The whole run, with the arguments in UTF-8.
int enroll(int argc, char* argv[]) {
  keepStandardDescriptorsOpen();
  if (argc != 4) {
    sayUsage(argc > 0 ? argv[0] : nullptr);
    return -1;
  }
  surviveReadersThatGoAway();
  failWritesBeyondTheSizeLimit();
  const int status = runOverFiles(argv[1], argv[2], argv[3]);
  pauseConsole();
  return status;
}

}  // namespace

#ifdef _WIN32
// Windows hands the command line over in UTF-16 (wmain; -municode with
// MinGW), so that no name is squeezed through the ANSI code page.
int wmain(int argc, wchar_t* argv[]) {
  char** const arguments = utf8Arguments(argc, argv);
  if (arguments == nullptr) {
    sayOutOfMemory();
    return 1;
  }
  return enroll(argc, arguments);
}
#else
int main(int argc, char* argv[]) { return enroll(argc, argv); }
#endif
