// What the process asks of the system at its start and at its end.

#ifndef ENROLL_PLATFORM_PROCESS_H_
#define ENROLL_PLATFORM_PROCESS_H_

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null where they were
// closed), so that no file the tool opens gets one of them by chance and
// receives what is meant for standard output or standard error. Does nothing
// on Windows.
void keepStandardDescriptorsOpen();

// Makes a write to a pipe whose reader went away (enroll ... | head -1) fail
// with EPIPE instead of ending the process, so that the report is still
// written in full. Windows has no such signal.
void surviveReadersThatGoAway();

// Arranges that path, a file not yet in its place, is removed if SIGINT,
// SIGTERM or SIGHUP ends the process, before the signal ends it as it would
// have; a signal the process ignores stays ignored. path is copied (at most
// 4095 bytes: a longer one is not removed). Only one path at a time.
// Windows: nothing is arranged.
void removeOnFatalSignal(const char* path);

// Forgets the path: the file is in its place, or gone.
void forgetOnFatalSignal();

// Holds SIGINT, SIGTERM and SIGHUP back until releaseFatalSignals(), so that
// a file can be created and arranged to be removed with no signal between.
void holdFatalSignals();
void releaseFatalSignals();

// Hands "pause" to the command processor when standard input and standard
// output are both a console: on Windows it keeps the console window open
// until a key is pressed. With either redirected nothing happens, so that no
// prompt is written into a file and no run waits for a key. Elsewhere there
// is no such command and nothing happens.
void pauseConsole();

#endif  // ENROLL_PLATFORM_PROCESS_H_
