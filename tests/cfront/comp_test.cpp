/*
 * Tests the reading of compiler definition files. These are ".cfg" files under a temporary home's
 * conf/kenwise/compilers directory, found by compList and applied by compSelect. RecordingModules
 * turns each call that compSelect makes into the analyzer modules into a string, so tests compare
 * ordered lists of those strings. Shipped definitions are checked against the source tree's home,
 * and the probe parsers are fed fixed text. The fixture sets the home in SetUp and resets both the
 * home and the global regex ignores in TearDown, so no test sees another's setup.
 */
#include "cfront/preprocessor/comp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront/preprocessor/compprobe.h"
#include "cfront/preprocessor/file.h"
#include "cfront/recording_modules.h"
#include "util/fil_tempdir.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

namespace {

// A home directory with its own compiler definitions.
class CompTest : public ::testing::Test {
 protected:
  TempDir home;
  RecordingModules modules;

  void SetUp() override {
    std::filesystem::create_directories(home / "conf/kenwise/compilers");
    // The home must be set before any compList or compSelect, because those look for definitions
    // under it.
    vlthomeSet(home.path.c_str());
  }
  void TearDown() override {
    vlthomeReset();
    // compSelect installs regex ignores globally; without this reset, a later fileLoadText would
    // still blank their matches.
    fileRegexIgnoresReset();
  }
  void def(const std::string& name, const std::string& text) {
    home.write("conf/kenwise/compilers/" + name, text);
  }
  // Builds a vector from the array of names and the count that compList returns.
  std::vector<std::string> listed() {
    char** names = nullptr;
    int count = -1;
    compList(&names, &count);
    return std::vector<std::string>(names, names + count);
  }
};

// Names come from "Compiler:" lines with blanks and tabs trimmed, then sorted with duplicates
// removed. The suffix match ignores case, so a.CFG counts, and a bare ".cfg" counts too. "cfg",
// readme.txt and the directory dir.cfg are skipped. comp_dirList therefore gives five files:
// b.cfg, a.CFG, a2.cfg, .cfg and noname.cfg.
TEST_F(CompTest, ListIsSortedUniqueAndSkipsOtherFiles) {
  def("b.cfg", "Compiler: Beta \n");
  def("a.CFG", "Compiler:\tAlpha\n");
  def("a2.cfg", "Compiler:Beta\n");  // the same name again
  def(".cfg", "Compiler:Dot\n");      // exactly four characters
  def("noname.cfg", "Macro:X\n");
  def("readme.txt", "Compiler:Text\n");
  def("cfg", "Compiler:Short\n");
  std::filesystem::create_directories(home / "conf/kenwise/compilers/dir.cfg");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Alpha", "Beta", "Dot"}));
  Ls* files = comp_dirList();
  EXPECT_EQ(lsSize(files), 5);
  lsDestroy(files);
}

// With no directory, the list is empty and selecting a name makes no module calls.
TEST_F(CompTest, MissingDirectoryListsNothing) {
  std::filesystem::remove_all(home / "conf/kenwise/compilers");
  EXPECT_TRUE(listed().empty());
  compSelect("Alpha");
  EXPECT_TRUE(modules.calls.empty());
}

// The calls come grouped by key in a fixed order, not in file order: asm, defines, ignore,
// interrupt, type, then the extension once for each of four modules. Of the three Interrupt lines,
// only 11 gives calls. Extension and Asm values are trimmed.
TEST_F(CompTest, SelectAppliesListsInOrder) {
  def("c.cfg",
      "Compiler:Cc\n"
      "Type:__int64\n"
      "Extension: _CASM \n"
      "RegexIgnore: __near\n"
      "Interrupt:0\n"
      "Interrupt:abc\n"
      "Interrupt:11\n"
      "Ignore:__far\n"
      "Macro: X=1\n"
      "Asm: asm() \n"
      "Include:/opt/cc/include\n"
      "Macro:Y\n");
  // "cc" differs from "Cc" only in case; WRONG is absent from the expected calls, so the name
  // match is case-sensitive.
  def("other.cfg", "Compiler:cc\nMacro:WRONG\n");
  compSelect("Cc");
  EXPECT_EQ(modules.calls, (std::vector<std::string>{
                               "asm asm()",
                               "define  X=1 11",  // the blank after the colon stays
                               "define Y 11",
                               "ignore __far",
                               "interrupt 11",
                               "interrupt-style 11",
                               "type __int64",
                               "ext-asm _CASM",
                               "ext-lex _CASM",
                               "ext-pars _CASM",
                               "ext-pp _CASM",
                           }));
  // The ignore pattern keeps its leading blank.
  std::string src = home.write("t.c", "a __near b\n");
  // The pattern " __near" is seven characters, including its leading blank, and is replaced by
  // seven blanks. Keeping the blank before "b" gives eight blanks in all between "a" and "b".
  char* text = fileLoadText(src.c_str(), nullptr);
  EXPECT_EQ(std::string(text), "a" + std::string(8, ' ') + "b\n");
  memFree(text, "test");
}

TEST_F(CompTest, SelectComparesNamesExactly) {
  def("c.cfg", "Compiler:GNU\nMacro:G\n");
  def("n.cfg", "Macro:UNNAMED\n");
  // Neither a different case, nullptr nor an empty string selects anything, including the
  // definition with no Compiler line.
  compSelect("gnu");
  compSelect(nullptr);
  compSelect("");
  EXPECT_TRUE(modules.calls.empty());
  compSelect("GNU");
  EXPECT_EQ(modules.calls, std::vector<std::string>{"define G 11"});
}

TEST_F(CompTest, LoadReadsEveryKey) {
  // Leading blanks of each Compiler value are trimmed, and the two values are joined by a newline.
  // Lines starting with "#" or "!" add nothing, so there are no macros.
  def("k.cfg", "Compiler:  Two\nCompiler:Lines \n# comment\n!other\nRegexIgnore:^x\n");
  CompDefn* d = nullptr;
  comp_defnLoad((home / "conf/kenwise/compilers/k.cfg").c_str(), &d);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name, "Two\nLines");
  EXPECT_EQ(d->regexIgnores, std::vector<std::string>{"^x"});
  EXPECT_TRUE(d->macros.empty());
  comp_defnFree(d);
  // A missing file leaves the output pointer set to nullptr.
  comp_defnLoad((home / "conf/kenwise/compilers/none.cfg").c_str(), &d);
  EXPECT_EQ(d, nullptr);
}

