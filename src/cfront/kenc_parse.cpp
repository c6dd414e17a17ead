/*
 * Drives one C/C++ analysis. kencParse runs its steps in a fixed order: AnalyzeBegin, a save when
 * the Visual C++ sync changed the settings, CheckStates, kencParse_stage1, kencAddFiles,
 * kencParseFinish, Save and AnalyzeEnd. Stage 1 resets the modules and pushes the project settings
 * into them. kencAddFiles queues the chosen files, each with its language, header flag and
 * library, then runs the preprocessor's file loop. The assembler project in g_driver is shared by
 * these steps: stage 1 creates it, kencAddFiles gives it the project files, and kencParseFinish
 * deletes it. The language helpers read the extension lists from the project and fall back to C++
 * when nothing else decides.
 */
#include "cfront/kenc_parse.h"

#include <cstring>
#include <string>
#include <vector>

#include "cfront/preprocessor/comp.h"
#include "cfront/preprocessor/ctoken.h"
#include "cfront/preprocessor/file.h"
#include "cfront/parser/id.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/kenc_modules.h"
#include "cfront/kenc_project.h"
#include "util/system/debug.h"
#include "util/system/fil.h"
#include "util/text/str.h"

// kencParseFinish stores this text through SetVersion.
const char* const kKencVersion = "1.4 (Build 410) ";

namespace {

struct DriverState {
  // Owned by the driver. It is null when the project names no assembler or no assembler project
  // was created for its dialect.
  KencAsmProject* asmProject = nullptr;
  // The last values read by kencFileLanguage.
  std::string assembler, extAsm, extC, extCpp;
};

DriverState g_driver;

// debugFlagLookup receives this variable's address in typeInitOnce, as the flag type:trace.
int g_typeTrace = 0;

}  // namespace

// A nonzero AnalyzeBegin status returns at once. Otherwise the file loop's status wins when it is
// nonzero, and AnalyzeEnd's status is returned when it is not. For example, a cancel gives 33, yet
// kencParseFinish, Save and AnalyzeEnd still run first, so the modules are finished and the
// callback is cleared.
int kencParse(KencHostCallback callback, int rebuild, const char* file) {
  KencProject* project = kencProject();
  int status = project->AnalyzeBegin();
  if (status != 0) return status;
  if (kencModules()->MsvcSync()) project->Save();
  project->CheckStates();
  kencParse_stage1(callback);
  int result = kencAddFiles(rebuild, file);
  kencParseFinish();
  project->Save();
  int ended = project->AnalyzeEnd();
  return result != 0 ? result : ended;
}

