// Settings of a C/C++ project (prefix cProj).
//
// The plain keys are the rows of C_PROJ_KEYS (forms in lang_proj_keys.h): id
// (the attribute id of a single-language project), name (the resource name of
// a multi-language one), suffix of the getter and setter, and the default the
// getter supplies when the key is absent. The keys whose getters compute, the
// report tables, the colour lists, the graphics choices and the source-file
// operations are declared by hand below.
#pragma once

#include "lang/proj/lang_proj_keys.h"

// clang-format off
#define C_PROJ_KEYS(X) \
  X(LS, 3, "DirDisabled", DirDisabled, 0) \
  X(LS, 4, "DirEnabled", DirEnabled, 0) \
  X(SV, 5, "ExtC", ExtC, "c") \
  X(SV, 6, "ExtCpp", ExtCpp, "cpp cc cxx") \
  X(BS, 7, "Html", Html, 1) \
  X(SS, 8, "HtmlDir", HtmlDir, nullptr) \
  X(BS, 9, "HtmlOption", HtmlOption, 1) \
  X(IS, 10, "HtmlSplit", HtmlSplit, 250) \
  X(BS, 11, "C_CacheInclude", CacheInclude, 1) \
  X(BS, 14, "C_StoreLocalObjectRefs", StoreLocalObjectRefs, 1) \
  X(SS, 15, "ExportMetricsFile", ExportMetricsFile, nullptr) \
  X(BS, 16, "ExportMetricsFullFilenames", ExportMetricsFullFilenames, 0) \
  X(BS, 17, "ExportMetricsTitles", ExportMetricsTitles, 1) \
  X(BS, 19, "C_StoreParameterRefs", StoreParameterRefs, 1) \
  X(BS, 20, "Report", Report, 0) \
  X(LS, 35, "Search", Search, 0) \
  X(BS, 36, "Sep", Sep, 0) \
  X(SS, 37, "SepPrefix", SepPrefix, nullptr) \
  X(LS, 38, "SourcesDisabled", SourcesDisabled, 0) \
  X(BS, 39, "Text", Text, 1) \
  X(SV, 40, "TextFile", TextFile, nullptr) \
  X(SS, 41, "Version", Version, "1.2.4") \
  X(SS, 42, "Wildcard", Wildcard, nullptr) \
  X(LS, 43, "C_IgnoredMissingIncludes", IgnoredMissingIncludes, 0) \
  X(BS, 44, "C_WarnMissingInclude", WarnMissingInclude, 1) \
  X(SS, 46, "ClassesHtml", ClassesHtml, nullptr) \
  X(BS, 47, "ClassesHtmlStatus", ClassesHtmlStatus, 0) \
  X(SS, 48, "ClassesText", ClassesText, nullptr) \
  X(BS, 49, "ClassesTextStatus", ClassesTextStatus, 0) \
  X(SV, 50, "ExtHeader", ExtHeader, "h hpp hxx H") \
  X(SS, 51, "WildcardExclude", WildcardExclude, nullptr) \
  X(SS, 52, "Filter", Filter, "Files") \
  X(BS, 53, "ReparseAll", ReparseAll, 0) \
  X(BS, 59, "Subdirs", Subdirs, 1) \
  X(LF, 60, "C_MSVCDefines", MSVCDefines, 0) \
  X(LF, 61, "C_MSVCIncludes", MSVCIncludes, 0) \
  X(SS, 62, "C_MSVCProject", MSVCProject, nullptr) \
  X(LS, 63, "C_MSVCSources", MSVCSources, 0) \
  X(BS, 65, "C_NestedComment", NestedComment, 0) \
  X(BV, 66, "C_MSVCSync", MSVCSync, 0) \
  X(BS, 67, "C_AddFoundInclude", AddFoundInclude, 0) \
  X(BS, 68, "EditorReadonly", EditorReadonly, 0) \
  X(BV, 69, "C_StoreMacroExpansionRefs", StoreMacroExpansionRefs, 0) \
  X(BS, 70, "HtmlAllowScripts", HtmlAllowScripts, 1) \
  X(LS, 71, "GraphicsHide", GraphicsHide, 0) \
  X(BV, 72, "C_LazyInclude", LazyInclude, 1) \
  X(BS, 73, "RepDate", RepDate, 1) \
  X(LS, 74, "Scripts", Scripts, 0) \
  X(BS, 75, "GraphicsHideEnable", GraphicsHideEnable, 1) \
  X(LS, 76, "Collections", Collections, 0) \
  X(SS, 77, "GraphicsPreferenceString", GraphicsPreferenceString, nullptr) \
  X(LS, 80, "ScriptOptions", ScriptOptions, 0) \
  X(BV, 82, "C_SystemAsUserInclude", SystemAsUserInclude, 1) \
  X(BV, 83, "C_NoCaseInclude", NoCaseInclude, 0) \
  X(BV, 84, "C_MSVCImportDefines", MSVCImportDefines, 1) \
  X(BV, 85, "C_MSVCImportIncludes", MSVCImportIncludes, 1) \
  X(BV, 86, "C_MSVCImportSources", MSVCImportSources, 1) \
  X(BV, 88, "RepHideUnresolved", RepHideUnresolved, 0) \
  X(BS, 91, "ExportMetricsFuncFilenames", ExportMetricsFuncFilenames, 0) \
  X(BV, 92, "C_MetricOldCountLineCode", MetricOldCountLineCode, 0) \
  X(BV, 93, "C_WarnUndefinedMacro", WarnUndefinedMacro, 1) \
  X(BV, 94, "RepFullFilenames", RepFullFilenames, 0) \
  X(BV, 95, "C_SaveMacroExpansionText", SaveMacroExpansionText, 0) \
  X(BV, 96, "C_StoreInactiveRefs", StoreInactiveRefs, 1) \
  X(LC, 97, "RepColors", RepColors, 0) \
  X(BV, 98, "C_CreateSpecialMembers", CreateSpecialMembers, 0) \
  X(BS, 99, "C_AddFoundSysInclude", AddFoundSysInclude, 0) \
  X(SV, 101, "ExtAsm", ExtAsm, "s") \
  X(BV, 102, "Tabsize", Tabsize, 8) \
  X(LC, 103, "SearchCriteria", SearchCriteria, 0) \
  X(BV, 104, "SaveDuplRefs", SaveDuplRefs, 0) \
  X(BV, 105, "RepEmptyInv", RepEmptyInv, 1) \
  X(BV, 106, "C_StoreMacroFinalExpansionRefs", StoreMacroFinalExpansionRefs, 1) \
  X(BV, 107, "C_AssociatedCommentsCountMetric", AssociatedCommentsCountMetric, 0) \
  X(BV, 108, "RepHideInactive", RepHideInactive, 1) \
  X(LF, 109, "C_MSVCAutoIncludes", MSVCAutoIncludes, 0) \
  X(SV, 112, "C_MSVCTool", MSVCTool, nullptr) \
  X(BS, 201, "Zp_LocalVars", ZpLocalVars, 0) \
  X(SS, 202, "Zp_NavOutputDir", ZpNavOutputDir, nullptr) \
  X(BS, 203, "Zp_StartOpen", ZpStartOpen, 1) \
  X(SS, 209, "Zp_CGIBin", ZpCGIBin, nullptr) \
  X(BS, 210, "Zp_Cleanup", ZpCleanup, 1) \
  X(BS, 211, "Zp_Color", ZpColor, 1) \
  X(BS, 212, "Zp_Linenum", ZpLinenum, 1) \
  X(SS, 214, "Zp_Publish", ZpPublish, nullptr) \
  X(BS, 215, "Zp_Mode", ZpMode, 1) \
  X(IS, 218, "Zp_Graphics", ZpGraphics, 1) \
  X(IS, 223, "Zp_GraphicsLimitX", ZpGraphicsLimitX, 8000) \
  X(IS, 224, "Zp_GraphicsLimitY", ZpGraphicsLimitY, 6000) \
  X(IS, 225, "Zp_GraphicsLimitArea", ZpGraphicsLimitArea, 0) \
  X(BS, 227, "Zp_CollectionsAll", ZpCollectionsAll, 1) \
  X(LS, 228, "Zp_CollectionsSelected", ZpCollectionsSelected, 0) \
  X(BS, 229, "Zp_Report", ZpReport, 0) \
  X(SS, 233, "Zp_OutputDir", ZpOutputDir, nullptr) \
  X(SS, 234, "Zp_TocHeader", ZpTocHeader, nullptr) \
  X(SS, 235, "Zp_TocHeaderHeight", ZpTocHeaderHeight, "100") \
  X(BS, 236, "Zp_MetricFullFilenames", ZpMetricFullFilenames, 0) \
  X(BS, 238, "Zp_MetricTitles", ZpMetricTitles, 1) \
  X(BS, 239, "Zp_MetricFuncFilenames", ZpMetricFuncFilenames, 1) \
  X(SS, 241, "Zp_GraphicsFileType", ZpGraphicsFileType, "png") \
  X(SS, 245, "Zp_IoreportsOutputDir", ZpIoreportsOutputDir, nullptr) \
  X(SS, 247, "Zp_GlobalreportsOutputDir", ZpGlobalreportsOutputDir, nullptr) \
  X(IS, 248, "Zp_Tabsize", ZpTabsize, 8) \
  X(BS, 250, "Zp_IoreportsShowComments", ZpIoreportsShowComments, 0) \
  X(BS, 251, "Zp_MetricFuncFullFilenames", ZpMetricFuncFullFilenames, 2) \
  X(BS, 252, "Zp_MetricFuncParameters", ZpMetricFuncParameters, 0) \
  X(SS, 401, "Cr_PageSize", CrPageSize, "letter") \
  X(SS, 402, "Cr_PageOrientation", CrPageOrientation, "Landscape") \
  X(SS, 403, "Cr_MarginTop", CrMarginTop, "0.5") \
  X(SS, 404, "Cr_MarginBottom", CrMarginBottom, "0.5") \
  X(SS, 405, "Cr_MarginLeft", CrMarginLeft, "0.5") \
  X(SS, 406, "Cr_MarginRight", CrMarginRight, "0.5") \
  X(SS, 407, "Cr_AdvCmdLine", CrAdvCmdLine, "") \
  X(SS, 408, "Cr_CoverSheetImage", CrCoverSheetImage, "") \
  X(SS, 409, "Cr_PdfOutputFile", CrPdfOutputFile, "1") \
  X(SS, 410, "Cr_Classification", CrClassification, "") \
  X(SS, 411, "Cr_Tabsize", CrTabsize, "8") \
  X(LS, 412, "Cr_Sources", CrSources, 0) \
  X(SS, 413, "Cr_Compression", CrCompression, "1") \
  X(SS, 414, "Cr_StructureBars", CrStructureBars, "1") \
  X(SS, 415, "Cr_StructureBarHoriz", CrStructureBarHoriz, "wide") \
  X(SS, 416, "Cr_StructureBarColor", CrStructureBarColor, "black") \
  X(SS, 417, "Cr_StructureBarWidth", CrStructureBarWidth, "0.2") \
  X(SS, 418, "Cr_StructureBarSeparation", CrStructureBarSeparation, "3") \
  X(SS, 420, "Cr_Annotations", CrAnnotations, "1") \
  X(SS, 421, "Cr_Codeset", CrCodeset, nullptr) \
  X(SS, 422, "Cr_PdfPerFile", CrPdfPerFile, "0") \
  X(SS, 423, "Cr_StructureBarGutter", CrStructureBarGutter, "1") \
  X(SS, 424, "Cr_HeadersFirst", CrHeadersFirst, "0") \
  X(SS, 425, "Apidoc_OutputDir", ApidocOutputDir, "") \
  X(SS, 426, "Apidoc_MarginTop", ApidocMarginTop, "0.5") \
  X(SS, 427, "Apidoc_MarginBottom", ApidocMarginBottom, "0.5") \
  X(SS, 428, "Apidoc_MarginLeft", ApidocMarginLeft, "0.5") \
  X(SS, 429, "Apidoc_MarginRight", ApidocMarginRight, "0.5") \
  X(SS, 430, "Apidoc_PageOrientation", ApidocPageOrientation, "Portrait") \
  X(SS, 431, "Apidoc_PageSize", ApidocPageSize, "letter") \
  X(SS, 432, "Apidoc_Tabsize", ApidocTabsize, "8") \
  X(SS, 433, "Apidoc_GraphicImageType", ApidocGraphicImageType, ".png") \
  X(SS, 434, "Apidoc_ShowProtectedMembers", ApidocShowProtectedMembers, "1") \
  X(SS, 435, "Apidoc_ShowGraphicalDerivations", ApidocShowGraphicalDerivations, "1") \
  X(SS, 436, "Apidoc_ShowParameterNames", ApidocShowParameterNames, "1") \
  X(SS, 437, "Apidoc_DocumentClasses", ApidocDocumentClasses, "1") \
  X(SS, 438, "Apidoc_DocumentGlobalObjects", ApidocDocumentGlobalObjects, "1") \
  X(SS, 439, "Apidoc_DocumentGlobalFunctions", ApidocDocumentGlobalFunctions, "1") \
  X(SS, 440, "Apidoc_DocumentNamespaces", ApidocDocumentNamespaces, "1") \
  X(SS, 441, "Apidoc_CommentAssociation", ApidocCommentAssociation, "after") \
  X(SS, 442, "Apidoc_ShowParameterDetail", ApidocShowParameterDetail, "1") \
  X(SS, 443, "Apidoc_DocumentTypes", ApidocDocumentTypes, "1") \
  X(SS, 444, "Apidoc_ChmCreateOutput", ApidocChmCreateOutput, "1")
