// Settings of a Fortran project (prefix ftnProj).
//
// No Fortran analyzer runs here, but the lexer of stored files takes each
// Fortran file's format, truncation column and dialect from these keys, the
// naming rules read the display case and the scanner the extensions. The
// plain keys are the rows of FTN_PROJ_KEYS (forms in lang_proj_keys.h).
//
// The project's format is "Format" (id 7) and a file's "Fortran_Format"
// (id 59); the truncation column is "Fortran_TruncateColumn" with the id 23
// for the project and 60 for a file. A multi-language project keeps both
// forms under the "Fortran_..." names, the file's under the file's name.
#pragma once

#include "lang/proj/lang_proj_further.h"
#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define FTN_PROJ_KEYS(X) \
  X(LS, 5, "DirDisabled", DirDisabled, 0) \
  X(LS, 6, "DirEnabled", DirEnabled, 0) \
  X(BS, 8, "Html", Html, 1) \
  X(SS, 9, "HtmlDir", HtmlDir, nullptr) \
  X(BS, 10, "HtmlOption", HtmlOption, 1) \
  X(IS, 11, "HtmlSplit", HtmlSplit, 250) \
  X(SS, 12, "ExportMetricsFile", ExportMetricsFile, nullptr) \
  X(BS, 13, "ExportMetricsTitles", ExportMetricsTitles, 1) \
  X(LP, 15, "Parse_DeclaresEntities", ParseDeclaresEntities, 0) \
  X(LP, 16, "Parse_DependsEntities", ParseDependsEntities, 0) \
  X(BS, 17, "Report", Report, 0) \
  X(LS, 19, "Search", Search, 0) \
  X(LS, 20, "SourcesDisabled", SourcesDisabled, 0) \
  X(BS, 21, "Text", Text, 0) \
  X(SS, 22, "TextFile", TextFile, nullptr) \
  X(IS, 23, "Fortran_TruncateColumn", TruncateColumn, 72) \
  X(SS, 24, "Version", Version, "1.2.4") \
  X(SS, 25, "Wildcard", Wildcard, nullptr) \
  X(BS, 26, "FileParseError", FileParseError, 1) \
  X(BS, 27, "OrderParseError", OrderParseError, 1) \
  X(BS, 28, "Sep", Sep, 0) \
  X(SS, 29, "SepPrefix", SepPrefix, nullptr) \
  X(BS, 43, "ExportMetricsFullFilenames", ExportMetricsFullFilenames, 0) \
  X(BS, 44, "RepFullnames", RepFullnames, 0) \
  X(BS, 45, "RepFullFilenames", RepFullFilenames, 0) \
  X(BS, 46, "RepProfiles", RepProfiles, 0) \
  X(SS, 55, "WildcardExclude", WildcardExclude, nullptr) \
  X(SS, 56, "Filter", Filter, "Files") \
  X(BS, 57, "ReparseAll", ReparseAll, 0) \
  X(LP, 58, "Parse_DependsIncludes", ParseDependsIncludes, 0) \
  X(BS, 62, "RepIntrinsics", RepIntrinsics, 1) \
  X(BS, 64, "RepRepeatInvSubtrees", RepRepeatInvSubtrees, 0) \
  X(LS, 65, "IncludeSearches", IncludeSearches, 0) \
  X(BS, 67, "Fortran_ExtDblQuoteOctals", ExtDblQuoteOctals, 0) \
  X(BS, 68, "Subdirs", Subdirs, 1) \
  X(BS, 70, "Fortran_ExtPreprocessor", ExtPreprocessor, 1) \
  X(BS, 71, "Fortran_ExtColonInIdents", ExtColonInIdents, 0) \
  X(BS, 72, "EditorReadonly", EditorReadonly, 0) \
  X(BS, 73, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LS, 74, "GraphicsHide", GraphicsHide, 0) \
  X(BS, 76, "RepDate", RepDate, 1) \
  X(LS, 77, "Scripts", Scripts, 0) \
  X(BS, 78, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(LS, 79, "Collections", Collections, 0) \
  X(SS, 80, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(LS, 81, "ScriptOptions", ScriptOptions, 0) \
  X(BS, 82, "CComments", CComments, 0) \
  X(LC, 83, "ReportAnnotationColors", ReportAnnotationColors, 0) \
  X(BV, 84, "Tabsize", Tabsize, 8) \
  X(LC, 85, "SearchCriteria", SearchCriteria, 0) \
  X(BS, 86, "RepEmptyInv", RepEmptyInv, 0) \
  X(BS, 87, "Fortran_ExtFuncNoParens", ExtFuncNoParens, 0)
// clang-format on

#define FTN_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(ftnProj, S)
FTN_PROJ_KEYS(FTN_PROJ_DECLARE)
#undef FTN_PROJ_DECLARE

const LangProjKey* ftnProjKeys(int* count);

// ---- keys written by hand ----
// Source formats: 0 fixed, 1 free, 2 automatic (default).
int ftnProjGetFormat(int* format);
int ftnProjSetFormat(int format);
// *present (when given) is 0 when the file has no recorded format; the
// format is then 2 (single-language) or left as it was (multi-language).
int ftnProjGetFileFormat(const char* file, int* format, int* present);
int ftnProjSetFileFormat(const char* file, int format);
int ftnProjGetFileTruncateColumn(const char* file, int* column);
int ftnProjSetFileTruncateColumn(const char* file, int column);
// The dialect 1 Fortran77, 2 Fortran90, 3 Fortran95, or 0.
int ftnProjGetLanguage(const char* file);
int ftnProjSetLanguage(int dialect);
// The stored intrinsics file (0), else the dialect's file below the home
// directory (non-zero).
int ftnProjGetIntrinsicsfilename(const char** path);
int ftnProjSetIntrinsicsFile(const char* path);
// Display case 1 "Original" (default), 2 "Upper", 3 "Lower", 4 "First",
// 5 "Mixed".
int ftnProjGetDisplayCase(int* code);
int ftnProjSetDisplayCase(int code);
// Always 1 (with a non-zero status) in a multi-language project.
int ftnProjGetIncludeIgnorePaths(int* value);
int ftnProjSetIncludeIgnorePaths(int value);
int ftnProjGetIncludes(const char* const** items, int* count);
int ftnProjSetIncludes(const char* const* items, int count);
int ftnProjGetDefines(const char* const** items, int* count);
int ftnProjSetDefines(const char* const* items, int count);
int ftnProjIncludeAdd(const char* directory);
int ftnProjDefineAdd(const char* name);
// The include search/replace pairs ("IncludeSearches", "IncludeReplaces"):
// copies owned by the function and one count, that of the shorter list.
// None in a multi-language project, where the setter and the adder do
// nothing.
int ftnProjGetIncludeReplaces(const char* const** searches, const char* const** replaces, int* count);
int ftnProjSetIncludeReplaces(const char* const* searches, const char* const* replaces, int count);
// Replaces the replacement of every pair whose search equals the search
// ignoring case; appends the pair when none does.
int ftnProjIncludeReplaceAdd(const char* search, const char* replace);

// ---- databases, source files, reports, libraries ----
// Type 1 Fortran77, 2 Fortran90, any other Fortran95.
int ftnProjCreate(const char* path, int type);
// The store's own lists (valid until its next call of that kind).
int ftnProjGetSources(const char* const** names, int* count, int absolute);
int ftnProjSourceStates(const char* const** names, const int** states, int* count, int absolute);
int ftnProjAddFile(const char* file);
LANG_FURTHER_DECLARE_COMMON(ftnProj)
LANG_FURTHER_DECLARE_LIBRARY(ftnProj)
