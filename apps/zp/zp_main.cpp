// zp's start, the choices it writes into the project, and its console
// progress callback.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "ada/front/kenada_install.h"
#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/store/kdb_status.h"
#include "graph/views/viewconfig.h"
#include "cfront/kenc_dbproject.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "util/system/debug.h"
#include "util/system/faultnote.h"
#include "util/text/str.h"
#include "util/system/sys.h"
#include "util/system/vlthome.h"
#include "zp/zp.h"

namespace {

// Set by SIGINT and SIGTERM; the progress callback turns it into the run's
// cancel, so the run stops at a point where the database is whole.
volatile std::sig_atomic_t gInterrupted = 0;

// Only the flag is set here, since a signal handler should do no more; the run is cancelled later,
// from the progress callback.
extern "C" void onInterrupt(int) { gInterrupted = 1; }

// The console's cancel: says so through the callback it is called from.
void cancelWhenInterrupted() {
  // The flag is cleared before runCancel, so one signal asks for one cancel; a later signal sets
  // it again.
  if (!gInterrupted) return;
  gInterrupted = 0;
  runCancel();
}

// Progress state of the console.
struct Progress {
  bool percent = true;
  int verbosity = 3;
  int lastPercent = -1;
  bool printed = false;
  std::string lastText;
  bool hasText = false;
};
// Shared by zpProgressReset, which fills it for a run, and do_actionsCB, which reads and updates
// it on each message.
Progress gProgress;

// stdout is flushed before either exit call, so all the progress and error texts printed with
// printf are written out.
[[noreturn]] void exitWith(int status) {
  std::fflush(stdout);
  if (status == 0) sysExitOk();
  sysExitError();
}

// The "Error:" line and its blank line appear only for a non-empty message. For example, -help
// alone gives an empty message with usage set, so only the usage text is printed; both paths end
// with status 1.
[[noreturn]] void zpError(const std::string& message, bool usage) {
  if (!message.empty()) std::printf("Error: %s\n\n", message.c_str());
  if (usage) std::fputs(zpUsage(), stdout);
  exitWith(1);
}

// Stores the report flags: -enable switches on exactly the named reports,
// -disable alone switches off the named ones.
void writeReportFlags(const ZpOptions& o) {
  // Every report row the project lists gets a value. With -enable, marked rows get 1 and the
  // others 0; with only -disable, marked rows get 0 and the others 1; when both are given, -enable
  // decides. For example, "-enable metrics" marks row 2 and gives 0,0,1,0,… Rows past the seven
  // marks count as unmarked, and a null title is stored as an empty name.
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  cProjGetZpReports(&titles, &flags, &count);
  std::vector<std::string> names;
  std::vector<const char*> nameView;
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    names.emplace_back(titles[i] ? titles[i] : "");
    const bool mark = i < static_cast<int>(o.marks.size()) && o.marks[static_cast<size_t>(i)];
    values.push_back(o.enableGiven ? mark : !mark);
  }
  // The pointers are taken only after names is complete, because a later emplace_back could
  // reallocate the vector and leave earlier c_str pointers dangling.
  for (const std::string& name : names) nameView.push_back(name.c_str());
  cProjSetZpReports(nameView.data(), values.data(), count);
}

}  // namespace

// SA_RESTART makes system calls interrupted by the signal resume instead of failing, so only the
// flag reports the interrupt.
void zpCatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Any status without a text becomes '#' followed by its number, for example 12 gives "#12".
std::string zpDbStatusText(int status) {
  switch (status) {
    case Kdb_DBBusy: return "database is busy";
    case Kdb_DBCorrupt: return "database is corrupt";
    case Kdb_DBUnableCreate: return "unable to create database";
    case Kdb_DBUnableDelete: return "unable to delete database";
    case Kdb_DBUnableModify: return "unable to modify database";
    case Kdb_DBUnableOpen: return "unable to open database";
    case Kdb_DBUnableWrite: return "unable to write database";
    default: {
      std::string text = std::to_string(status);
      text.insert(text.begin(), '#');
      return text;
    }
  }
}

