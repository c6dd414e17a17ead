// The publishing run: its order of work, its progress bookkeeping and the
// database update.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "cfront/kenc_parse.h"
#include "kdb/kdb.h"
#include "kdb/store/kdb_status.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/kenreports.h"
#include "publish/metrics.h"
#include "publish/run.h"
#include "publish/run_state.h"
#include "publish/site.h"
#include "publish/toc.h"

namespace {

// These are compared with kdbDbLanguage; any other value is an unsupported database.
enum : int { kLanguageAda = 1, kLanguageC = 2 };

// runSetAdaAnalyzer replaces this. Without an analyze function, the Ada update only reports an
// error.
RunAdaAnalyzer gAda;

// -5 gives 0 and 130 gives 100.
int clampPercent(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }

int databaseLanguage() { return kdbDbLanguage(); }

bool chmWanted() {
  const char* chm = nullptr;
  cProjGetApidocChmCreateOutput(&chm);
  return chm && chm[0] == '1';
}

// The code sets the code review and the metrics step go through: one step
// for the whole project, or one per selected code set.
int codeReviewSteps() {
  int all = 1;
  cProjGetZpCollectionsAll(&all);
  // The result must equal the number of steps that stepCodeReview runs, or runPercent's total is
  // off.
  if (all) return 1;
  const char* const* selected = nullptr;
  int count = 0;
  cProjGetZpCollectionsSelected(&selected, &count);
  return count;
}

int reparseAllKey(int language) {
  int value = 0;
  // Any other language reads as 0.
  if (language == kLanguageAda) adaProjGetReparseAll(&value);
  else if (language == kLanguageC) cProjGetReparseAll(&value);
  return value;
}

void clearReparseAllKey(int language) {
  if (language == kLanguageAda) {
    adaProjSetReparseAll(0);
    adaProjSave();
  } else if (language == kLanguageC) {
    cProjSetReparseAll(0);
    cProjSave();
  }
}

// With the API documentation wanted, comments must be associated with the
// declarations they follow; a project without any association is switched
// to that, which needs a full analysis. True when it was switched.
bool forceCommentAssociation(int language) {
  int style = 0;
  if (language == kLanguageAda) adaProjGetCommentStyle(&style);
  else if (language == kLanguageC) style = cProjGetCommentStyle();
  else return false;
  // Only style 0 is switched; a project with any other style keeps it.
  if (style != 0) return false;
  if (language == kLanguageAda) adaProjSetCommentStyle(2);
  else cProjSetCommentStyle(2);
  return true;
}

// The common start of a report step: nothing once the run failed or when the
// row is off; else "Generating <display name>".
bool stepAnnounce(int row) {
  if (runFailed()) return false;
  const char* title = nullptr;
  // runRowEnabled also supplies the display name used in the message.
  if (!runRowEnabled(row, &title)) return false;
  runMsg(2, "Generating %s", title);
  return true;
}

// One counted step whose work is written by a later part of the site; until
// then it is announced and counted, and does nothing.
void emptyStep() {
  runStepBegin();
  runStepEnd();
}

void stepMetrics() {
  if (!stepAnnounce(RUN_ROW_METRICS)) return;
  runStepBegin();
  { Metrics metrics(dirsProjectName().c_str(), dirsMetrics(), runStepCallback); }
  runStepEnd();
}

void stepCodeReview() {
  if (!stepAnnounce(RUN_ROW_CR)) return;
  // The call runs only for its effect on the directory; the path is not used.
  dirsCr();
  // Code sets left after a failure are never begun, so the counted total is not reached.
  for (int i = codeReviewSteps(); i > 0 && !runFailed(); --i) emptyStep();
}

void stepApidoc() {
  // Without VLT_APIDOC the step is neither announced nor counted, just as in runCountSteps.
  if (!runApidocAvailable() || !stepAnnounce(RUN_ROW_APIDOC)) return;
  cProjSetApidocOutputDir(dirsApidoc().c_str());
  emptyStep();
  // The compile step is added under the same condition that runCountSteps counts it.
  if (chmWanted()) emptyStep();
}

void stepEngineReports() {
  if (!stepAnnounce(RUN_ROW_KENREPORTS)) return;
  runStepBegin();
  runEngineReports(runStepCallback, dirsKenreports());
  runStepEnd();
}

void stepGlobalsUsed() {
  if (runFailed()) return;
  // Old output of the report goes even while the report is off.
  dirsPurgeOutput(dirsRoot() + "/ioreports", runState().startTime - 1);
  if (!stepAnnounce(RUN_ROW_IOREPORTS)) return;
  dirsIoreports();
  emptyStep();
}

void stepGlobalsReport() {
  if (!stepAnnounce(RUN_ROW_GLOBALREPORTS)) return;
  dirsGlobalreports();
  emptyStep();
}

void stepNavigationalSite() {
  if (!stepAnnounce(RUN_ROW_NAV)) return;
  runStepBegin();
  siteRun(runStepCallback);
  runStepEnd();
}

// The table of contents and the tree-view files have no step of their own.
void tableOfContents() { Toc toc(dirsProjectName().c_str(), dirsRoot(), dirsTemplates()); }
void copyTreeviewFiles() { siteCopyTreeview(); }

// Removes what earlier runs left and this run did not write again. After a
// failed or cancelled run the earlier site is all there is: it stays.
void cleanup() {
  int cleanupOn = 1;
  cProjGetZpCleanup(&cleanupOn);
  if (!cleanupOn) return;
  if (runFailed()) {
    runMsg(1, "Output directory not cleaned up: the run did not complete");
    return;
  }
  runMsg(1, "Cleaning up output directory");
  // This is the same threshold as the ioreports purge, derived from the run's start time.
  const time_t threshold = runState().startTime - 1;
  const std::vector<std::string> dirs = {dirsApidoc(), dirsNav(),     dirsCr(),      dirsGlobalreports(),
                                         dirsIoreports(), dirsMetrics(), dirsTreeview(), dirsKenreports()};
  for (const std::string& dir : dirs) dirsPurgeOutput(dir, threshold);
}

bool openLog() {
  RunState& s = runState();
  const std::string& root = dirsRoot();
  // This avoids a double slash when the root already ends in '/'.
  const std::string path = root + (!root.empty() && root.back() == '/' ? "" : "/") + "genlog.html";
  s.log = std::make_unique<Html>(path);
  if (s.log->failed()) {
    // The log is dropped so that closeLog finds no log to finish.
    s.log.reset();
    runMsgErrorStatus(RUN_OUTPUT, 1, "Error: unable to open log page \"%s\"", path.c_str());
    return false;
  }
  Html& log = *s.log;
  log.html(1);
  log.head(1);
  log.title("Pressmark Reports");
  log.meta();
  log.head(0);
  log.body(1);
  // The pre element stays open until closeLog, so the run's messages fall inside it.
  log.pre(1);
  return true;
}

void closeLog() {
  RunState& s = runState();
  if (!s.log) return;
  s.log->pre(0);
  s.log->body(0);
  s.log->html(0);
  // The path is copied before the reset destroys the page.
  const std::string path = s.log->path();
  const bool written = s.log->close();
  s.log.reset();
  if (!written) runMsgErrorStatus(RUN_OUTPUT, 1, "Error: unable to write log page \"%s\"", path.c_str());
}

}  // namespace

