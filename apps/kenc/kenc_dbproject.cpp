/*
 * Implements the project interface over the C project settings and the open database's file
 * records. Each DbProject override forwards to one cProj or kdb project call, turning null texts
 * into empty strings and getter arrays into string vectors; kencDbProjectInstall registers one
 * static instance. kencSourceStates gives each project source a state from the disk and the
 * database, lets cProjDependsStates adjust those states, and appends database records that are
 * outside the project. kencPurgeFiles deletes non-system records that left the project or whose
 * file is gone, but only while the database is updating.
 */
#include "kenc/kenc_dbproject.h"

#include <cstring>

#include "kdb/kdb_db.h"
#include "kdb/kdb_fdb.h"
#include "kdb/kdb_project.h"
#include "kenc/kenc_db.h"
#include "lang/lang_c_proj.h"
#include "util/fil.h"

namespace {

// Null when no database state is current, which the callers treat as having no database.
KdbFdb* currentFdb() {
  kdbState* state = kdb_dbCurrentState();
  return state ? state->fdb : nullptr;
}

// Copies up to count names and skips null entries; a null array gives an empty vector.
std::vector<std::string> toVector(const char* const* items, int count) {
  std::vector<std::string> out;
  for (int i = 0; items && i < count; ++i)
    if (items[i]) out.emplace_back(items[i]);
  return out;
}

// A list from one of the profile's getters, called with (items, count).
template <typename Get>
std::vector<std::string> collect(Get get) {
  const char* const* items = nullptr;
  int count = 0;
  get(&items, &count);
  return toVector(items, count);
}

std::string orEmpty(const char* text) { return text ? text : ""; }

// The database's record of a project file, by stored or absolute name.
KdbFile* recordOf(KdbFdb* fdb, const std::string& name, const std::string& absName) {
  if (!fdb) return nullptr;
  // The stored name is tried before the absolute one.
  if (KdbFile* file = kdb_fFileLookup(fdb, name.c_str())) return file;
  return kdb_fFileLookupAbs(fdb, absName.c_str());
}

class DbProject : public KencProject {
 public:
  int AnalyzeBegin() override { return kencDbAnalyzeBegin(); }
  void AnalyzeEnd() override { kencDbAnalyzeEnd(); }
  void CheckStates() override { kencPurgeFiles(); }
  void Save() override { cProjSave(); }

  std::string Library(const std::string& file) override {
    return orEmpty(kdb_pGetLibrary(file.c_str()));
  }
  std::string FileNameAbs(const std::string& name) override {
    if (filIsAbs(name.c_str())) return name;
    return orEmpty(kdb_pFileNameAbs(name.c_str()));
  }

  // Finds the project key named by the flag's key and reads its number, starting from the flag's
  // default, so a getter that leaves the value alone yields the default. A missing key, or one
  // without a numeric getter, also yields the default.
  int Flag(KencFlag flag) override {
    const char* key = kencFlagKey(flag);
    int count = 0;
    const LangProjKey* keys = cProjKeys(&count);
    for (int i = 0; i < count; ++i)
      if (std::strcmp(keys[i].name, key) == 0 && keys[i].getNum) {
        int value = kencFlagDefault(flag);
        keys[i].getNum(nullptr, &value);
        return value;
      }
    return kencFlagDefault(flag);
  }
  int CommentStyle() override { return cProjGetCommentStyle(); }
  // An empty file name is passed on as null.
  int Language(const std::string& file) override {
    return cProjGetLanguage(file.empty() ? nullptr : file.c_str());
  }
  std::string Assembler() override { return orEmpty(cProjGetAssembler()); }
  std::string Compiler() override {
    const char* name = nullptr;
    cProjGetCompiler(&name);
    return orEmpty(name);
  }
  std::string CompilerInclude() override {
    const char* include = nullptr;
    cProjGetCompilerInclude(&include);
    return orEmpty(include);
  }
  std::string ExtAsm() override { return orEmpty(cProjGetExtAsm()); }
  std::string ExtC() override { return orEmpty(cProjGetExtC()); }
  std::string ExtCpp() override { return orEmpty(cProjGetExtCpp()); }
  std::string ExtHeader() override { return orEmpty(cProjGetExtHeader()); }

