// The project model on real project databases: language codes, names from
// the project's path, filters, search paths, source checks, "@" paths, the
// status texts, the accessors and their Visual C++ joins, and the New
// Project chooser.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <filesystem>

#include "asm/asm_project.h"
#include "gui/project/guiproject.h"
#include "gui/project_db.h"
#include "kdb/objects/kdb_project.h"

namespace {

using Strings = std::vector<std::string>;

Strings ownDefines() {
  const char* const* items = nullptr;
  int count = 0;
  cProjGetDefines(&items, &count, nullptr, 1);
  return guiStrings(items, count);
}

Strings storedSources() {
  const char* const* items = nullptr;
  int count = 0;
  cProjGetSources(&items, &count, 0, 1);
  return guiStrings(items, count);
}

// Each test gets a fresh GuiProject next to the fixture's database. Tests that need an open
// project call create() first. The model's getters read from whichever database is open at the
// time of the call.
class GuiProjectDb : public ProjectDb {
 protected:
  GuiProject project;
};

// The flags form a bit set, and only a single known bit maps to a language. The value 0 (no bit),
// 3 and 2|64 (two bits), and the lone bits 4 and 128 (no language of their own) all give
// GUI_LANG_UNKNOWN with the name "Unknown".
TEST(GuiProjectModel, LanguageCodesTakeExactlyOneLanguage) {
  struct Case {
    int flags;
    int code;
    const char* name;
  } cases[] = {
      {2, GUI_LANG_CPP, "C++"},       {1, GUI_LANG_ADA, "Ada"},        {8, GUI_LANG_FORTRAN, "Ftn"},
      {16, GUI_LANG_JAVA, "Java"},    {32, GUI_LANG_JOVIAL, "Jovial"}, {64, GUI_LANG_PASCAL, "Pascal"},
      {0, GUI_LANG_UNKNOWN, "Unknown"}, {3, GUI_LANG_UNKNOWN, "Unknown"}, {2 | 64, GUI_LANG_UNKNOWN, "Unknown"},
      {4, GUI_LANG_UNKNOWN, "Unknown"}, {128, GUI_LANG_UNKNOWN, "Unknown"},
  };
  for (const Case& c : cases) {
    const char* name = nullptr;
    EXPECT_EQ(guiLanguageOfFlags(c.flags, &name), c.code) << c.flags;
    EXPECT_STREQ(name, c.name) << c.flags;
  }
}

// The pointer starts as "unset", so the null cases also prove that StatusMessage always writes its
// output. For codes without a text, such as 1, 14, 35 and -1, it writes null. The expected texts,
// misspellings included, are compared byte for byte.
TEST(GuiProjectModel, StatusTextsAreExactAndSomeCodesHaveNone) {
  struct Case {
    int status;
    const char* text;
  } cases[] = {
      {0, "Completed Successfully"},
      {3, "Unable to save project\nAnother application has modified the open database, write access limited to "
          "one application"},
      {5, "Database Version is Older that current parser"},
      {6, "Unknown Databse Version"},
      {13, "Demo project is invalid and can't be replaced."},
      {33, "Process has been aborted"},
      {1, nullptr},
      {14, nullptr},
      {35, nullptr},
      {-1, nullptr},
  };
  for (const Case& c : cases) {
    const char* text = "unset";
    GuiProject::StatusMessage(c.status, &text);
    EXPECT_STREQ(text, c.text) << c.status;
  }
}

// Include filters split on comma, semicolon, bar and blanks. Exclude entries ending in a slash or
// backslash go to excludeDirs with that separator stripped, so "obj\\" becomes "obj". The
// remaining exclude entries stay in excludeList.
TEST(GuiProjectModel, FiltersSplitDirectoriesOutOfTheExcludeList) {
  GuiProject project;
  project.SetFilters("*.c, *.h;*.cpp|*.hpp", "obj\\ *.tmp build/");
  EXPECT_EQ(project.filterList, (Strings{"*.c", "*.h", "*.cpp", "*.hpp"}));
  EXPECT_EQ(project.excludeList, (Strings{"*.tmp"}));
  EXPECT_EQ(project.excludeDirs, (Strings{"obj", "build"}));
  // A rebuild replaces all three lists.
  project.SetFilters(nullptr, "");
  EXPECT_TRUE(project.filterList.empty());
  EXPECT_TRUE(project.excludeList.empty());
  EXPECT_TRUE(project.excludeDirs.empty());
}

// "/Src" is dropped as equal to "/src" when case is ignored. "/src/x" is dropped against "/SRC/x"
// in the same way, so the first spelling added is the one kept. Both the empty string and null are
// skipped.
TEST(GuiProjectModel, SearchPathsHoldNoTwoEqualWithoutCaseAndNoEmptyEntry) {
  GuiProject project;
  const char* dirs[] = {"/src", "/Src", "", "/SRC/x", nullptr, "/src/x"};
  for (const char* dir : dirs) project.AddSearchPath(dir);
  EXPECT_EQ(project.searchPaths, (Strings{"/src", "/SRC/x"}));
}

// SourcesDiffer ignores order but not case, so "/B.c" differs from "/b.c". A null list counts as
// empty. That makes it differ while sources is non-empty and match once sources is cleared.
// SourcesMissingFrom gives 1 only when some own source is absent from the given list.
TEST(GuiProjectModel, SourcesDifferAsSetsAndMissingFromAsSubsets) {
  GuiProject project;
  project.sources = {"/a.c", "/b.c"};
  const Strings same{"/b.c", "/a.c"}, more{"/a.c", "/b.c", "/c.c"}, other{"/a.c", "/B.c"}, fewer{"/a.c"};
  EXPECT_EQ(project.SourcesDiffer(&same), 0);
  EXPECT_EQ(project.SourcesDiffer(&more), 1);
  EXPECT_EQ(project.SourcesDiffer(&other), 1);
  EXPECT_EQ(project.SourcesDiffer(nullptr), 1);
  EXPECT_EQ(project.SourcesMissingFrom(&more), 0);
  EXPECT_EQ(project.SourcesMissingFrom(&fewer), 1);
  project.sources.clear();
  EXPECT_EQ(project.SourcesDiffer(nullptr), 0);
  EXPECT_EQ(project.SourcesMissingFrom(nullptr), 0);
}

TEST(GuiProjectModel, VersionTextsCompareByTheirNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"1.4 (Build 99)", "1.4 (Build 109)", -1},
      {"1.3 b7", "1.3 b62", -1},
      {"1.4 (Build 410) ", "1.4 (Build 109)", 1},
      {"1.3 b62", "1.3 b62", 0},
      {"1.3 b62", "1.4 (Build 109)", -1},
      {"1.3", "1.3 b1", -1},
      {"", "1.2.4", -1},
  };
  for (const Case& c : cases) {
    int result = guiVersionCompare(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ((guiVersionCompare(c.b, c.a) > 0) - (guiVersionCompare(c.b, c.a) < 0), -c.sign) << c.b;
  }
}

