// The analysis, the parse of the ordered files, the reports and the metrics
// export.
#include <string>
#include <vector>

#include "ada/front/eval.h"
#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/kenada_internal.h"
#include "ada/front/kenada_modules.h"
#include "ada/front/macro.h"
#include "ada/front/pp.h"
#include "kdb/kdb.h"
#include "lang/proj/lang_ada_proj.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/system/sys.h"

namespace ada {
namespace {

// The library of every project file in the declaration store.
constexpr const char* kApplication = "application";
// Databases older than this lack the standard library files.
constexpr int kStandardFilesVersion = 0x4000B;

// Called just before each file is written; null means no observer.
KenadaWriteObserver g_writeObserver = nullptr;

// Null entries are skipped and a null array gives an empty list, so the result can be shorter than
// count.
std::vector<std::string> textsOf(const char* const* items, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count && items; ++i)
    if (items[i]) out.emplace_back(items[i]);
  return out;
}

// The getter's status is ignored; the value starts at 0, so a key the getter leaves unset reads as
// 0.
int byteKey(int (*getter)(int*)) {
  int value = 0;
  getter(&value);
  return value;
}

// A null text reads as empty; the metrics export turns an empty file name back into null.
std::string textKey(int (*getter)(const char**)) {
  const char* value = nullptr;
  getter(&value);
  return value ? value : "";
}

// Compares case-insensitively with "standard", lowering only ASCII capitals. Both texts must end
// together, so "Standard" matches but "Std" and "standards" do not, and null is never standard.
bool isStandardLibrary(const char* library) {
  static const char kStandard[] = "standard";
  if (!library) return false;
  size_t i = 0;
  for (; library[i] && kStandard[i]; ++i) {
    char c = library[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kStandard[i]) return false;
  }
  return library[i] == '\0' && kStandard[i] == '\0';
}

// What adadbParse started, so that exactly those modules are finished, and
// the first abort status.
struct ParseRun {
  bool store = false;    // acInit
  bool symbols = false;  // asymInit
  bool files = false;    // file_Init
  bool comments = false;
  bool counting = false;
  bool storeOpen = false;  // alDBOpen
  bool expressions = false;
  bool scanner = false;
  bool parser = false;
  bool fatalHook = false;
  // Opened by AlDBOpen and handed to the writer settings and the expression module; closed in
  // parseFinish.
  ALStore* alStore = nullptr;
  // Its address is registered with ExpFileContextSet and used by fileOpen for every file, so the
  // run must live through the whole parse.
  ASYMHandle context;
  int abortStatus = 0;

  void abort(long status) {
    // Only the first status is kept for the caller, but every abort still reports its message.
    if (!abortStatus) abortStatus = static_cast<int>(status);
    adadb_MsgAbort(status);
  }
};

// Starts the modules in the driver's order; false after an abort.
bool parseStart(ParseRun& r) {
  KenadaModules* m = kenadaModules();
  // Each flag is set right after its module starts. A failure therefore leaves marked exactly the
  // modules that parseFinish must end. Status 8 (symbols) and 4 (files) choose the detail text in
  // adadb_MsgAbort.
  m->AcInit();
  r.store = true;
  m->AlHashInit();
  if (m->AsymInit() != 0) {
    r.abort(8);
    return false;
  }
  r.symbols = true;
  m->AsymErrCallbackSet(adadb_CBFileError);
  if (file_Init() != 0) {
    r.abort(4);
    return false;
  }
  r.files = true;
  m->CmmtInit();
  m->CmmtMsgCallbackSet(adadb_CBFileError);
  r.comments = true;
  m->CntInit();
  r.counting = true;
  // The store must be open before the writer and expression module get it and before the
  // application library is created in it.
  r.alStore = m->AlDBOpen();
  r.storeOpen = true;
  m->KdbiStoreSet(r.alStore);
  m->ExpInit(r.alStore, adadb_CBError, adadb_CBFileError);
  r.expressions = true;
  m->ExpLibraryCreate(r.alStore, kApplication);
  m->AsymOpenAllLibs();
  m->LexInit(kenada_state().dialect);
  r.scanner = true;
  m->ParsInit();
  r.parser = true;
  m->ExpFileContextSet(&r.context);
  // From here on, fatal system errors go through adadb_CBFileError until parseFinish clears the
  // hook.
  sysFatalCallbackSet(adadb_CBFileError);
  r.fatalHook = true;
  return true;
}

// Finishes what was started, in the driver's order. The success note goes
// out only after a parse that was neither aborted nor failed to write.
void parseFinish(ParseRun& r, bool success) {
  KenadaModules* m = kenadaModules();
  if (r.comments) m->CmmtFinish();
  if (r.counting) m->CntFinish();
  if (r.scanner) m->LexFinish();
  if (r.parser) m->ParsFinish();
  // Ending symbols, closing the store and finishing files can each still abort, with status 8, 2
  // or 4. The success note is checked after the store close, so a failed close suppresses it; the
  // file module finishes after the note.
  if (r.symbols) {
    if (m->AsymFileReset() != 0) r.abort(8);
    if (m->AsymFinish() != 0) r.abort(8);
  }
  if (r.storeOpen && m->AlDBClose() != 0) r.abort(2);
  if (r.expressions) m->ExpFinish();
  if (success && !r.abortStatus) kenada_MsgNote("Parsing completed successfully.", 0, 0);
  if (r.store) m->AcFinish();
  if (r.files) {
    file_Finish();
    if (file_ErrGet() != 0) r.abort(4);
  }
  if (r.fatalHook) sysFatalCallbackSet(nullptr);
  memStats();
}

}  // namespace

