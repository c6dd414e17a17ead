/*
 * Holds the host's callback and run mode and turns each analysis message into one callback call
 * with a numeric code and whichever of file, line, fraction and text the message carries.
 * kencSetCallback initialises the analysis modules once before storing the callback, and
 * kencClearCallback drops it. The table of expected missing includes decides which code
 * kencMsgMissingInclude sends. The include helpers change the driver's project, save it at once,
 * and mirror the change into the include module or the table.
 */
#include "cfront/kenc_host.h"

#include <string>

#include "cfront/preprocessor/incl.h"
#include "cfront/kenc_modules.h"
#include "cfront/kenc_parse.h"
#include "cfront/kenc_project.h"
#include "util/memory/mem.h"
#include "util/text/simple_regex.h"
#include "util/text/str.h"
#include "util/containers/tbl.h"

namespace {

// The single state shared by every function below.
struct HostState {
  KencHostCallback callback = nullptr;
  int runMode = KENC_RUN_NONE;
  int warnUndefinedMacro = 0;
  int modulesInitialised = 0;
  // Expected missing includes: names compared ignoring case, keys only.
  Tbl* ignored = nullptr;
  // Set once any added name contains '*', which switches the lookup from exact to pattern
  // matching. Only kenc_ignoredDestroy resets it.
  int ignoredWildcard = 0;
};

HostState g_host;

// With no callback, every message is dropped, and callers that read the result get 0.
int send(int code, const char* file, int line, float fraction, const char* text) {
  if (!g_host.callback) return 0;
  return g_host.callback(code, file, line, fraction, text);
}

}  // namespace

void kencSetCallback(KencHostCallback callback, int runMode) {
  kencModulesInit();
  g_host.callback = callback;
  g_host.runMode = runMode;
}

void kencClearCallback() {
  g_host.callback = nullptr;
  g_host.runMode = KENC_RUN_NONE;
}

int kencRunMode() { return g_host.runMode; }

// Runs once per process, since the flag is never cleared. The modules are initialised in a fixed
// sequence, with the include and type modules set up through their own calls.
void kencModulesInit() {
  if (g_host.modulesInitialised) return;
  g_host.modulesInitialised = 1;
  KencModules* m = kencModules();
  m->InitOnce(KencModule::Asm);
  m->InitOnce(KencModule::Id);
  inclInitOnce();
  m->InitOnce(KencModule::Lex);
  m->InitOnce(KencModule::Macro);
  m->InitOnce(KencModule::Met);
  m->InitOnce(KencModule::Pars);
  m->InitOnce(KencModule::Pp);
  m->InitOnce(KencModule::Report);
  m->InitOnce(KencModule::Scan);
  typeInitOnce();
}

void kencMsgBadIncludePath(const char* listFile) { send(0, nullptr, 0, 0, listFile); }

int kencMsgMacroFileUnreadable(const char* file) { return send(1, nullptr, 0, 0, file); }

int kencMsgClassesProgress(const char* name, float fraction) {
  return send(2, name, 0, fraction, nullptr);
}

void kencMsgFileBegin(const char* file) { send(4, file, 0, 0, nullptr); }

void kencMsgFileEnd() { send(5, nullptr, 0, 0, nullptr); }

void kencMsgFileLanguage(const char* file, int language) {
  // Language 1 is sent as "C", 2 as "C++", and any other value as "unknown".
  const char* text = language == 1 ? "C" : language == 2 ? "C++" : "unknown";
  send(6, file, 0, 0, text);
}

void kencMsgIncludeBegin(const char* path) { send(7, path, 0, 0, nullptr); }

void kencMsgIncludeEnd() { send(8, nullptr, 0, 0, nullptr); }

int kencMsgIncludeInProject(const char* path) { return send(9, nullptr, 0, 0, path); }

int kencMsgExportProgress(int rows, float fraction) {
  return send(10, nullptr, rows, fraction, nullptr);
}

void kencMsgMissingInclude(const char* file, int line, const char* name) {
  // Names found in the ignore table go out with code 12 instead of 11, so the host can tell
  // expected missing includes from the rest.
  send(kencIsIgnoredMissingInclude(name) ? 12 : 11, file, line, 0, name);
}

void kencMsgParseLine(const char* file, int lines, float fraction) {
  send(13, file, lines, fraction, nullptr);
}

void kencMsgInclude(const char* file, int lines, float fraction) {
  send(14, file, lines, fraction, nullptr);
}