  // Each list getter goes through collect, which copies the names into strings before returning.
  std::vector<std::string> Defines(int full) override {
    return collect([=](auto items, auto count) { cProjGetDefines(items, count, nullptr, full); });
  }
  std::vector<std::string> MSVCDefines() override {
    return collect([](auto items, auto count) { cProjGetMSVCDefines(nullptr, items, count); });
  }
  std::vector<std::string> Undefines() override {
    return collect([](auto items, auto count) { cProjGetUndefines(items, count); });
  }
  std::vector<std::string> Includes(int full) override {
    return collect([=](auto items, auto count) { cProjGetIncludes(items, count, nullptr, full); });
  }
  std::vector<std::string> AutoIncludes(int full) override {
    return collect([=](auto items, auto count) { cProjGetAutoIncludes(items, count, nullptr, full); });
  }
  std::vector<std::string> IgnoredMissingIncludes() override {
    return collect([](auto items, auto count) { cProjGetIgnoredMissingIncludes(items, count); });
  }
  // Both lists come from one call with a shared count, so searches and replaces pair up by
  // position.
  void IncludeReplaces(std::vector<std::string>& searches,
                       std::vector<std::string>& replaces) override {
    const char* const* s = nullptr;
    const char* const* r = nullptr;
    int count = 0;
    cProjGetIncludeReplaces(&s, &r, &count);
    searches = toVector(s, count);
    replaces = toVector(r, count);
  }
  std::vector<std::string> Sources(int withImported) override {
    const char* const* names = nullptr;
    int count = 0;
    cProjGetSources(&names, &count, 1, withImported);
    return toVector(names, count);
  }
  std::vector<KencFileState> SourceStates() override { return kencSourceStates(true); }

  void SetVersion(const std::string& text) override { cProjSetVersion(text.c_str()); }
  void AddFile(const std::string& file) override { cProjAddFile(file.c_str()); }
  void IncludeAdd(const std::string& directory) override {
    cProjIncludeAdd(directory.c_str(), nullptr);
  }
  void IncludeignoreAdd(const std::string& name) override { cProjIncludeignoreAdd(name.c_str()); }
  void SetWarnMissingInclude(int value) override { cProjSetWarnMissingInclude(value); }
};

}  // namespace

// A function-local static lives until the program ends, so the pointer handed to kencProjectSet
// stays valid; every call installs the same object.
void kencDbProjectInstall() {
  static DbProject project;
  kencProjectSet(&project);
}

// A source gets 5 when its file is missing on disk, 4 when the file exists but has no record, 1
// when the record's nonzero modification time equals the file's, and 2 otherwise. Example: a file
// time of 1000 with a record of 1000 gives 1, while a record time of 0 gives 2. Names are absolute
// or as stored, as the flag asks.
std::vector<KencFileState> kencSourceStates(bool absolute) {
  std::vector<KencFileState> out;
  KdbFdb* fdb = currentFdb();
  const char* const* stored = nullptr;
  int count = 0;
  cProjGetSources(&stored, &count, 0, 1);
  std::vector<std::string> names = toVector(stored, count);
  std::vector<const KdbFile*> known;
  for (const std::string& name : names) {
    std::string abs = orEmpty(kdb_pFileNameAbs(name.c_str()));
    KdbFile* record = recordOf(fdb, name, abs);
    if (record) known.push_back(record);
    int state;
    if (!filExists(abs.c_str())) state = 5;
    else if (!record) state = 4;
    else if (static_cast<uint32_t>(filModTime(abs.c_str())) == record->modTime && record->modTime)
      state = 1;
    else state = 2;
    out.push_back({absolute ? abs : name, state});
  }
  // Staleness spreads along the files' recorded dependencies.
  std::vector<const char*> view;
  std::vector<int> states;
  for (const KencFileState& s : out) {
    view.push_back(s.name.c_str());
    states.push_back(s.state);
  }
  // Skipped for an empty project.
  if (!out.empty()) cProjDependsStates(view.data(), states.data(), static_cast<int>(out.size()));
  for (size_t i = 0; i < out.size(); ++i) out[i].state = states[i];
  if (fdb)
    for (const KdbFile& file : fdb->files) {
      bool inProject = false;
      for (const KdbFile* k : known) inProject = inProject || k == &file;
      if (!inProject && !kdb_fFileIsSystem(const_cast<KdbFile*>(&file)))
        out.push_back({absolute ? file.absName : file.name, 6});
    }
  return out;
}

// Acts only while the database is updating. Collects the records first, since deleting changes the
// file list.
void kencPurgeFiles() {
  KdbFdb* fdb = currentFdb();
  if (!fdb || !kdb_fDbIsUpdating(fdb)) return;
  std::vector<KdbFile*> gone;
  for (KdbFile& file : fdb->files) {
    bool system = kdb_fFileIsSystem(&file) != 0;
    // A record counts as part of the project under either its stored name or its absolute name.
    bool inProject = kdb_pFileFind(file.name.c_str()) || kdb_pFileFind(file.absName.c_str());
    if (!system && (!inProject || !filExists(file.absName.c_str()))) gone.push_back(&file);
  }
  for (KdbFile* file : gone) kdb_fFileDelete(file);
}
