/*
 * Tests kencParse, which drives an analysis run, with FakeProject supplying project data and
 * LoopModules recording what reaches the analyzer modules. A run registers the callback, starts
 * the analysis with the project, resets the modules, feeds settings, macros and assembler data,
 * adds the chosen files with language and header flag, lets the preprocessor loop run, then
 * finishes the modules; the project log ends with version, save and end. Tests check the order of
 * these steps, the host messages and cancellation. Later tests run kencParse_stage1 against the
 * built-in macro table and cover language choice, extension lists, header detection and
 * typeHasStatic.
 */
#include "cfront/kenc_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/preprocessor/file.h"
#include "cfront/parser/id.h"
#include "cfront/fake_project.h"
#include "cfront/host_recorder.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/recording_modules.h"
#include "util/fil_tempdir.h"
#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/system/vlthome.h"

namespace {

// One PpAddFile call as received; in these tests language is 1 for C, 2 for C++ and 0 for
// assembler, and header is 1 for header files.
struct AddedFile {
  std::string name;
  int language;
  int header;
  std::string library;
  bool operator==(const AddedFile&) const = default;
};

// Lets gtest print AddedFile values when a comparison of them fails.
std::ostream& operator<<(std::ostream& os, const AddedFile& f) {
  return os << f.name << "/" << f.language << "/" << f.header << "/" << f.library;
}

// Logs into the modules' calls vector, so StageOneOrder sees the assembler steps among the resets
// and finishes.
struct RecordingAsm : KencAsmProject {
  std::vector<std::string>& log;
  explicit RecordingAsm(std::vector<std::string>& l) : log(l) { log.push_back("asm new"); }
  ~RecordingAsm() override { log.push_back("asm delete"); }
  void SetLazyInclude(int f) override { log.push_back("asm lazy " + std::to_string(f)); }
  void AddIncludePath(const std::string& t) override { log.push_back("asm path " + t); }
  void AddProjectFile(const std::string& p) override { log.push_back("asm file " + p); }
};

// The analyzer modules with a stand-in for the preprocessor's file loop: the
// files are taken sources first, then headers, each group by name ignoring
// case; each is loaded, announced (codes 4 and 15) and closed (code 5); the
// loop ends with the closing progress messages and gives 33 once cancelled.
struct LoopModules : RecordingModules {
  std::vector<AddedFile> added;
  bool cancelled = false;
  std::function<void()> duringLoop;

  // The enum's integer value indexes the array, so the names must follow the order of the
  // KencModule values used with it.
  static const char* name(KencModule m) {
    static const char* names[] = {"asm", "decl", "id", "lex", "macro",
                                  "met", "pars", "pp", "report", "scan"};
    return names[static_cast<int>(m)];
  }
  void Reset(KencModule m) override {
    calls.push_back(std::string("reset ") + name(m));
    // Resetting the preprocessor clears files added and a cancel left by an earlier run, so each
    // parse in a loop of cases starts empty.
    if (m == KencModule::Pp) {
      added.clear();
      cancelled = false;
    }
  }
  void Finish(KencModule m) override { calls.push_back(std::string("finish ") + name(m)); }
  void Setting(KencSetting s, int v) override {
    calls.push_back("setting " + std::to_string(static_cast<int>(s)) + "=" + std::to_string(v));
  }
  // Only the dialect MASM IA32 gets a project object; any other dialect yields nullptr.
  KencAsmProject* CreateAssemblerProject(const std::string& dialect) override {
    return dialect == "MASM IA32" ? new RecordingAsm(calls) : nullptr;
  }
  void PpAddFile(const std::string& n, int language, int header, const char* library) override {
    added.push_back({n, language, header, library ? library : ""});
  }
  void PpCancel() override { cancelled = true; }