// ---- analysis ----

int kenada_Analyze(KencHostCallback callback, int reparse, int noFiles) {
  // Nothing runs if the analysis cannot begin. Once begun, kdbAnalyzeEnd runs even after a failed
  // run, and a nonzero run result wins over the end status.
  int status = kdbAnalyzeBegin();
  if (status != 0) return status;
  adaProjCheckStates();
  kenada_OptionsInit(callback);
  int result = kenada_Run(reparse, noFiles);
  kenada_Finish();
  // The standard files added and the lists stored by the order belong to
  // the project settings: written before the pass ends.
  adaProjSave();
  int ended = kdbAnalyzeEnd();
  return result != 0 ? result : ended;
}

void kenada_OptionsInit(KencHostCallback callback) {
  KenadaState& s = kenada_state();
  KenadaModules* m = kenadaModules();
  // The phase is set to ordering, and the status and stop flag are cleared for this pass.
  kenada_StateSet(callback, KENADA_PHASE_ORDER);
  s.status = 0;
  s.stopped = 0;
  m->AdadeclInit();

  int language = adaProjGetLanguage(nullptr);
  // Project language 1 gives dialect 0, 2 gives 1, and anything else gives 2. The same dialect
  // goes to ordering, state and writer.
  int dialect = language == 1 ? 0 : language == 2 ? 1 : 2;
  m->OrdLanguageSet(dialect);
  kenada_LanguageSet(dialect);
  m->KdbiLanguageSet(dialect);

  s.preprocKind = byteKey(adaProjGetPreprocKind);
  // Only preprocessing kinds 1 and 2 are passed on; other values switch it off. Kind 1 also starts
  // the C macro and evaluation tables, which kenada_Finish ends under the same test.
  ppModeSet(s.preprocKind == 1 || s.preprocKind == 2 ? s.preprocKind : 0);
  if (s.preprocKind == 1) {
    macroCInit();
    evalCInit();
  }
  macroInit();
  evalInit();

  // Stays 2 when the key gives nothing; any style but 0 turns lexing on for the writer.
  int style = 2;
  adaProjGetCommentStyle(&style);
  m->KdbiLexingSet(style != 0 ? 1 : 0);

  m->CntCountForLoopsSet(byteKey(adaProjGetCplxCountForLoops));
  m->CntCountConditionsSet(byteKey(adaProjGetCplxCountConditions));
  m->CntCountExcpHandlersSet(byteKey(adaProjGetCplxCountExcpHandlers));
  m->ExpRefRecordCompsSet(byteKey(adaProjGetRefRecordComps));

  int freeUnneeded = byteKey(adaProjGetFreeUnneededProgUnits);
  kenada_FreeUnneededSet(freeUnneeded);
  m->OrdFreeUnneededSet(freeUnneeded);
  kenada_LinkParamsSet(byteKey(adaProjGetLinkParams));

  const char* const* items = nullptr;
  int count = 0;
  adaProjGetDefines(&items, &count);
  // Each definition goes into both macro tables, so it holds whichever preprocessing is used.
  for (const std::string& definition : textsOf(items, count)) {
    macroDefine(definition, 1);
    macroCDefine(definition, 1);
  }
}

