// The settings model shared by the profiles: dialect names, the source-file
// table of multi-language projects, file dialects and extensions,
// dependencies and the propagation of staleness.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "proj_test_support.h"
#include "util/system/fil.h"

namespace {

using projtest::texts;

// Dialect names exist only for codes 1 through 12, so 0 and 13 both give null. The dialect bit is
// a flag per dialect: 3, 9 and 12 give 1, 8 and 64, and a negative code gives 0.
TEST(LanguageDialect, NamesBitsAndParsing) {
  EXPECT_EQ(languageDialectName(0), nullptr);
  EXPECT_STREQ(languageDialectName(5), "C++");
  EXPECT_STREQ(languageDialectName(12), "Pascal");
  EXPECT_EQ(languageDialectName(13), nullptr);
  EXPECT_EQ(languageDialectBit(3), 1);
  EXPECT_EQ(languageDialectBit(9), 8);
  EXPECT_EQ(languageDialectBit(12), 64);
  EXPECT_EQ(languageDialectBit(-1), 0);

  // No database is open: "ada" and "fortran" take the defaults.
  const std::map<std::string, int> cases = {
      {"ada83", 1},   {"ADA_83", 1},       {"Ada95", 2},    {"ada_95", 2},     {"ada05", 3},     {"Ada_05", 3},
      {"C", 4},       {"c++", 5},          {"CPP", 5},      {"c#", 6},         {"cs", 6},        {"CSharp", 6},
      {"Delphi", 12}, {"fortran77", 7},    {"Fortran_77", 7}, {"fortran 77", 7}, {"FTN77", 7},   {"ftn_77", 7},
      {"f77", 7},     {"F_77", 7},         {"FTN_90", 8},   {"f90", 8},        {"fortran 95", 9}, {"f_95", 9},
      {"java", 10},   {"JOVIAL", 11},      {"pascal", 12},  {"ada", 2},        {"ftn", 7},       {"Fortran", 7},
      {"cplusplus", 0}, {"", 0},           {"f 77", 0},     {"ada 95", 0},
  };
  // The spelling is streamed into each failure so the failing table row can be told apart. Case
  // and an underscore or blank between name and number are accepted only in the listed forms:
  // "fortran 77" parses, but "f 77", "ada 95", "cplusplus" and the empty string give 0.
  for (const auto& [text, code] : cases) EXPECT_EQ(languageDialectParse(text.c_str()), code) << text;
  // A null text is accepted and parses to 0, like an unknown name.
  EXPECT_EQ(languageDialectParse(nullptr), 0);
}

// Each test starts from a fresh multi-language database in its own temporary directory, created
// with the language flags 1, 2 and 64.
class MlProjTest : public projtest::ProjTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first: it creates dir_, which createMulti reaches through path().
    ProjTest::SetUp();
    createMulti("multi.kdb", 1 | 2 | 64);
  }
};

TEST_F(MlProjTest, BareLanguageNamesFollowTheProjectDialect) {
  EXPECT_EQ(languageDialectParse("ada"), 2);
  // mlProjSetDialect returns 1 for the Ada and Fortran dialects tried here and 0 for C. After each
  // accepted call, the bare name parses to the dialect just set.
  EXPECT_EQ(mlProjSetDialect(LANG_DIALECT_ADA83), 1);
  EXPECT_EQ(languageDialectParse("ada"), 1);
  EXPECT_EQ(mlProjSetDialect(LANG_DIALECT_FORTRAN90), 1);
  EXPECT_EQ(languageDialectParse("FTN"), 8);
  EXPECT_EQ(mlProjSetDialect(LANG_DIALECT_C), 0);
  // A stored bare name means the default and does not loop.
  kdbProjectSet("Ada_Language", "Ada", nullptr, KDB_ACCESS_INTERNAL);
  EXPECT_EQ(languageDialectParse("ada"), 2);
}

