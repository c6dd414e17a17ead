/*
 * Passes each KenadaModules operation on to the Ada analyzer's module functions and adapts the
 * arguments between them. It keeps the declaration store opened by AlDBOpen for later calls until
 * AlDBClose. It copies the symbol-table and expression error texts into strings and releases the
 * originals. It maps the report and metrics option enums to their setters, and routes report and
 * export progress through the driver's host messages. kenadaModules returns an installed instance
 * when one is set and the built-in one otherwise, so callers always get a target.
 */
#include "ada/front/kenada_modules.h"

#include <utility>

#include "ada/front/adadecl.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/front/cmmt.h"
#include "ada/front/cnt.h"
#include "ada/front/file.h"
#include "ada/front/kdbi.h"
#include "ada/front/kenada.h"
#include "ada/front/lex.h"
#include "ada/front/ord.h"
#include "ada/front/pars.h"
#include "ada/front/pass1.h"
#include "publish/adareport/ada_report.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// The modules of the Ada analyzer that exist so far: the compilation order
// and unit dependencies, the scanner, the generic pre-scan, the parser, the
// comment module, the counting module, the expression module, the Ada
// reports and the metrics export. The others keep the base class's empty operations.
class AnalyzerModules : public KenadaModules {
 public:
  void AdadeclInit() override { adadecl_Init(); }
  void AdadeclFinish() override { adadecl_Finish(); }
  void OrdLanguageSet(int dialect) override { ord_LanguageSet(dialect); }
  void OrdFreeUnneededSet(int flag) override { ord_FreeUnneededSet(flag); }
  void OrdAbortFlagSet() override { ord_AbortFlagSet(); }
  // Only the names of the order result are kept; both order queries return them in compilation
  // order.
  std::vector<std::string> OrdParseInOrder() override { return ord_ParseInOrder().names; }
  std::vector<std::string> OrdParseAllInOrder() override { return ord_ParseAllInOrder().names; }
  float OrdFraction() override { return ord_Fraction(); }
  std::string OrdCurrentFile() override { return ord_CurrentFile(); }
  // The symbol tables pass the option on to the unit dependencies.
  void AsymFreeUnneededSet(int flag) override { adadeclFreeUnneededSet(flag); }

  // The declaration store and the symbol tables, opened for a parse and
  // closed after it.
  void AcInit() override { acInit(); }
  void AcFinish() override { ac_Finish(); }
  void AlHashInit() override { al_HashInit(); }
  // alDBOpen writes the store handle into store_. AsymOpenAllLibs and AlDBClose then use that same
  // handle, so AlDBOpen has to come before both.
  ALStore* AlDBOpen() override {
    alDBOpen(0, 0, &store_);
    return store_;
  }
  // Clears store_ and frees the hash table set up by AlHashInit, so a later parse starts again
  // from AlHashInit and AlDBOpen; the store's close status is returned.
  int AlDBClose() override {
    int status = alDBClose(store_);
    store_ = nullptr;
    al_HashFree();
    return status;
  }
  int AsymInit() override { return asymInit(); }
  // Opens every library of the store under the name "application"; before AlDBOpen, store_ is
  // null.
  void AsymOpenAllLibs() override { asymOpenAllLibs(store_, "application"); }
  int AsymFileReset() override { return asymFileReset(); }
  int AsymFinish() override { return asymFinish(); }
  // The printer hands back allocated text, which is copied into a std::string and released with
  // memFree, so callers own nothing. A null text gives an empty string.
  std::string AsymErrPrint(const char* prefix) override {
    char* text = nullptr;
    asymErrPrint(prefix, &text);
    std::string message = text ? text : "";
    memFree(text, "asymErrPrint");
    return message;
  }

  void CmmtInit() override { cmmtInit(); }
  void CmmtMsgCallbackSet(ExpFileErrorCallback callback) override { cmmtMsgCallbackSet(callback); }
  void CmmtFinish() override { cmmtFinish(); }
  void CmmtReinit() override { cmmtReinit(); }
  void CmmtParse(const std::string& text, int line, int column) override { cmmtParse(text, line, column); }
  void CmmtDeclClear() override { cmmtDeclClear(); }
  void CmmtDeclStart() override { cmmtDeclStart(); }
  void CmmtDeclNew() override { cmmtDeclNew(); }
  void CmmtParamsStart() override { cmmt_ParamsStart(); }
  void CmmtParamsEnd() override { cmmt_ParamsEnd(); }

