// The include locator on a temporary tree: the order of the lookup steps,
// search/replace, the lazy match, no-case lookup, path texts with list
// files and environment references.
#include "asm/asm_include.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asm/tree_support.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope of a test.
struct EnvVar {
  std::string name;
  std::string old;
  bool had;
  EnvVar(const char* n, const std::string& value) : name(n), had(std::getenv(n) != nullptr) {
    if (had) old = std::getenv(n);
    ::setenv(n, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had) ::setenv(name.c_str(), old.c_str(), 1);
    else ::unsetenv(name.c_str());
  }
};

std::string lookup(const Asm::Include& inc, const char* name, const std::string& includer, int system = 0) {
  char* found = inc.Lookup(name, includer.c_str(), system);
  std::string s = found ? found : "(none)";
  memFree(found, "test");
  return s;
}

struct LookupTree : Tree {
  std::string includer;
  Asm::Include inc;
  LookupTree() {
    includer = file("src/a.asm");
    file("src/x.inc");
    file("user/x.inc");
    file("user/y.inc");
    file("sys/x.inc");
    file("sys/y.inc");
    file("sys/z.inc");
    file("proj/deep/w.inc");
    file("proj/deep/y.inc");
    inc.AddPath(path("user").c_str());
    inc.AddSystemPath(path("sys").c_str());
    inc.AddProjectFile(path("proj/deep/w.inc").c_str());
    inc.AddProjectFile(path("proj/deep/y.inc").c_str());
  }
};