int kenada_Run(int reparse, int noFiles) {
  KenadaState& s = kenada_state();
  int dialect = adaProjGetLanguage(nullptr);
  // Older databases lack the standard library files, so these are added before the update.
  if (kdbDbDataVersion() < kStandardFilesVersion) adaproj_AddStandardFiles(dialect, nullptr);
  adaProjUpdateStandardFiles();
  // When the standard files are missing, a message is given only for a non-default directory. The
  // files are deleted unless the run was stopped.
  if (!adaProjStandardFilesExist()) {
    std::string directory = adaProjStandardDir(nullptr) ? adaProjStandardDir(nullptr) : "";
    if (!adaProjStandardDirIsDefault()) kenada_MsgStandardInvalid(directory.c_str());
    if (!s.stopped) adaProjDeleteStandardFiles(directory.c_str());
  }
  // The list is built even when stopped, but parsing starts only when not stopped. A nonzero parse
  // status returns at once; otherwise a stop gives KENADA_STOPPED and else s.status.
  std::vector<KenadaFile> files = kenada_GetFileList(reparse, noFiles);
  if (!s.stopped) {
    kenada_StateSet(s.callback, KENADA_PHASE_PARSE);
    int status = adadbParse(files);
    if (status != 0) return status;
  }
  return s.stopped ? KENADA_STOPPED : s.status;
}

void kenada_Finish() {
  KenadaModules* m = kenadaModules();
  // The C tables are ended only when preprocKind 1 started them in kenada_OptionsInit.
  kenada_StateSet(nullptr, KENADA_PHASE_IDLE);
  m->AdadeclFinish();
  if (kenada_state().preprocKind == 1) {
    macroCFinish();
    evalCFinish();
  }
  macroFinish();
  evalFinish();
}

std::vector<KenadaFile> kenada_GetFileList(int reparse, int noFiles) {
  std::vector<KenadaFile> files;
  // noFiles gives an empty list; reparse takes OrdParseAllInOrder instead of OrdParseInOrder. Each
  // file's standard flag comes from its library name.
  if (noFiles) return files;
  KenadaModules* m = kenadaModules();
  for (const std::string& name : reparse ? m->OrdParseAllInOrder() : m->OrdParseInOrder()) {
    KenadaFile f;
    f.name = name;
    f.standard = isStandardLibrary(adaProjGetLibrary(name.c_str(), nullptr)) ? 1 : 0;
    files.push_back(f);
  }
  return files;
}

// ---- parse ----

void kenadaWriteObserverSet(KenadaWriteObserver observer) { g_writeObserver = observer; }
KenadaWriteObserver kenadaWriteObserver() { return g_writeObserver; }

