// Settings of a Jovial project (prefix jovProj).
//
// No Jovial analyzer runs here; the dialogs, the naming rules and the
// publisher read these keys. The target-machine sizes and precisions, the
// truncation column and the compool settings are plain keys. Jovial has no
// library operations: files are added without a library.
//
// "Sep" has the id 78: it once shared 22 with "FileParseError", so that
// writing either changed both.
#pragma once

#include "lang/proj/lang_proj_further.h"
#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define JOV_PROJ_KEYS(X) \
  X(LP, 2, "CopyFiles", CopyFiles, 0) \
  X(LS, 3, "DirDisabled", DirDisabled, 0) \
  X(LS, 4, "DirEnabled", DirEnabled, 0) \
  X(BS, 5, "Html", Html, 1) \
  X(SS, 6, "HtmlDir", HtmlDir, nullptr) \
  X(BS, 7, "HtmlOption", HtmlOption, 1) \
  X(IS, 8, "HtmlSplit", HtmlSplit, 250) \
  X(SS, 9, "ExportMetricsFile", ExportMetricsFile, nullptr) \
  X(BS, 10, "ExportMetricsTitles", ExportMetricsTitles, 1) \
  X(LP, 12, "Parse_DeclaresEntities", ParseDeclaresEntities, 0) \
  X(LP, 13, "Parse_DependsEntities", ParseDependsEntities, 0) \
  X(BS, 14, "Report", Report, 0) \
  X(LS, 16, "Search", Search, 0) \
  X(LS, 17, "SourcesDisabled", SourcesDisabled, 0) \
  X(BS, 18, "Text", Text, 0) \
  X(SS, 19, "Textfile", Textfile, nullptr) \
  X(SS, 20, "Version", Version, "1.2.4") \
  X(SS, 21, "Wildcard", Wildcard, nullptr) \
  X(BS, 22, "FileParseError", FileParseError, 1) \
  X(BS, 23, "Pass1ParseError", Pass1ParseError, 1) \
  X(SS, 24, "SepPrefix", SepPrefix, nullptr) \
  X(BS, 38, "ExportMetricsFullFilenames", ExportMetricsFullFilenames, 0) \
  X(BS, 39, "RepFullnames", RepFullnames, 0) \
  X(BS, 40, "RepFullFilenames", RepFullFilenames, 0) \
  X(BS, 42, "Name", Name, 1) \
  X(SS, 43, "WildcardExclude", WildcardExclude, nullptr) \
  X(SS, 44, "Filter", Filter, "Files") \
  X(BS, 45, "ReparseAll", ReparseAll, 0) \
  X(BS, 47, "RepRepeatInvSubtrees", RepRepeatInvSubtrees, 0) \
  X(BS, 48, "Subdirs", Subdirs, 1) \
  X(BS, 49, "EditorReadonly", EditorReadonly, 0) \
  X(BS, 50, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LS, 51, "GraphicsHide", GraphicsHide, 0) \
  X(BS, 52, "RepDate", RepDate, 1) \
  X(LS, 53, "Scripts", Scripts, 0) \
  X(BS, 54, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(LS, 55, "Collections", Collections, 0) \
  X(SS, 56, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(LS, 57, "ScriptOptions", ScriptOptions, 0) \
  X(IS, 58, "Jovial_TruncateColumn", TruncateColumn, 0) \
  X(LS, 60, "CopyPaths", CopyPaths, 0) \
  X(IS, 62, "BitsInByte", BitsInByte, 8) \
  X(IS, 63, "BitsInPointer", BitsInPointer, 16) \
  X(IS, 64, "BitsInWord", BitsInWord, 16) \
  X(IS, 65, "IntPrecision", IntPrecision, 15) \
  X(IS, 66, "FixedPrecision", FixedPrecision, 15) \
  X(IS, 67, "FloatPrecision", FloatPrecision, 23) \
  X(IS, 68, "FloatExpBits", FloatExpBits, 8) \
  X(BS, 69, "CopyRelations", CopyRelations, 0) \
  X(LC, 70, "ReportAnnotationColors", ReportAnnotationColors, 0) \
  X(BV, 71, "Tabsize", Tabsize, 8) \
  X(LC, 72, "SearchCriteria", SearchCriteria, 0) \
  X(BV, 73, "Language", Language, 2) \
  X(BS, 74, "RepEmptyInv", RepEmptyInv, 0) \
  X(SS, 75, "JovUserCompool", JovUserCompool, nullptr) \
  X(LS, 76, "UCompFiles", UCompFiles, 0) \
  X(SS, 77, "UsedListFile", UsedListFile, nullptr) \
  X(BS, 78, "Sep", Sep, 0)
// clang-format on

#define JOV_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(jovProj, S)
JOV_PROJ_KEYS(JOV_PROJ_DECLARE)
#undef JOV_PROJ_DECLARE

const LangProjKey* jovProjKeys(int* count);

// Append to "CopyPaths" / "UCompFiles" (no duplicate check).
int jovProjCopypathAdd(const char* directory);
int jovProjUCompAdd(const char* file);

// ---- databases, source files, reports ----
int jovProjCreate(const char* path);
int jovProjGetSources(const char* const** names, int* count, int absolute);
int jovProjSourceStates(const char* const** names, const int** states, int* count, int absolute);
int jovProjAddFile(const char* file);
LANG_FURTHER_DECLARE_COMMON(jovProj)