  int PpParseFileList() override {
    if (duringLoop) duringLoop();
    std::vector<AddedFile> work;
    // Pass 0 takes sources, pass 1 headers; stable_sort keeps names that compare equal without
    // case in the order they were added.
    for (int header = 0; header <= 1; ++header) {
      std::vector<AddedFile> group;
      for (const AddedFile& f : added)
        if (f.header == header) group.push_back(f);
      std::stable_sort(group.begin(), group.end(), [](const AddedFile& a, const AddedFile& b) {
        return strICmp(a.name.c_str(), b.name.c_str()) < 0;
      });
      work.insert(work.end(), group.begin(), group.end());
    }
    // done also counts files that fail to open, so fractions are done/total; with three files the
    // first analyze message carries 1/3.
    int done = 0;
    const int total = static_cast<int>(work.size());
    for (const AddedFile& f : work) {
      // Checked before each file, so a cancel during one file's messages stops the loop before the
      // next file.
      if (cancelled) break;
      ++done;
      char* text = fileLoadText(f.name.c_str(), nullptr);
      if (!text) {
        kencMsgOpenFailed(f.name.c_str());
        continue;
      }
      memFree(text, "LoopModules");
      kencMsgFileBegin(f.name.c_str());
      // Checked again because the host may cancel while handling the code 4 for this file.
      if (!cancelled) kencMsgAnalyze(f.name.c_str(), 0, float(done) / float(total));
      kencMsgFileEnd();
    }
    // With no files total is 0 and the fraction is 1.0, avoiding a division by zero; a cancel
    // skips this message.
    if (!cancelled) kencMsgParseLine(nullptr, 0, total ? float(done) / float(total) : 1.0f);
    // The two closing messages are sent even after a cancel.
    kencMsgAnalyze(nullptr, 0, 1.0f);
    kencMsgAnalyze(nullptr, 0, -1.0f);
    return cancelled ? KENC_CANCELLED : 0;
  }
};

// SetUp writes a C source, a C++ source and a header holding a class, lists them as x, b, a, and
// puts h in both extension lists so x.h's language is left to its text.
class KencParseTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakeProject project;
  LoopModules modules;
  HostRecorder host;
  std::string a, b, x;

  void SetUp() override {
    a = dir.write("a.c", "int a;\n");
    b = dir.write("b.cpp", "int b;\n");
    x = dir.write("x.h", "class X {};\n");
    project.extC = "c h";
    project.extCpp = "cpp h";
    project.sources = {x, b, a};
  }

  // In the tests below, rebuild 1 adds every source, rebuild 0 skips files whose state is 1, and a
  // named file is the only one added.
  int parse(int rebuild, const char* file = nullptr) {
    return kencParse(HostRecorder::callback, rebuild, file);
  }
  // Files of the messages with this code, in the order received.
  std::vector<std::string> msgFiles(int code) const {
    std::vector<std::string> out;
    for (const HostMsg& m : host.msgs)
      if (m.code == code) out.push_back(m.file);
    return out;
  }
};

TEST_F(KencParseTest, ProjectOfCAndCppSourcesAndAHeader) {
  EXPECT_EQ(parse(1), 0);
  // x.h is in both extension lists: its text decides, and the host hears it.
  EXPECT_EQ(host.codes(), (std::vector<int>{6, 4, 15, 5, 4, 15, 5, 4, 15, 5, 13, 15, 15}));
  EXPECT_EQ(host.msgs[0].file, x);
  EXPECT_EQ(host.msgs[0].text, "C++");
  // a and b are sources and x the header, so the loop takes a, b, x although they were listed x,
  // b, a.
  EXPECT_EQ(msgFiles(4), (std::vector<std::string>{a, b, x}));  // sources first
  EXPECT_FLOAT_EQ(host.msgs[2].fraction, 1.0f / 3);
  EXPECT_FLOAT_EQ(host.msgs[11].fraction, 1.0f);
  EXPECT_EQ(host.msgs[11].file, "-");
  EXPECT_FLOAT_EQ(host.msgs[12].fraction, -1.0f);
  // The added order follows project.sources; only the loop sorts. x.h gets 2 from its class text.
  EXPECT_EQ(modules.added, (std::vector<AddedFile>{{x, 2, 1, ""}, {b, 2, 0, ""}, {a, 1, 0, ""}}));
  EXPECT_EQ(project.log, (std::vector<std::string>{"begin", "check", "dbread", "version", "save",
                                                   "end"}));
  EXPECT_EQ(project.version, "1.4 (Build 410) ");
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);  // the callback is gone after the run
}

