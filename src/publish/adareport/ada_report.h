// The Ada reports and the Ada metrics export, as the Ada analysis driver
// configures and runs them.
//
// Configuration order of one report run: ada_report_InitOnce, the selection
// (ada_reportSelect with no titles, then ada_reportEnable per title), the
// outputs, the options, the main units, then adaReport_Run. ada_reportStop
// may come from inside the host callback at any time during the run.
//
// The run writes the annotated source pages and the site frame of the HTML
// output and hands each enabled report's entities to its writer; reports
// without a writer write nothing yet. The metrics export writes the metric
// values of the project's program units and files as comma-separated text.
#pragma once

// The host messages of a report run (codes 19, 20 and 21 of the analysis
// driver): the report-line message (title, lines, fraction), the section
// message (a file's long name, lines, fraction) and the report-file message
// (a path that cannot be written). Each entry may be null.
struct AdaReportHost {
  int (*line)(const char* title, int lines, float fraction);
  int (*section)(const char* name, int lines, float fraction);
  int (*file)(const char* path);
};
// Installs the host (null: none); the caller keeps the record.
void ada_reportSetHost(const AdaReportHost* host);

void ada_report_InitOnce();
// Disables every report, then enables those whose title is among the titles
// (compared exactly).
void ada_reportSelect(int count, const char* const* titles);
void ada_reportEnable(const char* title);

// Outputs: the HTML site (directory, split mode 0-2, entities per page), the
// text output as one file per report (directory and file prefix) or as one
// file.
void ada_reportSetHtml(const char* directory, int splitMode, int splitCount);
void ada_reportSetSeparate(const char* directory, const char* prefix);
void ada_reportSetText(const char* file);

// Options. Comment style 0 none, 1 after, 2 before; profile mode 0 never,
// 1 always, 2 overloaded only. Options are kept from run to run.
void ada_reportSetCommentStyle(int style);
void ada_reportSetDate(int flag);
void ada_reportSetEmptyInv(int flag);
void ada_reportSetFullnames(int flag);
void ada_reportSetFullFilenames(int flag);
void ada_reportSetMaxInvSubtrees(int count);
void ada_reportSetMaxWithSubtrees(int count);
void ada_reportSetXrefDetailed(int flag);
void ada_reportSetXrefDotRef(int flag);
void ada_reportSetRedundantWithsUnneeded(int flag);
void ada_reportSetUnusedSubtrees(int flag);
void ada_reportSetProfiles(int mode);
void ada_reportAddMain(const char* unit);

// Writes the enabled reports: 0, or 1 when the text file cannot be opened.
int adaReport_Run();
// Makes the running report run end at its next check.
void ada_reportStop();

// The metrics export: options, then the export into a file (standard output
// for none): 0, or 30 when the file cannot be opened.
void adaMetricsCsvSetFullFilenames(int flag);
void adaMetricsCsvSetTitles(int flag);
void adaMetricsCsvSetFuncFilenames(int flag);
void adaMetricsCsvSetFuncLines(int flag);
// The export's progress messages (rows written, fraction done; 0 and -1 at
// the end): the host's progress message. Null: none.
void adaMetricsCsvSetProgress(int (*progress)(int rows, float fraction));
int adaMetricsCsvExport(const char* path);
