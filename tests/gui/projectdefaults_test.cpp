// The constructors of the project model on real database files: a new
// project from the option file's defaults, an opened one from its keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "graph/views/view.h"
#include "gui/project/guiproject.h"
#include "kdb/objects/kdb_platform.h"
#include "lang/proj/lang_pas_proj.h"
#include "project_db.h"

namespace {

using Strings = std::vector<std::string>;

// Runs a project getter that hands back a C string and turns null into "(none)", so an unset key
// is told apart from an empty one; the getter's return code is not checked.
std::string projectText(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  return value ? value : "(none)";
}

std::string compilerKey() {
  const char* value = nullptr;
  cProjGetCompiler(&value);
  return value ? value : "(none)";
}

// A value still at -1 shows that the getter left it unset.
int projectFlag(int (*get)(int*)) {
  int value = -1;
  get(&value);
  return value;
}

// The current default of an option of a view of the installation.
std::string viewDefault(const char* view, const char* option) {
  const char* const* titles = nullptr;
  int count = 0;
  // The view is found by its title; configFileOptionNameValues takes the view's number, one past
  // its index in the title list, and empty text is returned when the view or its current value is
  // missing.
  viewListGetNameStrs(&titles, nullptr, &count);
  for (int i = 0; i < count; ++i)
    if (std::string(titles[i]) == view) {
      const char* current = nullptr;
      const char* const* values = nullptr;
      int n = 0;
      configFileOptionNameValues(i + 1, option, &values, &n, &current);
      return current ? current : "";
    }
  return "";
}

}  // namespace

using ProjectDefaults = ProjectDb;

TEST_F(ProjectDefaults, NewProjectFromTheOptionFileThenOpenedFromItsKeys) {
  create();
  auto ini = optionFile(
      "[FILE_FILTERS]\nfile_filters = *.c;*.h\nfile_excludefilters = obj/ *.tmp build\\\nfile_searchsubdirs = 0\n"
      "[COMPILER]\nlastselection = Cross CC\nCross CC = /opt/cross/include\n"
      "[PROJ_INITKEN]\nhtmloption = 0\nhtmlsplit = 400\nhtmlscripts = 0\n"
      "[PROJ_INITZP]\ncrpageor = Portrait\ncrpagesize = a4\ncrtab = 4\nsptab = 3\n"
      "[SOURCEFILE]\ntabspace = 2\n"
      "[REPORTSYNTAX_COLORS]\n0 = Keywords,0,1,2,3\n"
      "[Callby]\nname0 = Level\nvalu0 = 3 Levels\n");
  // CreateDefaults builds the model from the option file, and InitZpDefaults then copies the
  // [PROJ_INITZP] values into the project, as the code-review getters below show.
  auto project = GuiProject::CreateDefaults(db.c_str(), 1, ini.get());
  project->InitZpDefaults();
  GuiProject& p = *project;

  EXPECT_EQ(p.language, GUI_LANG_CPP);
  EXPECT_EQ(p.name, "p");
  EXPECT_EQ(p.textFile, dir / "p.txt");
  EXPECT_EQ(p.sepPrefix, dir / "p");
  EXPECT_EQ(p.htmlDir, dir / "p_html");
  EXPECT_EQ(p.fileFilter, "*.c;*.h");
  EXPECT_EQ(p.filterList, Strings({"*.c", "*.h"}));
  // An exclude entry ending in "/" or "\\" names a directory and loses its separator, so "obj/"
  // and "build\\" become directories while "*.tmp" stays a file pattern.
  EXPECT_EQ(p.excludeList, Strings({"*.tmp"}));
  EXPECT_EQ(p.excludeDirs, Strings({"obj", "build"}));
  EXPECT_EQ(p.searchSubdirs, 0);
  EXPECT_EQ(projectFlag(cProjGetSubdirs), 0);
  EXPECT_EQ(p.compiler, "Cross CC");
  // lastselection names the compiler, and the key of that same name in [COMPILER] gives its
  // include directory.
  EXPECT_EQ(p.compilerInclude.value_or("(none)"), "/opt/cross/include");
  EXPECT_EQ(projectText(cProjGetCrPageOrientation), "Portrait");
  EXPECT_EQ(projectText(cProjGetCrPageSize), "a4");
  EXPECT_EQ(projectText(cProjGetCrTabsize), "4");
  // crtab is read back as text, while sptab is read back as a number.
  EXPECT_EQ(projectFlag(cProjGetZpTabsize), 3);
  EXPECT_EQ(cProjGetTabsize(), 2);
  EXPECT_EQ(p.htmlOption, 0);
  EXPECT_EQ(p.htmlSplit, 400);
  EXPECT_EQ(p.htmlAllowScripts, 0);
  EXPECT_EQ(projectFlag(cProjGetHtmlSplit), 400);
  // With no search paths given, the database's own directory is the only one.
  EXPECT_EQ(p.searchPaths, Strings({dir.path()}));
  // The name0 and valu0 pairs of [Callby] become the preference string, which also sets that
  // view's installed default while other views keep their own.
  EXPECT_EQ(projectText(cProjGetGraphicsPreferenceString), "[Callby]Level=3 Levels;");
  EXPECT_EQ(viewDefault("Callby", "Level"), "3 Levels");
  EXPECT_EQ(viewDefault("Invocation", "Level"), "1 Level");
  Strings colours;
  p.GetRepColors(colours);
  EXPECT_EQ(colours, Strings({"Keywords,0,1,2,3"}));
  EXPECT_EQ(projectText(cProjGetWildcard), "*.c;*.h");  // written at once

  // Edited copies are written and saved; the HTML values become the user's.
  p.defines = {"A=1", "DEBUG"};
  p.includes = {"/usr/local/include", "inc"};
  p.htmlSplit = 300;
  p.fileFilter = "";
  // WriteSettings writes the edited fields into the database before CheckSaveState is asked for 0.
  p.WriteSettings();
  ASSERT_EQ(p.CheckSaveState(), 0);
  int split = 0;
  // The HTML split is also written back to [PROJ_INITKEN] of the option file.
  EXPECT_TRUE(ini->GetInt("PROJ_INITKEN", "htmlsplit", split));
  EXPECT_EQ(split, 300);
  // The model is dropped before the database closes, so the reopened project shows only what was
  // stored.
  project.reset();
  kdbDbClose();

  open();
  project = GuiProject::LoadDefaults(db.c_str(), ini.get());
  GuiProject& q = *project;
  EXPECT_EQ(q.defines, Strings({"A=1", "DEBUG"}));
  EXPECT_EQ(q.includes, Strings({"/usr/local/include", "inc"}));
  EXPECT_EQ(q.htmlSplit, 300);
  EXPECT_EQ(q.fileFilter, "");  // present but empty: wins over the option file
  // The exclude text comes back exactly as typed, and the directory list is derived from it again.
  EXPECT_EQ(q.excludeFilter, "obj/ *.tmp build\\");
  EXPECT_EQ(q.excludeDirs, Strings({"obj", "build"}));
  EXPECT_EQ(q.searchSubdirs, 0);
  EXPECT_EQ(q.compiler, "Cross CC");
  EXPECT_EQ(q.compilerInclude.value_or("(none)"), "/opt/cross/include");
  EXPECT_EQ(q.textFile, dir / "p.txt");
  EXPECT_EQ(q.htmlDir, dir / "p_html");

  // The project's remembered view defaults win over the user's.
  ASSERT_EQ(cProjSetGraphicsPreferenceString("[Callby]Level=2 Levels;"), 0);
  // Loading again applies the stored preference string to the installed view defaults.
  project = GuiProject::LoadDefaults(db.c_str(), ini.get());
  EXPECT_EQ(viewDefault("Callby", "Level"), "2 Levels");
}