// Content decides only when the project language is 2 and the file's own language is unset or 2: a
// class or static inline means C++, a plain prototype C, and a code 6 is sent. Project language 1
// gives C, 0 gives C++, and a file's own 1 or 0 gives C or C++, all without a message.
TEST_F(KencParseTest, HeaderLanguageFollowsTheRules) {
  struct Case {
    int projectLanguage;
    int fileLanguage;  // -1 unset
    const char* text;
    int language;
    bool decidedByContent;
  } cases[] = {
      {2, -1, "class X {};", 2, true},
      {2, -1, "int f(void);", 1, true},
      {2, -1, "static inline int f(void);", 2, true},
      {2, 2, "int f(void);", 1, true},  // the file's own "mixed" decides nothing
      {1, -1, "class X {};", 1, false},
      {0, -1, "int f(void);", 2, false},
      {2, 1, "class X {};", 1, false},
      {2, 0, "int f(void);", 2, false},
  };
  // x.h is rewritten per case and is the only source, so modules.added holds one entry.
  for (const Case& c : cases) {
    dir.write("x.h", c.text);
    project.projectLanguage = c.projectLanguage;
    project.fileLanguage.clear();
    if (c.fileLanguage >= 0) project.fileLanguage[x] = c.fileLanguage;
    project.sources = {x};
    host.msgs.clear();
    EXPECT_EQ(parse(1), 0);
    ASSERT_EQ(modules.added.size(), 1u);
    EXPECT_EQ(modules.added[0].language, c.language) << c.text << " " << c.projectLanguage;
    EXPECT_EQ(!host.msgs.empty() && host.msgs[0].code == 6, c.decidedByContent) << c.text;
  }
}

TEST_F(KencParseTest, CancelInsideTheFirstCallback) {
  int mode = -1;
  host.react = [&](const HostMsg& m) {
    // Called in the first callback, the code 6 for x.h, to record that the run mode is analyze
    // while a callback runs.
    if (mode == -1) mode = kencCancelled();
    (void)m;
  };
  EXPECT_EQ(parse(1), KENC_CANCELLED);
  EXPECT_EQ(mode, KENC_RUN_ANALYZE);
  // No file was opened; the analysis still ends with its two closing messages.
  EXPECT_EQ(host.codes(), (std::vector<int>{6, 15, 15}));
  EXPECT_FLOAT_EQ(host.msgs[1].fraction, 1.0f);
  EXPECT_FLOAT_EQ(host.msgs[2].fraction, -1.0f);
  // The finishing steps ran all the same.
  EXPECT_EQ(project.version, "1.4 (Build 410) ");
  EXPECT_EQ(project.log.back(), "end");
  // Every finish step runs even after a cancel.
  EXPECT_EQ(modules.with("finish").size(), 7u);
  // The callback is gone after the run, so a late call answers 0.
  EXPECT_EQ(kencCancelled(), 0);
}

TEST_F(KencParseTest, CancelAtTheFirstFileOpened) {
  // With h only in the C++ list no code 6 is sent, so the first message is 4; cancelling there
  // skips the analyze message, then 5 and the closing pair follow.
  project.extC = "c";  // x.h is then C++ by its extension alone
  host.react = [&](const HostMsg& m) {
    if (m.code == 4) kencCancelled();
  };
  EXPECT_EQ(parse(1), KENC_CANCELLED);
  EXPECT_EQ(host.codes(), (std::vector<int>{4, 5, 15, 15}));
}

// A nonzero begin status is returned as it is; no module call, message or save follows.
TEST_F(KencParseTest, FailingAnalysisStartDoesNothingElse) {
  project.beginStatus = 2;
  EXPECT_EQ(parse(1), 2);
  EXPECT_EQ(project.log, std::vector<std::string>{"begin"});
  EXPECT_TRUE(modules.calls.empty());
  EXPECT_TRUE(host.msgs.empty());
}

