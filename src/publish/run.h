// The publishing run: one open analysis database turned into the published
// output.
//
// GenerateReports checks the database, lays out the output directory (see
// publish/dirs.h), opens the log page genlog.html, brings the analysis up
// to date, runs each enabled report step in a fixed order, removes output
// older than the run and closes the log. Everything it says reaches the host
// as a RunMessage through the host callback and, once the log page is open,
// as a line of the log.
//
// The report table (rows of the project's Zp_Rep_* keys):
//   0 navigational site, 1 code review, 2 metrics, 3 API documentation
//   (only with VLT_APIDOC set), 4 the analyzer's own reports, 5 "Globals
//   Used", 6 "Globals Report".
// A failed run (an error message, a failing database status, a cancel, an
// output that cannot be created) starts no further step; it still closes
// the log, and it leaves the earlier output in place: the cleanup only runs
// after a run that did not fail.
//
// One run at a time per process; all state is module state, one thread.
#pragma once

#include "cfront/kenc_host.h"

// One message of the run to its host. The texts are lent: text stays valid
// until the run's next message, fileName and includeName only during the
// call.
struct RunMessage {
  const char* fileName;     // kinds 3 and 4
  int kind;                 // 1 error, 2 progress text, 3 missing include, 4 file and line, 5 order error
  int lineNumber;           // kinds 3 and 4
  const char* includeName;  // kind 3: the include that was not found
  int percent;              // 0..100, the whole run
  const char* text;         // null: a bare progress tick
  int level;                // 1 errors and milestones .. 4 fine progress
};
using RunHostCallback = void (*)(RunMessage message);

enum RunKind : int {
  RUN_MSG_ERROR = 1,
  RUN_MSG_PROGRESS = 2,
  RUN_MSG_INCLUDE = 3,
  RUN_MSG_FILE = 4,
  RUN_MSG_ORDER = 5,
};

// Results of GenerateReports: 0, RUN_FAILED for a run stopped by an error
// message, RUN_OUTPUT when an output (the log page, a directory) could not
// be created, RUN_CANCELLED after runCancel, or the database status of a
// failed update (kdb/kdb_status.h).
enum RunStatus : int {
  RUN_OK = 0,
  RUN_FAILED = 1,
  RUN_OUTPUT = 30,
  RUN_CANCELLED = 33,
};

int GenerateReports(RunHostCallback callback, int reparse);

// The host's cancel, normally called from inside its callback: marks the run
// failed and says "Report generation canceled by user" once.
void runCancel();
// Whether the current (or last) run has failed.
bool runFailed();

// ---- progress bookkeeping ----
int runCountSteps();  // computes and keeps the total
void runStepBegin();
void runStepEnd();
void runStepPercent(int percent);  // raises the current step's percent
int runPercent();
// The progress callback of the steps: raises the step percent to the
// fraction, says the text at level 3, answers nonzero once the run failed.
int runStepCallback(const char* text, float fraction);

// ---- messages (each does nothing without a host callback) ----
// format holds at most one "%s", filled from arg; a null arg leaves the
// format as it is, so texts from steps and scripts pass unchanged (they are
// never formats).
void runMsgError(int level, const char* format, const char* arg = nullptr);
// An error of one step that does not stop the run (a report script that
// died, an HTML Help compile that failed): an error message whose later
// steps still run; GenerateReports then ends with RUN_FAILED.
void runMsgStepError(int level, const char* format, const char* arg = nullptr);
// Whether the current (or last) run has failed or had a step error.
bool runHadErrors();
void runMsg(int level, const char* format, const char* arg = nullptr);
void runMsgInclude(int level, const char* file, int line, const char* include, const char* format,
                   const char* arg = nullptr);
void runMsgFile(int level, const char* file, int line, const char* format, const char* arg = nullptr);
void runMsgOrder(int level, const char* format, const char* arg = nullptr);
// The text of a message: the format with its "%s" replaced by the argument.
// The text lives until the next call; a null format gives null.
const char* msgBuildText(const char* format, const char* arg);

// ---- the analyzers ----
// The analyzer host callbacks of the database update: each raises the step
// percent, turns the analyzer's code into a run message and, once the run
// has failed, calls the analyzer's cancel entry.
int runCAnalyzerCallback(int code, const char* file, int line, float fraction, const char* text);
int runAdaAnalyzerCallback(int code, const char* file, int line, float fraction, const char* text);

// The Ada analyzer is installed by its library: its analysis entry (host
// callback, reparse flag, 0), its cancel entry and its report entry (message
// callback; 33 when stopped, else 0). Without it an Ada database cannot be
// brought up to date and the run says so.
struct RunAdaAnalyzer {
  int (*analyze)(KencHostCallback callback, int reparse, const char* file) = nullptr;
  int (*checkAbort)() = nullptr;
  int (*report)(KencHostCallback callback) = nullptr;
};
void runSetAdaAnalyzer(const RunAdaAnalyzer& analyzer);

// The database update step and the translation of its status.
void runUpdateDatabase(int reparse);
void runDbStatusError(int status);

// ---- the report table ----
enum RunReportRow : int {
  RUN_ROW_NAV = 0,
  RUN_ROW_CR = 1,
  RUN_ROW_METRICS = 2,
  RUN_ROW_APIDOC = 3,
  RUN_ROW_KENREPORTS = 4,
  RUN_ROW_IOREPORTS = 5,
  RUN_ROW_GLOBALREPORTS = 6,
};
// The row's enabled flag (project key or its default); title receives the
// display name.
bool runRowEnabled(int row, const char** title = nullptr);
// The API documentation runs only while VLT_APIDOC is set (any value).
bool runApidocAvailable();

// Forgets the run state (closing a log page left open) and sets the host
// callback: the start of every run.
void runReset(RunHostCallback callback);
