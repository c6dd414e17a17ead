// The database services kenc uses: create, open for analysis, open, purge,
// close, status names, and the analysis pass of the open database.
//
// One database is open at a time (the current database); its project
// settings are bound on open so that the cProj* getters and setters of the
// C/C++ profile act on it.
#pragma once

// A new version-2 single-language database of the dialect (5: C/C++).
int kencDbCreate(const char* path, int dialect);
// Opens the file as the current database with its project settings: 0, or
// 5 / 6 (old / unknown version; the database stays open), or a status with
// nothing left open.
int kencDbOpenAnalyze(const char* path);
// 1 while a database is open.
int kencDbIsOpen();
// Closes the current database without saving; nothing when none is open.
void kencDbClose();
// Removes every analysis result of the open database inside an analysis
// pass; the project settings stay.
int kencDbPurge();
// The analysis pass of the open database (0 outside one when none is open).
int kencDbAnalyzeBegin();
int kencDbAnalyzeEnd();
// The status name ("DBCorrupt"); "Unknown error #%d" for others.
const char* kencStatusName(int status);
// Long unique names kept whole (off) or hashed (on, the default).
void kencSetUniqueNameHashing(int on);