int adadbParse(const std::vector<KenadaFile>& files) {
  KenadaState& s = kenada_state();
  KenadaModules* m = kenadaModules();
  // The stop request is cleared for each parse. A failed start still finishes the modules that
  // were started and returns KENADA_STOPPED.
  s.parseStop = 0;
  ParseRun run;
  if (!parseStart(run)) {
    parseFinish(run, false);
    return KENADA_STOPPED;
  }
  int writerStatus = 0;
  size_t n = files.size();
  // The loop ends at the first stop request, abort or writer failure, and later files are not
  // opened.
  for (size_t i = 0; i < n && !s.parseStop && !run.abortStatus && !writerStatus; ++i) {
    const KenadaFile& f = files[i];
    if (fileOpen(run.context, f.name) != 0) {
      int error = file_ErrGet();
      // Errors 103 and 104 get their own message and skip only this file. Any other open error
      // aborts with status 4, which ends the loop.
      if (error == 103) {
        kenada_MsgError(("Can't open source file " + f.name).c_str(), 0);
      } else if (error == 104) {
        kenada_MsgError(("File " + f.name + " listed more than once in source list").c_str(), 0);
      } else {
        run.abort(4);
      }
      continue;
    }
    // Progress covers the second half of the bar. With 4 files, file 0 reports 0.5 and file 2
    // reports 0.75; n is at least 1 inside the loop.
    float fraction = 0.5f + 0.5f * static_cast<float>(i) / static_cast<float>(n);
    m->ParsReset();
    if (f.standard) kenada_MsgParseStandard(f.name.c_str(), fraction);
    else kenada_MsgParse(f.name.c_str(), fraction);
    m->Yyparse();
    // The file's input has ended: the compilation's lists, queued scopes
    // and resolution state go, so that nothing of it reaches the next file.
    m->ExpCompilationEnd();
    kenada_MsgFileDone();
    ASYMHandle handle;
    // A failed lookup counts as a null handle, so nothing is counted or written for the file.
    if (fileHandleCurrent(&handle) != 0) handle = ASYMHandle{};
    if (!asymHandleIsNull(handle)) {
      m->CntEndFile(m->LexLineGet());
      m->ExpFileStart(handle);
      if (KenadaWriteObserver observer = kenadaWriteObserver()) observer(f, handle.decl);
      // The writer receives and destroys the pending list. Declarations and file state are reset
      // only after a successful write; a failure ends the loop instead.
      writerStatus = m->KdbiWriteFile(handle.decl, f.write, f.standard, m->AcPendingListTake());
      if (writerStatus == 0) {
        m->DecReset();
        m->AcFileFinish();
      }
    }
    // Every opened file is closed, whether or not it was written.
    fileClose();
  }
  bool completed = !run.abortStatus && !writerStatus;
  // Progress 1.0 and then -1.0 are sent only when no abort or writer failure occurred.
  if (completed) {
    kenada_MsgParse(nullptr, 1.0f);
    kenada_MsgParse(nullptr, -1.0f);
  }
  parseFinish(run, completed);
  // A writer status is returned as it is and takes precedence over an abort.
  if (writerStatus) return writerStatus;
  return run.abortStatus ? KENADA_STOPPED : 0;
}

void adadb_MsgAbort(long status) {
  std::string text = "Abnormal parser termination in adadb: error status " + std::to_string(status);
  kenada_MsgError(text.c_str(), 0);
  std::string detail;
  // Only statuses 4, 7 and 8 add a detail text from the module that failed; others give the
  // headline alone.
  switch (status) {
    case 4: detail = fileErrPrint("ERROR: "); break;
    case 7: detail = kenadaModules()->ExpErrPrint("ERROR: "); break;
    case 8: detail = kenadaModules()->AsymErrPrint("ERROR: "); break;
    default: return;
  }
  kenada_MsgError(detail.c_str(), 0);
}

int adadb_CBError(const char* text) {
  // Both messages carry the current lexer line. The abort flag is set, and the second message's
  // result is returned.
  int line = kenadaModules()->LexLineGet();
  kenada_MsgError((std::string("ERROR: ") + (text ? text : "")).c_str(), line);
  int result = kenada_MsgError("*** PARSER ABORTING EXECUTION ***", line);
  kenada_AbortFlagSet();
  return result;
}

void adadb_CBFileError() {
  std::string name;
  // The file line is skipped when no current file name is known; the abort flag is set anyway.
  if (fileNameCurrent(name) == 0)
    kenada_MsgError(("FILE: " + name).c_str(), kenadaModules()->LexLineGet());
  kenada_AbortFlagSet();
}

// ---- reports ----

