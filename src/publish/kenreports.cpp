// The engine reports step: the C or Ada reports into kenreports, their
// messages relayed to the run.
#include "publish/kenreports.h"

#include "cfront/kenc_host.h"
#include "cfront/reports/kenc_report.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "publish/run_state.h"

namespace {

// The step callback of the last engine reports step, kept for the message
// callbacks.
EngineStepCallback gStep = nullptr;

// One report callback's memory: the text it passed on last, without the
// two blanks of the indent.
struct Relay {
  std::string last;
  bool any = false;

  int pass(const char* text, float fraction) {
    if (!text || (any && last == text)) return 0;
    last = text;
    any = true;
    const std::string indented = "  " + last;
    return gStep ? gStep(indented.c_str(), fraction) : 0;
  }
};

Relay gCRelay;
Relay gAdaRelay;

}  // namespace

int myKenCMsgFunc(int, const char* file, int, float fraction, const char*) {
  const int answer = gCRelay.pass(file, fraction);
  // The reports hear of a cancel or a failed run through the engine's cancel
  // entry; the answer alone does not stop them.
  if (runFailed()) kencCancelled();
  return answer;
}

int myKenAdaMsgFunc(int, const char* file, int, float fraction, const char*) {
  const int answer = gAdaRelay.pass(file, fraction);
  if (runFailed() && runAdaAnalyzer().checkAbort) runAdaAnalyzer().checkAbort();
  return answer;
}

bool runEngineReports(EngineStepCallback step, const std::string& directory) {
  gStep = step;
  gCRelay = Relay{};
  gAdaRelay = Relay{};
  int status = 0;
  const int language = kdbDbLanguage();
  if (language == KDB_LANG_ADA) {
    adaProjSetHtml(1);
    adaProjSetHtmlDir(directory.c_str());
    const RunAdaAnalyzer& ada = runAdaAnalyzer();
    status = ada.report ? ada.report(myKenAdaMsgFunc) : 1;
  } else if (language == KDB_LANG_C) {
    cProjSetHtmlDir(directory.c_str());
    status = kencReport(myKenCMsgFunc);
  }
  return status != 0;
}
