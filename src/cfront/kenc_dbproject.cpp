/*
 * Exposes the C/C++ project settings of the open database to the analysis driver through the
 * KencProject interface. Each override forwards to a cProj or kdb call, turning null strings into
 * "" and the C arrays of strings the profile hands out into vectors through kencStrings and
 * collect. kencDbProjectInstall installs the language profiles once and hands one function-local
 * DbProject to kencProjectSet, so every call the driver makes lands on that single object.
 */
#include "cfront/kenc_dbproject.h"

#include <cstring>
#include <string>
#include <vector>

#include "cfront/kenc_project.h"
#include "kdb/kdb.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/lang_profiles.h"
#include "util/system/fil.h"

// Copies up to count items and skips null entries, and a null array gives an empty list. For
// example, {"a", null, "b"} with count 3 gives {"a","b"}.
std::vector<std::string> kencStrings(const char* const* items, int count) {
  std::vector<std::string> out;
  for (int i = 0; items && i < count; ++i)
    if (items[i]) out.emplace_back(items[i]);
  return out;
}

namespace {

// A list from one of the profile's getters, called with (items, count).
template <typename Get>
std::vector<std::string> collect(Get get) {
  // Starts as null and 0, so a getter that sets neither yields an empty list.
  const char* const* items = nullptr;
  int count = 0;
  get(&items, &count);
  return kencStrings(items, count);
}

std::string orEmpty(const char* text) { return text ? text : ""; }

class DbProject : public KencProject {
 public:
  int AnalyzeBegin() override { return kdbAnalyzeBegin(); }
  int AnalyzeEnd() override { return kdbAnalyzeEnd(); }
  void CheckStates() override { cProjCheckStates(); }
  void Save() override { cProjSave(); }

  std::string Library(const std::string& file) override {
    return orEmpty(kdb_pGetLibrary(file.c_str()));
  }
  std::string FileNameAbs(const std::string& name) override {
    // Absolute names are returned unchanged, and relative ones are resolved through the database.
    if (filIsAbs(name.c_str())) return name;
    return orEmpty(kdb_pFileNameAbs(name.c_str()));
  }

  // Finds the project key whose name matches the flag's key and reads its number into a value
  // seeded with the flag's default, so a getter that leaves the value untouched still yields the
  // default. With no matching key, or a key without a number getter, the default is returned.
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
  int Language(const std::string& file) override {
    // An empty file name is passed as null.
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

  std::vector<std::string> Defines(int full) override {
    // These pass a null file, while the File methods below pass the file's name with full set to
    // 1.
    return collect([=](auto items, auto count) { cProjGetDefines(items, count, nullptr, full); });
  }
  std::vector<std::string> MSVCDefines() override {
    // This getter takes its file argument first, before items and count.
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
  void IncludeReplaces(std::vector<std::string>& searches,
                       std::vector<std::string>& replaces) override {
    const char* const* s = nullptr;
    const char* const* r = nullptr;
    int count = 0;
    cProjGetIncludeReplaces(&s, &r, &count);
    searches = kencStrings(s, count);
    replaces = kencStrings(r, count);
  }
  std::vector<std::string> Sources(int withImported) override {
    const char* const* names = nullptr;
    int count = 0;
    // Passes 1 as the third argument of cProjGetSources and forwards withImported.
    cProjGetSources(&names, &count, 1, withImported);
    return kencStrings(names, count);
  }
  std::vector<KencFileState> SourceStates() override {
    const char* const* names = nullptr;
    const int* states = nullptr;
    int count = 0;
    // Names and states are paired by index, and a null name becomes "".
    cProjSourceStates(&names, &states, &count, 1);
    std::vector<KencFileState> out;
    for (int i = 0; i < count; ++i) out.push_back({orEmpty(names[i]), states[i]});
    return out;
  }

  // A file's own lists, with what the Visual C++ import put there.
  std::vector<std::string> FileDefines(const std::string& file) override {
    return collect([&](auto items, auto count) { cProjGetDefines(items, count, file.c_str(), 1); });
  }
  std::vector<std::string> FileIncludes(const std::string& file) override {
    return collect([&](auto items, auto count) { cProjGetIncludes(items, count, file.c_str(), 1); });
  }
  std::vector<std::string> FileAutoIncludes(const std::string& file) override {
    return collect([&](auto items, auto count) { cProjGetAutoIncludes(items, count, file.c_str(), 1); });
  }

  void SetVersion(const std::string& text) override { cProjSetVersion(text.c_str()); }
  void AddFile(const std::string& file) override { cProjAddFile(file.c_str()); }
  void IncludeAdd(const std::string& directory) override {
    cProjIncludeAdd(directory.c_str(), nullptr);
  }
  void IncludeignoreAdd(const std::string& name) override { cProjIncludeignoreAdd(name.c_str()); }
  void SetWarnMissingInclude(int value) override { cProjSetWarnMissingInclude(value); }
  // The c_str pointers stay valid for the call because includes outlives it.
  void SetIncludeDepends(const std::string& file, const std::vector<std::string>& includes) override {
    std::vector<const char*> names;
    for (const std::string& name : includes) names.push_back(name.c_str());
    cProjSetParseDepends(file.c_str(), names.data(), static_cast<int>(names.size()));
  }
};

}  // namespace

// The profiles are installed only on the first call, and later calls only hand the same static
// project to kencProjectSet again.
void kencDbProjectInstall() {
  static bool languagesInstalled = false;
  if (!languagesInstalled) {
    languagesInstalled = true;
    langInstall();
  }
  static DbProject project;
  kencProjectSet(&project);
}
