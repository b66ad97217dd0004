#include "platform/console.h"

#include <unistd.h>

#include "platform/descriptor.h"

// Terminals here take the bytes as they are.
bool isConsole(int /*fd*/) { return false; }

bool isTerminal(int fd) { return isatty(fd) == 1; }

int writeToConsole(int fd, const char* data, std::size_t size) { return writeAll(fd, data, size); }

int writeLine(int fd, const Bytes pieces[], std::size_t count) { return writeAllGathered(fd, pieces, count); }
