#include "platform/file_attributes.h"

int keepAttributes(int /*from*/, int /*to*/) { return 0; }

int giveNewFileMode(int /*fd*/) { return 0; }
