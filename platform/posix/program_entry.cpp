/*
 * Passes the arguments on unchanged; runProgram's result becomes the exit status.
 */
#include "platform/program_entry.h"

int main(int argc, char* argv[]) { return runProgram(argc, argv); }