TEST_F(KencParseTest, ChangedFilesOnlyButAllRegisteredForLazyLookup) {
  std::string d = dir.write("d.c", "int d;\n");
  // a has state 1 and is skipped; b, x and d are added; gone.c is not.
  project.states = {{a, 1}, {b, 2}, {x, 4}, {dir / "gone.c", 5}, {d, 3}};
  std::string lazyFound;
  modules.duringLoop = [&] {
    char* out = nullptr;
    // The lookup runs inside the loop to show that a skipped file is still registered for lazy
    // lookup.
    inclLookup(nullptr, "a.c", 0, &out, 0, 0);  // a.c is up to date, still a project file
    lazyFound = out ? out : "";
    memFree(out, "test");
  };
  EXPECT_EQ(parse(0), 0);
  std::vector<std::string> names;
  for (const AddedFile& f : modules.added) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{b, x, d}));
  EXPECT_EQ(lazyFound, a);
}

TEST_F(KencParseTest, UpToDateProjectSendsOnlyTheClosingMessages) {
  project.states = {{a, 1}, {b, 1}};
  EXPECT_EQ(parse(0), 0);
  EXPECT_TRUE(modules.added.empty());
  // Nothing to add: 13 with fraction 1.0, the empty case of the loop, then the closing pair.
  EXPECT_EQ(host.codes(), (std::vector<int>{13, 15, 15}));
  EXPECT_FLOAT_EQ(host.msgs[0].fraction, 1.0f);
}

TEST_F(KencParseTest, OneFileGivenOthersRegistered) {
  std::string lazyFound;
  modules.duringLoop = [&] {
    char* out = nullptr;
    inclLookup(nullptr, "x.h", 0, &out, 0, 0);
    lazyFound = out ? out : "";
    memFree(out, "test");
  };
  // Only b is added, while x stays findable by lazy lookup.
  EXPECT_EQ(parse(0, b.c_str()), 0);
  EXPECT_EQ(modules.added, (std::vector<AddedFile>{{b, 2, 0, ""}}));
  EXPECT_EQ(lazyFound, x);
}

TEST_F(KencParseTest, ImportedVisualCppEntriesFollowTheirImportFlags) {
  project.flags[KencFlag::MSVCImportIncludes] = 0;
  project.flags[KencFlag::MSVCImportSources] = 0;
  // The FakeProject fields record the argument of each query; with both import flags at 0 each
  // query was made once with 0.
  EXPECT_EQ(parse(1), 0);
  EXPECT_EQ(project.includesFull, std::vector<int>{0});
  EXPECT_EQ(project.sourcesWithImported, std::vector<int>{0});
  EXPECT_EQ(project.definesFull, std::vector<int>{0});
}

