// Settings of a C# project (prefix csProj).
//
// No C# analyzer runs here; the metric classes read the comment settings and
// kdbDbAddStandardLibraries adds the standard library: the regular files of
// a standard directory, added under the library "Standard". The plain keys
// are the rows of CS_PROJ_KEYS (forms in lang_proj_keys.h).
//
// "Defines" has the id 77: it once shared 75 with the byte
// "Cs_AssociatedCommentsCountMetric", so that writing either replaced the
// other. "Expo tMetricsFuncLines" is the key's stored spelling.
#pragma once

#include "lang/proj/lang_proj_further.h"
#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define CS_PROJ_KEYS(X) \
  X(LS, 5, "DirDisabled", DirDisabled, 0) \
  X(LS, 6, "DirEnabled", DirEnabled, 0) \
  X(BS, 7, "Html", Html, 1) \
  X(SS, 8, "HtmlDir", HtmlDir, nullptr) \
  X(BS, 9, "HtmlOption", HtmlOption, 1) \
  X(IS, 10, "HtmlSplit", HtmlSplit, 250) \
  X(SS, 11, "ExportMetricsFile", ExportMetricsFile, nullptr) \
  X(BS, 12, "ExportMetricsTitles", ExportMetricsTitles, 1) \
  X(LP, 14, "Parse_DeclaresEntities", ParseDeclaresEntities, 0) \
  X(LP, 15, "Parse_DependsEntities", ParseDependsEntities, 0) \
  X(BS, 16, "Report", Report, 0) \
  X(LS, 18, "Search", Search, 0) \
  X(LS, 19, "SourcesDisabled", SourcesDisabled, 0) \
  X(BS, 20, "Text", Text, 0) \
  X(SS, 21, "Textfile", Textfile, nullptr) \
  X(SS, 22, "Version", Version, "1.2.4") \
  X(SS, 23, "Wildcard", Wildcard, nullptr) \
  X(BS, 24, "FileParseError", FileParseError, 1) \
  X(BS, 25, "Sep", Sep, 0) \
  X(BS, 26, "Pass1ParseError", Pass1ParseError, 1) \
  X(SS, 27, "SepPrefix", SepPrefix, nullptr) \
  X(BS, 42, "ExportMetricsFullFilenames", ExportMetricsFullFilenames, 0) \
  X(BS, 43, "RepFullnames", RepFullnames, 0) \
  X(BS, 44, "RepFullFilenames", RepFullFilenames, 0) \
  X(BS, 45, "RepProfiles", RepProfiles, 1) \
  X(BS, 47, "Name", Name, 1) \
  X(SS, 50, "WildcardExclude", WildcardExclude, nullptr) \
  X(SS, 51, "Filter", Filter, "Files") \
  X(BS, 52, "ReparseAll", ReparseAll, 0) \
  X(BS, 54, "RepRepeatInvSubtrees", RepRepeatInvSubtrees, 0) \
  X(BS, 55, "Subdirs", Subdirs, 1) \
  X(BS, 56, "EditorReadonly", EditorReadonly, 0) \
  X(BS, 57, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LS, 58, "GraphicsHide", GraphicsHide, 0) \
  X(BS, 61, "RepDate", RepDate, 1) \
  X(LS, 63, "Scripts", Scripts, 0) \
  X(BS, 64, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(LS, 65, "Collections", Collections, 0) \
  X(SS, 66, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(LS, 67, "ScriptOptions", ScriptOptions, 0) \
  X(LC, 68, "ReportAnnotationColors", ReportAnnotationColors, 0) \
  X(BV, 69, "Tabsize", Tabsize, 8) \
  X(LC, 70, "SearchCriteria", SearchCriteria, 0) \
  X(BS, 71, "RepEmptyInv", RepEmptyInv, 0) \
  X(BS, 73, "ExportMetricsFuncFilenames", ExportMetricsFuncFilenames, 0) \
  X(BS, 74, "Expo tMetricsFuncLines", ExportMetricsFuncLines, 0) \
  X(BV, 75, "Cs_AssociatedCommentsCountMetric", AssociatedCommentsCountMetric, 0)
// clang-format on

#define CS_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(csProj, S)
CS_PROJ_KEYS(CS_PROJ_DECLARE)
#undef CS_PROJ_DECLARE

const LangProjKey* csProjKeys(int* count);

// ---- keys written by hand ----
// Comment association: 0 none, 1 before (default), 2 after; 0 in a
// multi-language project that collects no comments.
void csProjGetCommentStyle(int* style);
int csProjSetCommentStyle(int style);
int csProjGetDefines(const char* const** items, int* count);
int csProjSetDefines(const char* const* items, int count);
int csProjDefineAdd(const char* name);
// The stored "Cs_StandardDir", else the default directory.
void csProjGetStandardDir(const char** dir);
int csProjSetStandardDir(const char* dir);
void csProjGetStdDir(const char** dir);
int csProjSetStdDir(const char* dir);

// ---- the standard library ----
// "conf/kenwise/csharp/standard" below the home directory (owned by the
// function).
void cs_ProjGetDefaultStandardDir(const char** dir);
// Adds the regular files of the directory (or of the default) with the
// library "Standard"; a given directory is written as "Cs_StandardDir".
void csproj_AddStandardFiles(const char* dir);
void csProjAddStandardLibrary(const char* dir);

// ---- databases, source files, reports, libraries ----
int csProjCreate(const char* path, const char* standardDir);
// With all 0 the files of a library are left out; the count.
int csProjGetSources(int all, const char* const** names, int* count, int absolute);
int csProjSourceStates(int all, const char* const** names, const int** states, int* count, int absolute);
int csProjAddFile(const char* file, const char* library);
LANG_FURTHER_DECLARE_COMMON(csProj)
LANG_FURTHER_DECLARE_LIBRARY(csProj)
