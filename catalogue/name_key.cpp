/*
 * Makes the full keys of names and hands scans over ordered keys to the routines that
 * keyscan::chosen() returns.
 */
#include "catalogue/name_key.h"

#include "catalogue/key_scan.h"

NameKey nameKeyOf(const std::string& name) {
  // An 8-byte name such as "MATH0042" fills high and leaves low 0.
  return {bigEndianAt<std::uint64_t>(name, 0), bigEndianAt<std::uint64_t>(name, 8)};
}

int firstKeyNotLess(const NameKeys& keys, int from, int numKeys, NameKey key) {
  return keyscan::chosen().up(keys, from, numKeys, key);
}

int lastKeyNotGreater(const NameKeys& keys, int from, int before, NameKey key) {
  return keyscan::chosen().down(keys, from, before, key);
}
