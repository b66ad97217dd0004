#include "platform/file_attributes.h"

int keepOwnerAndExtendedAttributes(int /*from*/, int /*to*/) { return 0; }

int keepPermissionBits(int /*from*/, int /*to*/) { return 0; }

int giveNewFileMode(int /*folder*/, int /*fd*/) { return 0; }