void kencParse_stage1(KencHostCallback callback) {
  KencProject* p = kencProject();
  KencModules* m = kencModules();
  // kencSetCallback first runs kencModulesInit, so the one-time set-up comes before the resets
  // below. The callback stays installed until kencParseFinish clears it.
  kencSetCallback(callback, KENC_RUN_ANALYZE);

  // Every reset comes before any setting is pushed, so each module is configured only after it has
  // been reset.
  m->Reset(KencModule::Asm);
  m->Reset(KencModule::Decl);
  fileRegexIgnoresReset();
  inclReset();
  m->Reset(KencModule::Lex);
  m->Reset(KencModule::Macro);
  m->Reset(KencModule::Met);
  m->Reset(KencModule::Pars);
  m->Reset(KencModule::Pp);
  m->Reset(KencModule::Scan);

  // The order below matters where a step builds on another: the compiler's
  // macros come before the Visual C++ ones, the undefinitions and the
  // project's own, so that later definitions of a name win.
  delete g_driver.asmProject;  // left over only when a run did not finish
  g_driver.asmProject = nullptr;
  std::string assembler = p->Assembler();
  // An empty Assembler key creates no assembler project, and every later asmProject step is then
  // skipped.
  if (!assembler.empty()) g_driver.asmProject = m->CreateAssemblerProject(assembler);
  KencAsmProject* asmProject = g_driver.asmProject;
  if (asmProject) {
    m->PpSetAsmProject(asmProject);
    asmProject->SetSaveMacroExpansionText(p->Flag(KencFlag::SaveMacroExpansionText));
  }
  m->Setting(KencSetting::PpAddFoundInclude, p->Flag(KencFlag::AddFoundInclude));
  m->Setting(KencSetting::PpAddFoundSysInclude, p->Flag(KencFlag::AddFoundSysInclude));
  // Any nonzero comment style turns comment association on; the style value itself is not passed
  // on.
  m->Setting(KencSetting::DeclCommentAssociation, p->CommentStyle() != 0 ? 1 : 0);
  m->Setting(KencSetting::PpNestedComment, p->Flag(KencFlag::NestedComment));
  std::string compiler = p->Compiler();
  // An empty compiler name is passed as null.
  compSelect(compiler.empty() ? nullptr : compiler.c_str());
  for (const std::string& d : p->MSVCDefines()) m->MacroDefine(d, 1, 1);
  for (const std::string& u : p->Undefines()) m->MacroUndefine(u);
  for (const std::string& d : p->Defines(0)) m->MacroDefine(d, 1, 1);
  // One project flag controls include caching in both the declaration layer and the macro table.
  int cacheInclude = p->Flag(KencFlag::CacheInclude);
  m->Setting(KencSetting::DeclCacheInclude, cacheInclude);
  m->Setting(KencSetting::MacroCacheInclude, cacheInclude);
  m->Setting(KencSetting::DeclCreateSpecialMembers, p->Flag(KencFlag::CreateSpecialMembers));
  inclSetLazy(p->Flag(KencFlag::LazyInclude));
  inclSetNoCase(p->Flag(KencFlag::NoCaseInclude));
  inclSetSystemAsUser(p->Flag(KencFlag::SystemAsUserInclude));
  if (asmProject) {
    asmProject->SetLazyInclude(p->Flag(KencFlag::LazyInclude));
    asmProject->SetNoCaseInclude(p->Flag(KencFlag::NoCaseInclude));
    asmProject->SetSystemAsUserInclude(p->Flag(KencFlag::SystemAsUserInclude));
  }
  // Built here, consulted through kencIsIgnoredMissingInclude while the file loop runs, and
  // destroyed in kencParseFinish.
  kenc_ignoredNew();
  for (const std::string& name : p->IgnoredMissingIncludes()) kenc_ignoredAdd(name.c_str());
  std::vector<std::string> searches, replaces;
  // The two lists are filled side by side, and the same pair goes to the preprocessor and to the
  // assembler project.
  p->IncludeReplaces(searches, replaces);
  m->PpSetIncludeReplaces(searches, replaces);
  if (asmProject) asmProject->SetSearchReplace(searches, replaces);
  // Includes imported from Visual C++ stay out when their import is off.
  for (const std::string& dir : p->Includes(p->Flag(KencFlag::MSVCImportIncludes))) {
    inclAddProjectPath(dir.c_str());
    if (asmProject) asmProject->AddIncludePath(dir);
  }
  for (const std::string& name : p->AutoIncludes(1)) m->PpSetAutoInclude(name);
  std::string compilerInclude = p->CompilerInclude();
  // The project's CompilerInclude, when set, is added before the selected compiler's own include
  // directories.
  if (!compilerInclude.empty()) inclAddSystemPath(compilerInclude.c_str());
  for (const std::string& dir : compIncludeDirs()) inclAddSystemDir(dir.c_str());
  m->Setting(KencSetting::DeclStoreLocalObjectRefs, p->Flag(KencFlag::StoreLocalObjectRefs));
  m->Setting(KencSetting::MetOldCountLineCode, p->Flag(KencFlag::MetricOldCountLineCode));
  m->Setting(KencSetting::DeclStoreParameterRefs, p->Flag(KencFlag::StoreParameterRefs));
  m->Setting(KencSetting::PpStoreInactiveRefs, p->Flag(KencFlag::StoreInactiveRefs));
  m->Setting(KencSetting::PpSaveMacroExpansionText, p->Flag(KencFlag::SaveMacroExpansionText));
  m->Setting(KencSetting::PpStoreMacroFinalExpansionRefs,
             p->Flag(KencFlag::StoreMacroFinalExpansionRefs));
  m->Setting(KencSetting::PpStoreMacroExpansionRefs, p->Flag(KencFlag::StoreMacroExpansionRefs));
  m->Setting(KencSetting::DeclSaveDuplRefs, p->Flag(KencFlag::SaveDuplRefs));
  // This flag decides whether code 20, an undefined macro in a condition, is sent.
  kenc_setWarnUndefinedMacro(p->Flag(KencFlag::WarnUndefinedMacro));
}

int kencAddFiles(int rebuild, const char* file) {
  KencProject* p = kencProject();
  // The database is read first, because Sources and SourceStates come from it.
  p->DbRead();
  // Imported Visual C++ sources stay out when their import is off.
  int withImported = p->Flag(KencFlag::MSVCImportSources);
  std::vector<std::string> files;
  if (rebuild) {
    files = p->Sources(withImported);
    for (const std::string& f : files) kencAddFile(f.c_str());
  } else if (file) {
    files = p->Sources(withImported);
    kencAddFile(file);
  } else {
    for (const KencFileState& s : p->SourceStates()) {
      files.push_back(s.name);
      // A source in state 2, 3 or 4 is queued. A source in state 5 is reported with code 23 and
      // not analysed. Any other state does neither, although the name still joins the include
      // lookup.
      if (s.state == 2 || s.state == 3 || s.state == 4) kencAddFile(s.name.c_str());
      else if (s.state == 5) kencMsgSourceMissing(s.name.c_str());
    }
  }
  // Every project file takes part in the lazy include lookup, also those
  // not analysed in this run.
  for (const std::string& f : files) {
    inclProjectAddFile(f.c_str());
    if (g_driver.asmProject) g_driver.asmProject->AddProjectFile(f);
  }
  // Returns the file loop's status, such as 33 when the host cancels.
  return kencModules()->PpParseFileList();
}

