/*
 * Starts the program with its wide arguments turned into UTF-8, or reports that memory ran out.
 */
#include "platform/program_entry.h"

#include "platform/wide_name.h"

int wmain(int argc, wchar_t* argv[]) {
  char** const arguments = utf8Arguments(argc, argv);
  if (arguments == nullptr) {
    return sayNoMemoryForArguments();
  }
  return runProgram(argc, arguments);
}
