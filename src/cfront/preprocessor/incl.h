// Include file lookup (module `incl`).
//
// Turns the name of an #include line into the path of an existing file. The
// include directories of an analysis live in three lists: the current source
// file's own (its Includes key), the project's, and the compiler's system
// directories. Search order: the including file's directory (quoted includes),
// the file paths, the project paths, the system paths, then (lazy lookup,
// quoted includes) a project file whose path ends in the name. With the
// no-case flag a candidate is also matched ignoring case against its
// directory's entries. A missing include is reported to the host, which may
// add a directory from inside its callback; the lookup then runs again.
//
// Include-path texts are ';'-separated lists with environment references;
// an entry "@file" reads one entry per line from that file ('#' lines
// skipped).
//
// Debug flags: incl:trace, incl:nocase.
#pragma once

void inclInitOnce();
// Start and end of an analysis.
void inclReset();
void inclFinish();

// The file paths of one source file: a new empty list, or none.
void inclFilePathsNew();
void inclFilePathsFree();

void inclAddFilePath(const char* text);
void inclAddProjectPath(const char* text);
void inclAddSystemPath(const char* text);
// One directory (no list, no environment references) at the end of the
// system paths, unless they hold it already.
void inclAddSystemDir(const char* dir);
// A project file for the lazy lookup (full path).
void inclProjectAddFile(const char* path);

void inclSetLazy(int flag);
void inclSetNoCase(int flag);
void inclSetSystemAsUser(int flag);

// *out gets the found path in its on-disk spelling (a tagged text the caller
// frees) or nullptr. system: the name was written in angle brackets. report:
// a missing include raises host code 11 or 12 with the includer and line.
void inclLookup(const char* includer, const char* name, int system, char** out, int report,
                int line);
// #include_next: the same lookup, but only in the search directories after
// the one that held the including file (all of them when none did).
void inclLookupNext(const char* includer, const char* name, int system, char** out, int report,
                    int line);
