/*
 * Runs the installation's report scripts as counted steps of the publishing run, and compiles the
 * API documentation's HTML Help project. A step goes from reportStep to the ReportStep
 * constructor, then to ReportScriptRunner::run and runWith. runWith makes the runner current so
 * that the script's Message, Progress and Yield calls reach it, then restores the previous runner.
 * GenerateCr stores the PDF path, the file list and the code set in the project settings before
 * each review step, because the script reads them from there. GetChmCompiler and SetChmCompiler
 * share one process-wide compiler path.
 */
#include "publish/report_scripts.h"

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kdb/objects/kdb_collection.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/metrics.h"
#include "publish/run.h"
#include "publish/run_state.h"
#include "util/system/program.h"

namespace {

// The compiler path kept for the process (SetChmCompiler, or the last
// successful lookup).
std::string& chmCompiler() {
  // An empty text means that nothing is kept yet, so GetChmCompiler searches again.
  static std::string path;
  return path;
}

bool isFile(const std::string& path) {
  struct stat st {};
  // S_ISREG rejects a directory or a device that bears the compiler's name.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An extension list of the project ("cpp cc cxx", "h,hpp"): its words.
std::vector<std::string> extensionWords(const char* list) {
  std::vector<std::string> words;
  // A null list yields no words, and only the first 255 characters are read. "cpp cc, cxx" gives
  // {"cpp", "cc", "cxx"}; a run of separators adds no empty word.
  const std::string text = list ? std::string(list).substr(0, 255) : std::string();
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The name without the first extension of the list it ends in (".ext",
// case-sensitive, the name longer than that); nothing when none matches.
bool stripExtension(const std::string& name, const std::vector<std::string>& extensions, std::string& base) {
  for (const std::string& ext : extensions) {
    const size_t tail = ext.size() + 1;
    // The name must be longer than ".ext". For ext "cpp" the tail is 4, so "a.cpp" (5) gives base
    // "a", while ".cpp" alone is skipped.
    if (name.size() <= tail) continue;
    if (name.compare(name.size() - tail, tail, "." + ext) != 0) continue;
    base = name.substr(0, name.size() - tail);
    return true;
  }
  return false;
}

// The first line of a script's error text, for the one-line message (the
// rest goes to the log as level-3 lines).
void reportScriptFailure(const char* script, const std::string& error) {
  // Trailing line ends are dropped so that they leave no empty log line. "died\nat x\n" gives
  // "...failed: died", and "at x" goes to level 3.
  std::string text = error.empty() ? std::string("the script could not be run") : error;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const size_t newline = text.find('\n');
  const std::string first = text.substr(0, newline);
  const std::string message = std::string("Error: report script ") + script + " failed: " + first;
  runMsgStepError(1, message.c_str());
  if (newline != std::string::npos) runMsg(3, text.substr(newline + 1).c_str());
}

// Runs one report script as a counted step of the run.
template <class Report>
void reportStep() {
  runStepBegin();
  { ReportStep<Report> step; }
  runStepEnd();
}

// One code review of a file list into Cr_PdfOutputFile.
void reviewStep(const char* pdfName, const std::vector<std::string>& files, const char* codeset) {
  SetCrPdf(pdfName);
  std::vector<const char*> items;
  // The pointers borrow from files, which lives until the step has run.
  for (const std::string& file : files) items.push_back(file.c_str());
  // The settings must be stored before reportStep, since the script reads them only once it runs.
  cProjSetCrSources(items.data(), static_cast<int>(items.size()));
  cProjSetCrCodeset(codeset);
  reportStep<Codereview>();
}

std::vector<std::string> collectionFiles(const char* codeset) {
  const char* const* names = nullptr;
  const int count = Collection::ListFiles(codeset, &names, 1);
  std::vector<std::string> files;
  // The loop stops at count, at the first null entry, or at once when no list came back.
  for (int i = 0; names && i < count && names[i]; ++i) files.emplace_back(names[i]);
  return files;
}

}  // namespace

// ---- runners

int ReportScriptRunner::run(std::string* error) { return runWith(nullptr, error); }

// {"-a", "b"} gives "-a b", and an empty vector gives "" rather than run()'s null.
int ReportScriptRunner::run(const std::vector<std::string>& args, std::string* error) {
  std::string joined;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) joined += ' ';
    joined += args[i];
  }
  return runWith(joined.c_str(), error);
}

int ReportScriptRunner::runWith(const char* args, std::string* error) {
  // SetCurrent hands back the runner it replaces, so a nested run restores the outer one.
  ScriptRunner* previous = SetCurrent(this);
  // Only Apidoc and Codereview pass true here; the globals reports leave a pending cancel as it
  // is.
  if (clearsCancel_) cancelPending = false;
  const int result = runBuiltinScript(script_, args, nullptr, error);
  SetCurrent(previous);
  return result;
}

template <class Report>
ReportStep<Report>::ReportStep() {
  std::string error;
  // A nonzero result is only reported, and the constructor returns normally.
  if (this->run(&error) != 0) reportScriptFailure(this->script(), error);
}

template <class Report>
void ReportStep<Report>::Message(const char* text) {
  runMsg(3, text);
}

template <class Report>
int ReportStep<Report>::Progress(double percent, int /*allowCancel*/, const char* /*text*/) {
  if (std::isfinite(percent)) {
    // The script's fraction is scaled to a percent and clamped: 0.456 gives 45, and NaN or an
    // infinite value is ignored.
    const double scaled = percent * 100.0;
    runStepPercent(scaled <= 0.0 ? 0 : scaled >= 100.0 ? 100 : static_cast<int>(scaled));
  }
  // An answer of 1 asks the script to stop once the run has failed or been cancelled.
  return runFailed() ? 1 : 0;
}

template <class Report>
void ReportStep<Report>::Yield() {
  // A null text is a bare progress report.
  runMsg(2, nullptr);
}

// The member definitions live only in this file, so each report type that is used needs an
// instantiation here.
template class ReportStep<Apidoc>;
template class ReportStep<Codereview>;
template class ReportStep<Globalreports>;
template class ReportStep<Ioreports>;

// ---- the steps

void SetCrPdf(const char* name) {
  // The PDF name goes through metricsSetName, so it matches the name that the table of contents
  // links to.
  const std::string path = dirsCr() + "/" + metricsSetName(name) + ".pdf";
  cProjSetCrPdfOutputFile(path.c_str());
}

void crHeadersFirstOrder(std::vector<std::string>& files) {
  const std::vector<std::string> cpp = extensionWords(cProjGetExtCpp());
  const std::vector<std::string> c = extensionWords(cProjGetExtC());
  const std::vector<std::string> headers = extensionWords(cProjGetExtHeader());
  // The condition i + 1 < size also holds the empty list. {"a.cpp","a.h","b.c","b.h"} becomes
  // {"a.h","a.cpp","b.h","b.c"}; after a swap, the source at i + 1 is only compared with the next
  // file.
  for (size_t i = 0; i + 1 < files.size(); ++i) {
    std::string source;
    std::string header;
    // ExtCpp is tried before ExtC.
    if (!stripExtension(files[i], cpp, source) && !stripExtension(files[i], c, source)) continue;
    if (!stripExtension(files[i + 1], headers, header) || source != header) continue;
    std::swap(files[i], files[i + 1]);
  }
}

void GenerateCr() {
  int all = 1;
  // all starts at 1, so the whole project is reviewed unless the getter stores 0.
  cProjGetZpCollectionsAll(&all);
  if (all) {
    std::vector<std::string> files = collectionFiles(nullptr);
    const char* headersFirst = nullptr;
    cProjGetCrHeadersFirst(&headersFirst);
    // Only the first character is read, so "1" and "10" both turn the ordering on.
    if (headersFirst && headersFirst[0] == '1') crHeadersFirstOrder(files);
    reviewStep(dirsProjectName().c_str(), files, nullptr);
    return;
  }
  for (const std::string& codeset : metricsSelectedCodesets()) {
    // The check comes before each code set, so a cancel stops between reviews.
    if (runFailed()) return;
    reviewStep(codeset.c_str(), collectionFiles(codeset.c_str()), codeset.c_str());
  }
}

void runApidocStep() { reportStep<Apidoc>(); }
void runGlobalsUsedStep() { reportStep<Ioreports>(); }
void runGlobalsReportStep() { reportStep<Globalreports>(); }

const char* GetChmCompiler() {
  std::string& kept = chmCompiler();
  if (kept.empty()) {
    // The first program found wins. A failed lookup leaves the text empty, so the next call
    // searches again.
    for (const char* name : {"hhc", "chmcmd"}) {
      kept = programFind(name);
      if (!kept.empty()) break;
    }
  }
  return kept.empty() ? nullptr : kept.c_str();
}

// A null path clears the kept one and brings back the PATH search.
void SetChmCompiler(const char* path) { chmCompiler() = path ? path : ""; }

void runChmCompile() {
  runMsg(2, "Creating Html Help output (.chm)");
  const char* compiler = GetChmCompiler();
  // A kept path may no longer name a regular file. A missing compiler is only a level-2 note.
  if (!compiler || !isFile(compiler)) {
    runMsg(2, "Html Help compiler, hhc.exe, not found.");
    return;
  }
  const std::string dir = dirsApidoc();
  if (!isFile(dir + "/apidoc.hhp")) {
    runMsgStepError(1, "Error: no Html Help project \"%s\" to compile", (dir + "/apidoc.hhp").c_str());
    return;
  }
  // The compiler is run in the apidoc directory with the project's plain
  // name: no path is put into a command text.
  const ProgramRun run = programRun(compiler, {"apidoc.hhp"}, dir.c_str());
  if (!run.started) {
    runMsgStepError(1, "Error: unable to start the Html Help compiler \"%s\"", compiler);
    return;
  }
  // Both outputs go to the log at level 3, trimmed of trailing line ends, and an empty one is
  // skipped.
  for (const std::string* output : {&run.out, &run.err}) {
    std::string text = *output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) runMsg(3, text.c_str());
  }
  if (run.status != 0) {
    // A negative status stands for an abnormal end; 2 gives "exit status 2".
    const std::string status = run.status < 0 ? std::string("abnormal end") : "exit status " + std::to_string(run.status);
    runMsgStepError(1, "Error: the Html Help compiler failed (%s)", status.c_str());
  }
}
