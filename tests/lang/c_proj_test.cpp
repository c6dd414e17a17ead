// The C/C++ profile's computed keys and composite operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/model/kdb_metric.h"
#include "kdb/objects/kdb_platform.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "lang/proj/lang_c_proj.h"
#include "proj_test_support.h"
#include "util/containers/ls.h"

namespace {

using projtest::texts;

// Tests the C/C++ project profile on a single-language C++ database created in SetUp, with a
// helper that returns the defines for the project or one file. The tests check that the adders
// keep or drop duplicates and ordering, that entries duplicated in the MSVC twin lists are left
// out while sync is on, and the computed defaults and normalisations of the getters. Other tests
// cover the colour lists and report tables, filtering of metric names, and graphic view choices
// supplied through LangViewServices. Dependency staleness is checked through cProjDependsStates.
// Many checks call reopen to show that values survive closing and reopening the database.
// CProjMultiTest repeats some calls on a multi-language database, where several of them store or
// return different results.
class CProjTest : public projtest::ProjTest {
 protected:
  void SetUp() override {
    ProjTest::SetUp();
    createSingle("c.kdc", LANG_DIALECT_CPP);
  }
  std::vector<std::string> defines(const char* file = nullptr, int raw = 1) {
    const char* const* items = nullptr;
    int count = 0;
    cProjGetDefines(&items, &count, file, raw);
    return texts(items, count);
  }
};

TEST_F(CProjTest, DefineAddKeepsOneSortedDefinitionPerName) {
  const char* start[] = {"B", "X=1", "A"};
  cProjSetDefines(nullptr, start, 3);
  cProjDefineAdd("X=2", nullptr);
  // Adding X=2 replaces the existing X=1 because a name keeps one definition, and the list stays
  // sorted.
  EXPECT_EQ(defines(), (std::vector<std::string>{"A", "B", "X=2"}));
  cProjDefineAdd(" \tC=3", nullptr);
  cProjDefineAdd("AA", nullptr);
  reopen();
  // Leading blanks and tabs are stripped from " \tC=3", and "AA" sorts right after "A".
  EXPECT_EQ(defines(), (std::vector<std::string>{"A", "AA", "B", "C=3", "X=2"}));

  // Per file: the file's own list, sorted as well.
  ASSERT_EQ(cProjAddFile("f.c"), 0);
  cProjDefineAdd("Z", "f.c");
  cProjDefineAdd("M=1", "f.c");
  EXPECT_EQ(defines("f.c"), (std::vector<std::string>{"M=1", "Z"}));
  // Per-file defines go to the file's own list, so the project list still has five entries.
  EXPECT_EQ(defines().size(), 5u);
}

TEST_F(CProjTest, VisualCppTwinsAreLeftOutWhileSynchronised) {
  const char* includes[] = {"a", "b", "c"};
  const char* twin[] = {"b"};
  cProjSetIncludes(nullptr, includes, 3);
  cProjSetMSVCIncludes(nullptr, twin, 1);
  const char* const* items = nullptr;
  int count = 0;
  EXPECT_EQ(cProjGetIncludes(&items, &count, nullptr, 0), 0);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"a", "b", "c"}));  // sync off
  cProjSetMSVCSync(1);
  // With sync on and the last argument 0, "b" is dropped because it also appears in the twin list.
  // Passing 1 returns the full list again.
  EXPECT_EQ(cProjGetIncludes(&items, &count, nullptr, 0), 2);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(cProjGetIncludes(&items, &count, nullptr, 1), 0);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"a", "b", "c"}));
  // With no auto includes stored, the getter returns nonzero and a null list.
  EXPECT_NE(cProjGetAutoIncludes(&items, &count, nullptr, 0), 0);
  EXPECT_EQ(items, nullptr);

  const char* files[] = {"x.c", "y.c"};
  const char* msvcFiles[] = {"y.c"};
  cProjSetFileList(files, 2);
  cProjSetMSVCSources(msvcFiles, 1);
  EXPECT_EQ(cProjGetSources(&items, &count, 0, 0), 1);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"x.c"}));
  // The same filtering applies to sources: y.c is hidden unless the last argument is 1.
  EXPECT_EQ(cProjGetSources(&items, &count, 0, 1), 2);
}

