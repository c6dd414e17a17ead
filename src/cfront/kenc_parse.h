// The C/C++ analysis driver.
//
// kencParse analyses the project of the open database: it begins the
// database's analysis pass, brings imported Visual C++ projects up to date,
// drops the records of files that left the project, pushes the project
// settings into the analyzer's modules (kencParse_stage1), chooses the files
// to analyse and their language (sources before headers is the file loop's
// order), runs the preprocessor's file loop, stores the analyzer's version
// text and ends the pass. The database and the settings are reached through
// kencProject(), the other analyzer modules through kencModules().
//
// Language codes of a file: 0 assembler, 1 C, 2 C++.
#pragma once

#include "cfront/kenc_host.h"

// The version text stored in the project key Version after every analysis.
extern const char* const kKencVersion;

// 0 done, 33 cancelled by the host, or the nonzero status of the analysis
// pass's start (then nothing else happened). rebuild: every source file;
// else file (may be none): only that file; else the files that changed or
// were never analysed.
int kencParse(KencHostCallback callback, int rebuild, const char* file);
void kencParse_stage1(KencHostCallback callback);
int kencAddFiles(int rebuild, const char* file);
void kencAddFile(const char* file);
void kencParseFinish();

// 1 when the file's extension is an item of ExtHeader, ignoring case.
int kencIsHeader(const char* file);
// The file's language; *byContent (when given) is 1 when the file's text
// decided it.
int kencFileLanguage(const char* file, int* byContent);
// 1 when the extension equals one item of the list (items separated by '.',
// ',' or blanks), ignoring case when noCase is set.
int kencExtensionInList(const char* extension, const char* list, int noCase);

// Module `type`: its debug flag type:trace, and whether any part of an
// identifier ring carries the keyword static (0 for none).
struct IdPart;
void typeInitOnce();
int typeHasStatic(const IdPart* id);
