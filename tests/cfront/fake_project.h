// An in-memory C/C++ project standing in for the open database: settings in
// plain fields, and a log of the calls that change the database.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cfront/kenc_project.h"

// Construction makes this object the current project, and destruction clears that registration.
// Copying is deleted so one object owns the registration.
struct FakeProject : KencProject {
  // AnalyzeBegin returns this value, so a test can choose whether starting an analysis succeeds.
  int beginStatus = 0;
  // The entries appear in call order, so tests can check the sequence of database calls.
  std::vector<std::string> log;  // begin, msvc-save, check, dbread, save, version ..., end
  std::map<KencFlag, int> flags;
  std::map<std::string, int> fileLanguage;
  int projectLanguage = 2;
  std::string assembler, compiler, compilerInclude;
  std::string extAsm = "s", extC = "c", extCpp = "cpp cc cxx", extHeader = "h hpp hxx H";
  std::vector<std::string> defines, msvcDefines, undefines, includes, autoIncludes, ignored;
  std::vector<std::string> sources;
  std::vector<KencFileState> states;
  std::vector<int> definesFull, includesFull, sourcesWithImported;
  std::string version;
  std::map<std::string, std::vector<std::string>> depends;  // by SetIncludeDepends

  FakeProject() { kencProjectSet(this); }
  ~FakeProject() override { kencProjectSet(nullptr); }
  FakeProject(const FakeProject&) = delete;
  FakeProject& operator=(const FakeProject&) = delete;

  int AnalyzeBegin() override {
    log.push_back("begin");
    return beginStatus;
  }
  int AnalyzeEnd() override {
    log.push_back("end");
    return 0;
  }
  void DbRead() override { log.push_back("dbread"); }
  void CheckStates() override { log.push_back("check"); }
  void Save() override { log.push_back("save"); }

  int Flag(KencFlag f) override {
    auto it = flags.find(f);
    // A flag a test did not set falls back to kencFlagDefault.
    return it == flags.end() ? kencFlagDefault(f) : it->second;
  }
  int Language(const std::string& file) override {
    // An empty name asks for the project language. A file missing from fileLanguage gives -1.
    if (file.empty()) return projectLanguage;
    auto it = fileLanguage.find(file);
    return it == fileLanguage.end() ? -1 : it->second;
  }
  std::string Assembler() override { return assembler; }
  std::string Compiler() override { return compiler; }
  std::string CompilerInclude() override { return compilerInclude; }
  std::string ExtAsm() override { return extAsm; }
  std::string ExtC() override { return extC; }
  std::string ExtCpp() override { return extCpp; }
  std::string ExtHeader() override { return extHeader; }
  std::vector<std::string> Defines(int full) override {
    // Each call's argument is recorded in order, so tests can check which variant was asked for.
    // Includes and Sources do the same.
    definesFull.push_back(full);
    return defines;
  }
  std::vector<std::string> MSVCDefines() override { return msvcDefines; }
  std::vector<std::string> Undefines() override { return undefines; }
  std::vector<std::string> Includes(int full) override {
    includesFull.push_back(full);
    return includes;
  }
  // The argument is neither used nor recorded.
  std::vector<std::string> AutoIncludes(int) override { return autoIncludes; }
  std::vector<std::string> IgnoredMissingIncludes() override { return ignored; }
  std::vector<std::string> Sources(int withImported) override {
    sourcesWithImported.push_back(withImported);
    return sources;
  }
  std::vector<KencFileState> SourceStates() override { return states; }

  void SetVersion(const std::string& text) override {
    // Only the last text is kept, and the log shows just "version".
    version = text;
    log.push_back("version");
  }
  void AddFile(const std::string& file) override { log.push_back("add " + file); }
  void IncludeAdd(const std::string& dir) override { log.push_back("include " + dir); }
  void IncludeignoreAdd(const std::string& name) override { log.push_back("ignore " + name); }
  void SetWarnMissingInclude(int v) override { log.push_back("warn " + std::to_string(v)); }
  void SetIncludeDepends(const std::string& file, const std::vector<std::string>& includes) override {
    // This call is not logged. A repeated call for the same file replaces its list.
    depends[file] = includes;
  }
};