// clang-format on

#define C_PROJ_DECLARE(FORM, ID, NAME, S, DEF) LANG_KEY_DECLARE_##FORM(cProj, S)
C_PROJ_KEYS(C_PROJ_DECLARE)
#undef C_PROJ_DECLARE

// Every plain key of the table; *count set to their number.
const LangProjKey* cProjKeys(int* count);

// ---- keys written by hand ----
// Attribute ids of the computed keys (single-language projects).
enum {
  CPROJ_ID_COMPILER = 1,
  CPROJ_ID_DEFINES = 2,
  CPROJ_ID_INCLUDES = 12,
  CPROJ_ID_LANGUAGE = 13,
  CPROJ_ID_OPENFILES = 18,
  CPROJ_ID_COMPILERINCLUDE = 45,
  CPROJ_ID_COMMENTSTYLE = 55,
  CPROJ_ID_EXPORTMETRICS = 56,
  CPROJ_ID_MSVCTARGET = 64,
  CPROJ_ID_INCLUDESEARCHES = 78,
  CPROJ_ID_INCLUDEREPLACES = 79,
  CPROJ_ID_UNDEFINES = 81,
  CPROJ_ID_AUTOINCLUDES = 87,
  CPROJ_ID_PARSEDEPENDS = 89,
  CPROJ_ID_MSVCUSEDEFAULTTARGET = 90,
  CPROJ_ID_ASSEMBLER = 100,
  CPROJ_ID_ZPHOMEPAGE = 208,
  CPROJ_ID_ZPGRAPHICVIEWS = 220,
  CPROJ_ID_ZPCOLORS = 221,
  CPROJ_ID_ZPMETRICS = 237,
  CPROJ_ID_ZPGRAPHICSCHOICES = 249,
  CPROJ_ID_CRCOLORS = 419,
};