TEST_F(MlProjTest, SourceTableIsCaseInsensitiveAndWrittenBackSorted) {
  // Adding returns non-null only for a new name. A spelling that differs in case, one that
  // resolves to the same absolute path, or null all return null.
  EXPECT_NE(mlProjFileAdd("src/b.c"), nullptr);
  EXPECT_NE(mlProjFileAdd("src/A.c"), nullptr);
  EXPECT_EQ(mlProjFileAdd("SRC/B.C"), nullptr);  // already present
  EXPECT_EQ(mlProjFileAdd("./src/b.c"), nullptr);  // the same absolute name
  EXPECT_EQ(mlProjFileAdd(nullptr), nullptr);
  // With 0 the stored, project-relative spelling comes back even for a differently cased query.
  // With 1 the absolute path under the test directory comes back, and an absolute query maps back
  // to the stored relative name.
  EXPECT_STREQ(mlProjFileName("src/B.c", 0), "src/b.c");
  std::string abs = path("src/b.c");
  EXPECT_STREQ(mlProjFileName("src/b.c", 1), abs.c_str());
  EXPECT_STREQ(mlProjFileName(abs.c_str(), 0), "src/b.c");
  EXPECT_EQ(mlProjFileName("", 0), nullptr);
  // Reopening writes the table and reads it back. Filter 63 lists both files in sorted order, and
  // the dirty flag is clear after loading.
  reopen();
  const char* const* names = nullptr;
  EXPECT_EQ(List(&names, 63, 0), 2);
  EXPECT_EQ(texts(names, 2), (std::vector<std::string>{"src/A.c", "src/b.c"}));
  EXPECT_EQ(mlProjFilesDirty(), 0);

  // Adding a file that is present changes nothing.
  mlProjAddFile("SRC/a.C");
  // A duplicate add, even in another case, leaves the dirty flag at 0. A case-insensitive delete
  // drops the count to 1 and sets the flag.
  EXPECT_EQ(mlProjFilesDirty(), 0);
  mlProjDeleteFile("src/a.c");
  EXPECT_EQ(List(nullptr, 63, 0), 1);
  EXPECT_EQ(mlProjFilesDirty(), 1);
}

TEST_F(MlProjTest, RelativeAndAbsoluteNames) {
  // Empty and null names give null. A relative name is joined to the test directory and ".." is
  // collapsed, so "x/../y/z.c" becomes dir_/y/z.c. An absolute name is returned unchanged.
  EXPECT_EQ(ConvertRELtoABS(""), nullptr);
  EXPECT_EQ(ConvertRELtoABS(nullptr), nullptr);
  EXPECT_STREQ(ConvertRELtoABS("x/../y/z.c"), path("y/z.c").c_str());
  EXPECT_STREQ(ConvertRELtoABS("/abs/f.c"), "/abs/f.c");
  EXPECT_STREQ(mlProjFileNameRel(path("sub/f.c").c_str()), "sub/f.c");
  EXPECT_STREQ(mlProjFileNameRel("rel/f.c"), "rel/f.c");
  // The path sits in a sibling of the test directory. Its expected relative form is "../" followed
  // by the tail starting at "other", that is "../other/f.c".
  std::string sibling = std::filesystem::path(dir_).parent_path().string() + "/other/f.c";
  EXPECT_STREQ(mlProjFileNameRel(sibling.c_str()), ("../" + sibling.substr(sibling.find("other"))).c_str());
  EXPECT_STREQ(mlProjFileNameRel("/x/f.c"), "/x/f.c");  // no common prefix
}

TEST_F(MlProjTest, FileDialectsFromLanguageAndExtensions) {
  mlProjFileAdd("main.C");
  mlProjFileAdd("unit.pas");
  mlProjFileAdd("pkg.ads");
  // With both ".c=C" and ".C=C++" stored, "main.C" takes the item whose key matches its case
  // exactly and gets 5 (C++).
  const char* both[] = {".c=C", ".C=C++"};
  kdbProjectSetList("Extensions", 2, both, nullptr, KDB_ACCESS_PRIVILEGED);
  EXPECT_EQ(mlProjFileDialect("main.C"), 5);  // the exact-case item first
  const char* one[] = {".c=C", ".pas=Pascal", ".ads=Ada"};
  // With only ".c=C" present, "main.C" matches that key ignoring case and gets 4.
  kdbProjectSetList("Extensions", 3, one, nullptr, KDB_ACCESS_PRIVILEGED);
  EXPECT_EQ(mlProjFileDialect("main.C"), 4);
  EXPECT_EQ(mlProjFileDialect("pkg.ads"), 2);
  // The ".ads=Ada" item names the bare language. It follows the project dialect: 2 by default, 1
  // once Ada83 is set.
  mlProjSetDialect(LANG_DIALECT_ADA83);
  EXPECT_EQ(mlProjFileDialect("pkg.ads"), 1);
  // A dialect set for the file itself overrides its extension, and a name outside the project gets
  // 0.
  mlProjSetFileDialect("main.C", LANG_DIALECT_CPP);
  EXPECT_EQ(mlProjFileDialect("main.C"), 5);
  EXPECT_EQ(mlProjFileDialect("absent.c"), 0);

  // Filter 63 lists all three files. Filter 64, the bit of dialect 12, and filter 2 each match
  // exactly one file.
  EXPECT_EQ(List(nullptr, 63, 0), 3);
  EXPECT_EQ(List(nullptr, 64, 0), 1);
  EXPECT_EQ(List(nullptr, 2, 0), 1);
}

