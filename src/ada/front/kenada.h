// The Ada analysis driver: the Ada analyzer's entries for the publishing run
// and the one way by which every module of the Ada analyzer talks to the
// host.
//
// kenada_Analyze runs one analysis of the open Ada database: the project
// settings go into the analyzer's modules, the standard library files are
// checked, the compilation order gives the files to parse, and adadbParse
// parses them one by one. kenadaReport writes the Ada reports and
// kenadaExportMetrics the Ada metrics export. All run on the caller's thread;
// the host callback (KencHostCallback, shared with the C analyzer) is
// installed for the length of the run, and the host stops a run by calling
// adaCheckAbortState from inside it. The other modules are reached through
// kenadaModules().
//
// Phases: 0 idle, 1 metrics export, 2 set-up and compilation order,
// 3 parsing, 4 reports. While the driver's stop flag is set the message
// senders send nothing, except codes 2, 3 and 19.
//
// Host message codes: 1 a file cannot be opened for the order, 2 invalid
// standard library (file: the standard directory), 3 metrics export
// progress, 4 circular dependency, 5 order error, 6 no package Standard,
// 7/8 a file (of library "standard") pre-parsed for the order, 10 order
// complete, 11/13 a file (of library "standard") parsed, and with no file and
// fractions 1.0 then -1.0 the end of the parse, 14 a file done, 15 an error,
// 17 a library unit needed, 18 a note, 19/20/21 report progress, section and
// file.
#pragma once

#include <string>
#include <vector>

#include "ada/decl/handles.h"
#include "cfront/kenc_host.h"

namespace ada {

enum : int {
  KENADA_PHASE_IDLE = 0,
  KENADA_PHASE_EXPORT = 1,
  KENADA_PHASE_ORDER = 2,
  KENADA_PHASE_PARSE = 3,
  KENADA_PHASE_REPORT = 4,
};

// Status of a stopped or failed run.
enum : int { KENADA_STOPPED = 33 };

// ---- entries of the publishing run ----
// 0; the status of the database's analysis pass or of the database writer;
// 33 when stopped, after a circular dependency or a missing package
// Standard, or when the parse was aborted. noFiles nonzero leaves the file
// list empty.
int kenada_Analyze(KencHostCallback callback, int reparse, int noFiles);
// 33 when stopped, else 0.
int kenadaReport(KencHostCallback callback);
// The metrics export's result: 0, or 30 when its file cannot be opened.
int kenadaExportMetrics(KencHostCallback callback);
// Raises the stop flags of the running phase; returns the phase.
int adaCheckAbortState();

// The stop actions of the phases 1 to 4.
void adaAbortNone();
void adaAbortOrdering();
void adaAbortAnalysis();
void adaAbortReports();

// ---- steps of an analysis ----
// One file of the parse list.
struct KenadaFile {
  std::string name;
  int standard = 0;  // the file's library is "standard" (any case)
  int write = 1;
};
// Called for each parsed file with its compilation declaration just before
// the file goes to the database writer (a developer program prints what the
// writer receives); none by default.
using KenadaWriteObserver = void (*)(const KenadaFile& file, DeclEntity* compilation);
void kenadaWriteObserverSet(KenadaWriteObserver observer);
KenadaWriteObserver kenadaWriteObserver();
void kenada_OptionsInit(KencHostCallback callback);
int kenada_Run(int reparse, int noFiles);
void kenada_Finish();
std::vector<KenadaFile> kenada_GetFileList(int reparse, int noFiles);
// Parses the files in order: 0, the writer's failure status, or 33 when the
// parse was aborted or stopped.
int adadbParse(const std::vector<KenadaFile>& files);
// Reports an abort: "Abnormal parser termination in adadb: error status %ld"
// and, for 4, 7 and 8, the failing module's error.
void adadb_MsgAbort(long status);
// The modules' fatal-error callbacks: both stop the parse after the file.
int adadb_CBError(const char* text);
void adadb_CBFileError();

// ---- driver state ----
void kenada_StateSet(KencHostCallback callback, int phase);
void kenada_Init();  // the current file name becomes empty
int kenada_Phase();
int kenada_Stopped();
void kenada_AbortFlagSet();  // the parse stop flag
void kenada_LanguageSet(int dialect);
int kenada_LanguageGet();
int kenada_PreprocKind();
void kenada_LinkParamsSet(int flag);
void kenada_FreeUnneededSet(int flag);
DeclEntity* kenada_ContextDecl();

// ---- host messages ----
void kenada_MsgOpenFailed(const char* text);                           // 1
void kenada_MsgStandardInvalid(const char* directory);                 // 2
int kenada_MsgProgress(int count, float fraction);                     // 3
void kenada_MsgCircular(const char* file);                             // 4
int kenada_MsgOrderError(const char* file, int line, const char* text);  // 5
void kenada_MsgNoStandard();                                           // 6
void kenada_MsgOrderFile();                                            // 7
void kenada_MsgOrderFileStandard();                                    // 8
int kenada_MsgOrderDone();                                             // 10
void kenada_MsgParse(const char* file, float fraction);                // 11
void kenada_MsgParseStandard(const char* file, float fraction);        // 13
void kenada_MsgFileDone();                                             // 14
int kenada_MsgError(const char* text, int line);                       // 15
void kenada_MsgUnitNeeded(const char* file, const char* unit);         // 17
void kenada_MsgNote(const char* text, int line, float fraction);       // 18
int kenada_MsgReportLine(const char* text, int count, float fraction);     // 19
int kenada_MsgReportSection(const char* text, int count, float fraction);  // 20
int kenada_MsgReportFile(const char* path);                            // 21

}  // namespace ada
