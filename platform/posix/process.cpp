#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

void keepStandardDescriptorsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open() takes the lowest free descriptor: this one.
      const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) {
        close(opened);
      }
    }
  }
}

void surviveReadersThatGoAway() { std::signal(SIGPIPE, SIG_IGN); }

void failWritesBeyondTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// The file to remove, for the handler: a copy of its own, and whether it is
// to be removed. A handler may only touch such plain data.
constexpr int kFatalSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT};
char removalPath[4096];
int removalFolder = AT_FDCWD;
volatile std::sig_atomic_t removalArmed = 0;
bool handlersInstalled = false;

void removeAndEnd(int signalNumber) {
  if (removalArmed != 0) {
    unlinkat(removalFolder, removalPath, 0);
  }
  // Ends as the signal would have: its status says it, to the shell too.
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void installHandlers() {
  for (const int signalNumber : kFatalSignals) {
    struct sigaction action {};
    if (sigaction(signalNumber, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
      action.sa_handler = removeAndEnd;
      sigemptyset(&action.sa_mask);
      action.sa_flags = 0;
      sigaction(signalNumber, &action, nullptr);
    }
  }
}

}  // namespace

void removeOnFatalSignal(int folder, const char* name) {
  removalArmed = 0;
  removalFolder = folder >= 0 ? folder : AT_FDCWD;
  const std::size_t length = std::strlen(name);
  if (length >= sizeof removalPath) {
    return;
  }
  std::memcpy(removalPath, name, length + 1);
  if (!handlersInstalled) {
    installHandlers();
    handlersInstalled = true;
  }
  removalArmed = 1;
}

void forgetOnFatalSignal() { removalArmed = 0; }

namespace {

sigset_t fatalSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signalNumber : kFatalSignals) {
    sigaddset(&set, signalNumber);
  }
  return set;
}

}  // namespace

void holdFatalSignals() {
  const sigset_t set = fatalSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void releaseFatalSignals() {
  const sigset_t set = fatalSignals();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void pauseConsole() {}
