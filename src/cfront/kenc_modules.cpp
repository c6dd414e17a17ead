/*
 * Routes the driver's module operations to the analyzer's own functions. The one built-in
 * AnalyzerModules object maps each KencModule value of InitOnce, Reset and Finish, and each
 * KencSetting value, to the matching module call. It forwards the preprocessor, macro, lexer,
 * assembler and parser requests, turning std::string arguments into C strings. kencModules returns
 * the installed replacement when one is set and the built-in object otherwise, so the driver
 * always has a target. Any module or setting without a case falls to default and does nothing.
 */
#include "cfront/kenc_modules.h"

#include "cfront/declarations/decl.h"
#include "cfront/declarations/declsink.h"
#include "cfront/parser/id.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/kenc_host.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/parser/met.h"
#include "cfront/parser/pars.h"
#include "cfront/preprocessor/pp.h"
#include "cfront/preprocessor/pp_asm.h"
#include "cfront/projimport/msvc_sync.h"
#include "cfront/reports/report.h"
#include "cfront/parser/scan.h"

namespace {

// Gives the macro module a handler of the shape it takes. The int that kencMsgMacroFileUnreadable
// returns is dropped here, so the host's answer to code 1 never reaches the macro module.
void macroListFileUnreadable(const char* name) { kencMsgMacroFileUnreadable(name); }

// The modules of the analyzer that exist so far: inline assembler blocks,
// identifier lists, the lexer, the macro table, the metrics, the
// preprocessor, the report run, the token stream, the Visual C++
// synchronisation and the assembler analyzer. The others keep the base class's empty operations.
class AnalyzerModules : public KencModules {
 public:
  // Decl has no one-time step and falls to default. The Macro case also installs the list-file
  // handler, so an unreadable macro list file reaches the host as code 1.
  void InitOnce(KencModule m) override {
    switch (m) {
      case KencModule::Asm: asmInitOnce(); break;
      case KencModule::Id: idInitOnce(); break;
      case KencModule::Lex: lexInitOnce(); break;
      case KencModule::Scan: scanInitOnce(); break;
      case KencModule::Macro:
        macro_debugInit();
        macroSetListFileErrorHandler(macroListFileUnreadable);
        break;
      case KencModule::Met: metInitOnce(); break;
      case KencModule::Pars: parsInitOnce(); break;
      case KencModule::Pp: pp_debugInit(); break;
      case KencModule::Report: report_InitOnce(); break;
      default: break;
    }
  }
  // Id and Report have no per-analysis reset. Decl installs its sinks with 1 here, and Finish
  // installs them with 0, so the sinks are active only between the two calls.
  void Reset(KencModule m) override {
    switch (m) {
      case KencModule::Asm: asmReset(); break;
      case KencModule::Lex: lexInit(); break;
      case KencModule::Scan: scanInit(); break;
      case KencModule::Macro: macroInit(); break;
      case KencModule::Met: metReset(); break;
      case KencModule::Pars: parsSetUp(); break;
      case KencModule::Pp: ppInit(); break;
      case KencModule::Decl:
        decl_init();
        declInstallSinks(1);
        break;
      default: break;
    }
  }
  // Met's finish reuses metReset, so the metrics are cleared both at the start and at the end of
  // an analysis. Asm has no finish case here; the driver deletes the assembler project itself.
  void Finish(KencModule m) override {
    switch (m) {
      case KencModule::Lex: lexFinish(); break;
      case KencModule::Scan: scanFinish(); break;
      case KencModule::Macro: macroFinish(); break;
      case KencModule::Met: metReset(); break;
      case KencModule::Pars: parsFinish(); break;
      case KencModule::Pp: ppFinish(); break;
      case KencModule::Decl:
        decl_reset();
        declInstallSinks(0);
        break;
      default: break;
    }
  }
  // Each setting's value goes unchanged to one module setter, and an unmatched setting is ignored.
  void Setting(KencSetting s, int value) override {
    switch (s) {
      case KencSetting::MacroCacheInclude: macroSetCacheInclude(value); break;
      case KencSetting::MetOldCountLineCode: metSetOldCountLineCode(value); break;
      case KencSetting::PpAddFoundInclude: ppSetAddFoundInclude(value); break;
      case KencSetting::PpAddFoundSysInclude: ppSetAddFoundSysInclude(value); break;
      case KencSetting::PpNestedComment: ppSetNestedComment(value); break;
      case KencSetting::PpStoreInactiveRefs: ppSetStoreInactiveRefs(value); break;
      case KencSetting::PpSaveMacroExpansionText: ppSetSaveMacroExpansionText(value); break;
      case KencSetting::PpStoreMacroFinalExpansionRefs: ppSetStoreMacroFinalExpansionRefs(value); break;
      case KencSetting::PpStoreMacroExpansionRefs: ppSetStoreMacroExpansionRefs(value); break;
      case KencSetting::DeclCommentAssociation: decl_setCommentAssociation(value); break;
      case KencSetting::DeclCacheInclude: decl_setCacheInclude(value); break;
      case KencSetting::DeclCreateSpecialMembers: decl_setCreateSpecialMembers(value); break;
      case KencSetting::DeclStoreLocalObjectRefs: decl_setStoreLocalObjectRefs(value); break;
      case KencSetting::DeclStoreParameterRefs: decl_setStoreParameterRefs(value); break;
      case KencSetting::DeclSaveDuplRefs: decl_setSaveDuplRefs(value); break;
      default: break;
    }
  }
  // Turns the module's int status into the bool the driver tests: nonzero means the project
  // settings changed, and kencParse then saves the project.
  bool MsvcSync() override { return kencMsvcSync() != 0; }
  // The released pointer becomes the driver's to delete, in kencParseFinish or at the next
  // kencParse_stage1. A null result means the project has no assembler project for that dialect.
  KencAsmProject* CreateAssemblerProject(const std::string& dialect) override {
    return kencAsmProjectCreate(dialect).release();
  }
  void PpSetAsmProject(KencAsmProject* project) override { ppSetAsmProject(project); }
  // Each pointer from c_str here stays valid only while the std::string argument lives, that is,
  // for the length of the call.
  void PpSetAutoInclude(const std::string& name) override { ppSetAutoInclude(name.c_str()); }
  void PpSetIncludeReplaces(const std::vector<std::string>& searches,
                            const std::vector<std::string>& replaces) override {
    ppSetIncludeReplaces(searches, replaces);
  }
  void PpSetInterruptStyle(int code) override { ppSetInterruptStyle(code); }
  void PpCompilerExtension(const std::string& name) override { ppCompilerExtension(name.c_str()); }
  // A null library is passed on unchanged.
  void PpAddFile(const std::string& name, int language, int header, const char* library) override {
    ppAddFile(name.c_str(), language, header, library);
  }
  // Returns the file loop's status, which kencAddFiles and then kencParse hand back; 33 means the
  // host cancelled.
  int PpParseFileList() override { return pp_parseFileList(); }
  void PpCancel() override { ppCancel(); }
  // RepcCancel and MetricsCsvCancel are not overridden, so here they keep the base class's empty
  // operations.
  void ReportCancel() override { reportCancel(); }
  void MacroDefine(const std::string& text, int nameValue, int project) override {
    macroDefine(text.c_str(), nameValue, project);
  }
  void MacroUndefine(const std::string& name) override { macroUndefine(name.c_str()); }
  void AsmOption(const std::string& v) override { asmOption(v.c_str()); }
  void LexCompilerIgnore(const std::string& v) override { lexCompilerIgnore(v.c_str()); }
  void LexCompilerInterrupt(int code) override { lexCompilerInterrupt(code); }
  void LexCompilerType(const std::string& v) override { lexCompilerType(v.c_str()); }
  void AsmEndasmExtension(const std::string& v) override { asmEndasmExtension(v.c_str()); }
  void LexCompilerExtension(const std::string& v) override { lexCompilerExtension(v.c_str()); }
  void ParsCasmExtension(const std::string& v) override { parsCasmExtension(v.c_str()); }
};

// The built-in instance. kencModulesSet never replaces it; an installed object only takes
// precedence over it.
AnalyzerModules g_analyzer;
// Null means the built-in instance is used. The object stored here belongs to whoever called
// kencModulesSet.
KencModules* g_modules = nullptr;

}  // namespace

// After kencModulesSet(nullptr), this returns &g_analyzer again.
KencModules* kencModules() { return g_modules ? g_modules : &g_analyzer; }

void kencModulesSet(KencModules* modules) { g_modules = modules; }
