// The modules that the Ada analysis driver and the source-file module drive:
// the compilation order and unit dependencies, the generic pre-scan, the
// scanner and the parser, comments, counting, the database writer, the
// declaration store and symbol tables, the expression module, and the Ada
// reports with the metrics export.
//
// The driver reaches them through one KenadaModules object, so that it
// decides the order of every step (which module starts, is configured and
// finishes when) while each module keeps its own operations. The base class
// does nothing: starts and finishes succeed, the order has no files, the
// parser reads nothing. The built-in instance passes the calls on to the
// modules that exist (the scanner, the generic pre-scan, the parser, the
// comment module, the expression module, the reports); tests install a
// recording one.
#pragma once

#include <string>
#include <vector>

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

struct Ls;

namespace ada {

struct Pass1Table;
// The unknown entities the store holds for the file's writing
// (acPendingListTake).
using AcPendingList = ::Ls;

// One option of the Ada reports, with the setter that takes it.
enum class AdaReportOption {
  CommentStyle,            // ada_reportSetCommentStyle
  Date,                    // ada_reportSetDate
  EmptyInv,                // ada_reportSetEmptyInv
  Fullnames,               // ada_reportSetFullnames
  FullFilenames,           // ada_reportSetFullFilenames
  MaxInvSubtrees,          // ada_reportSetMaxInvSubtrees
  MaxWithSubtrees,         // ada_reportSetMaxWithSubtrees
  XrefDetailed,            // ada_reportSetXrefDetailed
  XrefDotRef,              // ada_reportSetXrefDotRef
  RedundantWithsUnneeded,  // ada_reportSetRedundantWithsUnneeded
  UnusedSubtrees,          // ada_reportSetUnusedSubtrees
  Profiles,                // ada_reportSetProfiles
};

// One option of the metrics export.
enum class AdaMetricsOption {
  FullFilenames,  // adaMetricsCsvSetFullFilenames
  Titles,         // adaMetricsCsvSetTitles
  FuncFilenames,  // adaMetricsCsvSetFuncFilenames
  FuncLines,      // adaMetricsCsvSetFuncLines
};

class KenadaModules {
 public:
  virtual ~KenadaModules() = default;

  // ---- compilation order and unit dependencies ----
  virtual void AdadeclInit() {}    // adadecl_Init
  virtual void AdadeclFinish() {}  // adadecl_Finish
  virtual void OrdLanguageSet(int /*dialect*/) {}
  virtual void OrdFreeUnneededSet(int /*flag*/) {}
  virtual void OrdAbortFlagSet() {}
  // The files to parse in compilation order: the changed ones and what they
  // need (ord_ParseInOrder), or every file (ord_ParseAllInOrder).
  virtual std::vector<std::string> OrdParseInOrder() { return {}; }
  virtual std::vector<std::string> OrdParseAllInOrder() { return {}; }
  // The order phase's progress and the file it is pre-parsing (empty: none).
  virtual float OrdFraction() { return 0; }
  virtual std::string OrdCurrentFile() { return {}; }

  // ---- options ----
  virtual void KdbiLanguageSet(int /*dialect*/) {}
  virtual void KdbiLexingSet(int /*flag*/) {}
  virtual void CntCountForLoopsSet(int /*flag*/) {}
  virtual void CntCountConditionsSet(int /*flag*/) {}
  virtual void CntCountExcpHandlersSet(int /*flag*/) {}
  virtual void ExpRefRecordCompsSet(int /*flag*/) {}
  virtual void AsymFreeUnneededSet(int /*flag*/) {}
  virtual void DecLinkParamsSet(int /*flag*/) {}

  // ---- start of a parse, in the driver's order ----
  virtual void AcInit() {}
  virtual void AlHashInit() {}                 // al_HashInit
  virtual int AsymInit() { return 0; }         // 0 or the symbol tables' error
  virtual void AsymErrCallbackSet(ExpFileErrorCallback /*callback*/) {}
  virtual void CmmtInit() {}
  virtual void CmmtMsgCallbackSet(ExpFileErrorCallback /*callback*/) {}
  virtual void CntInit() {}
  virtual ALStore* AlDBOpen() { return nullptr; }
  virtual void KdbiStoreSet(ALStore* /*store*/) {}
  virtual void ExpInit(ALStore* /*store*/, ExpErrorCallback /*error*/, ExpFileErrorCallback /*fileError*/) {}
  virtual int ExpLibraryCreate(ALStore* /*store*/, const char* /*library*/) { return 0; }  // exp_LibraryCreate
  virtual void AsymOpenAllLibs() {}
  virtual void LexInit(int /*dialect*/) {}
  virtual void ParsInit() {}
  virtual int ExpFileContextSet(ASYMHandle* out) {  // exp_FileContextSet
    *out = ASYMHandle{};
    return 0;
  }

