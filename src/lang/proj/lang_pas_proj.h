// Settings of a Pascal project (prefix pasProj).
//
// No Pascal analyzer runs here, but the lexer of stored files, the entity
// filters and the naming rules read the variant ("Language") and the display
// case ("Name"), and the dialogs fill the standard directories. The plain
// keys are the rows of PAS_PROJ_KEYS (forms in lang_proj_keys.h).
#pragma once

#include "lang/proj/lang_proj_further.h"
#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define PAS_PROJ_KEYS(X) \
  X(LS, 1, "Collections", Collections, 0) \
  X(LS, 2, "DirDisabled", DirDisabled, 0) \
  X(LS, 3, "DirEnabled", DirEnabled, 0) \
  X(BS, 4, "EditorReadonly", EditorReadonly, 0) \
  X(BS, 6, "FileParseError", FileParseError, 1) \
  X(SS, 7, "Filter", Filter, "Files") \
  X(LS, 8, "GraphicsHide", GraphicsHide, 0) \
  X(BS, 9, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(SS, 10, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(BS, 11, "Html", Html, 1) \
  X(SS, 13, "HtmlDir", HtmlDir, nullptr) \
  X(BS, 14, "HtmlOption", HtmlOption, 1) \
  X(IS, 15, "HtmlSplit", HtmlSplit, 250) \
  X(BS, 16, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LP, 17, "IncludeFiles", IncludeFiles, 0) \
  X(LS, 18, "IncludePaths", IncludePaths, 0) \
  X(SS, 20, "ExportMetricsFile", ExportMetricsFile, nullptr) \
  X(BS, 21, "ExportMetricsFullFilenames", ExportMetricsFullFilenames, 0) \
  X(BS, 22, "Name", Name, 1) \
  X(BS, 23, "ExportMetricsTitles", ExportMetricsTitles, 1) \
  X(BS, 25, "Pass1ParseError", Pass1ParseError, 1) \
  X(LP, 26, "Parse_DeclaresEntities", ParseDeclaresEntities, 0) \
  X(LP, 27, "Parse_DependsEntities", ParseDependsEntities, 0) \
  X(BS, 28, "Report", Report, 0) \
  X(BS, 45, "ReparseAll", ReparseAll, 0) \
  X(BS, 46, "RepDate", RepDate, 1) \
  X(BS, 47, "RepFullnames", RepFullnames, 0) \
  X(BS, 48, "RepFullFilenames", RepFullFilenames, 0) \
  X(BS, 49, "RepRepeatInvSubtrees", RepRepeatInvSubtrees, 0) \
  X(LS, 50, "Scripts", Scripts, 0) \
  X(LS, 51, "ScriptOptions", ScriptOptions, 0) \
  X(LS, 52, "Search", Search, 0) \
  X(BS, 53, "Sep", Sep, 0) \
  X(SS, 54, "SepPrefix", SepPrefix, nullptr) \
  X(LS, 55, "SourcesDisabled", SourcesDisabled, 0) \
  X(BS, 56, "Subdirs", Subdirs, 1) \
  X(BS, 57, "Text", Text, 0) \
  X(SS, 58, "Textfile", Textfile, nullptr) \
  X(SS, 59, "Version", Version, "1.2.4") \
  X(SS, 60, "Wildcard", Wildcard, nullptr) \
  X(SS, 61, "WildcardExclude", WildcardExclude, nullptr) \
  X(BS, 65, "ParseSql", ParseSql, 1) \
  X(LC, 66, "ReportAnnotationColors", ReportAnnotationColors, 0) \
  X(BV, 69, "Tabsize", Tabsize, 8) \
  X(LC, 70, "SearchCriteria", SearchCriteria, 0) \
  X(BS, 71, "RepEmptyInv", RepEmptyInv, 1) \
  X(LS, 73, "Namespaces", Namespaces, 0) \
  X(LS, 74, "StandardDirs", StandardDirs, 0) \
  X(SS, 81, "DfmConvertExe", DfmConvertExe, nullptr) \
  X(BS, 82, "DfmPromptConvertExe", DfmPromptConvertExe, 1)
// clang-format on

#define PAS_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(pasProj, S)
PAS_PROJ_KEYS(PAS_PROJ_DECLARE)
#undef PAS_PROJ_DECLARE

const LangProjKey* pasProjKeys(int* count);

// ---- keys written by hand ----
// The variant 1, 2 (default) or 3; always 2 in a multi-language project,
// where the setter stores nothing.
int pasProjGetLanguage();
int pasProjSetLanguage(int variant);
int pasProjGetDefines(const char* const** items, int* count);
int pasProjSetDefines(const char* const* items, int count);
// *absent is 1 (and *value 0) when the key is not stored.
int pasProjGetNestedComments(int* value, int* absent);
int pasProjSetNestedComments(int value);
// The stored file (status 0), else the variant's file below the home
// directory with a non-zero status.
int pasProjGetPredeclaredsFile(const char** path);
int pasProjSetPredeclaredsFile(const char* path);

// ---- adders and the standard directories ----
// The names a new project defines: "LINUX" and "CPU386".
void pasProjAddPredefined();
int pasProjDefineAdd(const char* name);
// Appends the path unless it is listed already (exact compare).
int pasProjIncludepathAdd(const char* path);
int pasProjNamespaceAdd(const char* name);
int pasProjStandardDirAdd(const char* directory);
// The standard source directory of the installation found through "PATH":
// one directory (a list owned by the function) and count 1, or none and 0.
void pasProjDefaultStandardDirs(const char* const** list, int* count);
// 1 when an element of "PATH" holding the installation name (any case) ends
// in ".../bin" and that directory with the subdirectory exists; *list then
// holds it in its on-disk case. 0 leaves the outs alone.
int pasProjFindStandardDir(const char* name, const char* subdirectory, const char* const** list, int* count);

// ---- databases, source files, reports, libraries ----
int pasProjCreate(const char* path);
int pasProjGetSources(const char* const** names, int* count, int absolute);
int pasProjSourceStates(const char* const** names, const int** states, int* count, int absolute);
int pasProjAddFile(const char* file, const char* library);
LANG_FURTHER_DECLARE_COMMON(pasProj)
LANG_FURTHER_DECLARE_LIBRARY(pasProj)