// The definition shipped in the installation tree.
// The default compiler of a new project on Linux: the installed gcc with
// everything the analyzer must know about GNU C.
TEST(CompShipped, LinuxDefinitionIsTheInstalledGcc) {
  vlthomeSet(KW_SOURCE_DIR "/home");
  {
    // The modules live in an inner block, so they are destroyed before the home is reset.
    RecordingModules modules;
    compSelect("Linux");
    for (const char* expected : {"ignore __attribute__(", "ignore __asm__(", "ignore __extension__",
                                 "ignore __restrict", "ignore __inline", "type __builtin_va_list",
                                 "ext-lex __typeof__", "define __builtin_expect(e,c)=(e) 11"}) {
      EXPECT_NE(std::find(modules.calls.begin(), modules.calls.end(), expected), modules.calls.end())
          << expected;
    }
    // Probe results are checked only when gcc can be run here, so the test also passes on hosts
    // without it.
    if (compProbe("gcc").ok) {
      EXPECT_NE(std::find_if(modules.calls.begin(), modules.calls.end(),
                             [](const std::string& c) { return c.rfind("define __GNUC__=", 0) == 0; }),
                modules.calls.end());
      EXPECT_FALSE(compIncludeDirs().empty());
    }
  }
  vlthomeReset();
}

TEST(CompShipped, GnuCLinuxDefinition) {
  vlthomeSet(KW_SOURCE_DIR "/home");
  {
    RecordingModules modules;
    char** names = nullptr;
    int count = 0;
    // The shipped home must list this name among its definitions before it is selected.
    compList(&names, &count);
    std::vector<std::string> all(names, names + count);
    EXPECT_NE(std::find(all.begin(), all.end(), "GNU C Linux"), all.end());
    compSelect("GNU C Linux");
    for (const char* expected :
         {"ignore __attribute__(", "ignore __extension__", "ignore __inline__", "ignore __restrict",
          "type __builtin_va_list", "define __GNUC__=12 11", "define __linux__=1 11",
          "define __x86_64__=1 11", "define __STDC__=1 11"}) {
      EXPECT_NE(std::find(modules.calls.begin(), modules.calls.end(), expected),
                modules.calls.end())
          << expected;
    }
  }
  vlthomeReset();
}

