// Analyzer modules that record, in call order, what the Ada driver and the
// source-file module ask of them: the compilation order gives a fixed list,
// the parser runs a hook per file, and any start or finish can be made to
// fail.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ada/front/kenada_modules.h"

// Each override appends one string to calls as its only record, and the order entries hand back
// order. The constructor installs this object as the module set through kenadaModulesSet, and the
// destructor installs nullptr. Only one instance should be alive at a time: the one built last
// replaces any earlier one, and destroying either clears the registration.
struct AdaRecordingModules : ada::KenadaModules {
  // Each entry is a call name, with any int argument after one space. For example,
  // OrdLanguageSet(2) records "ord_LanguageSet 2" and KdbiWriteFile with write 1 and standard 0
  // records "kdbiWriteFile 10".
  std::vector<std::string> calls;
  std::vector<std::string> order;          // what both order entries answer
  std::function<void()> onOrder;           // run inside the order entry
  std::function<void()> onParse;           // run inside each yyparse
  std::function<void()> onReportRun;       // run inside adaReport_Run
  // These statuses are returned unchanged by AsymInit, AlDBClose and KdbiWriteFile. They start at
  // zero, so a test sets one only when it wants that start or finish to fail.
  int asymInitStatus = 0;
  int alDBCloseStatus = 0;
  int writeStatus = 0;
  bool fileHandles = false;                // opened files get a compilation context
  std::vector<std::string> lexInputs;      // the texts the scanner was given

  AdaRecordingModules() { ada::kenadaModulesSet(this); }
  ~AdaRecordingModules() override { ada::kenadaModulesSet(nullptr); }
  // Copying is deleted because the registration holds this object's address, and a copy's
  // destructor would clear it.
  AdaRecordingModules(const AdaRecordingModules&) = delete;
  AdaRecordingModules& operator=(const AdaRecordingModules&) = delete;

  void add(const std::string& call) { calls.push_back(call); }
  void add(const std::string& call, int value) { calls.push_back(call + " " + std::to_string(value)); }

