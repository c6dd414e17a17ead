// The registry of multi-language project resources.
//
// Every resource name that a multi-language project may hold is registered
// here with a description, a protected flag (only privileged callers may use
// it) and, for some, the list of values it allows. The checks run for the
// ordinary (0) and privileged (1) access levels; internal access (-1, used
// while the stored block is read) skips them. A breach is reported through
// the project error reporter and the call goes on.
#pragma once

#include <string>
#include <vector>

// Access levels of the resource calls.
enum { KDB_ACCESS_INTERNAL = -1, KDB_ACCESS_ORDINARY = 0, KDB_ACCESS_PRIVILEGED = 1 };

struct KdbResourceDef {
  std::string name;
  std::string description;
  bool isProtected = false;
  std::vector<std::string> allowed;  // empty: any value
};

// The registered resource of a name, or null.
const KdbResourceDef* kdbResourceFind(const char* name);
// Every registered resource, in name order.
const std::vector<const KdbResourceDef*>& kdbResourceAll();

// The project error reporter. The strictness is read once, when the first
// multi-language project is allocated, from VLT_KDB_PROJECT_DEBUG: 0 says
// nothing, 1 prints "Kdb::Project - " and the message on standard output,
// 2 or more prints and then ends the program. The format is always one of
// this module's own texts, never one taken from data.
void Kdb_Project(const char* format, const char* text, int number);
// Reads the strictness from the environment unless it was read already.
void kdbProjectDebugLevelInit();

namespace KdbResource {
// Registry checks of a lookup (one value or none) and of a set (count values).
void CheckLookup(const char* key, int access, const char* value);
void CheckSet(const char* key, int access, int count, const char* const* values);
void CheckValue(const KdbResourceDef& entry, const char* value);
}  // namespace KdbResource
