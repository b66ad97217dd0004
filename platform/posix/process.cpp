#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "platform/descriptor.h"

long processId() { return static_cast<long>(getpid()); }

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

int limitThatStopsNewFiles(int descriptors, bool toRegularFile) {
  rlimit size{};
  if (toRegularFile && getrlimit(RLIMIT_FSIZE, &size) == 0 && size.rlim_cur == 0) {
    return EFBIG;
  }
  // The limit counts the highest descriptor, not how many are open: only
  // opening them tells.
  constexpr int kMost = 8;
  int opened[kMost];
  int count = 0;
  int failure = 0;
  for (; count < descriptors && count < kMost; ++count) {
    opened[count] = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (opened[count] < 0) {
      failure = errno;
      break;
    }
  }
  for (int at = 0; at < count; ++at) {
    close(opened[at]);
  }
  return failure;
}

namespace {

// Every signal that ends the process by default and can be caught: those
// of the system's own, the crashes among them (a crash signal's handler
// only removes the file and raises the signal again), and the real-time
// signals, whose range is known only at run time.
constexpr int kFatalSignals[] = {
    SIGINT,    SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGABRT, SIGBUS, SIGSEGV, SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#elif defined(SIGIO)
    SIGIO,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// Calls act(signal) for each of them.
template <typename Act>
void forEachFatalSignal(Act act) {
  for (const int signalNumber : kFatalSignals) {
    act(signalNumber);
  }
#ifdef SIGRTMIN
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    act(signalNumber);
  }
#endif
}

// The file to remove, for the handler: a copy of its own, and whether it is
// to be removed. A handler may only touch such plain data.
char removalPath[kPathSize];
int removalFolder = AT_FDCWD;
volatile std::sig_atomic_t removalArmed = 0;
bool handlersInstalled = false;

// What each signal did before the handler took it (a sanitizer may handle
// the crashes), restored for a fault the processor itself raised.
#ifdef _NSIG
constexpr int kSignalRoom = _NSIG;
#else
constexpr int kSignalRoom = 128;
#endif
struct sigaction previousActions[kSignalRoom];

void removeAndEnd(int signalNumber, siginfo_t* info, void* /*context*/) {
  if (removalArmed != 0) {
    unlinkat(removalFolder, removalPath, 0);
  }
  const bool fault =
      info != nullptr && info->si_code > 0 &&
      (signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGFPE || signalNumber == SIGILL);
  if (fault) {
    // The faulting instruction runs again on return and meets what handled
    // the signal before: the default (a core), or a sanitizer's report.
    sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    return;
  }
  // Ends as the signal would have: its status says it, to the shell too.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void installHandlers() {
  forEachFatalSignal([](int signalNumber) {
    struct sigaction action {};
    if (signalNumber >= kSignalRoom || sigaction(signalNumber, nullptr, &action) != 0 ||
        ((action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN)) {
      return;  // an ignored signal stays ignored
    }
    previousActions[signalNumber] = action;
    action.sa_sigaction = removeAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(signalNumber, &action, nullptr);
  });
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
  forEachFatalSignal([&set](int signalNumber) { sigaddset(&set, signalNumber); });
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
