// Contract checks of the database classes.
//
// A check site states a precondition, an inner check or a postcondition with
// the condition's source text, a short message, and its file and line. It is
// evaluated only while `intensity` is 0 or more (0 at start). A failed check
// prints "Failed <kind>: <expression>: <file>(<line>): <message>" (to an
// attached debugger, which is then broken into, or to standard output) and,
// unless a failure callback takes over, ends the program through the crash
// handler with that text as the report's message.
#pragma once

#include <string>

#include "util/system/commandline.h"

enum { DBC_KIND_PRECONDITION = 0, DBC_KIND_CHECK = 1, DBC_KIND_POSTCONDITION = 2 };

// The run-time debug intensity; a negative value switches every check off.
extern int intensity;

using DbcFailureCallback = void (*)(int kind, const char* text, int line, const char* file,
                                    const char* expression);

void dbcCheck(int kind, bool condition, const char* message, int line, const char* file,
              const char* expression);
void dbcCheck(int kind, bool condition, const std::string& message, int line, const char* file,
              const char* expression);

// "Precondition", "Check condition" or "Postcondition"; "" for other kinds.
const char* dbcKindName(int kind);

// A callback takes over failures (the check then returns); nullptr restores
// the default ending.
void dbcSetFailureCallback(DbcFailureCallback callback);
void dbcSetIntensity(int value);

// Writes the text to the debugger's channel (standard error) and breaks when
// asked, if a debugger is attached; otherwise writes it and a line end to
// standard output.
void dbcOutput(const char* text, bool breakInDebugger);

// Warnings report like a failure but never end the program.
void dbcWarn(const char* label, const char* expression, const char* message, int line,
             const char* file, bool breakInDebugger);
void dbcWarn(const char* label, const char* expression, const std::string& message, int line,
             const char* file, bool breakInDebugger);
void dbcWarnShort(const char* label, const char* message, int line, const char* file,
                  bool breakInDebugger);
void dbcWarnShort(const char* label, const std::string& message, int line, const char* file,
                  bool breakInDebugger);

// Option handler for "-dbc_intensity <value>" (registered with the option
// registry of util/commandline.h).
int dbcOptionsHandler(int phase, CommandLine& options);

// True when a tracer (debugger) is attached to this process.
bool dbcDebuggerAttached();

// Check sites: DBC_REQUIRE(db != 0, "db is 0");
#define DBC_SITE_(kind, cond, message) \
  do {                                 \
    if (intensity >= 0) dbcCheck((kind), static_cast<bool>(cond), (message), __LINE__, __FILE__, #cond); \
  } while (0)
#define DBC_REQUIRE(cond, message) DBC_SITE_(DBC_KIND_PRECONDITION, cond, message)
#define DBC_CHECK(cond, message) DBC_SITE_(DBC_KIND_CHECK, cond, message)
#define DBC_ENSURE(cond, message) DBC_SITE_(DBC_KIND_POSTCONDITION, cond, message)