// Compiler: the stored name, else the platform's default compiler.
void cProjGetCompiler(const char** name);
// Stores the name and, as "C_CompilerInclude", that compiler's include path.
int cProjSetCompiler(const char* name);
void cProjGetCompilerInclude(const char** include);
int cProjSetCompilerInclude(const char* include);
int cProjCompilerList(const char* const** names, int* count);
int cProjCompilerInclude(const char* compiler, const char** include);

// Lists with a Visual C++ twin: unless raw, and while "C_MSVCSync" is on, the
// items the twin also holds are left out (the result is then the count). A
// multi-language project has one project-wide list (file and raw ignored).
int cProjGetDefines(const char* const** items, int* count, const char* file, int raw);
int cProjSetDefines(const char* file, const char* const* items, int count);
int cProjGetIncludes(const char* const** items, int* count, const char* file, int raw);
int cProjSetIncludes(const char* file, const char* const* items, int count);
int cProjGetAutoIncludes(const char* const** items, int* count, const char* file, int raw);
int cProjSetAutoIncludes(const char* file, const char* const* items, int count);
int cProjGetUndefines(const char* const** items, int* count);
int cProjSetUndefines(const char* const* items, int count);
// Adders. cProjDefineAdd keeps one definition per macro name, sorted by name,
// the newest winning; cProjUndefineAdd skips a name already present.
int cProjDefineAdd(const char* definition, const char* file);
int cProjIncludeAdd(const char* directory, const char* file);
int cProjAutoIncludeAdd(const char* name);
int cProjUndefineAdd(const char* name);
int cProjIncludeignoreAdd(const char* name);
int cProjIncludeReplaceAdd(const char* search, const char* replace);
int cProjGetIncludeReplaces(const char* const** searches, const char* const** replaces, int* count);
int cProjSetIncludeReplaces(const char* const* searches, const char* const* replaces, int count);