  // ---- one file ----
  virtual void ParsReset() {}
  virtual int Yyparse() { return 0; }
  virtual void ExpCompilationEnd() {}  // exp_CompilationEnd
  virtual int LexLineGet() { return 0; }
  virtual void CntEndFile(int /*line*/) {}           // cnt_EndFile
  virtual void ExpFileStart(const ASYMHandle& /*handle*/) {}  // exp_FileStart
  virtual AcPendingList* AcPendingListTake() { return nullptr; }
  // 0, or the writer's failure status.
  virtual int KdbiWriteFile(DeclEntity* /*unit*/, int /*write*/, int /*standard*/, AcPendingList* /*pending*/) {
    return 0;
  }
  virtual void DecReset() {}  // dec_Reset
  virtual void AcFileFinish() {}
  // The declaration word of the parser's current compilation context.
  virtual DeclEntity* ParsContextDecl() { return nullptr; }

  // ---- end of a parse ----
  virtual void CmmtFinish() {}
  virtual void CntFinish() {}
  virtual void LexFinish() {}
  virtual void ParsFinish() {}
  virtual int AsymFileReset() { return 0; }
  virtual int AsymFinish() { return 0; }
  virtual int AlDBClose() { return 0; }
  virtual void ExpFinish() {}  // exp_Finish
  virtual void AcFinish() {}   // ac_Finish
  // The printers of the modules whose failure aborts a parse.
  virtual std::string AsymErrPrint(const char* prefix) { return prefix ? prefix : ""; }
  virtual std::string ExpErrPrint(const char* prefix) { return prefix ? prefix : ""; }

  // ---- used by the source-file module ----
  virtual Pass1Table* Pass1Process(const std::string& /*text*/) { return nullptr; }
  virtual void Pass1Free(Pass1Table* /*table*/) {}
  // The scanner takes the text as its input; restart discards its read buffer.
  virtual void LexInputSet(std::string /*text*/, int /*restart*/) {}
  virtual void LexInputFree() {}
  virtual int ExpCompilation(const ASYMHandle& /*application*/, const char* /*file*/, ASYMHandle* out) {
    *out = ASYMHandle{};
    return 0;
  }
  virtual void CntFileStart() {}
  virtual void CmmtReinit() {}

  // ---- used by the scanner: line ends and comments ----
  virtual void CntCodeLine(int /*line*/) {}
  virtual void CntBlankLine(int /*line*/) {}
  virtual void CntCommentLine(int /*line*/) {}
  virtual void CntCodeCommentLine(int /*line*/) {}
  // One comment: its whole text (leading blanks and line feed included), its
  // line and the column where it began.
  virtual void CmmtParse(const std::string& /*text*/, int /*line*/, int /*column*/) {}
  virtual void CmmtDeclClear() {}
  // ---- used by the parser: declaration boundaries ----
  virtual void CmmtDeclStart() {}
  virtual void CmmtDeclNew() {}
  virtual void CmmtParamsStart() {}   // cmmt_ParamsStart
  virtual void CmmtParamsEnd() {}     // cmmt_ParamsEnd

  // ---- the Ada reports and the metrics export ----
  virtual void ReportInitOnce() {}  // ada_report_InitOnce
  virtual void ReportSelect(const std::vector<std::string>& /*titles*/) {}
  virtual void ReportEnable(const std::string& /*title*/) {}
  virtual void ReportSetHtml(const std::string& /*directory*/, int /*splitMode*/, int /*splitCount*/) {}
  virtual void ReportSetSeparate(const std::string& /*directory*/, const std::string& /*prefix*/) {}
  virtual void ReportSetText(const std::string& /*file*/) {}
  virtual void ReportOption(AdaReportOption /*option*/, int /*value*/) {}
  virtual void ReportAddMain(const std::string& /*unit*/) {}
  virtual int ReportRun() { return 0; }  // adaReport_Run
  virtual void ReportStop() {}           // ada_reportStop
  virtual void MetricsOption(AdaMetricsOption /*option*/, int /*value*/) {}
  // adaMetricsCsvExport: 0, or 30 when the file cannot be opened.
  virtual int MetricsExport(const char* /*path*/) { return 0; }
};

// The installed modules, or the built-in ones. kenadaModulesSet(nullptr)
// goes back to the built-in ones; the caller keeps ownership of what it
// installs.
KenadaModules* kenadaModules();
void kenadaModulesSet(KenadaModules* modules);

}  // namespace ada
