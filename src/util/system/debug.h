// Debug flags: a process-wide registry of diagnostic switches.
//
// A module binds an int of its own to a (module, flag) pair with
// debugFlagLookup; the pair is switched from the command line
// ("-DEBUG module:flag[=value]" or "-VLTDEBUG ...", taken out of argv by
// debugParseArgs) or from the environment variable DEBUG_<module>_<flag>.
// Settings may come before or after the binding.
#pragma once

// Flag types.
enum { DEBUG_TYPE_UNTYPED = 0, DEBUG_TYPE_BOOL = 1 };

// Removes every -DEBUG/-VLTDEBUG word (any case) and the setting word after
// it from the argument vector, applying the setting. Terminates the vector
// with NULL at the new count when anything was removed.
void debugParseArgs(int* argc, char** argv);

// Records a value for module:flag and applies it to a bound variable.
void debugFlagSet(const char* module, const char* flag, const char* value);

// Binds *variable to module:flag and gives it the recorded value, if any.
void debugFlagLookup(const char* module, const char* flag, int type, int* variable);

// For type DEBUG_TYPE_BOOL applies the boolean value words (TRUE/ON/YES/1,
// FALSE/OFF/NO/0) to *variable; other words and types leave it unchanged.
void debugValueBool(int type, const char* value, int* variable);

// Applies one setting word "module:flag[=value]" (no colon: ignored).
void debugApplySetting(const char* word);

// Forgets every entry. For tests only: the programs never empty the table.
void debugReset();
