// The Ada analyzer's entries as the publishing run takes them.
#include "ada/front/kenada_install.h"

#include "ada/front/kenada.h"

namespace ada {
namespace {

// The run names no single file to analyze (its argument is always null):
// the whole project is brought up to date.
int analyzeProject(KencHostCallback callback, int reparse, const char* /*file*/) {
  return kenada_Analyze(callback, reparse, 0);
}

}  // namespace

RunAdaAnalyzer kenadaRunAnalyzer() {
  RunAdaAnalyzer analyzer;
  analyzer.analyze = analyzeProject;
  analyzer.checkAbort = adaCheckAbortState;
  analyzer.report = kenadaReport;
  return analyzer;
}

}  // namespace ada
