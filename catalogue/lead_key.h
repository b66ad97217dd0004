// Lead keys: a narrower key of each name, for lookups in a complete table.
//
// Once the catalogue is loaded, the names of the table may share a prefix
// (every name of a term-coded catalogue starts with the same term). The lead
// key of a name is the four bytes that follow that shared prefix, zero-padded,
// as a big-endian 32-bit number. Among names that have the prefix, lead keys
// order like the names, with ties where those four bytes agree. A lookup
// scans the lead keys first -- 4 bytes a record -- and goes on with the full
// keys (name_key.h) only from where they tie with its own; a name without the
// prefix is not in the table at all.

#ifndef ENROLL_CATALOGUE_LEAD_KEY_H_
#define ENROLL_CATALOGUE_LEAD_KEY_H_

#include <cstdint>
#include <string>

#include "catalogue/course.h"
#include "catalogue/name_key.h"

// Finds the prefix that the names of courses[0..numCourses) share and fills
// keys.lead (which must hold numCourses entries) with their lead keys; sets
// keys.leadOffset to the prefix's length.
// REQUIRES: the table is complete and in name order.
void prepareLeadKeys(const Course courses[], NameKeys& keys, int numCourses);

// The lead key of name for a prefix of length offset.
std::uint32_t leadKeyOf(const std::string& name, int offset);

// The first index from `from` on, below numKeys, whose lead key is not less
// than lead; numKeys when there is none. Reads only the lead keys.
// REQUIRES: lead[0..numKeys) in non-decreasing order; 0 <= from <= numKeys.
int firstLeadNotLess(const std::uint32_t lead[], int from, int numKeys, std::uint32_t key);

#endif  // ENROLL_CATALOGUE_LEAD_KEY_H_
