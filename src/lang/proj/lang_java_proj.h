// Settings of a Java project (prefix javaProj).
//
// No Java analyzer runs here: a Java database is read, shown and published,
// and these keys are what the dialogs, the publisher, the metric classes and
// the graphic filters read and write. The plain keys are the rows of
// JAVA_PROJ_KEYS (forms in lang_proj_keys.h); the ids are Java's own.
#pragma once

#include "lang/proj/lang_proj_further.h"
#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define JAVA_PROJ_KEYS(X) \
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
  X(BS, 58, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LS, 59, "GraphicsHide", GraphicsHide, 0) \
  X(BS, 62, "RepDate", RepDate, 1) \
  X(LS, 64, "Scripts", Scripts, 0) \
  X(BS, 65, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(LS, 66, "Collections", Collections, 0) \
  X(SS, 67, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(LS, 68, "ScriptOptions", ScriptOptions, 0) \
  X(LC, 70, "ReportAnnotationColors", ReportAnnotationColors, 0) \
  X(BV, 71, "Tabsize", Tabsize, 8) \
  X(LC, 72, "SearchCriteria", SearchCriteria, 0) \
  X(BS, 73, "RepEmptyInv", RepEmptyInv, 0) \
  X(BS, 75, "ExportMetricsFuncFilenames", ExportMetricsFuncFilenames, 0) \
  X(BS, 76, "ExportMetricsFuncLines", ExportMetricsFuncLines, 0) \
  X(BV, 77, "Java_AssociatedCommentsCountMetric", AssociatedCommentsCountMetric, 0) \
  X(BS, 78, "ExportMetricsFuncParams", ExportMetricsFuncParams, 0)
// clang-format on

#define JAVA_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(javaProj, S)
JAVA_PROJ_KEYS(JAVA_PROJ_DECLARE)
#undef JAVA_PROJ_DECLARE

// Every plain key of the table; *count set to their number.
const LangProjKey* javaProjKeys(int* count);

// ---- keys written by hand ----
// Comment association: 0 none, 1 before (default), 2 after.
void javaProjGetCommentStyle(int* style);
int javaProjSetCommentStyle(int style);
int javaProjGetClasspath(const char* const** items, int* count);
int javaProjSetClasspath(const char* const* items, int count);
// 1 when absent; 3 with a non-zero status in a multi-language project.
int javaProjGetLanguageVersion(int* value);
int javaProjSetLanguageVersion(int value);

// ---- the classpath ----
// The classpath of the first Java installation found through "PATH" whose
// directory holds "sdk", else "jdk": 1 when something was added.
int javaProjInitClasspath();
// Adds src.jar (else src.zip) and jre/lib/rt.jar of the first installation
// on "PATH" whose element holds the name and has any of them; 1 when added.
int javaProjAddDefaultClasspath(const char* name);
// Appends an entry to the classpath (no duplicate check).
int javaProjClasspathAdd(const char* entry);

// ---- databases, source files, reports, libraries ----
int javaProjCreate(const char* path);
// With all 0 the files of a library are left out; the count.
int javaProjGetSources(int all, const char* const** names, int* count, int absolute);
int javaProjSourceStates(int all, const char* const** names, const int** states, int* count, int absolute);
int javaProjAddFile(const char* file, const char* library);
LANG_FURTHER_DECLARE_COMMON(javaProj)
LANG_FURTHER_DECLARE_LIBRARY(javaProj)