TEST(CompProbeText, MacrosOfDefineLines) {
  // Each "#define NAME VALUE" becomes NAME=VALUE, and a function-like name keeps its parameter
  // list. A define with no value gives "NAME=". Line markers and a bare "#define" are skipped, and
  // the last line is parsed even without a trailing newline.
  EXPECT_EQ(comp_probeMacros("#define __GNUC__ 12\n"
                             "#define __UINT32_C(c) c ## U\n"
                             "#define __USER_LABEL_PREFIX__ \n"
                             "#define __VERSION__ \"12.2.0\"\n"
                             "#define EMPTY\n"
                             "# 1 \"<built-in>\"\n"
                             "#define\n"
                             "#define F(a,b) (a=b)"),
            (std::vector<std::string>{"__GNUC__=12", "__UINT32_C(c)=c ## U", "__USER_LABEL_PREFIX__=",
                                      "__VERSION__=\"12.2.0\"", "EMPTY=", "F(a,b)=(a=b)"}));
}

TEST(CompProbeText, IncludeDirectoriesOfTheSearchList) {
  const std::string text =
      "ignoring nonexistent directory \"/usr/local/include/x86_64-linux-gnu\"\n"
      "#include \"...\" search starts here:\n"
      " /quoted/only\n"
      "#include <...> search starts here:\n"
      " /usr/lib/gcc/x86_64-linux-gnu/12/include\n"
      " /usr/local/include\n"
      " /usr/include\n"
      "End of search list.\n"
      " /after/the/list\n";
  // Only the lines between the "#include <...>" heading and "End of search list." are taken, with
  // the leading blank stripped. The quoted-only section and anything after the end are ignored.
  EXPECT_EQ(comp_probeIncludeDirs(text),
            (std::vector<std::string>{"/usr/lib/gcc/x86_64-linux-gnu/12/include", "/usr/local/include",
                                      "/usr/include"}));
  EXPECT_TRUE(comp_probeIncludeDirs("no list here\n").empty());
}

// A definition that stands for an installed compiler asks the program it
// names; a program that cannot be run gives nothing, and the definition's
// own lines still apply.
TEST_F(CompTest, ProbeAsksTheNamedCompiler) {
  def("p.cfg", "Compiler:Host\nProbe: gcc \nMacro:__GNUC__=99\n");
  def("q.cfg", "Compiler:Missing\nProbe:/nonexistent/cc\nMacro:ONLY=1\n");
  // An unrunnable probe program adds nothing, and no include directories are set, but the
  // definition's own macro still applies.
  compSelect("Missing");
  EXPECT_EQ(modules.calls, std::vector<std::string>{"define ONLY=1 11"});
  EXPECT_TRUE(compIncludeDirs().empty());
  // The rest needs a working gcc, so the test is skipped without one.
  if (!compProbe("gcc").ok) GTEST_SKIP() << "no gcc installed";
  modules.calls.clear();
  compSelect("Host");
  auto at = [&](const std::string& call) {
    return std::find(modules.calls.begin(), modules.calls.end(), call) - modules.calls.begin();
  };
  const auto own = at("define __GNUC__=99 11");
  EXPECT_LT(own, static_cast<long>(modules.calls.size()));
  // An index equal to calls.size() would mean not found; the first check rules that out before the
  // order is compared.
  EXPECT_LT(at("define __STDC__=1 11"), own) << "the compiler's macros first, the definition's own after";
  bool stddef = false;
  // At least one probed directory must hold stddef.h.
  for (const std::string& dir : compIncludeDirs()) stddef = stddef || std::filesystem::exists(dir + "/stddef.h");
  EXPECT_TRUE(stddef) << "gcc's own include directory is among its directories";
  compSelect("Missing");
  EXPECT_TRUE(compIncludeDirs().empty()) << "another selection forgets the directories";
}

}  // namespace
