// The system's entry point and the program's. Each program defines the two
// functions below once; platform/SYSTEM/program_entry.cpp, built into every
// program, is the entry point that calls them: main on POSIX, and on Windows
// wmain, which hands the command line over in UTF-16 (-municode with MinGW)
// and turns it into UTF-8 first, so that no name is squeezed through the ANSI
// code page.

#ifndef ENROLL_PLATFORM_PROGRAM_ENTRY_H_
#define ENROLL_PLATFORM_PROGRAM_ENTRY_H_

// The whole run, with the arguments in UTF-8; returns the exit status.
int runProgram(int argc, char* argv[]);

// Says that there is no memory for the arguments in UTF-8 (Windows only);
// returns the exit status.
int sayNoMemoryForArguments();

#endif  // ENROLL_PLATFORM_PROGRAM_ENTRY_H_