// Language: 1 C, 2 C++. Absent: -1 for a file, 2 for the project.
int cProjGetLanguage(const char* file);
int cProjSetLanguage(int value, const char* file);
// Comment style: 0 none, 1 before, 2 after (default).
int cProjGetCommentStyle();
int cProjSetCommentStyle(int style);
// Open files: the number of names (store-owned lists).
int cProjGetOpenFiles(const char* const** names, const int* lists[6]);
int cProjSetOpenFiles(const char* const* names, const int* const lists[6], int count);
// Metric names to export: all C/C++ metrics when absent, else the stored
// names that name a C/C++ metric.
int cProjGetMetrics(const char* const** names, int* count);
int cProjSetExportMetrics(const char* const* names, int count);
int cProjGetZpMetrics(const char* const** names, int* count);
int cProjSetZpMetrics(const char* const* names, int count);
// Visual C++ target: text after " - " unless it holds "|"; null when absent.
void cProjGetMSVCTarget(const char** target);
int cProjSetMSVCTarget(const char* target);
int cProjGetMSVCUseDefaultTarget();
int cProjSetMSVCUseDefaultTarget(int value);
// Assembler: null when absent or exactly "none".
const char* cProjGetAssembler();
int cProjSetAssembler(const char* name);
int cProjGetParseDepends(const char* file, const char* const** names);
int cProjSetParseDepends(const char* file, const char* const* names, int count);
int cProjSetZpHomepage(const char* page);
int cProjSetZpGraphicViews(int bits);