// The key lastselection holds only blanks and reads back as found (1) with an empty value. An
// absent key or a null file returns 0. In both of those cases the caller's value is left as it
// was, so it still holds "-I/usr/include".
TEST(GuiProjectModel, OneBlankInTheOptionFileReadsAsEmpty) {
  TempDir dir;
  writeFile(dir / "o.ini", "[COMPILER]\nlastselection =  \ngcc = -I/usr/include\n");
  IniFile file("o", dir.path().c_str());
  std::string value = "old";
  EXPECT_EQ(guiOptionText(&file, "COMPILER", "lastselection", value), 1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(guiOptionText(&file, "COMPILER", "gcc", value), 1);
  EXPECT_EQ(value, "-I/usr/include");
  EXPECT_EQ(guiOptionText(&file, "COMPILER", "absent", value), 0);
  EXPECT_EQ(guiOptionText(nullptr, "COMPILER", "gcc", value), 0);
  EXPECT_EQ(value, "-I/usr/include");
}

// SetNames returns the path with ".kdc" removed, compared without case as "Demo.KDC" shows. While
// loading, the name also loses ".kdr". "demo.kdc.bak" does not end in the suffix and is kept
// whole. A bare file name gives an empty directory. The language and version come from the
// database opened by create().
TEST_F(GuiProjectDb, NamesComeFromThePathWhichKeepsItsSlashes) {
  create();
  struct Case {
    const char* path;
    bool loading;
    const char* name;
    const char* full;
    const char* directory;
  } cases[] = {
      {"/w/p/proj.kdr.kdc", true, "proj", "/w/p/proj.kdr", "/w/p"},
      {"/w/p/proj.kdr.kdc", false, "proj.kdr", "/w/p/proj.kdr", "/w/p"},
      {"/w/p/Demo.KDC", true, "Demo", "/w/p/Demo", "/w/p"},
      {"/w/p/demo.kdc.bak", true, "demo.kdc.bak", "/w/p/demo.kdc.bak", "/w/p"},
      {"rel.kdc", false, "rel", "rel", ""},
  };
  for (const Case& c : cases) {
    GuiProject project;
    EXPECT_EQ(project.SetNames(c.path, nullptr, c.loading), c.full) << c.path;
    EXPECT_EQ(project.name, c.name) << c.path;
    EXPECT_EQ(project.path, c.path);
    EXPECT_EQ(project.directory, c.directory) << c.path;
    EXPECT_TRUE(project.IsCpp());
    EXPECT_EQ(project.languageName, "C++");
    ASSERT_TRUE(project.version);
  }
}

// A leading "@" makes the rest a path inside the project directory /w/p. An absolute path after
// the "@" is kept as written. Text without "@", and null, resolve to nothing.
TEST_F(GuiProjectDb, AtPathsResolveInTheProjectDirectory) {
  create();
  project.SetNames("/w/p/a.kdc", nullptr, true);
  struct Case {
    const char* text;
    std::optional<std::string> path;
  } cases[] = {
      {"@macros.txt", "/w/p/macros.txt"},
      {"@sub/m.txt", "/w/p/sub/m.txt"},
      {"@/etc/m.txt", "/etc/m.txt"},
      {"macros.txt", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(project.ResolveAtPath(c.text), c.path) << (c.text ? c.text : "none");
}

// Verify keeps the input order, and a directory such as adir counts as missing rather than
// existing. With 3 sources and a threshold of 500, no status window is shown.
TEST_F(GuiProjectDb, VerifySortsSourcesIntoExistingAndMissing) {
  writeFile(dir / "here.c", "int x;\n");
  std::filesystem::create_directory(dir / "adir");
  project.sources = {dir / "here.c", dir / "gone.c", dir / "adir"};
  Strings existing, missing;
  project.Verify(&existing, &missing, 500);
  EXPECT_EQ(existing, (Strings{dir / "here.c"}));
  EXPECT_EQ(missing, (Strings{dir / "gone.c", dir / "adir"}));

  // Past the threshold a status window shows the progress while the
  // sources are checked; either list may be left out.
  for (int i = 0; i < 120; ++i) project.sources.push_back(dir / ("n" + std::to_string(i) + ".c"));
  missing.clear();
  // 123 sources exceed the threshold of 100. The 122 missing ones are gone.c, adir and the 120
  // generated names, while here.c is dropped because the existing list is null.
  // deleteClosedWindows then removes the status window.
  project.Verify(nullptr, &missing, 100);
  EXPECT_EQ(missing.size(), 122u);
  deleteClosedWindows();
}

// A newly created project yields an HTML split of 250 and subdirs 1. Its report flags come in the
// label order shown, with the values 1,0,0,1,1.
TEST_F(GuiProjectDb, NewProjectDefaultsOfTheAccessors) {
  create();
  int option = 0, split = 0, scripts = 0, subdirs = 0;
  project.GetHtmlOptions(option, split, scripts);
  EXPECT_EQ(split, 250);
  project.GetSubdirs(subdirs);
  EXPECT_EQ(subdirs, 1);
  Strings labels;
  std::vector<int> values;
  project.GetReportFlags(labels, values);
  EXPECT_EQ(labels, (Strings{"Write generation time on report", "Hide unresolved entities", "Display full filenames",
                             "Show empty invocations", "Hide inactive references"}));
  EXPECT_EQ(values, (std::vector<int>{1, 0, 0, 1, 1}));

  project.SetReportFlag("Hide unresolved entities", 1);
  // An unknown label and a null label both leave every flag unchanged. Only "Hide unresolved
  // entities" flips, to 1.
  project.SetReportFlag("No such flag", 0);
  project.SetReportFlag(nullptr, 0);
  project.GetReportFlags(labels, values);
  EXPECT_EQ(values, (std::vector<int>{1, 1, 0, 1, 1}));
  // The tab reads -1 until kdb_pSetTab stores a value in the database. SetReparseAll also updates
  // the reparseAll field, not just the getter's result.
  project.ReadTab();
  EXPECT_EQ(project.tab, -1);
  kdb_pSetTab(3);
  project.ReadTab();
  EXPECT_EQ(project.tab, 3);
  project.SetReparseAll(1);
  int reparse = 0;
  project.GetReparseAll(reparse);
  EXPECT_EQ(reparse, 1);
  EXPECT_EQ(project.reparseAll, 1);
}

// "none" and a null key both leave the model without an assembler project. RefreshAssembler must
// be called after every key change, because the model does not follow the key by itself.
TEST_F(GuiProjectDb, AssemblerProjectFollowsTheKey) {
  create();
  cProjSetAssembler("none");
  project.RefreshAssembler();
  EXPECT_EQ(project.assemblerProject, nullptr);
  cProjSetAssembler("MASM IA32");
  project.RefreshAssembler();
  EXPECT_NE(project.assemblerProject, nullptr);
  cProjSetAssembler(nullptr);
  project.RefreshAssembler();
  EXPECT_EQ(project.assemblerProject, nullptr);
}

// The Visual C++ defines join the project's own only while sync is on and the import flag is 0.
// Own entries come first, and an imported duplicate such as "A=1" is not repeated.
TEST_F(GuiProjectDb, VisualCppListsJoinOnlyWhileTheirImportIsOff) {
  create();
  const Strings own{"A=1"};
  cProjSetDefines(nullptr, guiPointers(own).data(), 1);
  const char* twin[] = {"B", "A=1"};
  cProjSetMSVCDefines(nullptr, twin, 2);
  const char* dirs[] = {"/Inc/Win"};
  cProjSetMSVCIncludes(nullptr, dirs, 1);
  const char* mine[] = {"/inc/mine"};
  cProjSetIncludes(nullptr, mine, 1);
  cProjSetMSVCSync(1);

  Strings defines;
  project.GetDefines(defines);
  EXPECT_EQ(defines, own);  // import flag absent: 1
  cProjSetMSVCImportDefines(0);
  project.GetDefines(defines);
  EXPECT_EQ(defines, (Strings{"A=1", "B"}));
  cProjSetMSVCSync(0);
  project.GetDefines(defines);
  EXPECT_EQ(defines, own);
  cProjSetMSVCSync(1);

  // Writing the joined list keeps the imported entries out of the
  // project's own list; reading gives the same list again.
  project.SetDefines({"A=1", "B", "C"});
  // "B" and "A=1" are in the imported list, so only "C" is stored as the project's own. On
  // reading, "C" comes first, followed by the imported entries in their stored order.
  EXPECT_EQ(ownDefines(), (Strings{"C"}));
  project.GetDefines(defines);
  EXPECT_EQ(defines, (Strings{"C", "B", "A=1"}));

  // With include import off, LoadMsvcLists fills includes with the own list followed by the
  // imported list. IsMsvcDefine and IsMsvcInclude compare with case, while HasInclude ignores case
  // and searches both lists.
  cProjSetMSVCImportIncludes(0);
  project.LoadMsvcLists();
  EXPECT_EQ(project.includes, (Strings{"/inc/mine", "/Inc/Win"}));
  EXPECT_EQ(project.IsMsvcDefine("B"), 1);
  EXPECT_EQ(project.IsMsvcDefine("b"), 0);
  EXPECT_EQ(project.IsMsvcInclude("/Inc/Win"), 1);
  EXPECT_EQ(project.IsMsvcInclude("/inc/win"), 0);
  EXPECT_EQ(project.IsMsvcInclude(nullptr), 0);
  EXPECT_EQ(project.HasInclude("/INC/MINE"), 1);
  EXPECT_EQ(project.HasInclude("/inc/win"), 1);
  EXPECT_EQ(project.HasInclude(nullptr), 0);
  EXPECT_EQ(project.IsMsvcSource("/any.c"), 0);  // no Visual C++ sources
}

// A version that compares below "1.4 (Build 410)" takes the flag from the target being set. The
// later version takes it from the sync key. A missing version gives 0. Once the target is cleared,
// the older version gives 0 too.
TEST_F(GuiProjectDb, SyncFlagFollowsTheVersionThatWroteTheProject) {
  create();
  cProjSetMSVCTarget("Win32 Debug");
  struct Case {
    std::optional<std::string> version;
    int syncKey;
    int flag;
  } cases[] = {
      {"1.3 b62", 0, 1},           // older: the target decides
      {"1.4 (Build 99)", 0, 1},    // older by its number, though later byte-wise
      {"1.4 (Build 410) ", 0, 0},  // newer: the key decides
      {"1.4 (Build 410) ", 1, 1},
      {std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    cProjSetMSVCSync(c.syncKey);
    project.version = c.version;
    project.UpdateMsvcSync();
    EXPECT_EQ(project.msvcSync, c.flag) << c.version.value_or("none");
  }
  cProjSetMSVCTarget(nullptr);
  cProjSetMSVCSync(0);
  project.version = "1.3 b62";
  project.UpdateMsvcSync();
  EXPECT_EQ(project.msvcSync, 0);
}

// The database lies in db/, beside sib/. With the second argument 1, the new source is stored
// relative to the database directory as "../sib/new.c", while the known entry keeps its stored
// form. With 0, the absolute path is stored. The sort is there because the stored order is not
// checked.
TEST_F(GuiProjectDb, NewSourcesOutsideTheProjectBecomeRelative) {
  std::filesystem::create_directories(dir / "db");
  std::filesystem::create_directories(dir / "sib");
  db = dir / "db/p.kdc";
  create();
  const std::string known = dir / "db/known.c";
  cProjSetFileList(std::vector<const char*>{known.c_str()}.data(), 1);
  const std::string absoluteKnown = storedSources().at(0);
  project.SetSources({absoluteKnown, dir / "sib/new.c"}, 1);
  Strings stored = storedSources();
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (Strings{"../sib/new.c", absoluteKnown}));
  project.SetSources({dir / "sib/new.c"}, 0);
  EXPECT_EQ(storedSources(), (Strings{dir / "sib/new.c"}));
}

// Rows are read from key 0 upward and stop at the first missing key, so "3 = late" is never
// reached. Once the project has rows of its own, the option file is not consulted. An empty
// project list with no option file yields no rows.
TEST_F(GuiProjectDb, ReportColoursComeFromTheOptionFileOnlyWhenTheProjectHasNone) {
  create();
  std::unique_ptr<IniFile> options =
      optionFile("[REPORTSYNTAX_COLORS]\n0 = keyword,0,0,0,255\n1 = string,0,255,0,255\n3 = late,0,1,2,3\n");
  project.optionFile = options.get();
  project.InitReportColours();
  Strings rows;
  project.GetRepColors(rows);
  EXPECT_EQ(rows, (Strings{"keyword,0,0,0,255", "string,0,255,0,255"}));

  project.SetRepColors({"comment,0,1,1,1"});
  project.InitReportColours();
  project.GetRepColors(rows);
  EXPECT_EQ(rows, (Strings{"comment,0,1,1,1"}));

  project.SetRepColors({});
  project.optionFile = nullptr;
  project.InitReportColours();
  project.GetRepColors(rows);
  EXPECT_TRUE(rows.empty());
}

// After WriteSettings, the save must report 0 before reopen. A separate GuiProject then reads
// everything back from the database. The search path given as project.directory comes back as the
// temporary directory's path, and the formats come back as 1,1,1,0.
TEST_F(GuiProjectDb, WrittenSettingsAreReadBackAfterSaving) {
  create();
  project.SetNames(db.c_str(), nullptr, false);
  project.defines = {"X=1"};
  project.undefines = {"Y"};
  project.includes = {"/inc"};
  project.autoIncludes = {"/inc/first.h"};
  project.ignoredMissingIncludes = {"a.h"};
  project.includeSearches = {"old"};
  project.includeReplaces = {"new"};
  project.textFile = "/out/p.txt";
  project.htmlSplit = 100;
  project.report = 1;
  project.fileFilter = "*.c";
  project.excludeFilter = "";
  project.searchPaths = {project.directory, "/lib"};
  project.WriteSettings();
  ASSERT_EQ(project.CheckSaveState(), 0);
  reopen();

  GuiProject read;
  Strings list;
  read.GetDefines(list);
  EXPECT_EQ(list, (Strings{"X=1"}));
  read.GetUndefines(list);
  EXPECT_EQ(list, (Strings{"Y"}));
  read.GetIncludes(list);
  EXPECT_EQ(list, (Strings{"/inc"}));
  EXPECT_EQ(read.GetAutoIncludes(), (Strings{"/inc/first.h"}));
  read.GetIgnoredMissingIncludes(list);
  EXPECT_EQ(list, (Strings{"a.h"}));
  read.LoadIncludeReplaces();
  EXPECT_EQ(read.includeSearches, (Strings{"old"}));
  EXPECT_EQ(read.includeReplaces, (Strings{"new"}));
  std::optional<std::string> text;
  read.GetTextFile(text);
  EXPECT_EQ(text, "/out/p.txt");
  EXPECT_EQ(read.GetWildcard(text), 0);
  EXPECT_EQ(text, "*.c");
  EXPECT_EQ(read.GetWildcardExclude(text), 0);
  EXPECT_EQ(text, "");
  int option = 0, split = 0, scripts = 0, reportOut = 0, htmlOut = 0, textOut = 0, sepOut = 0;
  read.GetHtmlOptions(option, split, scripts);
  EXPECT_EQ(split, 100);
  read.GetReportFormats(reportOut, htmlOut, textOut, sepOut);
  EXPECT_EQ(std::vector<int>({reportOut, htmlOut, textOut, sepOut}), std::vector<int>({1, 1, 1, 0}));
  read.GetSearch(list);
  EXPECT_EQ(list, (Strings{dir.path(), "/lib"}));
}

// A file chooser that answers from a queue.
class ChooserServices : public RecordingServices {
 public:
  // Each entry answers one ChooseFile call, where nullopt stands for a cancelled chooser. An empty
  // queue also answers nullopt. titles records every call's title joined to its wildcard by a
  // blank.
  std::deque<std::optional<std::string>> files;
  std::optional<std::string> ChooseFile(wxWindow*, const std::string& title, const std::string&,
                                        const std::string&, const std::string& wildcard, long) override {
    titles.push_back(title + " " + wildcard);
    if (files.empty()) return std::nullopt;
    std::optional<std::string> file = files.front();
    files.pop_front();
    return file;
  }
  Strings titles;
};

// ".kdc" is appended unless the typed name already ends in it, compared without case.
// "demo.kdc.bak" therefore becomes "demo.kdc.bak.kdc". None of these files exists, so no box is
// shown.
TEST(NewProjectDialog, AppendsTheSuffixUnlessTheNameEndsInItWhateverItsCase) {
  TempDir dir;
  ChooserServices services;
  struct Case {
    std::optional<std::string> typed;
    std::optional<std::string> path;
  } cases[] = {
      {dir / "demo", dir / "demo.kdc"},
      {dir / "demo.kdc", dir / "demo.kdc"},
      {dir / "demo.KDC", dir / "demo.KDC"},
      {dir / "demo.kdc.bak", dir / "demo.kdc.bak.kdc"},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    services.files.push_back(c.typed);
    EXPECT_EQ(NewProjectDialog(nullptr), c.path) << c.typed.value_or("cancelled");
  }
  EXPECT_EQ(services.titles.front(), "New Project *.kdc");
  EXPECT_TRUE(services.boxes.empty());
}

// The first choice of the existing file is answered No, so the result is nothing and the file
// stays. The second is answered Yes: the file is deleted and its path returned. Each time, the
// confirmation box uses the Yes/No warning style.
TEST(NewProjectDialog, AnExistingFileIsDeletedOnlyAfterYes) {
  TempDir dir;
  ChooserServices services;
  const std::string old = dir / "old.kdc";
  writeFile(old, "old");
  services.files = {old, old};
  services.answers = {wxNO, wxYES};
  EXPECT_EQ(NewProjectDialog(nullptr), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(old));
  EXPECT_EQ(NewProjectDialog(nullptr), old);
  EXPECT_FALSE(std::filesystem::exists(old));
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[0].text, "That Project File Already Exists\nOver-write and delete the old Project?");
  EXPECT_EQ(services.boxes[0].title, "Project Already Exists");
  EXPECT_EQ(services.boxes[0].style, wxYES_NO | wxICON_WARNING);

  // A file that cannot be deleted: a warning, and no path.
  std::filesystem::create_directory(dir / "full.kdc");
  writeFile(dir / "full.kdc/inside", "x");
  services.boxes.clear();
  services.files = {dir / "full.kdc"};
  services.answers = {wxYES};
  EXPECT_EQ(NewProjectDialog(nullptr), std::nullopt);
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[1].text, "Unable to delete old Project File");
  EXPECT_EQ(services.boxes[1].title, "");
}

}  // namespace
