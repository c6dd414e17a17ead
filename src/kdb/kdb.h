// The public face of the analysis database: opening, creating and closing a
// project's database, analysis passes, the state of the current database,
// status names and the host callbacks.
//
// Every operation works on the current database (kdb_db.h). No current
// database is never an error: queries answer 0, null or an empty list.
//
// An open runs in this order: the library initialisation (kdbInit); the
// store and the file records (kdb_dbOpen); the project settings; the
// display case of the language; with loading and status 0, the merged
// entities; the per-database snapshot, stored-file and dependency indexes;
// then the DbOpened broadcast. Statuses 0, 5 (old version) and 6 (unknown
// version) leave the database open and current; with 5 or 6 its contents are
// not loaded and the caller may only rebuild, re-stamp or close it.
//
// The store's failures reach the host through kdbError, which never ends the
// process: the store itself turns every failure into a status.
#pragma once

#include "kdb/store/kdb_status.h"

struct KdbDb;
struct KdbEntity;
struct KdbFdb;
struct KdbStore;

// --- Statuses, languages, versions
// The name of a status ("DBCorrupt"); for a code without a name the text
// "Unknown error #<code>" in a buffer replaced by the next such call.
const char* kdbStatusName(int status);
// KdbLanguage bit of a version-2 dialect number 1-13; 0 for others.
int kdbLanguageFromDialect(int dialect);
// The single-language data version of the language bits (0: the current
// database's language), and the version-3 and multi-language versions.
int kdbDataVersionSingle(int languageBits);
int kdbDataVersion3();
int kdbDataVersionMulti();
// This program's build number as text: "410".
const char* kdbBuildNumber();

// --- Library initialisation: the first step of every open. Looks the home
// directory up and, once per process, builds the kind tables and metric
// definitions, hooks the bookmarks into the project settings and reads the
// store's debug flags. It also routes the store's and the file records'
// reports through kdbError and kdbProgress.
void kdbInit();

// --- Opening and closing
int kdbDbOpen(const char* path);                      // load, not alongside
int kdbDbOpenAnalyze(const char* path, KdbDb** db);   // no load, alongside
int kdbDbOpenNameCase(const char* path, int nameCase, KdbDb** db);
// kdbDbOpen with the case in which the names of a case-insensitive language
// are shown: 0 the project's setting, 1 Original, 2 Upper, 3 Lower, 4 First,
// 5 Mixed. The opened database is given in *db when db is not null.
int kdbDbOpenDisplay(const char* path, int displayMode, KdbDb** db);
int kdbDbOpenVersion3(const char* path, KdbDb** db);  // requires version 3
int kdbDbOpenReadonly(const char* path, KdbDb** db);
// Closes the current database with the DbClosing and DbClosed broadcasts.
// Afterwards no database is current, even when others stay open alongside.
void kdbDbClose();

// --- Creating (none leaves the database open)
int kdbDbCreate(const char* path, int dialect);
int kdbDbCreateVersion3(const char* path);
// Creates a multi-language file and opens it (an open status other than 0 is
// returned); with applyDefaults the new-project defaults of the languages are
// applied and written (11 when that write fails). The database stays open.
int kdbDbCreateMultiLanguage(const char* path, int languageBits, int applyDefaults);

// --- State of the current database (0 or null when none is open)
int kdbDbIsOpen();
const char* kdbDbName();
KdbFdb* kdbDbFdb();
KdbStore* kdbDbStore();
int kdbDbLastTime();
int kdbDbCheckReadonly();
int kdbDbIsAnalyzing();
int kdbDbIsVersion3();
int kdbDbIsMultiLanguage();
int kdbDbIsSingleLanguage();
int kdbDbLanguage();
int kdbDbLanguageSingle();
int kdbDbDialect();
int kdbDbCaseSensitive();
int kdbDbDataVersion();
// The library name of the file record of that name; null when none.
const char* kdbFileLibraryName(const char* file);

// --- Analysis passes and maintenance
// Begins an analysis pass under the store's write lock: 0 (also without a
// database), or 9 for a read-only database or one that cannot be written.
int kdbAnalyzeBegin();
// Ends the pass: releases the write lock, loads the records written anew and
// brings the entity index up to date, then broadcasts AnalyzeEnd. Returns 0,
// 33 when the progress callback asked to stop during the pass or during that
// load, or the status of a failed write end or load.
int kdbAnalyzeEnd();
int kdbDbDataVersionUpdate();
int kdbDbDataVersionReset();
int kdbDbSetLanguages(int languageBits);
// Adds the standard library files of the languages through the installed
// adder (kdbSetStandardLibraryAdder) and writes the project when any was
// added: 0, or 11 when that write fails.
int kdbDbAddStandardLibraries(int languageBits);
// The language library's adder: adds the files for the bits and answers
// whether any was added.
void kdbSetStandardLibraryAdder(int (*adder)(int languageBits));
void kdbDbPreload();
void kdbSetHome(const char* home);

// The publishing mode of the process: 1 once the running program switched
// it on at start-up (the publishing programs do, kenc does not), else 0.
// Views then show a file's relative name as its full name.
int kdbPublishingMode();
void kdbSetPublishingMode(int on);

// --- Host callbacks: one each, null by default, kept across closes.
using KdbErrorCallback = void (*)(int kind, int retryable);
using KdbProgressCallback = int (*)(const char* text, float fraction);  // nonzero: stop
using KdbTimeCallback = int (*)(long seconds);  // nonzero: run the time handlers
using KdbLanguageCallback = int (*)();
void kdbSetErrorCallback(KdbErrorCallback callback);
void kdbSetProgressCallback(KdbProgressCallback callback);
void kdbSetTimeCallback(KdbTimeCallback callback);
void kdbSetLanguageCallback(KdbLanguageCallback callback);
// The lexer override (kdbSetLexerCallback) belongs to the lexer of stored
// files (kdb_lexer.h).

// At most once a second: asks the time callback and, when it answers
// nonzero, runs the time handlers in registration order; 1 when they ran.
int kdbTimeCheck();
// Registers (add) or removes a time handler; null does nothing.
void kdbTimeHandler(void (*handler)(), int add);

// Reporters called by the store and the loaders. kdbError hands the failure
// to the error callback, or prints it on standard output ("ERROR: ...").
// kdbProgress asks the progress callback (0 without one) and keeps the
// current snapshot across it.
void kdbError(int kind, int retryable, int attempt, int offset, int size);
int kdbProgress(const char* text, float fraction);