TEST_F(CProjTest, OtherAdders) {
  cProjUndefineAdd("U");
  cProjUndefineAdd("V");
  cProjUndefineAdd("U");
  const char* const* items = nullptr;
  int count = 0;
  cProjGetUndefines(&items, &count);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"U", "V"}));
  cProjIncludeAdd("inc", nullptr);
  cProjIncludeAdd("inc", nullptr);
  cProjGetIncludes(&items, &count, nullptr, 1);
  // The undefine adder skips duplicates but the include adder does not, so "inc" appears twice.
  EXPECT_EQ(count, 2);  // no duplicate check
  cProjIncludeignoreAdd("missing.h");
  cProjGetIgnoredMissingIncludes(&items, &count);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"missing.h"}));

  cProjIncludeReplaceAdd("old/", "new/");
  cProjIncludeReplaceAdd("a/", "b/");
  reopen();
  const char* const* searches = nullptr;
  const char* const* replaces = nullptr;
  EXPECT_EQ(cProjGetIncludeReplaces(&searches, &replaces, &count), 2);
  // Search and replace pairs keep the order in which they were added across a reopen.
  EXPECT_EQ(texts(searches, count), (std::vector<std::string>{"old/", "a/"}));
  EXPECT_EQ(texts(replaces, count), (std::vector<std::string>{"new/", "b/"}));
}

TEST_F(CProjTest, ComputedGetters) {
  int value = 0;
  EXPECT_EQ(cProjGetTabsize(), 8);
  // The nonzero return goes with the unset default of 250.
  EXPECT_NE(cProjGetHtmlSplit(&value), 0);
  EXPECT_EQ(value, 250);
  EXPECT_EQ(cProjGetLanguage(nullptr), 2);
  cProjAddFile("f.c");
  // A file with no language of its own reads -1. Setting the file's language leaves the project
  // value of 2 unchanged.
  EXPECT_EQ(cProjGetLanguage("f.c"), -1);
  cProjSetLanguage(1, "f.c");
  EXPECT_EQ(cProjGetLanguage("f.c"), 1);
  EXPECT_EQ(cProjGetLanguage(nullptr), 2);
  EXPECT_EQ(cProjGetCommentStyle(), 2);
  cProjSetCommentStyle(0);
  EXPECT_EQ(cProjGetCommentStyle(), 0);

  EXPECT_EQ(cProjGetAssembler(), nullptr);
  cProjSetAssembler("none");
  // The lowercase "none" reads back as null, while "None" in that exact case is returned as
  // stored.
  EXPECT_EQ(cProjGetAssembler(), nullptr);
  cProjSetAssembler("None");
  EXPECT_STREQ(cProjGetAssembler(), "None");

  const char* target = "x";
  cProjGetMSVCTarget(&target);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(cProjGetMSVCUseDefaultTarget(), 1);
  cProjSetMSVCTarget("proj - Win32 Debug");
  cProjGetMSVCTarget(&target);
  EXPECT_STREQ(target, "Win32 Debug");
  EXPECT_EQ(cProjGetMSVCUseDefaultTarget(), 0);
  cProjSetMSVCTarget("Debug|Win32 - x");
  cProjGetMSVCTarget(&target);
  EXPECT_STREQ(target, "Debug|Win32 - x");

  const char* compiler = nullptr;
  cProjGetCompiler(&compiler);
  EXPECT_STREQ(compiler, cCompilerDefault());
}