TEST_F(MlProjTest, ExtensionMapping) {
  const char* stored[] = {".F=Fortran77", ".c=C", "junk", ".f=Fortran90"};
  // The stored list holds a malformed item and two keys differing only in case. Removing ".f"
  // removes both mappings, and "junk" is absent when the list is read back, leaving just ".c=C".
  kdbProjectSetList("Extensions", 4, stored, nullptr, KDB_ACCESS_PRIVILEGED);
  AddExtension(".f", 0);  // keys compare without case: the mapping goes
  const char* const* items = nullptr;
  int count = mlProjGetExtensions(&items);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{".c=C"}));
  // Adding by language name stores the canonical dialect spelling, "ada95" becoming "Ada95". The
  // list comes back with ".ADB" ahead of ".c".
  mlProjAddExtensionByName(".ADB", "ada95");
  count = mlProjGetExtensions(&items);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{".ADB=Ada95", ".c=C"}));

  const char* exts[] = {".x", ".b", ".X", ".a"};
  const char* names[] = {"java", "c", "pascal", "nothing"};
  // Setting by name replaces the whole list. ".X" collides with ".x" and only ".x=Java" survives,
  // while "nothing" does not parse and is dropped, leaving ".b=C" and ".x=Java".
  mlProjSetExtensionsByName(exts, names, 4);
  count = mlProjGetExtensions(&items);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{".b=C", ".x=Java"}));
}

TEST_F(MlProjTest, ListKeysAndAdders) {
  // Defines are kept in the order added, with or without a value. Each other key holds one item,
  // and all of them survive the reopen.
  AddDefine("A=1");
  AddDefine("B");
  const char* const* items = nullptr;
  int count = mlProjGetDefines(&items);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"A=1", "B"}));
  AddInclude("inc");
  AddAutoInclude("pre.h");
  AddUndefine("NDEBUG");
  AddClasspath("lib.jar");
  reopen();
  EXPECT_EQ(mlProjGetIncludes(&items), 1);
  EXPECT_EQ(mlProjGetAutoIncludes(&items), 1);
  EXPECT_EQ(mlProjGetUndefines(&items), 1);
  EXPECT_EQ(mlProjGetClasspath(&items), 1);
  EXPECT_STREQ(items[0], "lib.jar");
  EXPECT_EQ(mlProjGetDefines(&items), 2);
}

TEST_F(MlProjTest, DependsAndLibraries) {
  mlProjFileAdd("a.c");
  mlProjFileAdd("b.c");
  const char* deps[] = {"A.C", "missing.c"};
  // Dependency names are matched against the project case-insensitively and stored in the
  // project's spelling. "A.C" becomes "a.c", and "missing.c", which is not a project file, is
  // dropped.
  SetDepends("b.c", deps, 2);
  const char* const* names = nullptr;
  EXPECT_EQ(mlProjGetParseDepends("b.c", &names), 1);
  EXPECT_STREQ(names[0], "a.c");
  // A list whose only name is unknown leaves the key present but empty, so the count is 0. Setting
  // a null list removes the key, and the count is then -1.
  SetDepends("a.c", deps + 1, 1);
  EXPECT_EQ(mlProjGetParseDepends("a.c", &names), 0);  // present, empty
  SetDepends("a.c", nullptr, 0);
  EXPECT_EQ(mlProjGetParseDepends("a.c", &names), -1);

  // Only the exact spelling "Standard" marks a file as standard, so the lower-case "standard"
  // gives 0. Setting null clears the library, and a null file name yields null.
  mlProjSetLibrary("a.c", "Standard");
  mlProjSetLibrary("b.c", "standard");
  EXPECT_EQ(mlProjFileIsStandard("a.c"), 1);
  EXPECT_EQ(mlProjFileIsStandard("b.c"), 0);
  mlProjSetLibrary("a.c", nullptr);
  EXPECT_EQ(mlProjGetLibrary("a.c"), nullptr);
  EXPECT_EQ(mlProjGetLibrary(nullptr), nullptr);
}

