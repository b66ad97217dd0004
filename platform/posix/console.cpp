#include "platform/console.h"

#include "platform/descriptor.h"

// Terminals here take the bytes as they are.
bool isConsole(int /*fd*/) { return false; }

int writeToConsole(int fd, const char* data, std::size_t size) { return writeAll(fd, data, size); }
