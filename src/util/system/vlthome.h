// The home directory: the installation tree that holds conf/ (configuration
// files), bin/ (the programs) and the scripts.
//
// Lookup order, the first source that yields a home wins:
//   1. a directory given with vlthomeSet;
//   2. the environment variable VLTHOME;
//   3. the running program (/proc/self/exe) when it lies in a directory
//      named bin: home is the directory above;
//   4. the program path given to vlthomeInit (argv[0]): absolute, relative
//      to the current directory, or a bare name found on PATH; home is the
//      directory above the program's bin directory;
//   5. the entries of PATH that end in /bin: home is the directory above;
//   6. the built-in default "/opt/vlt/".
// Candidates of sources 3 to 5 count only when they contain a conf
// directory. There is no registry on this platform. The debug flag
// vlthome:trace (or DEBUG_VLTHOME_TRACE in the environment) prints on
// standard output which source gave the home.
//
// Texts handed out by the builders are new tagged allocations (util/mem.h)
// that the caller frees with memFree.
#pragma once

// Runs the lookup; with a program path, any earlier home is dropped first.
void vlthomeInit(const char* argv0);
// vlthomeInit(argv0) unless a lookup with a program path ran already.
void vlthomeInitArgv0(const char* argv0);

// The home directory (running the lookup when none ran yet); the text stays
// owned by the module. Also stored in *home when home is not null.
const char* vlthomeGet(const char** home = nullptr);

// Makes a copy of directory the home at once; later lookups take it first.
// nullptr: nothing.
void vlthomeSet(const char* directory);

// <home>/<name>, normalised as a file path.
char* vlthomeBuildFile(const char* name, char** result = nullptr);
// <home>/<name>/, normalised as a directory path (ending with '/').
char* vlthomeBuildDir(const char* name, char** result = nullptr);
// <home>/<directory>/<name>, normalised as a file path.
char* vlthomeBuildName(const char* directory, const char* name, char** result = nullptr);
// <home>/bin/<name>/, normalised as a directory path.
char* vlthomeBuildBinPath(const char* name, char** result = nullptr);
// <home>/bin/<name>: the path of a program of the installation.
char* vlthomeBuildBin(const char* name, char** result = nullptr);

// Forgets the home, the set value and the lookup flags. For tests only.
void vlthomeReset();
