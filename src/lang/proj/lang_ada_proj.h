// Settings of an Ada project (prefix adaProj), and the standard library files
// every Ada project carries.
//
// The plain keys are the rows of ADA_PROJ_KEYS (forms in lang_proj_keys.h).
// The ids are the Ada profile's own; the same names have other ids in other
// profiles. "ExportMetricsFuncFilenames" has the id 101: it once shared 95
// with "Ada_AssociatedCommentsCountMetric", so that writing either changed
// both.
//
// The standard library files live below the home directory in
// "conf/kenwise/ada/ada83" (dialect Ada83) and "conf/kenwise/ada/ada95"
// (every other dialect), unless the project names a directory of its own in
// "Ada_StandardDir"; they are project files whose library is "Standard".
#pragma once

#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define ADA_PROJ_KEYS(X) \
  X(LS, 7, "Dirdisabled", Dirdisabled, 0) \
  X(LS, 8, "Direnabled", Direnabled, 0) \
  X(BS, 9, "Html", Html, 1) \
  X(SS, 10, "HtmlDir", HtmlDir, nullptr) \
  X(BS, 11, "HtmlOption", HtmlOption, 1) \
  X(IS, 12, "HtmlSplit", HtmlSplit, 250) \
  X(SS, 13, "ExportMetricsFile", ExportMetricsFile, nullptr) \
  X(BS, 14, "ExportMetricsTitles", ExportMetricsTitles, 1) \
  X(BS, 18, "Report", Report, 0) \
  X(LS, 20, "Search", Search, 0) \
  X(LS, 21, "SourcesDisabled", SourcesDisabled, 0) \
  X(BS, 22, "Text", Text, 0) \
  X(SS, 23, "TextFile", TextFile, nullptr) \
  X(SS, 24, "Version", Version, "1.2.4") \
  X(SS, 25, "Wildcard", Wildcard, nullptr) \
  X(BS, 26, "FileParseError", FileParseError, 1) \
  X(BS, 27, "OrderParseError", OrderParseError, 1) \
  X(BS, 28, "Sep", Sep, 0) \
  X(SS, 29, "SepPrefix", SepPrefix, nullptr) \
  X(BS, 51, "ExportMetricsFullFilenames", ExportMetricsFullFilenames, 0) \
  X(BS, 52, "RepFullnames", RepFullnames, 0) \
  X(BS, 53, "RepFullFilenames", RepFullFilenames, 0) \
  X(BS, 54, "RepProfiles", RepProfiles, 1) \
  X(BS, 55, "RepXrefDetailed", RepXrefDetailed, 0) \
  X(SS, 58, "WildcardExclude", WildcardExclude, nullptr) \
  X(SS, 59, "Filter", Filter, "Files") \
  X(BS, 60, "ReparseAll", ReparseAll, 0) \
  X(BS, 64, "RepRepeatInvSubtrees", RepRepeatInvSubtrees, 0) \
  X(BS, 65, "RepRepeatWithSubtrees", RepRepeatWithSubtrees, 0) \
  X(BS, 66, "Subdirs", Subdirs, 1) \
  X(BS, 67, "Ada_CplxCountForLoops", CplxCountForLoops, 1) \
  X(BS, 68, "Ada_CplxCountConditions", CplxCountConditions, 0) \
  X(BS, 69, "Ada_FreeUnneededProgUnits", FreeUnneededProgUnits, 0) \
  X(BS, 71, "EditorReadonly", EditorReadonly, 0) \
  X(BS, 72, "InstantiateGenBodies", InstantiateGenBodies, 0) \
  X(BS, 73, "Ada_LinkParams", LinkParams, 0) \
  X(BS, 74, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LS, 75, "GraphicsHide", GraphicsHide, 0) \
  X(BS, 77, "Ada_CplxCountExcpHandlers", CplxCountExcpHandlers, 1) \
  X(BS, 78, "RepDate", RepDate, 1) \
  X(LS, 79, "Scripts", Scripts, 0) \
  X(BS, 80, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(LS, 81, "Collections", Collections, 0) \
  X(SS, 82, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(LS, 83, "ScriptOptions", ScriptOptions, 0) \
  X(BS, 84, "RepXrefDotRef", RepXrefDotRef, 1) \
  X(BS, 86, "HtmlLinkDotRef", HtmlLinkDotRef, 1) \
  X(LC, 87, "ReportAnnotationColors", ReportAnnotationColors, 0) \
  X(BV, 88, "Tabsize", Tabsize, 8) \
  X(LC, 89, "SearchCriteria", SearchCriteria, 0) \
  X(BS, 90, "RepEmptyInv", RepEmptyInv, 0) \
  X(BS, 94, "PreprocKind", PreprocKind, 2) \
  X(BV, 95, "Ada_AssociatedCommentsCountMetric", AssociatedCommentsCountMetric, 0) \
  X(BS, 96, "ExportMetricsFuncLines", ExportMetricsFuncLines, 0) \
  X(BS, 97, "RepRedundantWithsUnneeded", RepRedundantWithsUnneeded, 0) \
  X(LS, 98, "Mains", Mains, 0) \
  X(BS, 99, "RepUnusedSubtrees", RepUnusedSubtrees, 0) \
  X(BS, 100, "RefRecordComps", RefRecordComps, 0) \
  X(BS, 101, "ExportMetricsFuncFilenames", ExportMetricsFuncFilenames, 0)
// clang-format on

#define ADA_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(adaProj, S)
ADA_PROJ_KEYS(ADA_PROJ_DECLARE)
#undef ADA_PROJ_DECLARE

// Every plain key of the table; *count set to their number.
const LangProjKey* adaProjKeys(int* count);

// Attribute ids of the keys written by hand (single-language projects).
enum {
  ADAPROJ_ID_OPENFILES = 15,
  ADAPROJ_ID_PARSEDECLARESENTITIES = 16,
  ADAPROJ_ID_PARSEDEPENDSENTITIES = 17,
  ADAPROJ_ID_DISPLAYCASE = 57,
  ADAPROJ_ID_COMMENTSTYLE = 61,
  ADAPROJ_ID_STANDARDDIR = 62,
  ADAPROJ_ID_EXPORTMETRICS = 63,
  ADAPROJ_ID_DEFINES = 70,
  ADAPROJ_ID_LANGUAGE = 76,
  ADAPROJ_ID_PARSERENAMEDENTITIES = 85,
  ADAPROJ_ID_REPMAXWITHSUBTREES = 92,
  ADAPROJ_ID_REPMAXINVSUBTREES = 93,
};

// ---- keys written by hand ----
// Dialect 1 Ada83, 2 Ada95, 3 Ada05 (0 when unknown).
int adaProjGetLanguage(const char* file);
int adaProjSetLanguage(int dialect);
// Display case 0-4: "Original", "Upper", "Lower", "First", "Mixed".
int adaProjGetDisplayCase(int* value);
int adaProjSetDisplayCase(int value);
// Comment style: 0 none, 1 before, 2 after (default).
void adaProjGetCommentStyle(int* style);
int adaProjSetCommentStyle(int style);
int adaProjGetOpenFiles(const char* const** names, const int* lists[6]);
int adaProjSetOpenFiles(const char* const* names, const int* const lists[6], int count);
int adaProjGetMetrics(const char* const** names, int* count);
int adaProjSetExportMetrics(const char* const* names, int count);
int adaProjGetDefines(const char* const** items, int* count);
int adaProjSetDefines(const char* const* items, int count);
int adaProjDefineAdd(const char* definition);
int adaProjMainAdd(const char* unit);
// Tree limits: the stored value, else 100 when the matching repeat flag is
// set and 1 when not.
int adaProjGetRepMaxInvSubtrees(int* value);
int adaProjSetRepMaxInvSubtrees(int value);
int adaProjGetRepMaxWithSubtrees(int* value);
int adaProjSetRepMaxWithSubtrees(int value);
// Per-file entity lists; *present 1 when the key is stored. The count.
int adaProjGetParseDeclaresEntities(const char* file, const char* const** items, int* count, int* present);
int adaProjSetParseDeclaresEntities(const char* file, const char* const* items, int count);
int adaProjGetParseDependsEntities(const char* file, const char* const** items, int* count, int* present);
int adaProjSetParseDependsEntities(const char* file, const char* const* items, int count);
int adaProjGetParseRenamedEntities(const char* file, const char* const** items, int* count, int* present);
int adaProjSetParseRenamedEntities(const char* file, const char* const* items, int count);

// Report table of the Ada reports (arrays owned by the getter).
int adaProjGetReports(const char* const** titles, const int** flags, int* count);
void adaProjGetReportEnabled(const char* title, int* flag);
void adaProjSetReportEnabled(const char* title, int flag);
void adaProjSetReports(const char* const* titles, const int* flags, int count);

// ---- databases, source files and libraries ----
// Creates, opens, fills with the standard files, saves and closes an Ada
// database; 0 or the first failing status.
int adaProjCreate(const char* path, int dialect, const char* standardDir);
int adaProjSave();
int adaProjAddFile(const char* name, const char* library);
int adaProjDeleteFile(const char* name);
// Analysis states of source files, as cProjFileState and cProjSourceStates
// (lang/lang_c_proj.h) but without marking dependents stale.
int adaProjFileState(const char* name, int* state);
int adaProjSourceStates(const char* const** names, const int** states, int* count, int absolute);
int adaProjCheckStates();
int adaProjGetSources(const char* const** names, int* count, int absolute);
void adaProjSetFileList(const char* const* names, int count);
const char* adaProjGetLibrary(const char* file, const char** library);
int adaProjSetLibrary(const char* file, const char* library);

// ---- the standard library ----
// The default directory of a dialect below the home directory (a buffer
// owned by the function).
const char* adaProjGetDefaultStandardDir(int dialect, const char** dir);
// The stored directory when the key is present (possibly none), else the
// default of the current dialect.
const char* adaProjStandardDir(const char** dir);
int adaProjStandardDirIsDefault();
int adaProjSetStandardDir(const char* dir);
// Adds every regular file of the directory (or the dialect's default) with
// the library "Standard"; a given directory is stored in "Ada_StandardDir".
void adaproj_AddStandardFiles(int dialect, const char* dir);
void adaProjAddStandardLibrary(const char* dir);
void adaProjDeleteStandardFiles(const char* dir);
// The directory of the first standard file: a new tagged text (util/mem.h,
// freed with memFree) or null.
char* adaProjStandardFileDir();
int adaProjStandardFilesExist();
void adaProjUpdateStandardFiles();
// Marks the files of the default standard directory that are in the project
// with the library "Standard"; adds none.
void adaProjMarkStandardFiles();