  // The counting module is given decMetricsStore as the place to put its metrics.
  void CntInit() override { cntInit(decMetricsStore); }
  void CntFinish() override { cntFinish(); }
  void CntFileStart() override { cntFileStart(); }
  void CntEndFile(int line) override {
    ASYMHandle file;
    // A nonzero result means there is no current file, so the count is ended with an empty handle
    // rather than an unset one.
    if (fileHandleCurrent(&file) != 0) file = ASYMHandle{};
    cnt_EndFile(file, line);
  }
  void CntCountForLoopsSet(int flag) override { cntCountForLoopsSet(flag); }
  void CntCountConditionsSet(int flag) override { cntCountConditionsSet(flag); }
  void CntCountExcpHandlersSet(int flag) override { cntCountExcpHandlersSet(flag); }
  void CntCodeLine(int line) override { cntCodeLine(line); }
  void CntBlankLine(int line) override { cntBlankLine(line); }
  void CntCommentLine(int line) override { cntCommentLine(line); }
  void CntCodeCommentLine(int line) override { cntCodeCommentLine(line); }
  void KdbiStoreSet(ALStore* store) override { kdbiStoreSet(store); }
  AcPendingList* AcPendingListTake() override { return acPendingListTake(); }
  // After a file is written: its temporary relations and the declarations
  // deleted at file end go, and its declarations drop their working data.
  void AcFileFinish() override {
    // acFileFinish runs only when a current file exists and carries a declaration; otherwise
    // nothing happens.
    ASYMHandle handle;
    if (fileHandleCurrent(&handle) == 0 && handle.decl) acFileFinish(handle.decl);
  }
  int KdbiWriteFile(DeclEntity* unit, int write, int standard, AcPendingList* pending) override {
    return kdbiWriteFile(unit, write, standard, pending);
  }
  void KdbiLanguageSet(int dialect) override { kdbiLanguageSet(dialect); }
  void KdbiLexingSet(int flag) override { kdbiLexingSet(flag); }
  void ExpRefRecordCompsSet(int flag) override { expRefRecordCompsSet(flag); }

  void LexInit(int dialect) override { lexInit(dialect); }
  void LexFinish() override { lexFinish(); }
  // The text is moved, so the scanner keeps the caller's copy without another copy being made.
  void LexInputSet(std::string text, int restart) override { lexInputSet(std::move(text), restart); }
  void LexInputFree() override { lexInputFree(); }
  int LexLineGet() override { return lexLineGet(); }

  void ParsInit() override { parsInit(); }
  void ParsReset() override { parsReset(); }
  int Yyparse() override { return yyparse(); }
  void ParsFinish() override { parsFinish(); }
  // Only the declaration of the parser's context is returned; the rest of the context is dropped.
  DeclEntity* ParsContextDecl() override { return parsContextGet().decl; }

  Pass1Table* Pass1Process(const std::string& text) override { return pass1Process(text); }
  void Pass1Free(Pass1Table* table) override { pass1Free(table); }

  void ExpInit(ALStore* store, ExpErrorCallback error, ExpFileErrorCallback fileError) override {
    expInit(store, error, fileError);
  }
  int ExpLibraryCreate(ALStore* store, const char* library) override { return exp_LibraryCreate(store, library); }
  int ExpFileContextSet(ASYMHandle* out) override { return exp_FileContextSet(out); }
  void ExpFileStart(const ASYMHandle& handle) override { exp_FileStart(handle); }
  void ExpCompilationEnd() override { exp_CompilationEnd(); }
  void ExpFinish() override { exp_Finish(); }
  void DecReset() override { dec_Reset(); }
  void DecLinkParamsSet(int flag) override { decLinkParamsSet(flag); }
  // Same copying and release as AsymErrPrint, for the expression module's error text.
  std::string ExpErrPrint(const char* prefix) override {
    char* text = nullptr;
    expErrPrint(prefix, &text);
    std::string message = text ? text : "";
    memFree(text, "ExpErrPrint");
    return message;
  }
  int ExpCompilation(const ASYMHandle& application, const char* file, ASYMHandle* out) override {
    return expCompilation(application, file, out);
  }

