// The C reports: the report table, the output options and the report run.
//
// Up to 19 fixed reports (annotated source, data dictionary, cross
// references, invocation tree, metrics tables, unused entities) are written
// from the open analysis database as HTML pages (reporthtml.h), as paged text
// (reporttext.h), or both in one run. A run is: the setters (which reports,
// which options, which outputs), then report_Run, which always ends in
// report_Reset, so every run enables its reports and sets its outputs again.
// The six options (comment style ... hide inactive) are kept across runs.
//
// The text functions below are shared by the report writers and the page
// writers. A number text lives in a buffer of its function that the next
// call replaces; names are the database's texts.
//
// Process-wide state, one thread.
#pragma once

struct Ls;
struct KdbEntity;
struct KdbReference;
class ReportPages;

// Report indexes, the order of the table; the HTML pages identify their
// report by it.
enum : int {
  REPORT_ANNOTATED_SOURCE = 0,
  REPORT_DATA_DICTIONARY = 1,
  REPORT_FILE_CONTENTS = 2,
  REPORT_OBJECT_XREF = 3,
  REPORT_TYPE_XREF = 4,
  REPORT_FUNCTION_XREF = 5,
  REPORT_MACRO_XREF = 6,
  REPORT_INCLUDE_XREF = 7,
  REPORT_INVOCATION_TREE = 8,
  REPORT_FUNCTION_COMPLEXITY = 9,
  REPORT_FUNCTION_METRICS = 10,
  REPORT_FILE_METRICS = 11,
  REPORT_FILE_AVERAGE_METRICS = 12,
  REPORT_CLASS_METRICS = 13,
  REPORT_CLASS_OO_METRICS = 14,
  REPORT_PROJECT_METRICS = 15,
  REPORT_UNUSED_FUNCTIONS = 16,
  REPORT_UNUSED_OBJECTS = 17,
  REPORT_UNUSED_TYPES = 18,
  REPORT_COUNT = 19,
};

// Run statuses.
enum : int {
  REPORT_OK = 0,
  REPORT_OUTPUT_FAILED = 30,  // an output cannot be created
  REPORT_WRITER_FAILED = 32,  // a writer failed
  REPORT_CANCELLED = 33,
};

// --- Table and selection
void report_Init();
void report_InitOnce();
// Disables every report, then enables those whose title equals one of the
// titles (case-sensitively); (0, nullptr) disables all.
void reportSelect(int count, const char* const* titles);
void reportEnable(const char* title);
// The title of report `index`, or null outside 0..18.
const char* reportTitle(int index);

// --- Selections. Each returns a new list (lsDestroy) of KdbEntity* sorted
// by display name without regard to case, then by id.
// The selector's result for report `index` (an empty list when it has none).
Ls* report_Select(int index);
// Sorts a null-terminated entity array into a new list; frees the array
// (kdbListEntityFree).
Ls* report_SortEntities(KdbEntity** entities);
// 1 when the function counts as used: an operator, a caller or user, a
// virtual call of a function it overrides, or (overloads set) one of its
// overloads used in those ways.
int report_FunctionIsUsed(KdbEntity* function, int overloads);
Ls* report_UnusedFunctions();
Ls* report_UnusedObjects();
Ls* report_UnusedTypes();

// --- Options (kept across runs)
void reportSetCommentStyle(int style);
void reportSetDate(int date);
void reportSetEmptyInvocations(int flag);
void reportSetFullFileNames(int flag);
void reportSetHideUnresolved(int flag);
void reportSetHideInactive(int flag);
int reportCommentStyle();
int reportDate();
int reportEmptyInvocations();
int reportFullFileNames();
int reportHideUnresolved();
int reportHideInactive();

// --- Outputs (cleared by every reset)
void reportSetHtml(const char* directory, int mode, int splitSize);
void reportSetSeparate(const char* directory, const char* prefix);
void reportSetText(const char* file);
int reportHtmlOn();
int reportTextOn();

// --- The run
int report_Run();
void reportCancel();
int reportCancelled();
void report_Reset();
// The entity list selected for report `index` in the current run (items are
// KdbEntity*), or null.
Ls* reportEntities(int index);

// The page writers of the outputs that are on, for the report writers: null
// when that output is off.
ReportPages* reportTextPages();
ReportPages* reportHtmlPages();

// Progress of the run. Writers call report_Progress after their k-th of n
// entities; the annotated source step calls report_ItemProgress per file.
void report_Progress(int force, int k, int n);
void report_ItemProgress(const char* fileName, int k, int n);
// Adds the line count a page writer returned to the run's written lines.
void report_AddLines(int lines);

// --- Text functions
const char* reportEntityName(KdbEntity* entity);
const char* reportEntityAnchor(KdbEntity* entity);
// The display name of the entity's defining (else declaring) file, or null;
// *line gets the line of that reference as text ("0" when there is none).
const char* reportEntityLocation(KdbEntity* entity, const char** line);
const char* reportEntityKindText(KdbEntity* entity);
const char* reportEntityTypeText(KdbEntity* entity);
const char* reportRefFileName(KdbReference* reference);
const char* reportRefEntityName(KdbReference* reference, KdbEntity** entity);
const char* reportRefLine(KdbReference* reference);
const char* reportRefKindText(KdbReference* reference);
int report_RefPad(const char* kindText, const char* fileName, const char* lineText);
// report is REPORT_UNUSED_FUNCTIONS, _OBJECTS or _TYPES: each has its width.
int report_UnusedPad(int report, const char* name, const char* lineText);
