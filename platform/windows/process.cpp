#include "platform/process.h"

#include <windows.h>

#include <cstdlib>

#include "platform/console.h"

long processId() { return static_cast<long>(GetCurrentProcessId()); }

void keepStandardDescriptorsOpen() {}

void surviveReadersThatGoAway() {}

void failWritesBeyondTheSizeLimit() {}

int limitThatStopsNewFiles(int /*descriptors*/, bool /*toRegularFile*/) { return 0; }

void removeOnFatalSignal(int /*folder*/, const char* /*name*/) {}

void forgetOnFatalSignal() {}

void holdFatalSignals() {}

void releaseFatalSignals() {}

void pauseConsole() {
  // Only a person at a console can answer the pause, and its prompt goes to
  // standard output: with either redirected, it would wait for a key nobody
  // is told to press, or write its prompt into a file.
  if (isConsole(0) && isConsole(1)) {
    std::system("pause");  // NOLINT(cert-env33-c): the fixed command is the point.
  }
}