// An output directory from -out replaces the one stored in the project; otherwise the stored one
// is used. When neither exists, the function refuses before anything else is written, and nothing
// is saved.
std::string zpWriteChoices(const ZpOptions& o) {
  if (!o.output.empty()) cProjSetZpOutputDir(o.output.c_str());
  const char* output = nullptr;
  cProjGetZpOutputDir(&output);
  if (!output || !*output) return "No output directory specified, specify with the -out option\n";

  // "all" selects every collection. Any other name selects only that one and receives the -add
  // files, which are used nowhere else.
  if (o.collection == "all") {
    cProjSetZpCollectionsAll(1);
  } else if (!o.collection.empty()) {
    cProjSetZpCollectionsAll(0);
    const char* selected[] = {o.collection.c_str()};
    cProjSetZpCollectionsSelected(selected, 1);
    for (const std::string& file : o.addFiles) Collection::AddFile(o.collection.c_str(), file.c_str());
  }
  if (o.headersFirst) cProjSetCrHeadersFirst("1");
  if (o.pdfPerFile) cProjSetCrPdfPerFile("1");
  if (o.enableGiven || o.disableGiven) writeReportFlags(o);
  if (o.metricFullGiven) cProjSetZpMetricFullFilenames(o.metricFull);
  // The "File" column of the metrics files stays as the project has it
  // (on by default) unless the command line names it.
  if (o.funcFilenamesGiven) {
    cProjSetZpMetricFuncFilenames(o.funcFilenames);
    cProjSetZpMetricFuncFullFilenames(o.funcFullFilenames);
  }
  // Unlike the settings above, these two are written on every run, with 1 and 0 when the command
  // line does not name them.
  cProjSetZpMetricTitles(o.metricTitles);
  cProjSetZpMetricFuncParameters(o.funcParameters);
  cProjSave();
  return {};
}

// The whole state is replaced, so a last percent or last text from an earlier run cannot suppress
// the first messages of this one.
void zpProgressReset(const ZpOptions& o) {
  gProgress = Progress{};
  gProgress.percent = o.percent;
  gProgress.verbosity = o.verbosity;
}

// The percent is recorded even when its message is not printed, so the next printed line shows the
// latest value. A message is skipped when its text repeats the last printed text or its level is
// above the verbosity; with -quiet, only levels up to 1 are printed. A message without text clears
// the remembered text. The interrupt check runs on both paths, so Ctrl-C is noticed even while
// nothing is printed.
void do_actionsCB(RunMessage message) {
  Progress& p = gProgress;
  if (p.percent && message.percent >= 0 && message.percent <= 100 && message.percent != p.lastPercent)
    p.lastPercent = message.percent;
  if ((p.hasText && strCmp(p.lastText.c_str(), message.text) == 0) || message.level > p.verbosity) {
    cancelWhenInterrupted();
    return;
  }
  p.hasText = message.text != nullptr;
  p.lastText = message.text ? message.text : "";
  if (message.text) {
    if (p.percent && p.lastPercent >= 0) std::printf("(%d%%) ", p.lastPercent);
    std::printf("%s\n", message.text);
    std::fflush(stdout);
  }
  cancelWhenInterrupted();
}

// The crash-note and debug arguments are removed from argc and argv first, so zpOptions sees only
// zp's own. Old and unknown database versions are accepted. After a successful open, the database
// is closed on every exit path. Interrupts are caught only right before the run, so an earlier
// Ctrl-C ends the process in the default way.
void zpMain(int argc, char** argv) {
  FaultNote::ProcessArgs(&argc, &argv, 1);
  debugParseArgs(&argc, argv);
  vlthomeInit(argc > 0 ? argv[0] : nullptr);
  ZpOptions options;
  const ZpParse parse = zpOptions(argc, argv, 1, options);
  if (parse.exit) zpError(parse.error, parse.usage);
  for (const std::string& warning : options.warnings) std::printf("%s\n", warning.c_str());
  if (!options.addFiles.empty() && (options.collection.empty() || options.collection == "all"))
    std::printf("Warning: files given with -add are used only with -collection and a code set name\n");

  kencDbProjectInstall();
  configInstall();  // the site's diagrams need the view definitions of the database
  runSetAdaAnalyzer(ada::kenadaRunAnalyzer());  // Ada databases: analysis and reports
  const int status = kdbDbOpen(options.db.c_str());
  if (status != Kdb_Okay && status != Kdb_DBOldVersion && status != Kdb_DBUnknownVersion) {
    std::printf("Error: %s\n", zpDbStatusText(status).c_str());
    kdbDbClose();
    exitWith(1);
  }
  const std::string refused = zpWriteChoices(options);
  if (!refused.empty()) {
    std::fputs(refused.c_str(), stdout);
    kdbDbClose();
    exitWith(1);
  }

  zpCatchInterrupts();
  zpProgressReset(options);
  const int result = GenerateReports(do_actionsCB, options.reparse ? 1 : 0);
  kdbDbClose();
  exitWith(result == RUN_OK ? 0 : 1);
}
