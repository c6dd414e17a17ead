// The database and the C/C++ project settings, as the analysis driver, the
// host callback module and the include lookup see them.
//
// The driver does not talk to the database modules directly: it reads and
// writes the project through one KencProject object. The base class is the
// behaviour with no database open (an analysis pass begins with status 0,
// every getter gives its key's default, every setter does nothing); the
// adapter over the open database overrides all of it, and tests install an
// in-memory project.
//
// Lists come back as std::vector and texts as std::string; an absent text is
// the empty string.
#pragma once

#include <string>
#include <vector>

// Byte keys of the C/C++ project that the analyzer reads.
enum class KencFlag {
  AddFoundInclude,               // C_AddFoundInclude (0)
  AddFoundSysInclude,            // C_AddFoundSysInclude (0)
  NestedComment,                 // C_NestedComment (0)
  CacheInclude,                  // C_CacheInclude (1)
  CreateSpecialMembers,          // C_CreateSpecialMembers (0)
  LazyInclude,                   // C_LazyInclude (1)
  NoCaseInclude,                 // C_NoCaseInclude (0)
  SystemAsUserInclude,           // C_SystemAsUserInclude (1)
  StoreLocalObjectRefs,          // C_StoreLocalObjectRefs (1)
  MetricOldCountLineCode,        // C_MetricOldCountLineCode (0)
  StoreParameterRefs,            // C_StoreParameterRefs (1)
  StoreInactiveRefs,             // C_StoreInactiveRefs (1)
  SaveMacroExpansionText,        // C_SaveMacroExpansionText (0)
  StoreMacroFinalExpansionRefs,  // C_StoreMacroFinalExpansionRefs (1)
  StoreMacroExpansionRefs,       // C_StoreMacroExpansionRefs (0)
  SaveDuplRefs,                  // SaveDuplRefs (0)
  WarnUndefinedMacro,            // C_WarnUndefinedMacro (1)
  MSVCImportIncludes,            // C_MSVCImportIncludes (1)
  MSVCImportSources,             // C_MSVCImportSources (1)
  MSVCSync,                      // C_MSVCSync (0)
};

// The key's name ("C_LazyInclude") and its value when unset.
const char* kencFlagKey(KencFlag flag);
int kencFlagDefault(KencFlag flag);

// A project file with its state: 1 up to date, 2 changed since its analysis,
// 3 (multi-language databases), 4 not yet analysed, 5 missing on disk,
// 6 only in the database, 0 unknown.
struct KencFileState {
  std::string name;
  int state = 0;
};

class KencProject {
 public:
  virtual ~KencProject() = default;

  // The analysis pass of the open database: the status of its start (0 when
  // no database is open), and its end.
  virtual int AnalyzeBegin() { return 0; }
  virtual int AnalyzeEnd() { return 0; }
  // Reloads the settings from the database's project block.
  virtual void DbRead() {}
  // Drops the records of files that left the project or vanished from disk.
  virtual void CheckStates() {}
  // Writes the settings into the database.
  virtual void Save() {}

  virtual bool IsMultiLanguage() { return false; }
  // In a multi-language database: the file's dialect (4 C, 5 C++, others).
  virtual int FileDialect(const std::string& file);
  // The file's Library key, empty when it has none.
  virtual std::string Library(const std::string& file);
  // A relative name joined to the open database's directory; an absolute one
  // unchanged. Without a database the current directory stands in for it.
  virtual std::string FileNameAbs(const std::string& name);

  virtual int Flag(KencFlag flag) { return kencFlagDefault(flag); }
  // Comment association: 0 never, 1 before, 2 after (2 when unset).
  virtual int CommentStyle() { return 2; }
  // Language of the project (file empty: 0 C++, 1 C, 2 mixed; unset 2) or of
  // one file (unset -1).
  virtual int Language(const std::string& file) { return file.empty() ? 2 : -1; }
  virtual std::string Assembler() { return {}; }
  virtual std::string Compiler() { return {}; }
  // C_CompilerInclude, else the selected compiler definition's Include entry.
  virtual std::string CompilerInclude() { return {}; }
  virtual std::string ExtAsm() { return "s"; }
  virtual std::string ExtC() { return "c"; }
  virtual std::string ExtCpp() { return "cpp cc cxx"; }
  virtual std::string ExtHeader() { return "h hpp hxx H"; }

  // Project-level lists. For Defines, Includes and AutoIncludes, full 1 is
  // the whole list; full 0 with C_MSVCSync on leaves out the entries that the
  // Visual C++ import put there.
  virtual std::vector<std::string> Defines(int /*full*/) { return {}; }
  virtual std::vector<std::string> MSVCDefines() { return {}; }
  virtual std::vector<std::string> Undefines() { return {}; }
  virtual std::vector<std::string> Includes(int /*full*/) { return {}; }
  virtual std::vector<std::string> AutoIncludes(int /*full*/) { return {}; }
  virtual std::vector<std::string> IgnoredMissingIncludes() { return {}; }
  // The parallel lists IncludeSearches and IncludeReplaces.
  virtual void IncludeReplaces(std::vector<std::string>& searches,
                               std::vector<std::string>& replaces) {
    searches.clear();
    replaces.clear();
  }
  // The project's source files; withImported 0 with C_MSVCSync on leaves out
  // the files of the Visual C++ import.
  virtual std::vector<std::string> Sources(int /*withImported*/) { return {}; }
  // Every project file with its state.
  virtual std::vector<KencFileState> SourceStates() { return {}; }
  // A source file's own Defines, Includes and AutoIncludes keys.
  virtual std::vector<std::string> FileDefines(const std::string& /*file*/) { return {}; }
  virtual std::vector<std::string> FileIncludes(const std::string& /*file*/) { return {}; }
  virtual std::vector<std::string> FileAutoIncludes(const std::string& /*file*/) { return {}; }

  virtual void SetVersion(const std::string& /*text*/) {}
  virtual void AddFile(const std::string& /*file*/) {}
  // Appends a directory to the project's Includes.
  virtual void IncludeAdd(const std::string& /*directory*/) {}
  // Appends a name to C_IgnoredMissingIncludes.
  virtual void IncludeignoreAdd(const std::string& /*name*/) {}
  virtual void SetWarnMissingInclude(int /*value*/) {}
  // The files a project file included in this analysis, stored as its
  // dependencies (replacing those stored before).
  virtual void SetIncludeDepends(const std::string& /*file*/, const std::vector<std::string>& /*includes*/) {}
};

// The installed project, or the built-in one that answers as with no database
// open. kencProjectSet(nullptr) goes back to the built-in one; the caller
// keeps ownership of what it installs.
KencProject* kencProject();
void kencProjectSet(KencProject* project);