TEST_F(ProjectDefaults, NewProjectWithoutUserDefaults) {
  create();
  // No option file at all, and one whose compiler is the single blank that
  // stands for none: both give the built-in values.
  auto blank = optionFile("[COMPILER]\nlastselection =  \n");
  // Each pass builds a project over the same database, first with no option file and then with the
  // blank one.
  for (IniFile* ini : {static_cast<IniFile*>(nullptr), blank.get()}) {
    auto project = GuiProject::CreateDefaults(db.c_str(), 0, ini);
    const GuiProject& p = *project;
    // The expected compiler is the built-in default, or empty when there is none.
    EXPECT_EQ(p.compiler, cCompilerDefault() ? cCompilerDefault() : "");
    EXPECT_EQ(compilerKey(), p.compiler);
    EXPECT_EQ(p.htmlSplit, 250);
    EXPECT_EQ(p.fileFilter, "*.cpp,*.c,*.h,*.hpp,*.hxx,*.cc, *.cxx");
    EXPECT_EQ(p.excludeFilter, "");
    EXPECT_EQ(p.searchSubdirs, 1);
    EXPECT_EQ(cProjGetTabsize(), 8);
    EXPECT_EQ(p.extC, "c");
    EXPECT_EQ(p.extHeader, "h hpp hxx H");
    EXPECT_EQ(projectText(cProjGetGraphicsPreferenceString), "(none)");
    Strings labels;
    std::vector<int> values;
    project->GetReportFlags(labels, values);
    EXPECT_EQ(values, std::vector<int>({1, 0, 0, 1, 1}));
  }
  std::string last;
  // Reading the blank as no compiler does not rewrite the option file's key.
  ASSERT_TRUE(blank->GetString("COMPILER", "lastselection", last));
  EXPECT_EQ(last, " ");  // the stored form stays
}