  // Only the calls that start with the prefix.
  std::vector<std::string> with(const std::string& prefix) const {
    std::vector<std::string> out;
    // compare(0, prefix.size(), prefix) is non-zero when a call is shorter than the prefix, so
    // such calls never match. An empty prefix matches every call.
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
  // The match is exact, so a call recorded with a value must be asked with it. For example,
  // "lexInit 1" matches but "lexInit" does not.
  bool has(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  void AdadeclInit() override { add("adadecl_Init"); }
  void AdadeclFinish() override { add("adadecl_Finish"); }
  void OrdLanguageSet(int v) override { add("ord_LanguageSet", v); }
  void OrdFreeUnneededSet(int v) override { add("ord_FreeUnneededSet", v); }
  void OrdAbortFlagSet() override { add("ord_AbortFlagSet"); }
  // Both order entries record their own name first and then run onOrder before copying order out.
  // A hook can therefore change the list the driver gets, or look at the calls made so far.
  std::vector<std::string> OrdParseInOrder() override {
    add("ord_ParseInOrder");
    if (onOrder) onOrder();
    return order;
  }
  std::vector<std::string> OrdParseAllInOrder() override {
    add("ord_ParseAllInOrder");
    if (onOrder) onOrder();
    return order;
  }

  void KdbiLanguageSet(int v) override { add("kdbiLanguageSet", v); }
  void KdbiLexingSet(int v) override { add("kdbiLexingSet", v); }
  void CntCountForLoopsSet(int v) override { add("cntCountForLoopsSet", v); }
  void CntCountConditionsSet(int v) override { add("cntCountConditionsSet", v); }
  void CntCountExcpHandlersSet(int v) override { add("cntCountExcpHandlersSet", v); }
  void ExpRefRecordCompsSet(int v) override { add("expRefRecordCompsSet", v); }
  void AsymFreeUnneededSet(int v) override { add("asymFreeUnneededSet", v); }
  void DecLinkParamsSet(int v) override { add("decLinkParamsSet", v); }

  void AcInit() override { add("acInit"); }
  void AlHashInit() override { add("al_HashInit"); }
  int AsymInit() override {
    add("asymInit");
    return asymInitStatus;
  }
  void CmmtInit() override { add("cmmtInit"); }
  void CntInit() override { add("cntInit"); }
  // Returning nullptr means ExpInit and ExpLibraryCreate are handed a null store, and nothing here
  // reads it.
  ada::ALStore* AlDBOpen() override {
    add("alDBOpen");
    return nullptr;
  }
  void ExpInit(ada::ALStore*, ada::ExpErrorCallback, ada::ExpFileErrorCallback) override { add("expInit"); }
  int ExpLibraryCreate(ada::ALStore*, const char* library) override {
    add(std::string("exp_LibraryCreate ") + library);
    return 0;
  }
  void AsymOpenAllLibs() override { add("asymOpenAllLibs"); }
  void LexInit(int dialect) override { add("lexInit", dialect); }
  void ParsInit() override { add("parsInit"); }

  void ParsReset() override { add("parsReset"); }
  int Yyparse() override {
    add("yyparse");
    if (onParse) onParse();
    return 0;
  }
  int KdbiWriteFile(ada::DeclEntity*, int write, int standard, ada::AcPendingList*) override {
    add("kdbiWriteFile " + std::to_string(write) + std::to_string(standard));
    return writeStatus;
  }
  void CntEndFile(int line) override { add("cnt_EndFile", line); }
  void ExpFileStart(const ada::ASYMHandle&) override { add("exp_FileStart"); }
  void ExpCompilationEnd() override { add("exp_CompilationEnd"); }
  void DecReset() override { add("dec_Reset"); }
  void AcFileFinish() override { add("acFileFinish"); }
  int ExpCompilation(const ada::ASYMHandle&, const char* file, ada::ASYMHandle* out) override {
    add(std::string("expCompilation ") + file);
    static int context;  // any address: the driver only carries it
    *out = ada::ASYMHandle{};
    // The handle was reset just above, so with fileHandles false the driver gets an empty handle.
    // With fileHandles true it gets the address of the static context.
    if (fileHandles) out->decl = reinterpret_cast<ada::DeclEntity*>(&context);
    return 0;
  }

  void CmmtFinish() override { add("cmmtFinish"); }
  void CntFinish() override { add("cntFinish"); }
  void LexFinish() override { add("lexFinish"); }
  void ParsFinish() override { add("parsFinish"); }
  int AsymFileReset() override {
    add("asymFileReset");
    return 0;
  }
  int AsymFinish() override {
    add("asymFinish");
    return 0;
  }
  int AlDBClose() override {
    add("alDBClose");
    return alDBCloseStatus;
  }
  void ExpFinish() override { add("exp_Finish"); }
  void AcFinish() override { add("ac_Finish"); }
  // This is the only override that records nothing. It just prefixes the fixed message.
  std::string AsymErrPrint(const char* prefix) override { return std::string(prefix) + "symbol tables failed"; }

  // Only restart goes into calls. The scanned text is kept in lexInputs, in the order it was set,
  // so a test can compare contents separately.
  void LexInputSet(std::string text, int restart) override {
    add("lexInputSet", restart);
    lexInputs.push_back(std::move(text));
  }
  void LexInputFree() override { add("lexInputFree"); }
  void CntFileStart() override { add("cntFileStart"); }
  void CmmtReinit() override { add("cmmtReinit"); }

  void ReportInitOnce() override { add("ada_report_InitOnce"); }
  void ReportSelect(const std::vector<std::string>& titles) override {
    // Only the number of titles is recorded, not the titles themselves.
    add("ada_reportSelect", static_cast<int>(titles.size()));
  }
  void ReportEnable(const std::string& title) override { add("ada_reportEnable " + title); }
  void ReportSetHtml(const std::string& dir, int mode, int count) override {
    add("ada_reportSetHtml " + dir + " " + std::to_string(mode) + " " + std::to_string(count));
  }
  void ReportSetSeparate(const std::string& dir, const std::string& prefix) override {
    add("ada_reportSetSeparate " + dir + " " + prefix);
  }
  void ReportSetText(const std::string& file) override { add("ada_reportSetText " + file); }
  void ReportOption(ada::AdaReportOption option, int value) override {
    // A name's position stands for the option's integer value. Option 0 records
    // "ada_reportSetCommentStyle <value>" and option 1 records "ada_reportSetDate <value>".
    static const char* const kNames[] = {"CommentStyle", "Date", "EmptyInv", "Fullnames",
                                         "FullFilenames", "MaxInvSubtrees", "MaxWithSubtrees", "XrefDetailed",
                                         "XrefDotRef", "RedundantWithsUnneeded", "UnusedSubtrees", "Profiles"};
    add(std::string("ada_reportSet") + kNames[static_cast<int>(option)], value);
  }
  void ReportAddMain(const std::string& unit) override { add("ada_reportAddMain " + unit); }
  int ReportRun() override {
    add("adaReport_Run");
    if (onReportRun) onReportRun();
    return 0;
  }
  void ReportStop() override { add("ada_reportStop"); }
  void MetricsOption(ada::AdaMetricsOption option, int value) override {
    // The lookup works the same way as for report options: option 3 records
    // "adaMetricsCsvSetFuncLines <value>".
    static const char* const kNames[] = {"FullFilenames", "Titles", "FuncFilenames", "FuncLines"};
    add(std::string("adaMetricsCsvSet") + kNames[static_cast<int>(option)], value);
  }
  int MetricsExport(const char* path) override {
    // A null path is recorded as "-", so an export to the default output stays distinguishable in
    // calls.
    add(std::string("adaMetricsCsvExport ") + (path ? path : "-"));
    return 0;
  }
};