TEST_F(CProjTest, ColourListsAndReportTables) {
  const char* const* items = nullptr;
  int count = 0;
  EXPECT_EQ(cProjGetZpColors(&items, &count, 0), 0);
  EXPECT_EQ(count, 10);
  EXPECT_STREQ(items[3], "identifier,0,0,0,128");
  std::vector<const char*> nine(items, items + 9);
  cProjSetZpColors(nine.data(), 9);
  // A stored list of 9 entries is not the expected length, so the built-in 10 are returned.
  EXPECT_EQ(cProjGetZpColors(&items, &count, 0), 0);  // wrong length: built-in list
  EXPECT_EQ(count, 10);
  EXPECT_EQ(cProjGetCrColors(&items, &count, 0), 0);
  EXPECT_EQ(count, 7);
  const char* mine[] = {"keyword,0,1,2,3"};
  cProjSetCrColors(mine, 1);
  EXPECT_EQ(cProjGetCrColors(&items, &count, 0), 1);
  EXPECT_EQ(count, 1);
  // With the last argument 1 the getter returns 0 even though a custom list is stored.
  EXPECT_EQ(cProjGetCrColors(&items, &count, 1), 0);

  int flag = -1;
  const char* title = nullptr;
  cProjGetZpReportEnabled(4, &flag, &title);
  EXPECT_EQ(flag, 0);
  EXPECT_STREQ(title, "Kenwise Reports and Analysis of Project");
  cProjGetZpReportEnabled(0, &flag, nullptr);
  EXPECT_EQ(flag, 1);
  flag = -1;
  cProjGetZpReportEnabled(7, &flag, nullptr);
  // Index 7 is past the seven reports, so the flag is left untouched at -1.
  EXPECT_EQ(flag, -1);
  cProjSetZpReportEnabled("Metrics", 0);
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  EXPECT_EQ(cProjGetZpReports(&titles, &flags, &count), 7);
  EXPECT_EQ(flags[2], 0);

  EXPECT_EQ(cProjGetReports(&titles, &flags, &count), 19);
  EXPECT_STREQ(titles[0], "Annotated Source");
  const char* set[] = {"Macro Cross Reference", "No Such Report"};
  const int off[] = {0, 0};
  // Unknown report names are ignored: after the reopen that name reads -1, and reports not named
  // keep their default of 1.
  cProjSetReports(set, off, 2);
  reopen();
  flag = -1;
  cProjGetReportEnabled("Macro Cross Reference", &flag);
  EXPECT_EQ(flag, 0);
  flag = -1;
  cProjGetReportEnabled("No Such Report", &flag);
  EXPECT_EQ(flag, -1);
  cProjGetReportEnabled("Unused Types", &flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(CProjTest, MetricListsKeepOnlyCppMetrics) {
  const char* const* names = nullptr;
  int count = 0;
  EXPECT_GT(cProjGetMetrics(&names, &count), 10);
  const char* stored[] = {"CountLineCode", "NoSuchMetric", "Cyclomatic"};
  cProjSetExportMetrics(stored, 3);
  // Names that are not C++ metrics are dropped, so two of the three stored names remain.
  EXPECT_EQ(cProjGetMetrics(&names, &count), 2);
  EXPECT_EQ(texts(names, count), (std::vector<std::string>{"CountLineCode", "Cyclomatic"}));
}

// Views of a small configuration: records with a kind and a library name.
struct View {
  int kind;
  const char* library;
};
// Only the record of kind 1, "Alias", is the one the choices test expects to be left out.
View gViewRecords[] = {{5, "Invocation"}, {1, "Alias"}, {2, "Declaration"}};
// The four services build a list of the records, return a view unchanged as its own lookup, and
// read a record's kind and library name.
const LangViewServices kViews = {
    []() {
      Ls* list = lsNew();
      for (View& view : gViewRecords) lsInsert(list, -3, &view);
      return list;
    },
    [](void* view, void*) { return view; },
    [](void* view) { return static_cast<View*>(view)->kind; },
    [](void* view) { return static_cast<View*>(view)->library; },
};

TEST_F(CProjTest, GraphicsChoices) {
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("Invocation"), 1);
  cProjSetZpGraphicViews(16);
  // Bit value 16 keeps Invocation selected but not Callby. A name that maps to no bit, such as "No
  // Bit", always reads as selected.
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("Invocation"), 1);
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("Callby"), 0);
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("No Bit"), 1);
  cProjSetZpGraphicViews(0);
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("Invocation"), 0);

  cProjSetViewServices(&kViews);
  CProjGraphicsChoice* choices = nullptr;
  int count = 0;
  // Choices start unselected once the mask is 0. Saving the second one selected and reopening
  // shows that the selection is stored by name.
  EXPECT_EQ(cProjGetZpGraphicsChoices(&choices, &count), 2);  // the alias view is not offered
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(choices[0].name, "Invocation");
  EXPECT_EQ(choices[0].selected, 0);
  EXPECT_STREQ(choices[1].name, "Declaration");
  EXPECT_EQ(choices[1].selected, 0);
  choices[1].selected = 1;
  cProjSetZpGraphicsChoices(choices, count);
  cProjFreeZpGraphicsChoices(choices, count);
  reopen();
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("Declaration"), 1);
  EXPECT_EQ(cProjZpGraphicsChoiceSelected("Invocation"), 0);
  // Without view services there are no choices to offer.
  cProjSetViewServices(nullptr);
  EXPECT_EQ(cProjGetZpGraphicsChoices(&choices, &count), 0);
}