TEST_F(ProjectDefaults, UnknownLanguageGetsNoCompilerAndAnEmptyFilter) {
  // A database made through kdbDbCreateMultiLanguage instead of cProjCreate gives a project whose
  // IsUnknown holds: it gets no compiler although the option file names one, and its filter stays
  // empty on create and on load.
  ASSERT_EQ(kdbDbCreateMultiLanguage(db.c_str(), 2 | 1, 0), 0);
  auto ini = optionFile("[COMPILER]\nlastselection = Cross CC\n");
  auto project = GuiProject::CreateDefaults(db.c_str(), 1, ini.get());
  EXPECT_TRUE(project->IsUnknown());
  EXPECT_EQ(project->compiler, "");
  EXPECT_EQ(project->fileFilter, "");
  project = GuiProject::LoadDefaults(db.c_str(), nullptr);
  EXPECT_TRUE(project->IsUnknown());
  EXPECT_EQ(project->fileFilter, "");
}

// Only a "1.3 bN" version whose build number is below 62 gets its source names corrected to the
// on-disk case on load; the "1.4 (Build N)" form is never corrected, whatever its number.
TEST_F(ProjectDefaults, OldProjectsGetTheirSourcesInOnDiskCase) {
  std::filesystem::create_directories(dir / "Src");
  writeFile(dir / "Src/Main.c", "int main(void) { return 0; }\n");
  const std::string typed = dir / "src/main.c";
  const std::string real = dir / "Src/Main.c";
  struct Case {
    const char* version;
    bool corrected;
  } cases[] = {
      {"1.3 b50", true},
      {"1.3 b7", true},  // before b62 by number, after it byte by byte
      {"1.3 b62", false},
      {"1.3 b100", false},
      {"1.4 (Build 99)", false},
      {"1.4 (Build 410) ", false},
  };
  create();
  for (const Case& c : cases) {
    // The typed lower-case name is stored again before each case, because a corrected load also
    // stores the on-disk name, as the GetSources check shows.
    const char* names[] = {typed.c_str()};
    cProjSetFileList(names, 1);
    ASSERT_EQ(cProjSetVersion(c.version), 0);
    auto project = GuiProject::LoadDefaults(db.c_str(), nullptr);
    Strings stored;
    project->GetSources(stored);
    ASSERT_EQ(project->sources.size(), 1u) << c.version;
    EXPECT_EQ(project->sources[0], c.corrected ? real : typed) << c.version;
    EXPECT_EQ(stored, Strings({c.corrected ? real : typed})) << c.version;
  }
}

TEST_F(ProjectDefaults, CodeReviewDefaultsGoBothWays) {
  create();
  auto ini = optionFile("");
  auto project = GuiProject::CreateDefaults(db.c_str(), 0, ini.get());
  project->InitZpDefaults();  // nothing stored yet: the keys stay absent
  // An orientation that was never stored reads as "Landscape".
  EXPECT_EQ(projectText(cProjGetCrPageOrientation), "Landscape");
  ASSERT_EQ(cProjSetCrPageSize(""), 0);
  ASSERT_EQ(cProjSetZpTabsize(5), 0);
  // SaveZpDefaults copies the project's code-review values into [PROJ_INITZP] of the option file.
  project->SaveZpDefaults();
  std::string value;
  EXPECT_TRUE(ini->GetString("PROJ_INITZP", "crpageor", value));
  EXPECT_EQ(value, "Landscape");  // an absent key stores its default
  EXPECT_TRUE(ini->GetString("PROJ_INITZP", "crpagesize", value));
  EXPECT_EQ(value, " ");  // an empty text keeps the one-blank form
  int tab = 0;
  EXPECT_TRUE(ini->GetInt("PROJ_INITZP", "sptab", tab));
  EXPECT_EQ(tab, 5);

  ASSERT_EQ(cProjSetCrPageSize("legal"), 0);
  project->InitZpDefaults();
  EXPECT_EQ(projectText(cProjGetCrPageSize), "");  // the blank reads back as empty
}

TEST_F(ProjectDefaults, PascalStandardDirectoriesFromTheFirstKeyOn) {
  ASSERT_EQ(pasProjCreate(db.c_str()), 0);
  open();
  const char* const* list = nullptr;
  int count = 0;
  // The profile's built-in standard directories are the fallback when the option file gives none.
  pasProjDefaultStandardDirs(&list, &count);
  const Strings builtIn(list, list + count);
  struct Case {
    const char* section;
    Strings dirs;
  } cases[] = {
      {"[STANDARD]\ndir1 = /std/a\ndir2 = /std/b\ndir4 = /std/d\n", {"/std/a", "/std/b"}},
      {"[STANDARD]\ndir2 = /std/b\n", builtIn},  // no dir1: the profile's own
  };
  // The dir keys are read from dir1 on and stop at the first gap, so dir4 after the missing dir3
  // is ignored, and without dir1 the built-in list stays.
  for (const Case& c : cases) {
    auto ini = optionFile(c.section);
    auto project = GuiProject::CreateDefaults(db.c_str(), 0, ini.get());
    EXPECT_TRUE(project->IsPascal());
    EXPECT_EQ(project->fileFilter, "*.pas, *.dpr");
    EXPECT_EQ(project->compiler, "");
    pasProjGetStandardDirs(&list, &count);
    EXPECT_EQ(Strings(list, list + count), c.dirs) << c.section;
  }
}