TEST_F(KencParseTest, StageOneOrder) {
  TempDir home;
  std::filesystem::create_directories(home / "conf/kenwise/compilers");
  // A compiler file under a temporary home makes compiler Cc supply the macro M=1 and the include
  // /cc.
  home.write("conf/kenwise/compilers/cc.cfg", "Compiler:Cc\nMacro:M=1\nInclude:/cc\n");
  vlthomeSet(home.path.c_str());
  project.compiler = "Cc";
  project.msvcDefines = {"V=1"};
  project.undefines = {"M"};
  project.defines = {"M=2"};
  project.autoIncludes = {"pre.h"};
  project.assembler = "MASM IA32";
  project.extAsm = "asm";
  project.projectLanguage = 1;
  project.includes = {dir.path};
  std::string s = dir.write("s.asm", "");
  project.sources = {a, s};
  EXPECT_EQ(parse(1), 0);
  vlthomeReset();
  // Compiler macros, then Visual C++ macros, undefinitions, project macros.
  EXPECT_EQ(modules.with("define"), (std::vector<std::string>{"define M=1 11", "define V=1 11",
                                                              "define M=2 11"}));
  // The assembler project is created after the resets, receives the lazy switch, the include path
  // and every source, and is deleted before the finishes.
  std::vector<std::string> order;
  for (const std::string& c : modules.calls)
    if (c.rfind("reset", 0) == 0 || c.rfind("finish", 0) == 0 || c.rfind("asm", 0) == 0 ||
        c.rfind("define", 0) == 0 || c.rfind("undef", 0) == 0)
      order.push_back(c);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "reset asm", "reset decl", "reset lex", "reset macro", "reset met",
                       "reset pars", "reset pp", "reset scan", "asm new", "define M=1 11",
                       "define V=1 11", "undef M", "define M=2 11", "asm lazy 1",
                       "asm path " + dir.path, "asm file " + a, "asm file " + s, "asm delete",
                       "finish decl", "finish lex", "finish macro", "finish met", "finish pars",
                       "finish pp", "finish scan"}));
  // With an assembler configured, its extension wins even in a C project.
  EXPECT_EQ(modules.added, (std::vector<AddedFile>{{a, 1, 0, ""}, {s, 0, 0, ""}}));
  // Comment association on (style 2 by default), warn-undefined-macro on.
  EXPECT_NE(std::find(modules.calls.begin(), modules.calls.end(),
                      "setting " + std::to_string(static_cast<int>(KencSetting::DeclCommentAssociation)) +
                          "=1"),
            modules.calls.end());
}

// Case-blind matching is a later pass; a name without extension is C++ unless its own language
// says C; an unknown extension takes the project language; .asm gives assembler (0) only with an
// assembler set; a C project gives C to every other file.
TEST(KencFileLanguage, ExtensionsAndProjectLanguage) {
  FakeProject project;
  project.extC = "c";
  project.extCpp = "cpp";
  project.extAsm = "asm";
  struct Case {
    const char* file;
    int projectLanguage;
    const char* assembler;
    int language;
  } cases[] = {
      {"/p/a.cpp", 2, "", 2},
      {"/p/a.c", 2, "", 1},
      {"/p/A.CPP", 2, "", 2},  // found by the pass that ignores case
      {"/p/A.C", 2, "", 1},
      {"/p/noext", 2, "", 2},
      {"/p/noext", 1, "", 2},  // no extension: C++ unless the file says C
      {"/p/a.xyz", 2, "", 2},
      {"/p/a.xyz", 1, "", 1},
      {"/p/a.asm", 1, "MASM IA32", 0},
      {"/p/a.ASM", 2, "MASM IA32", 0},
      {"/p/a.asm", 1, "", 1},
      {"/p/a.cpp", 1, "", 1},  // a C project sends every file to C
  };
  for (const Case& c : cases) {
    project.projectLanguage = c.projectLanguage;
    project.assembler = c.assembler;
    int byContent = -1;
    EXPECT_EQ(kencFileLanguage(c.file, &byContent), c.language) << c.file << " " << c.projectLanguage;
    // No case here lets content decide, and byContent is set to 0 each time.
    EXPECT_EQ(byContent, 0);
  }
  // The file's own language 1 overrides the missing extension; a null byContent pointer is
  // accepted.
  project.fileLanguage["/p/noext"] = 1;
  EXPECT_EQ(kencFileLanguage("/p/noext", nullptr), 1);
  // Even with an assembler set, the file's own 0 gives C++, not assembler.
  project.fileLanguage["/p/a.asm"] = 0;
  project.assembler = "MASM IA32";
  EXPECT_EQ(kencFileLanguage("/p/a.asm", nullptr), 2);  // a file's own language is never assembler
}

