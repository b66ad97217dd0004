#include "platform/process.h"

#include <cstdlib>

void keepStandardDescriptorsOpen() {}

void surviveReadersThatGoAway() {}

void failWritesBeyondTheSizeLimit() {}

void removeOnFatalSignal(int /*folder*/, const char* /*name*/) {}

void forgetOnFatalSignal() {}

void holdFatalSignals() {}

void releaseFatalSignals() {}

void pauseConsole() {
  std::system("pause");  // NOLINT(cert-env33-c): the fixed command is the point.
}