// Read by recordTime, the test sets it to a.c's time on disk so that a.c's record matches the
// disk.
long gRecordedTime = 0;
// A record hook: "norecord.c" reports no record by returning 0. Every other name gets the global
// time and a return of 1.
int recordTime(const char* name, long* time) {
  if (std::string(name) == "norecord.c") return 0;
  *time = gRecordedTime;
  return 1;
}

TEST_F(MlProjTest, FileStatesAndStalenessAlongDependencies) {
  touch(path("a.c"));
  touch(path("b.c"));
  touch(path("c.c"));
  for (const char* name : {"a.c", "b.c", "c.c", "gone.c", "norecord.c"}) mlProjFileAdd(name);
  const char* onB[] = {"b.c"};
  const char* onA[] = {"a.c"};
  SetDepends("b.c", onA, 1);
  SetDepends("c.c", onB, 1);

  mlProjSetFileRecordHooks(recordTime, nullptr);
  gRecordedTime = static_cast<long>(filModTime(path("a.c").c_str()));
  // The per-file codes are 3 for a name outside the project, 2 without a record, 4 when the file
  // is gone from disk, and 5 when the recorded time equals the disk time.
  EXPECT_EQ(mlProjFileState("outside.c"), 3);
  EXPECT_EQ(mlProjFileState("norecord.c"), 2);
  EXPECT_EQ(mlProjFileState("gone.c"), 4);
  EXPECT_EQ(mlProjFileState("a.c"), 5);

  // a changed: b depends on a, c on b.
  const char* names[] = {"a.c", "b.c", "c.c"};
  // a.c has state 0 while b and c are 5. b depends on a and c on b, so both become 1: the change
  // reaches c through b.
  int states[] = {0, 5, 5};
  mlProjDependsStates(names, states, 3);
  EXPECT_EQ(std::vector<int>(states, states + 3), (std::vector<int>{0, 1, 1}));
  // With no entry changed, nothing is propagated and all stay 5.
  int unchanged[] = {5, 5, 5};
  mlProjDependsStates(names, unchanged, 3);
  EXPECT_EQ(std::vector<int>(unchanged, unchanged + 3), (std::vector<int>{5, 5, 5}));

  const char* const* listed = nullptr;
  const int* checked = nullptr;
  // The list covers every project file, and its codes for "gone.c" and "norecord.c" match the
  // per-file query.
  int count = CheckStates(&listed, &checked, 63, 0);
  ASSERT_EQ(count, 5);
  std::map<std::string, int> byName;
  for (int i = 0; i < count; ++i) byName[listed[i]] = checked[i];
  EXPECT_EQ(byName["gone.c"], 4);
  EXPECT_EQ(byName["norecord.c"], 2);
  // The hooks are reset so that later tests do not reach recordTime.
  mlProjSetFileRecordHooks(nullptr, nullptr);
}

// Without a dependency callback nothing is propagated; a cycle ends.
TEST(LangProjDepends, CyclesEndAndEachFileIsMarkedOnce) {
  // The map is static so the captureless lambda can read it and still pass as a plain function
  // pointer.
  static std::map<std::string, std::vector<const char*>> graph;
  // x and y depend on each other, and z names y twice.
  graph = {{"x", {"y"}}, {"y", {"x"}}, {"z", {"y", "y"}}};
  auto depends = [](const char* file, const char* const** names) {
    auto& list = graph[file];
    *names = list.data();
    return static_cast<int>(list.size());
  };
  const char* names[] = {"x", "y", "z", "x"};
  int states[] = {1, 3, 1, 1};
  // With arguments 1 and 7, x and z go from 1 to 7 while y keeps 3. The second x keeps its 1, and
  // the x–y cycle must still end.
  langProjDependsStates(names, states, 4, 1, 7, depends);
  EXPECT_EQ(std::vector<int>(states, states + 4), (std::vector<int>{7, 3, 7, 1}));  // a repeated name keeps its first
}

}  // namespace