int kencMsgAnalyze(const char* file, int lines, float fraction) {
  return send(15, file, lines, fraction, nullptr);
}

void kencMsgReportProgress(const char* title, int lines, float fraction) {
  send(16, title, lines, fraction, nullptr);
}

void kencMsgReportItem(const char* name, int lines, float fraction) {
  send(17, name, lines, fraction, nullptr);
}

int kencMsgReportFileError(const char* path) { return send(18, path, 0, 0, nullptr); }

void kencMsgOpenFailed(const char* file) { send(19, file, 0, 0, nullptr); }

void kencMsgSourceMissing(const char* file) { send(23, file, 0, 0, nullptr); }

void kencMsgUndefinedMacro(const char* file, int line, const char* name) {
  // Sent only when kenc_setWarnUndefinedMacro has turned the warning on.
  if (g_host.warnUndefinedMacro) send(20, file, line, 0, name);
}

void kencMsgSourceWarning(const char* file, int line, const char* text) { send(21, file, line, 0, text); }

void kencMsgFileTooLarge(const char* file, long long size) {
  // The size travels as decimal text in the text argument.
  const std::string bytes = std::to_string(size);
  send(22, file, 0, 0, bytes.c_str());
}

int kencIsIgnoredMissingInclude(const char* name) {
  if (!g_host.ignored || !name) return 0;
  // Without wildcards, the check is one case-insensitive key lookup, where tblLookup returns 0
  // when the key is found.
  if (!g_host.ignoredWildcard) return tblLookup(g_host.ignored, name, nullptr) == 0 ? 1 : 0;
  // Every entry is tried as a pattern: an entry without wildcards still
  // matches its own name this way.
  for (int st = tblMove(g_host.ignored, TBL_FIRST); st == 0; st = tblNext(g_host.ignored)) {
    const char* pattern = static_cast<const char*>(tblCurrentKey(g_host.ignored));
    if (simple_regex_test(name, pattern, 0)) return 1;
  }
  return 0;
}

// Forwards to the cancel routine of the module that matches the current run mode, does nothing
// when no run is active, and returns the run mode itself.
int kencCancelled() {
  KencModules* m = kencModules();
  switch (g_host.runMode) {
    case KENC_RUN_CLASSES: m->RepcCancel(); break;
    case KENC_RUN_EXPORT: m->MetricsCsvCancel(); break;
    case KENC_RUN_ANALYZE: m->PpCancel(); break;
    case KENC_RUN_REPORT: m->ReportCancel(); break;
    default: break;
  }
  return g_host.runMode;
}

// The found include is added to the include module's project files and to the driver's project,
// and then the project is saved.
void kencIncludeFound(const char* path) {
  if (!path) return;
  inclProjectAddFile(path);
  kencProject()->AddFile(path);
  kencProject()->Save();
}

void kencIncludePathAdd(const char* directory) {
  if (!directory) return;
  kencProject()->IncludeAdd(directory);
  kencProject()->Save();
  inclAddProjectPath(directory);
}

// Empty and null names are ignored. The name is saved in the project and added to the current
// table.
void kencIncludeIgnoreFile(const char* name) {
  if (!name || !*name) return;
  kencProject()->IncludeignoreAdd(name);
  kencProject()->Save();
  kenc_ignoredAdd(name);
}

void kencNoWarnMissingInclude() {
  kencProject()->SetWarnMissingInclude(0);
  kencProject()->Save();
}

// Replaces any earlier table with a new one that compares keys ignoring case and frees them
// through its callback.
void kenc_ignoredNew() {
  kenc_ignoredDestroy();
  g_host.ignored = tblCreateTable(0, tblCMPNoCase, tblCBFreeKey);
}

void kenc_ignoredAdd(const char* name) {
  if (!g_host.ignored || !name) return;
  char* key = memString(name, "kenc_ignoredAdd");
  // When the insert fails, as for a name already present, the table has not taken the copy, so it
  // is freed here.
  if (tblInsert(g_host.ignored, key, nullptr) != 0) memFree(key, "kenc_ignoredAdd");
  if (strChr(name, '*')) g_host.ignoredWildcard = 1;
}

void kenc_ignoredDestroy() {
  tblDestroy(g_host.ignored);
  g_host.ignored = nullptr;
  g_host.ignoredWildcard = 0;
}

void kenc_setWarnUndefinedMacro(int flag) { g_host.warnUndefinedMacro = flag; }
