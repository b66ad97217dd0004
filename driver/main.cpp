// enroll courseFile enrollmentFile reportFile
//
// Reads the catalogue, decides every request first come, first served, prints
// one decision line per request and writes a report of how many students each
// course took. Exit status: 0 on success, 1 when a file or the course count
// cannot be used, -1 for a wrong number of arguments.

#include "driver/messages.h"
#include "driver/run.h"
#include "platform/process.h"
#include "platform/program_entry.h"

int runProgram(int argc, char* argv[]) {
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

int sayNoMemoryForArguments() {
  sayOutOfMemory();
  return 1;
}