  // The host table is static, so the pointer given to ada_reportSetHost stays valid after this
  // call. The reports send progress through the driver's codes 19, 20 and 21.
  void ReportInitOnce() override {
    static const AdaReportHost host{kenada_MsgReportLine, kenada_MsgReportSection, kenada_MsgReportFile};
    ada_reportSetHost(&host);
    ada_report_InitOnce();
  }
  // The pointers in texts point into titles, which must outlive the call; an empty list passes a
  // count of 0 and a null array.
  void ReportSelect(const std::vector<std::string>& titles) override {
    std::vector<const char*> texts;
    for (const std::string& t : titles) texts.push_back(t.c_str());
    ada_reportSelect(static_cast<int>(texts.size()), texts.empty() ? nullptr : texts.data());
  }
  void ReportEnable(const std::string& title) override { ada_reportEnable(title.c_str()); }
  // An empty directory is passed as null; ReportSetText does the same with an empty file.
  void ReportSetHtml(const std::string& directory, int splitMode, int splitCount) override {
    ada_reportSetHtml(directory.empty() ? nullptr : directory.c_str(), splitMode, splitCount);
  }
  // Unlike the HTML and text setters, empty strings are passed on as empty, not null.
  void ReportSetSeparate(const std::string& directory, const std::string& prefix) override {
    ada_reportSetSeparate(directory.c_str(), prefix.c_str());
  }
  void ReportSetText(const std::string& file) override { ada_reportSetText(file.empty() ? nullptr : file.c_str()); }
  // Each option goes to its own setter; a value outside the enum matches no case and is ignored.
  void ReportOption(AdaReportOption option, int value) override {
    switch (option) {
      case AdaReportOption::CommentStyle: ada_reportSetCommentStyle(value); break;
      case AdaReportOption::Date: ada_reportSetDate(value); break;
      case AdaReportOption::EmptyInv: ada_reportSetEmptyInv(value); break;
      case AdaReportOption::Fullnames: ada_reportSetFullnames(value); break;
      case AdaReportOption::FullFilenames: ada_reportSetFullFilenames(value); break;
      case AdaReportOption::MaxInvSubtrees: ada_reportSetMaxInvSubtrees(value); break;
      case AdaReportOption::MaxWithSubtrees: ada_reportSetMaxWithSubtrees(value); break;
      case AdaReportOption::XrefDetailed: ada_reportSetXrefDetailed(value); break;
      case AdaReportOption::XrefDotRef: ada_reportSetXrefDotRef(value); break;
      case AdaReportOption::RedundantWithsUnneeded: ada_reportSetRedundantWithsUnneeded(value); break;
      case AdaReportOption::UnusedSubtrees: ada_reportSetUnusedSubtrees(value); break;
      case AdaReportOption::Profiles: ada_reportSetProfiles(value); break;
    }
  }
  void ReportAddMain(const std::string& unit) override { ada_reportAddMain(unit.c_str()); }
  int ReportRun() override { return adaReport_Run(); }
  void ReportStop() override { ada_reportStop(); }
  void MetricsOption(AdaMetricsOption option, int value) override {
    switch (option) {
      case AdaMetricsOption::FullFilenames: adaMetricsCsvSetFullFilenames(value); break;
      case AdaMetricsOption::Titles: adaMetricsCsvSetTitles(value); break;
      case AdaMetricsOption::FuncFilenames: adaMetricsCsvSetFuncFilenames(value); break;
      case AdaMetricsOption::FuncLines: adaMetricsCsvSetFuncLines(value); break;
    }
  }
  // Progress is wired to code 3 before every export, so export progress reaches the host even
  // after a stop. The result is 0, or 30 when the file cannot be opened.
  int MetricsExport(const char* path) override {
    adaMetricsCsvSetProgress(kenada_MsgProgress);
    return adaMetricsCsvExport(path);
  }

 private:
  // Non-null only between AlDBOpen and AlDBClose.
  ALStore* store_ = nullptr;
};

// The instance used whenever nothing is installed.
AnalyzerModules g_builtIn;
KenadaModules* g_installed = nullptr;

}  // namespace

// The installed pointer is not owned here; setting it to null falls back to g_builtIn.
KenadaModules* kenadaModules() { return g_installed ? g_installed : &g_builtIn; }
void kenadaModulesSet(KenadaModules* modules) { g_installed = modules; }

}  // namespace ada