int kenadaReport(KencHostCallback callback) {
  KenadaState& s = kenada_state();
  KenadaModules* m = kenadaModules();
  s.stopped = 0;
  m->ReportInitOnce();
  kenada_StateSet(callback, KENADA_PHASE_REPORT);
  // The selection is first cleared with an empty list. Then each title with a nonzero flag and
  // non-null text is enabled.
  m->ReportSelect({});
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  adaProjGetReports(&titles, &flags, &count);
  std::vector<std::string> selected;
  for (int i = 0; i < count && titles && flags; ++i)
    if (flags[i] && titles[i]) selected.emplace_back(titles[i]);
  for (const std::string& title : selected) m->ReportEnable(title);

  if (byteKey(adaProjGetHtml)) {
    int option = byteKey(adaProjGetHtmlOption);
    // An HTML option outside 0..2 falls back to 0.
    m->ReportSetHtml(textKey(adaProjGetHtmlDir), option >= 0 && option <= 2 ? option : 0,
                     byteKey(adaProjGetHtmlSplit));
  }
  if (byteKey(adaProjGetReport)) {
    if (byteKey(adaProjGetSep)) {
      // The prefix is split into directory and base name, and an empty or missing directory
      // becomes ".". Both split texts are freed here after copying.
      std::string prefix = textKey(adaProjGetSepPrefix);
      char* directory = nullptr;
      char* base = nullptr;
      filNameSplit(prefix.c_str(), &directory, &base);
      std::string dir = directory && *directory ? directory : ".";
      std::string name = base ? base : "";
      memFree(directory, "kenadaReport");
      memFree(base, "kenadaReport");
      m->ReportSetSeparate(dir, name);
    }
    if (byteKey(adaProjGetText)) m->ReportSetText(textKey(adaProjGetTextFile));
  }
  int style = 2;
  adaProjGetCommentStyle(&style);
  // Project styles 0, 1, 2 map to report styles 0, 2, 1, so the default 2 gives 1. Out-of-range
  // styles leave the option unset.
  static const int kCommentStyles[] = {0, 2, 1};
  if (style >= 0 && style <= 2) m->ReportOption(AdaReportOption::CommentStyle, kCommentStyles[style]);

  m->ReportOption(AdaReportOption::Date, byteKey(adaProjGetRepDate));
  m->ReportOption(AdaReportOption::EmptyInv, byteKey(adaProjGetRepEmptyInv));
  m->ReportOption(AdaReportOption::Fullnames, byteKey(adaProjGetRepFullnames));
  m->ReportOption(AdaReportOption::FullFilenames, byteKey(adaProjGetRepFullFilenames));
  m->ReportOption(AdaReportOption::MaxInvSubtrees, byteKey(adaProjGetRepMaxInvSubtrees));
  m->ReportOption(AdaReportOption::MaxWithSubtrees, byteKey(adaProjGetRepMaxWithSubtrees));
  m->ReportOption(AdaReportOption::XrefDetailed, byteKey(adaProjGetRepXrefDetailed));
  m->ReportOption(AdaReportOption::XrefDotRef, byteKey(adaProjGetRepXrefDotRef));
  m->ReportOption(AdaReportOption::RedundantWithsUnneeded, byteKey(adaProjGetRepRedundantWithsUnneeded));
  m->ReportOption(AdaReportOption::UnusedSubtrees, byteKey(adaProjGetRepUnusedSubtrees));
  int profiles = byteKey(adaProjGetRepProfiles);
  // Project values 0, 1, 2 map to modes 1, 0, 2, e.g. 0 gives 1. Out-of-range values leave the
  // option unset.
  static const int kProfileModes[] = {1, 0, 2};
  if (profiles >= 0 && profiles <= 2) m->ReportOption(AdaReportOption::Profiles, kProfileModes[profiles]);

  const char* const* mains = nullptr;
  int mainCount = 0;
  adaProjGetMains(&mains, &mainCount);
  // Each main unit named in the project is added before the report run.
  for (const std::string& unit : textsOf(mains, mainCount)) m->ReportAddMain(unit);
  m->ReportRun();
  kenada_StateSet(nullptr, KENADA_PHASE_IDLE);
  // The phase returns to idle, and a stop during the run gives KENADA_STOPPED.
  return s.stopped ? KENADA_STOPPED : 0;
}

// ---- metrics export ----

int kenadaExportMetrics(KencHostCallback callback) {
  KenadaModules* m = kenadaModules();
  kenada_state().stopped = 0;
  kenada_StateSet(callback, KENADA_PHASE_EXPORT);
  std::string file = textKey(adaProjGetExportMetricsFile);
  m->MetricsOption(AdaMetricsOption::FullFilenames, byteKey(adaProjGetExportMetricsFullFilenames));
  m->MetricsOption(AdaMetricsOption::Titles, byteKey(adaProjGetExportMetricsTitles));
  m->MetricsOption(AdaMetricsOption::FuncFilenames, byteKey(adaProjGetExportMetricsFuncFilenames));
  m->MetricsOption(AdaMetricsOption::FuncLines, byteKey(adaProjGetExportMetricsFuncLines));
  // An empty export file name is passed as null.
  int result = m->MetricsExport(file.empty() ? nullptr : file.c_str());
  kenada_StateSet(nullptr, KENADA_PHASE_IDLE);
  return result;
}

}  // namespace ada
