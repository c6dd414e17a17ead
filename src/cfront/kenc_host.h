// The analyzer host callback and run modes.
//
// Everything the C/C++ analyzer and its reports tell the program that runs
// them goes through one host callback, installed for the length of one run
// (an analysis, a C report run, a metrics export or a class documentation
// report). Each message code has one wrapper here; a wrapper does nothing
// while no callback is installed. A host stops a run by calling
// kencCancelled from inside its callback.
//
// Message codes: 0 bad include-path list file, 1 unreadable macro list file,
// 2 class documentation progress, (3 unused), 4/5 source file begin/end,
// 6 language decided by content, 7/8 include begin/end, 9 include taken from
// the project files, 10 metrics export progress, 11 missing include, 12
// missing include whose absence is expected, 13 progress in a file, 14
// progress in an include, 15 a project file starts (and, with fraction 1.0
// then -1.0, the end of every analysis), 16 report run progress, 17 report
// item progress, 18 report output cannot be created, 19 a file cannot be
// loaded, 20 undefined macro in a condition, 21 a problem in a source that
// the analysis steps over (text: what, at the file and line given), 22 a
// file refused for its size (text: the size in bytes), 23 a project source that
// is not on disk (it is not analysed; its records stay).
//
// Process-wide state, one thread.
#pragma once

using KencHostCallback = int (*)(int code, const char* file, int line, float fraction,
                                 const char* text);

// Run modes.
enum : int {
  KENC_RUN_NONE = 0,
  KENC_RUN_CLASSES = 1,  // class documentation report
  KENC_RUN_EXPORT = 2,   // metrics CSV export
  KENC_RUN_ANALYZE = 3,  // analysis
  KENC_RUN_REPORT = 4,   // C reports
};

// Status of a run that the host cancelled.
enum : int { KENC_CANCELLED = 33 };

// Runs kencModulesInit, then installs the callback for a run of that mode.
void kencSetCallback(KencHostCallback callback, int runMode);
// No callback, run mode 0.
void kencClearCallback();
// The one-time set-up of every module (debug flags, the report table), on the
// first call only.
void kencModulesInit();
int kencRunMode();

void kencMsgBadIncludePath(const char* listFile);                   // 0
int kencMsgMacroFileUnreadable(const char* file);                   // 1
int kencMsgClassesProgress(const char* name, float fraction);       // 2
void kencMsgFileBegin(const char* file);                            // 4
void kencMsgFileEnd();                                              // 5
void kencMsgFileLanguage(const char* file, int language);           // 6: 1 "C", 2 "C++"
void kencMsgIncludeBegin(const char* path);                         // 7
void kencMsgIncludeEnd();                                           // 8
int kencMsgIncludeInProject(const char* path);                      // 9
int kencMsgExportProgress(int rows, float fraction);                // 10
void kencMsgMissingInclude(const char* file, int line, const char* name);  // 11 or 12
void kencMsgParseLine(const char* file, int lines, float fraction); // 13
void kencMsgInclude(const char* file, int lines, float fraction);   // 14
int kencMsgAnalyze(const char* file, int lines, float fraction);    // 15
void kencMsgReportProgress(const char* title, int lines, float fraction);  // 16
void kencMsgReportItem(const char* name, int lines, float fraction);       // 17
int kencMsgReportFileError(const char* path);                       // 18
void kencMsgOpenFailed(const char* file);                           // 19
void kencMsgUndefinedMacro(const char* file, int line, const char* name);  // 20
void kencMsgSourceWarning(const char* file, int line, const char* text);   // 21
void kencMsgFileTooLarge(const char* file, long long size);                // 22
void kencMsgSourceMissing(const char* file);                        // 23

// 1 when a missing include of that name is expected (C_IgnoredMissingIncludes):
// an entry equal to the name ignoring case, or, once any entry holds '*', an
// entry that matches the whole name as a wildcard pattern ignoring case.
int kencIsIgnoredMissingInclude(const char* name);

// Stops the running run (by its mode) and returns the run mode; outside a run
// returns 0 and does nothing.
int kencCancelled();

// A found include joins the project: the include lookup's project files, the
// project's sources, then the project is saved.
void kencIncludeFound(const char* path);

// Host answers to a missing include, called from inside the callback.
void kencIncludePathAdd(const char* directory);
void kencIncludeIgnoreFile(const char* name);
void kencNoWarnMissingInclude();

// The analysis's own state, set by the driver: the table of expected missing
// includes (built at the start of an analysis, destroyed at its end) and the
// flag that gates code 20.
void kenc_ignoredNew();
void kenc_ignoredAdd(const char* name);
void kenc_ignoredDestroy();
void kenc_setWarnUndefinedMacro(int flag);
