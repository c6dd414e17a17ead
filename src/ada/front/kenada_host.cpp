// The driver's state, its host messages and the stop actions.
#include <string>

#include "ada/front/kenada.h"
#include "ada/front/kenada_internal.h"
#include "ada/front/kenada_modules.h"

namespace ada {
namespace {

// The one driver state for the process. Every function in this file reads or writes it, and
// kenada_state() hands the same object to the other driver sources.
KenadaState g_state;

// Maps an empty name to null, so the host sees no file rather than an empty one. The pointer lives
// only as long as the string, so callers pass it straight into send.
const char* orNone(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Sends a message; codes other than 2, 3 and 19 only while the run is not
// stopped.
int send(int code, const char* file, int line, float fraction, const char* text) {
  // With no callback installed, every message is dropped and 0 is returned.
  if (!g_state.callback) return 0;
  // Once the host has stopped the run, only codes 2, 3 and 19 get through: the invalid-standard
  // notice, export progress and report line progress. Any other code returns 0 as if the host had
  // answered 0.
  if (g_state.stopped && code != 2 && code != 3 && code != 19) return 0;
  return g_state.callback(code, file, line, fraction, text);
}

// Order-phase messages carry the file the order module is pre-parsing and its progress fraction.
// The local copy keeps the pointer from orNone valid until the callback returns.
int sendOrder(int code, const char* text) {
  KenadaModules* m = kenadaModules();
  std::string file = m->OrdCurrentFile();
  return send(code, orNone(file), 0, m->OrdFraction(), text);
}

}  // namespace

KenadaState& kenada_state() { return g_state; }

// Only the current file is reset here; stopped, status, parseStop, dialect and preprocKind keep
// their values.
void kenada_Init() { g_state.currentFile.clear(); }

// Sets the callback and phase for one entry; adaCheckAbortState later picks the stop action from
// this phase.
void kenada_StateSet(KencHostCallback callback, int phase) {
  kenada_Init();
  g_state.callback = callback;
  g_state.phase = phase;
}

int kenada_Phase() { return g_state.phase; }
int kenada_Stopped() { return g_state.stopped; }
void kenada_AbortFlagSet() { g_state.parseStop = 1; }
void kenada_LanguageSet(int dialect) { g_state.dialect = dialect; }
int kenada_LanguageGet() { return g_state.dialect; }
int kenada_PreprocKind() { return g_state.preprocKind; }
void kenada_LinkParamsSet(int flag) { kenadaModules()->DecLinkParamsSet(flag); }
void kenada_FreeUnneededSet(int flag) { kenadaModules()->AsymFreeUnneededSet(flag); }
DeclEntity* kenada_ContextDecl() { return kenadaModules()->ParsContextDecl(); }

// ---- stop ----

void adaAbortNone() {}

// A stop during the order phase raises three flags: the driver's stopped flag (which silences most
// messages), the order module's own flag, and parseStop, so no parse follows the order.
void adaAbortOrdering() {
  g_state.stopped = 1;
  kenadaModules()->OrdAbortFlagSet();
  kenada_AbortFlagSet();
}

// During parsing, parseStop makes adadbParse stop before the next file, and the stopped flag
// silences further file messages.
void adaAbortAnalysis() {
  g_state.stopped = 1;
  kenada_AbortFlagSet();
}

// Reports stop through the report module itself; parseStop is left untouched.
void adaAbortReports() {
  g_state.stopped = 1;
  kenadaModules()->ReportStop();
}

// The host calls this from inside its callback. In phase 0 or an unknown phase nothing is raised,
// and in phase 1 adaAbortNone raises nothing either, so the export is not stopped.
int adaCheckAbortState() {
  switch (g_state.phase) {
    case KENADA_PHASE_EXPORT: adaAbortNone(); break;
    case KENADA_PHASE_ORDER: adaAbortOrdering(); break;
    case KENADA_PHASE_PARSE: adaAbortAnalysis(); break;
    case KENADA_PHASE_REPORT: adaAbortReports(); break;
    default: break;
  }
  return g_state.phase;
}

// ---- host messages ----

void kenada_MsgOpenFailed(const char* text) { sendOrder(1, text); }

// The standard directory travels in the file slot.
void kenada_MsgStandardInvalid(const char* directory) { send(2, directory, 0, 0, nullptr); }

// The count travels in the line slot, and the host's answer is returned to the caller.
int kenada_MsgProgress(int count, float fraction) { return send(3, nullptr, count, fraction, nullptr); }

// Sets status 33 before sending, so the failure is recorded even when the stop flag suppresses the
// message. For example, file "a.adb" gives "Circular dependency - a.adb".
void kenada_MsgCircular(const char* file) {
  g_state.status = KENADA_STOPPED;
  std::string text = std::string("Circular dependency - ") + (file ? file : "");
  send(4, nullptr, 0, kenadaModules()->OrdFraction(), text.c_str());
}

int kenada_MsgOrderError(const char* file, int line, const char* text) {
  return send(5, file, line, kenadaModules()->OrdFraction(), text);
}

// As with a circular dependency, status becomes 33 whether or not the message is sent.
void kenada_MsgNoStandard() {
  g_state.status = KENADA_STOPPED;
  send(6, nullptr, 0, kenadaModules()->OrdFraction(), "Package Standard was not found in source files processed.");
}

void kenada_MsgOrderFile() { sendOrder(7, nullptr); }

// Differs from code 7 only by sending an empty text instead of null.
void kenada_MsgOrderFileStandard() { sendOrder(8, ""); }

int kenada_MsgOrderDone() { return send(10, nullptr, 0, kenadaModules()->OrdFraction(), nullptr); }

// Remembers the file so later errors (15) and notes (18) name it. A null file is stored as empty,
// which orNone turns back into null.
void kenada_MsgParse(const char* file, float fraction) {
  g_state.currentFile = file ? file : "";
  send(11, file, 0, fraction, "");
}

void kenada_MsgParseStandard(const char* file, float fraction) {
  g_state.currentFile = file ? file : "";
  send(13, file, 0, fraction, "");
}

void kenada_MsgFileDone() { send(14, nullptr, 0, 0, nullptr); }

int kenada_MsgError(const char* text, int line) { return send(15, orNone(g_state.currentFile), line, 0, text); }

// For example, unit "P" gives the text "Library unit P needed".
void kenada_MsgUnitNeeded(const char* file, const char* unit) {
  std::string text = std::string("Library unit ") + (unit ? unit : "") + " needed";
  send(17, file, 0, kenadaModules()->OrdFraction(), text.c_str());
}

void kenada_MsgNote(const char* text, int line, float fraction) {
  send(18, orNone(g_state.currentFile), line, fraction, text);
}

// Report progress puts its text in the file slot and the count in the line slot; codes 20 and 21
// do the same.
int kenada_MsgReportLine(const char* text, int count, float fraction) {
  return send(19, text, count, fraction, nullptr);
}

int kenada_MsgReportSection(const char* text, int count, float fraction) {
  return send(20, text, count, fraction, nullptr);
}

int kenada_MsgReportFile(const char* path) { return send(21, path, 0, 0, nullptr); }

}  // namespace ada