// Entries are split on blanks, commas and dots and must match whole; case counts unless noCase is
// 1; an empty or null extension or list gives 0.
TEST(KencExtensionInList, Items) {
  struct Case {
    const char* ext;
    const char* list;
    int noCase;
    int result;
  } cases[] = {
      {"cpp", "cpp cc cxx", 0, 1}, {"cc", "cpp cc cxx", 0, 1},    {"c", "cpp cc cxx", 0, 0},
      {"cxx", ".cpp,.cxx", 0, 1},  {"CPP", "cpp", 0, 0},          {"CPP", "cpp", 1, 1},
      {"h", "  ,, h..", 0, 1},     {"", "cpp", 0, 0},             {"cpp", "", 0, 0},
      {nullptr, "cpp", 0, 0},      {"cpp", nullptr, 0, 0},        {"cp", "cpp", 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kencExtensionInList(c.ext, c.list, c.noCase), c.result)
        << (c.ext ? c.ext : "null") << " in " << (c.list ? c.list : "null");
}

// With default project settings h and HPP count as headers, the latter without case; no extension,
// empty or null gives 0.
TEST(KencIsHeader, DefaultList) {
  FakeProject project;
  EXPECT_EQ(kencIsHeader("/p/a.h"), 1);
  EXPECT_EQ(kencIsHeader("/p/a.HPP"), 1);
  EXPECT_EQ(kencIsHeader("/p/a.c"), 0);
  EXPECT_EQ(kencIsHeader("/p/h"), 0);
  EXPECT_EQ(kencIsHeader(""), 0);
  EXPECT_EQ(kencIsHeader(nullptr), 0);
}

}  // namespace

namespace {

// With the built-in modules the settings reach the real macro table: later
// definitions win, and an undefinition removes the compiler's and the Visual
// C++ macros but not the project's own defined after it.
TEST(KencParseModules, MacroSettingsReachTheMacroTable) {
  TempDir home;
  std::filesystem::create_directories(home / "conf/kenwise/compilers");
  // The leading blank in "Macro: M=1" is accepted: M is defined and later replaced by the
  // project's M=2.
  home.write("conf/kenwise/compilers/cc.cfg", "Compiler:Cc\nMacro: M=1\nMacro:C=1\n");
  vlthomeSet(home.path.c_str());
  FakeProject project;
  project.compiler = "Cc";
  project.msvcDefines = {"V=1", "W=1"};
  project.undefines = {"C", "V", "P"};
  project.defines = {"M=2", "P=3"};
  // With a null callback stage one fills the macro table directly; lookups are made between
  // macroFileBegin and macroFileEnd.
  kencParse_stage1(nullptr);
  macroFileBegin("t.c", 0);
  // Tells an undefined name apart from a defined one with an empty body.
  auto body = [](const char* name) -> std::string {
    MacroDefine* d = macro_lookup(name);
    return d ? (d->body ? d->body : "") : "(undefined)";
  };
  EXPECT_EQ(body("M"), "2");
  EXPECT_EQ(body("C"), "(undefined)");
  EXPECT_EQ(body("V"), "(undefined)");
  EXPECT_EQ(body("W"), "1");
  EXPECT_EQ(body("P"), "3");
  macroFileEnd();
  // Releases what stage one set up before home is reset.
  kencParseFinish();
  vlthomeReset();
}

}  // namespace

namespace {

// The shipped GNU C definition goes through every receiver of the real
// modules and is released again at the end of the analysis.
TEST(KencParseModules, ShippedGnuDefinitionSelectsCleanly) {
  // Home points at the source tree's home directory, so the shipped compiler files are read.
  vlthomeSet(KW_SOURCE_DIR "/home");
  FakeProject project;
  project.compiler = "GNU C Linux";
  kencParse_stage1(nullptr);
  macroFileBegin("t.c", 0);
  MacroDefine* d = macro_lookup("__GNUC__");
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->body, "12");
  macroFileEnd();
  kencParseFinish();
  vlthomeReset();
}

}  // namespace

namespace {

// A null id gives 0, and a ring with only a text part has no static; static is found wherever it
// sits in the ring.
TEST(TypeHasStatic, AnyPartOfTheRing) {
  EXPECT_EQ(typeHasStatic(nullptr), 0);
  Id* id = nullptr;
  idAppendText("x", &id);
  EXPECT_EQ(typeHasStatic(id), 0);
  idPrependKind(CTOK_STATIC, &id);  // first part, not the held last one
  idAppendKind(CTOK_INT, &id);
  EXPECT_EQ(typeHasStatic(id), 1);
  idFree(&id);
}

}  // namespace