RunState& runState() {
  static RunState state;
  return state;
}

void runFail(int status) {
  RunState& s = runState();
  // The first failure wins. A write error after a cancel keeps RUN_CANCELLED.
  if (s.failed) return;
  s.failed = true;
  s.status = status;
}

bool runFailed() { return runState().failed; }

void runReset(RunHostCallback callback) {
  RunState& s = runState();
  s.log.reset();
  // Every field returns to its default, including failed, the step counts and the start time.
  s = RunState{};
  s.callback = callback;
}

void runSetAdaAnalyzer(const RunAdaAnalyzer& analyzer) { gAda = analyzer; }

// Only the variable's presence counts; an empty value also enables the API documentation.
bool runApidocAvailable() { return std::getenv("VLT_APIDOC") != nullptr; }

bool runRowEnabled(int row, const char** title) {
  int flag = 0;
  const char* name = nullptr;
  cProjGetZpReportEnabled(row, &flag, &name);
  if (title) *title = name;
  return flag != 0;
}

int runCountSteps() {
  int total = 1;  // the database update
  if (runRowEnabled(RUN_ROW_METRICS)) ++total;
  if (runRowEnabled(RUN_ROW_NAV)) ++total;
  if (runRowEnabled(RUN_ROW_CR)) total += codeReviewSteps();
  // This counts the same two steps that stepApidoc runs when the compile is wanted.
  if (runApidocAvailable() && runRowEnabled(RUN_ROW_APIDOC)) total += chmWanted() ? 2 : 1;
  if (runRowEnabled(RUN_ROW_KENREPORTS)) ++total;
  if (runRowEnabled(RUN_ROW_IOREPORTS)) ++total;
  if (runRowEnabled(RUN_ROW_GLOBALREPORTS)) ++total;
  runState().totalSteps = total;
  return total;
}

void runStepBegin() {
  RunState& s = runState();
  ++s.stepsBegun;
  // A new step starts again from 0, so a step cannot keep its predecessor's percent.
  s.stepPercent = 0;
}

void runStepEnd() { runState().stepPercent = 100; }

void runStepPercent(int percent) {
  RunState& s = runState();
  percent = clampPercent(percent);
  // The percent only rises: reports of 40 and then 30 leave it at 40.
  if (percent > s.stepPercent) s.stepPercent = percent;
}