void kencAddFile(const char* file) {
  if (!file) return;
  KencProject* p = kencProject();
  int language;
  int byContent = 0;
  // In a multi-language project, dialect 4 gives C and any other dialect gives C++. byContent
  // stays 0 on this path, so no code 6 is sent.
  if (p->IsMultiLanguage()) language = p->FileDialect(file) == 4 ? 1 : 2;
  else language = kencFileLanguage(file, &byContent);
  // An empty library name is passed to PpAddFile as null.
  std::string library = p->Library(file);
  if (byContent) kencMsgFileLanguage(file, language);
  kencModules()->PpAddFile(file, language, kencIsHeader(file),
                           library.empty() ? nullptr : library.c_str());
}

// Finish order matters here: the assembler project is deleted first, then the modules are
// finished, then the expected-missing-include table is destroyed, and the callback is cleared
// last.
void kencParseFinish() {
  KencModules* m = kencModules();
  if (g_driver.asmProject) {
    delete g_driver.asmProject;
    g_driver.asmProject = nullptr;
  }
  kencProject()->SetVersion(kKencVersion);
  m->Finish(KencModule::Decl);
  inclFinish();
  m->Finish(KencModule::Lex);
  m->Finish(KencModule::Macro);
  m->Finish(KencModule::Met);
  m->Finish(KencModule::Pars);
  m->Finish(KencModule::Pp);
  m->Finish(KencModule::Scan);
  kenc_ignoredDestroy();
  kencClearCallback();
}

int kencIsHeader(const char* file) {
  if (!file || !*file) return 0;
  const char* ext = filNameExt(file);
  if (!ext) return 0;
  std::string extension = ext;  // filNameExt's slot is shared
  // Header detection always ignores the case of the extension.
  return kencExtensionInList(extension.c_str(), kencProject()->ExtHeader().c_str(), 1);
}

// The list is walked by skipping runs of '.', ',' and blanks, then comparing each item's length
// and text. For example, extension "h" with the list ".h, .hpp" skips ".", finds "h" of length 1
// and returns 1, while "hp" fails against "hpp" on length. An empty extension or a null list gives
// 0.
int kencExtensionInList(const char* extension, const char* list, int noCase) {
  int n = strLen(extension);
  if (n == 0 || !list) return 0;
  for (const char* p = list; *p;) {
    size_t skip = std::strspn(p, "., ");
    p += skip;
    size_t len = std::strcspn(p, "., ");
    if (len == static_cast<size_t>(n) &&
        (noCase ? strNICmp(p, extension, n) : strNCmp(p, extension, n)) == 0)
      return 1;
    p += len;
  }
  return 0;
}

// Only a stored language of -1 or 2 leads to an extension lookup. A stored 1 gives C, and any
// other value gives C++.
int kencFileLanguage(const char* file, int* byContent) {
  if (byContent) *byContent = 0;
  if (!file) return 2;
  KencProject* p = kencProject();
  int language = p->Language(file);
  bool undecided = language == -1 || language == 2;
  const char* ext = filNameExt(file);
  // An undecided file with no extension is C++.
  if (undecided && !ext) return 2;
  if (undecided) {
    std::string extension = ext;
    // The file's own language is replaced by the project-wide one, which gates the C and C++ lists
    // below.
    language = p->Language({});
    g_driver.assembler = p->Assembler();
    g_driver.extAsm = p->ExtAsm();
    g_driver.extC = p->ExtC();
    g_driver.extCpp = p->ExtCpp();
    const char* e = extension.c_str();
    // An exact match anywhere wins over one that ignores case.
    for (int noCase = 0; noCase <= 1; ++noCase) {
      if (!g_driver.assembler.empty() && kencExtensionInList(e, g_driver.extAsm.c_str(), noCase))
        return 0;
      // When the project-wide language is not 2, the C and C++ lists are skipped, and the result
      // comes from the final return.
      if (language != 2) continue;
      bool cpp = kencExtensionInList(e, g_driver.extCpp.c_str(), noCase);
      bool c = kencExtensionInList(e, g_driver.extC.c_str(), noCase);
      if (cpp && c) {
        if (byContent) *byContent = 1;
        return fileLooksLikeCpp(file) ? 2 : 1;
      }
      if (cpp) return 2;
      if (c) return 1;
    }
  }
  // For example, an extension found in no list with project-wide language 1 gives C.
  return language == 1 ? 1 : 2;
}

void typeInitOnce() {
  // The static guard makes the flag be registered on the first call only.
  static bool registered = false;
  if (registered) return;
  registered = true;
  debugFlagLookup("type", "trace", DEBUG_TYPE_BOOL, &g_typeTrace);
}

// Follows next until it reaches null or comes back to the first part, so both a ring and a
// null-ended chain stop. It returns 1 at the first part whose kind is CTOK_STATIC.
int typeHasStatic(const IdPart* id) {
  if (!id) return 0;
  const IdPart* part = id;
  do {
    if (part->kind == CTOK_STATIC) return 1;
    part = part->next;
  } while (part && part != id);
  return 0;
}
