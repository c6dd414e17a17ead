// The maintenance commands behind "kenc -kdb": the dispatcher and what every
// command shares (the word matcher, the error printer, the status check).
//
// Option words of the commands are matched exactly against comma-separated
// alternatives ("-delete,-d"). A command's own errors print "Error: ", the
// message and an empty line and do not change the exit status (0); a
// database status a command cannot accept ends the program with status 1.
#pragma once

#include "kdb/objects/kdb_snapshot.h"

// Runs the command named by the first word (optionally after "pause"); the
// words end with a null entry. Never returns.
[[noreturn]] void kencMaintenance(char** words);

// 1 when the word equals one of the comma-separated alternatives exactly.
int kencWordIs(const char* word, const char* alternatives);
// The same, ignoring letter case when noCase is set.
int kencWordIn(const char* word, const char* alternatives, int noCase);
void kencCommandError(const char* format, const char* argument = nullptr);
// Returns for 0 (and 5 or 6 with old versions allowed); else prints
// "Error: " and the status name and ends with status 1.
void kencCheckStatus(int status, int allowOld);
// A snapshot argument: a word whose leading decimal number is not 0 selects
// the stored snapshot of that id, exactly "0" the latest state, any other
// word a snapshot by name. Invalid when there is none (or no database).
Kdb::Snapshot kencSnapshotArgument(const char* word);

// The word after *w, moving w onto it; null (w unchanged) when *w is the
// last word. Option readers take their arguments through this.
const char* kencNextWord(char**& w);
// 1 when a database is open and, with writable set, not read-only; else
// prints the command error ("no db open" / "db is readonly") and gives 0.
int kencDbReady(int writable);

// The dump command: the analysis contents of a database as text.
void kencDumpCommand(char** words);
// How a source file is found and read; project and code-set metrics; an
// open with filter expansion; the information views of entities.
void kencReadfileCommand(char** words);
void kencMetricCommand(char** words);
void kencLoadCommand(char** words);
void kencInfoBrowserCommand(char** words);