int runPercent() {
  const RunState& s = runState();
  if (s.totalSteps <= 0 || s.stepsBegun <= 0) return 0;
  // With 5 steps, 3 begun and 50% of the current step, this gives 2·100/5 + 50/5 = 50.
  const double percent = (s.stepsBegun - 1) * 100.0 / s.totalSteps + s.stepPercent / static_cast<double>(s.totalSteps);
  return clampPercent(static_cast<int>(percent));
}

int runStepCallback(const char* text, float fraction) {
  // The fraction is of the whole step; a value of 0 or less leaves the percent alone.
  if (fraction > 0.0f) runStepPercent(static_cast<int>(fraction * 100.0f));
  runMsg(3, text);
  return runFailed() ? 1 : 0;
}

void runCancel() {
  // A second cancel, or a cancel after a failure, changes nothing and logs nothing.
  if (runFailed()) return;
  runFail(RUN_CANCELLED);
  runMsg(1, "Report generation canceled by user");
}

void runDbStatusError(int status) {
  switch (status) {
    case Kdb_Okay:
    // Old and unknown database versions are not treated as errors.
    case Kdb_DBOldVersion:
    case Kdb_DBUnknownVersion:
      return;
    case Kdb_DBCorrupt:
      runMsgErrorStatus(status, 1, "Error: database is corrupt");
      break;
    case Kdb_DBUnableModify:
      runMsgErrorStatus(status, 1, "Error: unable to modify database");
      break;
    case Kdb_DBUnableWrite:
      runMsgErrorStatus(status, 1, "Error: unable to write database");
      break;
    case Kdb_UserAbort:
      // A user abort becomes a cancel with no message of its own.
      runFail(RUN_CANCELLED);
      break;
    default: {
      const std::string number = std::to_string(status);
      runMsgErrorStatus(status, 1, "Error: kdb error #%s", number.c_str());
      break;
    }
  }
}

void runUpdateDatabase(int reparse) {
  // After a failure, the counted update step is never begun.
  if (runFailed()) return;
  runMsg(2, reparse ? "Updating database (rebuild)" : "Updating database");
  runStepBegin();
  const int language = databaseLanguage();
  if (language == kLanguageAda) {
    if (gAda.analyze)
      runDbStatusError(gAda.analyze(runAdaAnalyzerCallback, reparse, nullptr));
    else
      runMsgError(1, "Error: Ada databases cannot be analyzed by this program yet");
  } else if (language == kLanguageC) {
    // Any language other than Ada or C only begins and ends the step.
    runDbStatusError(kencParse(runCAnalyzerCallback, reparse, nullptr));
  }
  runStepEnd();
}

const RunAdaAnalyzer& runAdaAnalyzer() { return gAda; }

int GenerateReports(RunHostCallback callback, int reparse) {
  runReset(callback);
  RunState& s = runState();
  if (!kdbDbIsOpen()) {
    runMsgError(1, "Error: no database is open");
    return s.status;
  }
  if (kdbDbIsMultiLanguage()) {
    runMsgError(1, "Error: ML databases are not currently supported");
    return s.status;
  }
  const int language = databaseLanguage();
  if (language != kLanguageAda && language != kLanguageC)
    runMsgErrorStatus(RUN_FAILED, 1, "Error: unsupported database language");

  dirsInit();
  s.startTime = std::time(nullptr);
  runCountSteps();
  // Without a log, the run stops before the database update.
  if (!openLog()) return s.status;

  const int reparseAll = reparseAllKey(language);
  // A nonzero reparse from the caller wins; otherwise the project key decides.
  if (!reparse) reparse = reparseAll;
  if (runApidocAvailable() && runRowEnabled(RUN_ROW_APIDOC) && forceCommentAssociation(language)) {
    runMsg(2, "Forcing re-parse to include comment association");
    reparse = 1;
  }
  runUpdateDatabase(reparse);
  // The key is cleared only after a successful update, so a failed rebuild is asked for again next
  // run.
  if (!runFailed() && reparseAll) clearReparseAllKey(language);
  if (reparse) cProjSetZpOutputDir(dirsRoot().c_str());

  // The steps run in a fixed order. The report steps check runFailed, while the tree-view copy
  // does not.
  copyTreeviewFiles();
  stepMetrics();
  stepCodeReview();
  stepApidoc();
  stepEngineReports();
  stepGlobalsUsed();
  stepGlobalsReport();
  stepNavigationalSite();
  // The table of contents is written only when every step has succeeded.
  if (!runFailed()) tableOfContents();

  cleanup();
  runMsg(1, runFailed() ? "Finished with errors" : "Finished");
  // The log is closed last so that the final message can still be written to it.
  closeLog();
  return s.status;
}
