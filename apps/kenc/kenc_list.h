// Listings, list files, the build script, name conversions, the entity dump
// and the version line of the project run. Each works on the open database
// and prints to standard output.
#pragma once

// The listings; each prints its lines and returns.
void kencListAssemblers();
void kencListCompilers();
void kencListFiles(int asStored);
void kencListDefines();
void kencListDepends();
void kencListIncludes();
void kencListLanguages();
void kencListStates(int asStored);
void kencListUndefines();
// Prints the one listing the options asked for.
void kencPrintListing();

// Calls the handler once per entry of a list file: leading blanks and tabs
// skipped, blank lines and '#' lines ignored, CR LF read as LF. An
// unreadable file ends the run; a list file that is already being read (it
// names itself, directly or through others) is reported and skipped.
using KencValueHandler = void (*)(const char* value);
void read_listfile(const char* name, KencValueHandler handler);

void do_buildscript();
void do_absconvert();
void do_relconvert();
void kencDump();
void kencPrintVersion();
