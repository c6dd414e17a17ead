// The analyzer modules that the driver, the host callback module and the
// compiler definitions drive: the preprocessor's file table and loop, the
// macro table, the lexer, the parser, the declaration layer, the metrics, the
// token stream, the report runs and the assembler analyzer.
//
// The driver reaches them through one KencModules object, so that it decides
// the order of every step (which module is reset, configured and finished
// when) while each module keeps its own operations. The base class does
// nothing (a loop without files returns 0); the built-in instance passes the
// calls on to the modules that exist, and tests install a recording one.
#pragma once

#include <string>
#include <vector>

// Modules with a one-time set-up, a per-analysis reset or a finish.
enum class KencModule {
  Asm,     // inline assembler blocks: asmInitOnce, asmReset
  Decl,    // declarations: decl_init, decl_reset
  Id,      // identifier lists: idInitOnce
  Lex,     // lexer: lexInitOnce, lexInit, lexFinish
  Macro,   // macro table: macro_debugInit, macroInit, macroFinish
  Met,     // metrics: metInitOnce, metReset (also its finish)
  Pars,    // parser: parsInitOnce, parsSetUp, parsFinish
  Pp,      // preprocessor: pp_debugInit, ppInit, ppFinish
  Report,  // report run: report_InitOnce
  Scan,    // token stream: scanInitOnce, scanInit, scanFinish
};

// Integer settings that the first analysis stage pushes into the modules.
enum class KencSetting {
  PpAddFoundInclude,               // ppSetAddFoundInclude
  PpAddFoundSysInclude,            // ppSetAddFoundSysInclude
  DeclCommentAssociation,          // decl_setCommentAssociation
  PpNestedComment,                 // ppSetNestedComment
  DeclCacheInclude,                // decl_setCacheInclude
  MacroCacheInclude,               // macroSetCacheInclude
  DeclCreateSpecialMembers,        // decl_setCreateSpecialMembers
  DeclStoreLocalObjectRefs,        // decl_setStoreLocalObjectRefs
  MetOldCountLineCode,             // metSetOldCountLineCode
  DeclStoreParameterRefs,          // decl_setStoreParameterRefs
  PpStoreInactiveRefs,             // ppSetStoreInactiveRefs
  PpSaveMacroExpansionText,        // ppSetSaveMacroExpansionText
  PpStoreMacroFinalExpansionRefs,  // ppSetStoreMacroFinalExpansionRefs
  PpStoreMacroExpansionRefs,       // ppSetStoreMacroExpansionRefs
  DeclSaveDuplRefs,                // decl_setSaveDuplRefs
};

// The assembler project of one analysis (the assembler analyzer's project for
// the dialect named by the project key Assembler). Deleted by the driver at
// the end of the analysis.
class KencAsmProject {
 public:
  virtual ~KencAsmProject() = default;
  virtual void SetSaveMacroExpansionText(int /*flag*/) {}
  virtual void SetLazyInclude(int /*flag*/) {}
  virtual void SetNoCaseInclude(int /*flag*/) {}
  virtual void SetSystemAsUserInclude(int /*flag*/) {}
  virtual void SetSearchReplace(const std::vector<std::string>& /*searches*/,
                                const std::vector<std::string>& /*replaces*/) {}
  virtual void AddIncludePath(const std::string& /*text*/) {}
  virtual void AddProjectFile(const std::string& /*path*/) {}
  // Analyses one project file written in assembler.
  virtual void Analyze(const std::string& /*path*/) {}
};

class KencModules {
 public:
  virtual ~KencModules() = default;

  virtual void InitOnce(KencModule /*module*/) {}
  virtual void Reset(KencModule /*module*/) {}
  virtual void Finish(KencModule /*module*/) {}

  // Brings imported Visual C++ projects up to date; true when the project
  // settings changed.
  virtual bool MsvcSync() { return false; }

  // A new assembler project for the dialect, or none for an unknown one.
  virtual KencAsmProject* CreateAssemblerProject(const std::string& /*dialect*/) {
    return nullptr;
  }
  virtual void PpSetAsmProject(KencAsmProject* /*project*/) {}

  virtual void Setting(KencSetting /*setting*/, int /*value*/) {}
  virtual void MacroDefine(const std::string& /*text*/, int /*project*/, int /*global*/) {}
  virtual void MacroUndefine(const std::string& /*name*/) {}
  virtual void PpSetAutoInclude(const std::string& /*name*/) {}
  virtual void PpSetIncludeReplaces(const std::vector<std::string>& /*searches*/,
                                    const std::vector<std::string>& /*replaces*/) {}

  // Receivers of a compiler definition's lists.
  virtual void AsmOption(const std::string& /*option*/) {}
  virtual void LexCompilerIgnore(const std::string& /*word*/) {}
  virtual void LexCompilerInterrupt(int /*code*/) {}
  virtual void PpSetInterruptStyle(int /*code*/) {}
  virtual void LexCompilerType(const std::string& /*word*/) {}
  virtual void AsmEndasmExtension(const std::string& /*name*/) {}
  virtual void LexCompilerExtension(const std::string& /*name*/) {}
  virtual void ParsCasmExtension(const std::string& /*name*/) {}
  virtual void PpCompilerExtension(const std::string& /*name*/) {}

  // The preprocessor's file table and per-file loop: ppAddFile and
  // pp_parseFileList (0, a file finish's status, or 33 when cancelled).
  virtual void PpAddFile(const std::string& /*name*/, int /*language*/, int /*header*/,
                         const char* /*library*/) {}
  virtual int PpParseFileList() { return 0; }

  // Stop requests of the four kinds of run.
  virtual void PpCancel() {}          // analysis
  virtual void ReportCancel() {}      // C reports
  virtual void RepcCancel() {}        // class documentation
  virtual void MetricsCsvCancel() {}  // metrics export
};

// The installed modules, or the built-in ones over the analyzer's modules.
// kencModulesSet(nullptr) goes back to the built-in ones; the caller keeps
// ownership of what it installs.
KencModules* kencModules();
void kencModulesSet(KencModules* modules);