TEST(AsmInclude, LookupStepsInTheirOrder) {
  LookupTree t;
  const struct {
    const char* name;
    int system;
    std::string expected;
  } cases[] = {
      {"x.inc", 0, t.path("src/x.inc")},        // the includer's directory first
      {"y.inc", 0, t.path("user/y.inc")},       // user before system and project files
      {"z.inc", 0, t.path("sys/z.inc")},        // system directories
      {"w.inc", 0, t.path("proj/deep/w.inc")},  // project files last (lazy)
      {"deep/w.inc", 0, t.path("proj/deep/w.inc")},
      {"eep/w.inc", 0, "(none)"},  // the match starts after a separator
      {"../user/x.inc", 0, t.path("user/x.inc")},
      {"x.inc", 1, t.path("src/x.inc")},  // system include searched as a user one
      {"/nonexistent/w.inc", 0, "(none)"},  // absolute and missing: no project-file match
      {"", 0, "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(lookup(t.inc, c.name, t.includer, c.system), c.expected) << c.name;
  EXPECT_EQ(lookup(t.inc, t.path("sys/z.inc").c_str(), t.includer), t.path("sys/z.inc"));
  char* none = t.inc.Lookup(nullptr, t.includer.c_str(), 0);
  EXPECT_EQ(none, nullptr);

  // Without system-as-user a system include skips the includer's directory
  // and the project files.
  t.inc.SetSystemAsUser(0);
  EXPECT_EQ(lookup(t.inc, "x.inc", t.includer, 1), t.path("user/x.inc"));
  EXPECT_EQ(lookup(t.inc, "w.inc", t.includer, 1), "(none)");
  EXPECT_EQ(lookup(t.inc, "w.inc", t.includer, 0), t.path("proj/deep/w.inc"));
  // Without the lazy flag the project files are not tried.
  t.inc.SetLazy(0);
  EXPECT_EQ(lookup(t.inc, "w.inc", t.includer), "(none)");
}

TEST(AsmInclude, SearchReplaceAndTrace) {
  LookupTree t;
  t.file("inc/a.inc");
  t.inc.AddPath(t.root.c_str());
  const char* search[] = {"sys/"};
  const char* replace[] = {"inc/"};
  t.inc.SetSearchReplace(1, search, replace);
  debugFlagSet("kenasm", "include", "1");
  Asm::Include traced;  // binds the flag
  testing::internal::CaptureStdout();
  const std::string found = lookup(t.inc, "sys/a.inc", t.includer);
  const std::string missing = lookup(t.inc, "sys/none.inc", t.includer);
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("kenasm", "include", "0");
  EXPECT_EQ(found, t.path("inc/a.inc"));
  EXPECT_EQ(missing, "(none)");
  EXPECT_EQ(out, "Include: Lookup 'sys/a.inc' = '" + t.path("inc/a.inc") +
                     "'\nInclude: Lookup 'sys/none.inc' NOT FOUND\n");
}

TEST(AsmInclude, NoCaseLookupGivesTheOnDiskSpelling) {
  LookupTree t;
  t.file("src/Mixed.INC");
  t.file("Sub/Deep.inc");
  EXPECT_EQ(lookup(t.inc, "mixed.inc", t.includer), "(none)");
  t.inc.SetNoCase(1);
  EXPECT_EQ(lookup(t.inc, "mixed.inc", t.includer), t.path("src/Mixed.INC"));
  EXPECT_EQ(lookup(t.inc, "../sub/DEEP.INC", t.includer), t.path("Sub/Deep.inc"));
}

TEST(AsmInclude, ProjectFiles) {
  Asm::Include inc;
  inc.AddProjectFile("/src/inc/Defs.inc");
  inc.AddProjectFile("/src/inc/Defs.inc");
  inc.AddProjectFile("rel/x.inc");
  EXPECT_EQ(inc.IsProjectFile("/src/inc/Defs.inc"), 1);
  EXPECT_EQ(inc.IsProjectFile("/SRC/inc/defs.INC"), 1);
  EXPECT_EQ(inc.IsProjectFile("rel/x.inc"), 0);  // not absolute
  EXPECT_EQ(inc.IsProjectFile("/src/inc/other.inc"), 0);
  EXPECT_EQ(inc.IsProjectFile(nullptr), 0);
}

TEST(AsmInclude, PathTextsWithListFilesAndEnvironment) {
  Tree t;
  const std::string home = t.dir("home");
  t.dir("home/inc");
  t.dir("d1");
  t.dir("d2");
  t.dir("d3");
  t.dir("envinc");
  t.file("notadir");
  // The list names itself (read once) and a second list that names it back.
  t.file("dirs.txt", "# list of directories\n  d1  \n\n\td2;missing;notadir\n@dirs.txt\n@more.txt\n");
  t.file("more.txt", "d3\n@dirs.txt\n");
  EnvVar homeVar("HOME", home);
  EnvVar incVar("INC", t.path("envinc"));

  const fs::path cwd = fs::current_path();
  fs::current_path(t.root);
  Asm::Include inc;
  inc.AddPath("$(HOME)/inc;@dirs.txt;%INC%");
  inc.AddPath(nullptr);
  inc.AddPath("  ;  ; @ ;@nolist.txt");
  inc.AddSystemPath("d1 ;d2");  // the blank before ';' belongs to the entry
  fs::current_path(cwd);

  EXPECT_EQ(inc.UserPaths(), (std::vector<std::string>{home + "/inc", "d1", "d2", "d3", t.path("envinc")}));
  EXPECT_EQ(inc.UserPathCount(), 5);
  EXPECT_EQ(inc.SystemPaths(), (std::vector<std::string>{"d2"}));
}

TEST(AsmInclude, EnvironmentExpansion) {
  EnvVar a("KWASM_A", "/a");
  EnvVar b("KWASM_B", "$KWASM_A/b");
  EnvVar self("KWASM_SELF", "x$(KWASM_SELF)");
  EnvVar mixed("KwAsm_Mixed", "/m");
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"$KWASM_A/x;$(KWASM_A)/y", "/a/x;$(KWASM_A)/y"},  // only the form met first
      {"${KWASM_A}/x ${KWASM_A}", "/a/x /a"},
      {"$(KWASM_B)/c", "/a/b/c"},              // references inside a value
      {"$(KWASM_SELF)", "x$(KWASM_SELF)"},     // once per name: the walk ends
      {"%KWASM_MIXED%/z", "/m/z"},             // lower-cased, then found ignoring case
      {"$(KWASM_UNSET)/q $", "$(KWASM_UNSET)/q $"},
      {"100%", "100%"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Asm::Include::ExpandEnvironment(c.text), c.expected) << c.text;
  EXPECT_EQ(Asm::Include::ExpandEnvironment(nullptr), "");
}

}  // namespace