// Colour lists: 1 when the stored list is handed out, 0 for the built-in one.
int cProjGetCrColors(const char* const** items, int* count, int defaults);
int cProjSetCrColors(const char* const* items, int count);
int cProjGetZpColors(const char* const** items, int* count, int defaults);
int cProjSetZpColors(const char* const* items, int count);

// Report tables (arrays owned by the getters).
int cProjGetReports(const char* const** titles, const int** flags, int* count);
void cProjGetReportEnabled(const char* title, int* flag);
void cProjSetReportEnabled(const char* title, int flag);
void cProjSetReports(const char* const* titles, const int* flags, int count);
int cProjGetZpReports(const char* const** titles, const int** flags, int* count);
void cProjGetZpReportEnabled(int index, int* flag, const char** title);
void cProjSetZpReportEnabled(const char* title, int flag);
void cProjSetZpReports(const char* const* titles, const int* flags, int count);

// Graphics choices of the publishing run: one per configured view.
struct CProjGraphicsChoice {
  const char* name;
  int selected;
};
// The choices array is the caller's: free it with cProjFreeZpGraphicsChoices.
int cProjGetZpGraphicsChoices(CProjGraphicsChoice** choices, int* count);
void cProjFreeZpGraphicsChoices(CProjGraphicsChoice* choices, int count);
int cProjZpGraphicsChoiceSelected(const char* name);
int cProjSetZpGraphicsChoices(const CProjGraphicsChoice* choices, int count);

// The configured views belong to the graphical-views subsystem, which builds
// on this library and installs its services here. Without them there are no
// views. Views are opaque records.
struct LangViewServices {
  struct Ls* (*viewListAll)();
  void* (*viewStartEntity)(void* view, void* entity);
  int (*viewKind)(void* view);
  const char* (*viewLibraryName)(void* view);
};
void cProjSetViewServices(const LangViewServices* services);

// ---- databases and source files ----
int cProjCreate(const char* path);
int cProjSave();
int cProjAddFile(const char* name);
int cProjDeleteFile(const char* name);
// Analysis states of source files (kdb/kdb_project.h: 1 current, 2 changed,
// 3 stale, 4 new, 5 missing, 0 and 6 not in the project). cProjSourceStates
// marks, in a single-language project, the files that depend on changed ones
// as stale; its arrays are owned by the module until the next call.
int cProjFileState(const char* name, int* state);
int cProjSourceStates(const char* const** names, const int** states, int* count, int absolute);
// Drops the database records of files no longer in the project or on disk
// (only while an analysis pass runs).
int cProjCheckStates();
int cProjGetSources(const char* const** names, int* count, int absolute, int raw);
void cProjSetFileList(const char* const* names, int count);
// Staleness along "Parse_Depends" on public states (1 unchanged, 3 stale).
void cProjDependsStates(const char* const* names, int* states, int count);