TEST_F(CProjTest, StalenessOnPublicStates) {
  for (const char* name : {"a.c", "b.c", "c.c"}) cProjAddFile(name);
  const char* onA[] = {"a.c"};
  const char* onB[] = {"b.c"};
  cProjSetParseDepends("b.c", onA, 1);
  cProjSetParseDepends("c.c", onB, 1);
  const char* const* names = nullptr;
  EXPECT_EQ(cProjGetParseDepends("c.c", &names), 1);
  const char* files[] = {"a.c", "b.c", "c.c"};
  int states[] = {2, 1, 1};
  cProjDependsStates(files, states, 3);
  // c.c depends on b.c, which depends on a.c. a.c's state 2 marks b.c as 3 and, through it, c.c as
  // 3 too.
  EXPECT_EQ(std::vector<int>(states, states + 3), (std::vector<int>{2, 3, 3}));
}

class CProjMultiTest : public projtest::ProjTest {
 protected:
  void SetUp() override {
    ProjTest::SetUp();
    createMulti("multi.kdb", 2);
  }
};

TEST_F(CProjMultiTest, CommentStyleLanguageAndListsByName) {
  EXPECT_EQ(cProjGetCommentStyle(), 2);
  kdbProjectSet("CommentCollect", "0", nullptr, KDB_ACCESS_ORDINARY);
  // Turning comment collection off still reads back style 2. With collection on, "BEFORE" reads
  // back 1, and setting style 0 reads back 2.
  EXPECT_EQ(cProjGetCommentStyle(), 2);
  kdbProjectSet("CommentCollect", "1", nullptr, KDB_ACCESS_ORDINARY);
  kdbProjectSet("CommentStyle", "BEFORE", nullptr, KDB_ACCESS_INTERNAL);
  EXPECT_EQ(cProjGetCommentStyle(), 1);
  cProjSetCommentStyle(0);
  EXPECT_EQ(cProjGetCommentStyle(), 2);  // style 0 reads back as 2 here

  int projectsBefore = kdbProjectExists("Ada_Language") + kdbProjectExists("Fortran_Language");
  // Without a file name nothing is stored, so the project language reads 0 while per-file
  // languages still work.
  cProjSetLanguage(1, nullptr);  // stores nothing
  EXPECT_EQ(kdbProjectExists("Ada_Language") + kdbProjectExists("Fortran_Language"), projectsBefore);
  EXPECT_EQ(cProjGetLanguage(nullptr), 0);
  cProjAddFile("m.c");
  cProjSetLanguage(1, "m.c");
  EXPECT_EQ(cProjGetLanguage("m.c"), 1);

  cProjDefineAdd("Z", nullptr);
  cProjDefineAdd("A", "m.c");  // one project-wide list
  const char* const* items = nullptr;
  int count = 0;
  cProjGetDefines(&items, &count, "m.c", 0);
  // A multi-language database has one unsorted project-wide define list, so the file name is
  // ignored and Z stays before A.
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"Z", "A"}));
  const char* const* searches = nullptr;
  const char* const* replaces = nullptr;
  cProjIncludeReplaceAdd("a", "b");
  // Include replaces are not kept here: the getter reports 0 with null lists.
  EXPECT_EQ(cProjGetIncludeReplaces(&searches, &replaces, &count), 0);
  EXPECT_EQ(searches, nullptr);
}

}  // namespace
