// What the process asks of the system at its start and at its end.

#ifndef ENROLL_PLATFORM_PROCESS_H_
#define ENROLL_PLATFORM_PROCESS_H_

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null where they were
// closed), so that no file the tool opens gets one of them by chance and
// receives what is meant for standard output or standard error. Does nothing
// on Windows.
void keepStandardDescriptorsOpen();

// The system's number of this process.
long processId();

// Makes a write to a pipe whose reader went away (enroll ... | head -1) fail
// with EPIPE instead of ending the process, so that the report is still
// written in full. Windows has no such signal.
void surviveReadersThatGoAway();

// Makes a write beyond the file-size limit (ulimit -f) fail with EFBIG
// instead of ending the process with SIGXFSZ, so that the run says so and
// ends as after any failed write. Windows has no such signal.
void failWritesBeyondTheSizeLimit();

// Whether the process's limits let it open descriptors more files and, when
// toRegularFile, write a byte to a regular file: 0, EMFILE when fewer
// descriptors are left (ulimit -n), or EFBIG when the file-size limit
// (ulimit -f) is 0. Nothing stays open. Windows: 0.
int limitThatStopsNewFiles(int descriptors, bool toRegularFile);

// Arranges that the file name in the folder open on folder (-1: the current
// one), a file not yet in its place, is removed if a signal ends the process --
// every signal that ends a process by default and can be caught: SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGABRT, the crashes (SIGBUS, SIGSEGV, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS), SIGPWR, SIGIO, SIGSTKFLT and the real-time signals --, before the
// signal ends it as it would have (a fault of the process's own meets the
// handler that was there before, a sanitizer's say); a signal the process
// ignores stays ignored. name is copied (shorter than kPathSize bytes,
// platform/descriptor.h: a longer one is not removed). Only one file at a time.
// Windows: nothing is arranged.
void removeOnFatalSignal(int folder, const char* name);

// Forgets the file: it is in its place, or gone.
void forgetOnFatalSignal();

// Holds those signals back until releaseFatalSignals(), so that a file can
// be created and arranged to be removed, or a file copied over another, with
// no signal between.
void holdFatalSignals();
void releaseFatalSignals();

// Hands "pause" to the command processor when standard input and standard
// output are both a console: on Windows it keeps the console window open
// until a key is pressed. With either redirected nothing happens, so that no
// prompt is written into a file and no run waits for a key. Elsewhere there
// is no such command and nothing happens.
void pauseConsole();

#endif  // ENROLL_PLATFORM_PROCESS_H_
