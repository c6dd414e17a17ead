// The declaration pre-parser and the unit dependencies: what real source
// files declare, depend on and rename; reserved words by dialect; syntax
// errors, unreadable files, overflowing stacks and a failing scan; the use
// counts of Ada_FreeUnneededProgUnits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "ada/front/adadecl.h"
#include "ada/front/adapre.h"
#include "ada/front/eval.h"
#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/kenada_internal.h"
#include "ada/front/lex.h"
#include "ada/front/macro.h"
#include "ada/front/pars.h"
#include "ada/front/pp.h"
#include "cfront/host_recorder.h"
#include "util/fil_tempdir.h"

namespace {

using Names = std::vector<std::string>;

// The three lists that adaPreparseFile fills for one file: units declared, units depended on, and
// renamings.
struct Lists {
  Names declares, depends, renames;
};

class PreparseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ada::macroInit();
    ada::evalInit();
    ada::ppModeSet(0);
    // A run cancelled by an earlier test leaves the driver stopped (the next
    // run clears it); these tests reach the pre-parser without a run.
    ada::kenada_state().stopped = 0;
    // Messages go to the recorder during these tests. TearDown restores a null callback and the
    // idle phase.
    ada::kenada_StateSet(HostRecorder::callback, ada::KENADA_PHASE_ORDER);
    ada::adadecl_Init();
  }
  void TearDown() override {
    ada::adadecl_Finish();
    // The free-unneeded option is switched off again, since UseCountsFreeUnitsNoLongerNeeded turns
    // it on.
    ada::adadeclFreeUnneededSet(0);
    ada::kenada_StateSet(nullptr, ada::KENADA_PHASE_IDLE);
    ada::macroFinish();
    ada::evalFinish();
  }

  // Writes the text to a temporary file, then sets the dialect and resets the pre-parser before
  // reading it. The result must be 0 even when the text has syntax errors.
  Lists preparse(const std::string& text, int dialect = 1, const std::string& name = "unit.ada") {
    std::string path = tmp_.write(name, text);
    ada::adapre_DialectSet(dialect);
    ada::adapre_Reset();
    Lists l;
    EXPECT_EQ(ada::adaPreparseFile(path, l.declares, l.depends, l.renames), 0);
    return l;
  }

  std::vector<std::string> texts(int code) const {
    // Collects the texts of the recorded messages with the given code.
    std::vector<std::string> out;
    for (const HostMsg& m : host_.msgs)
      if (m.code == code) out.push_back(m.text);
    return out;
  }

  TempDir tmp_;
  HostRecorder host_;
};

TEST_F(PreparseTest, UnitsDeclaredDependedOnAndRenamed) {
  struct Case {
    const char* what;
    const char* source;
    Names declares, depends, renames;
  };
  // Units are named "Name-kind". Every unit except Standard depends on standard-spec. A library
  // procedure body declares specbody and depends on its own optspec, a subunit depends on its
  // parent's body, and nested units add nothing. "a" after "A" is listed once. Only the choice
  // parameter at library level adds ada.exceptions-spec. Only package renamings fill the renames
  // list.
  const Case cases[] = {
      {"child package spec", "package P.Q is X : Integer; end P.Q;\n", {"P.Q-spec"}, {"P-spec", "standard-spec"}, {}},
      {"subunit", "separate (P) procedure R is begin null; end R;\n", {"P.R-specbody"},
       {"P-body", "standard-spec"}, {}},
      {"library procedure body", "procedure R is begin null; end R;\n", {"R-specbody"},
       {"R-optspec", "standard-spec"}, {}},
      {"function specification", "function F (X : Integer) return Integer;\n", {"F-spec"}, {"standard-spec"}, {}},
      {"package body with nested units",
       "package body P is\n  package N is end N;\n  procedure Q is begin null; end Q;\n"
       "  task T;\n  task body T is separate;\n  protected type PT is procedure Op; end PT;\n"
       "  package body N is separate;\nbegin null; end P;\n",
       {"P-body"}, {"P-spec", "standard-spec"}, {}},
      {"with clauses, a unit named twice", "with A, B.C; use A;\nwith a;\npackage P is end P;\n", {"P-spec"},
       {"A-spec", "B.C-spec", "standard-spec"}, {}},
      {"package Standard", "package Standard is type Boolean is (False, True); end Standard;\n",
       {"Standard-spec"}, {}, {}},
      {"choice parameter in a library procedure",
       "procedure R is begin null; exception when E : others => null; end R;\n", {"R-specbody"},
       {"ada.exceptions-spec", "R-optspec", "standard-spec"}, {}},
      {"choice parameter in a nested procedure",
       "package body P is procedure R is begin null; exception when E : others => null; end R; end P;\n",
       {"P-body"}, {"P-spec", "standard-spec"}, {}},
      {"package renaming", "with Ada.Text_IO;\npackage TIO renames Ada.Text_IO;\n", {"TIO-spec"},
       {"Ada.Text_IO-spec", "standard-spec"}, {"$TIO$Ada.Text_IO"}},
      {"subprogram renaming", "with Q; procedure R renames Q.Run;\n", {"R-spec"}, {"Q-spec", "standard-spec"}, {}},
      {"instantiated library procedure", "with G;\nprocedure I is new G (Integer);\n", {"I-specbody"},
       {"G-spec", "I-optspec", "standard-spec"}, {}},
      {"instantiated package", "with G;\npackage I is new G (Integer);\n", {"I-spec"},
       {"G-spec", "standard-spec"}, {}},
      {"generic package with a formal package",
       "with G;\ngeneric\n  type T is private;\n  with package F is new G (<>);\n  with procedure Put (X : T);\n"
       "package P is end P;\n",
       {"P-spec"}, {"G-spec", "standard-spec"}, {}},
      {"generic procedure", "generic type T is private; procedure Swap (A, B : in out T);\n", {"Swap-spec"},
       {"standard-spec"}, {}},
      {"two units, each with its context",
       "with A;\npackage P is end P;\nwith B;\npackage body P is end P;\n", {"P-spec", "P-body"},
       {"A-spec", "standard-spec", "B-spec", "P-spec"}, {}},
  };
  for (const Case& c : cases) {
    Lists l = preparse(c.source);
    EXPECT_EQ(l.declares, c.declares) << c.what;
    EXPECT_EQ(l.depends, c.depends) << c.what;
    EXPECT_EQ(l.renames, c.renames) << c.what;
  }
  EXPECT_TRUE(host_.msgs.empty()) << host_.msgs[0].text;
}

TEST_F(PreparseTest, ReservedWordsFollowTheDialect) {
  // Ada 83 has none of these words; Ada 95 reserves protected and until.
  EXPECT_EQ(preparse("package Protected is end Protected;\n", 0).declares, Names{"Protected-spec"});
  EXPECT_EQ(preparse("package Until is end Until;\n", 0).declares, Names{"Until-spec"});
  EXPECT_TRUE(host_.msgs.empty());
  EXPECT_EQ(preparse("package Interface is end Interface;\n", 1).declares, Names{"Interface-spec"});
  EXPECT_TRUE(host_.msgs.empty());
  // Dialect 1 still accepts Interface as a name but reserves Protected. The refusal comes as a
  // code-5 syntax error.
  preparse("package Protected is end Protected;\n", 1);
  EXPECT_EQ(texts(5), Names{"syntax error - at token Protected"});
}

TEST_F(PreparseTest, SyntaxErrorsAreOrderErrorsAndRecordingGoesOn) {
  // "limited with" is not accepted in dialect 1, and the error is reported at the word limited.
  preparse("limited with P;\npackage Q is end Q;\nprocedure R is begin null; end R;\n", 1, "bad.ads");
  ASSERT_EQ(texts(5), Names{"syntax error - at token limited"});
  // The host's order errors carry the file being pre-parsed only through the
  // order; here it is none, and the line is the scanner's.
  EXPECT_EQ(host_.msgs[0].line, 1);
  // The error in P's declaration does not stop Q from being recorded.
  Lists l = preparse("package P is X : ; end P;\npackage Q is end Q;\n");
  EXPECT_EQ(l.declares, (Names{"P-spec", "Q-spec"}));
}

TEST_F(PreparseTest, AnUnreadableFileIsReportedWithEmptyLists) {
  // The lists start filled so the test can show that an unreadable file empties them. The file is
  // reported with code 1, and the result is still 0.
  Lists l{{"x"}, {"y"}, {"z"}};
  std::string missing = tmp_ / "missing.ads";
  EXPECT_EQ(ada::adaPreparseFile(missing, l.declares, l.depends, l.renames), 0);
  EXPECT_TRUE(l.declares.empty() && l.depends.empty() && l.renames.empty());
  ASSERT_EQ(host_.codes(), (std::vector<int>{1}));
  EXPECT_EQ(host_.msgs[0].text, "Unable to open file " + missing + ".");
}

TEST_F(PreparseTest, DeepNestingOverflowsTheUnitStackThenTheParseStack) {
  // 101 nested packages: the 101st is refused, and its end does not pop its
  // enclosing unit, so the library unit is still the outermost one.
  std::string text;
  for (int i = 1; i <= 101; ++i) text += "package P" + std::to_string(i) + " is\n";
  for (int i = 101; i >= 1; --i) text += "end P" + std::to_string(i) + ";\n";
  Lists l = preparse(text);
  EXPECT_EQ(texts(5), Names{"Error - Program unit stack overflow."});
  EXPECT_EQ(l.declares, Names{"P1-spec"});

  host_.msgs.clear();
  // 600 parentheses overflow the parse stack, giving one message. The rfind at position 0 checks
  // that the message starts with the expected prefix.
  std::string deep = "package P is X : Integer := " + std::string(600, '(') + "1" + std::string(600, ')') + "; end P;\n";
  preparse(deep + "package Q is end Q;\n");
  ASSERT_EQ(texts(5).size(), 1u);
  EXPECT_EQ(texts(5)[0].rfind("yacc stack overflow - at token", 0), 0u);
}

// A failure inside the scan of one file (here the allocator's, raised from
// the host's answer to the file's first syntax error) abandons that file
// only: what it recorded stays, the next file is read normally.
TEST_F(PreparseTest, AFailingScanAbandonsOnlyThatFile) {
  bool thrown = false;
  // thrown limits the failure to the first code-5 message. The "fatal scanner error" message that
  // follows is also code 5 and must not throw again.
  host_.react = [&](const HostMsg& m) {
    if (m.code == 5 && !thrown) {
      thrown = true;
      throw std::bad_alloc();
    }
  };
  Lists l = preparse("package P is end P;\npackage Q is X : ; end Q;\npackage R is end R;\n");
  // R comes after the failure and is never recorded. S in the next file parses without any new
  // message.
  EXPECT_EQ(l.declares, (Names{"P-spec", "Q-spec"}));  // Q was entered before the failure
  ASSERT_EQ(texts(5).size(), 2u);
  EXPECT_EQ(texts(5)[1], "fatal scanner error - std::bad_alloc");
  l = preparse("package S is end S;\n");
  EXPECT_EQ(l.declares, Names{"S-spec"});
  EXPECT_EQ(texts(5).size(), 2u);
}

TEST_F(PreparseTest, UniqueNames) {
  // The parent is put before the name, and the kind gives the suffix.
  EXPECT_EQ(ada::adadecl_UniqueName("R", "P", ada::ADA_NAME_SPECBODY), "P.R-specbody");
  EXPECT_EQ(ada::adadecl_UniqueName("P", nullptr, 7), "P-spec");
  // The suffix is read without regard to case. An unknown suffix gives specbody, and no suffix at
  // all gives spec.
  EXPECT_EQ(ada::adadecl_NameKind("P.Q-Body"), ada::ADA_NAME_BODY);
  EXPECT_EQ(ada::adadecl_NameKind("P-OPTSPEC"), ada::ADA_NAME_OPTSPEC);
  EXPECT_EQ(ada::adadecl_NameKind("P-x"), ada::ADA_NAME_SPECBODY);
  EXPECT_EQ(ada::adadecl_NameKind("P"), ada::ADA_NAME_SPEC);
  // UniqueNameAs replaces the kind suffix and keeps the full name.
  EXPECT_EQ(ada::adadecl_UniqueNameAs("P.Q-optspec", ada::ADA_NAME_SPEC), "P.Q-spec");
}

TEST_F(PreparseTest, UseCountsFreeUnitsNoLongerNeeded) {
  const std::string p = "/src/p.ads", b = "/src/p.adb", q = "/src/q.ads", s = "/std/standard.ads";
  // Registers four files with what they declare and depend on, builds the unit dependencies, then
  // marks each file for parsing. Q names "p-spec" in lower case, and it still counts toward
  // P-spec.
  auto feed = [&] {
    ada::adadeclFile(s, {"standard-spec"}, {});
    ada::adadeclFile(p, {"P-spec"}, {"standard-spec"});
    ada::adadeclFile(b, {"P-body"}, {"P-spec", "standard-spec"});
    ada::adadeclFile(q, {"Q-spec"}, {"p-spec", "standard-spec"});
    ada::adadecl_BuildUnitDeps();
    for (const std::string& f : {s, p, b, q}) ada::adadecl_FileToParse(f);
  };
  // Without the option nothing is counted.
  feed();
  // With the option off, every count stays 0.
  EXPECT_EQ(ada::adadecl_UseCount("P-spec"), 0);
  ada::adadecl_Finish();

  ada::adadeclFreeUnneededSet(1);
  ada::adadecl_Init();
  feed();
  // Standard is needed by all four units, P's specification by itself, the
  // body and Q.
  EXPECT_EQ(ada::adadecl_UseCount("standard-spec"), 4);
  EXPECT_EQ(ada::adadecl_UseCount("p-SPEC"), 3);
  EXPECT_EQ(ada::adadecl_UseCount("Q-spec"), 1);

  int words[4];
  // The array elements serve only as distinct addresses for the handles.
  auto handle = [&](int i) {
    ada::ASYMHandle h;
    h.decl = reinterpret_cast<ada::DeclEntity*>(&words[i]);
    return h;
  };
  // Following the counts above: parsing Standard and then P's specification lowers Standard to 2
  // and P-spec to 2, and nothing reaches zero.
  ada::adadecrParseCount("standard", nullptr, ada::ADA_NAME_SPEC, handle(0));
  ada::adadecrParseCount("P", nullptr, ada::ADA_NAME_SPEC, handle(1));
  EXPECT_TRUE(ada::adadecl_DeleteListTake().empty());
  // The body's count falls to 0, so its handle is freed. P-spec drops to 1 and Standard to 1.
  ada::adadecrParseCount("P", nullptr, ada::ADA_NAME_BODY, handle(2));
  std::vector<ada::ASYMHandle> freed = ada::adadecl_DeleteListTake();  // nothing needs the body
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0], handle(2));
  // Q takes its own count, P-spec and Standard down to 0. All three are freed at once, and the
  // list is empty after it is taken.
  ada::adadecrParseCount("Q", nullptr, ada::ADA_NAME_SPEC, handle(3));
  freed = ada::adadecl_DeleteListTake();
  EXPECT_EQ(freed.size(), 3u);  // Q, P's specification and Standard
  EXPECT_TRUE(ada::adadecl_DeleteListTake().empty());
}

// The predefined source sets of the installation are accepted by both
// parsers in their dialect and declare the units the analyzer looks up.
TEST_F(PreparseTest, PredefinedSourceSetsParse) {
  struct Set {
    const char* dir;
    int dialect;
    Names units;
  };
  const Set sets[] = {
      {"ada83", 0, {"Standard-spec", "System-spec"}},
      {"ada95", 1,
       {"Ada-spec", "Ada.Exceptions-spec", "Ada.Finalization-spec", "Ada.Streams-spec", "Ada.Tags-spec",
        "Ada.Task_Identification-spec", "Ada.Unchecked_Conversion-spec", "Ada.Unchecked_Deallocation-spec",
        "Interfaces-spec", "Standard-spec", "System-spec", "System.Storage_Elements-spec"}},
  };
  for (const Set& set : sets) {
    // Each set sits in the source tree under its own directory and is read in its own dialect.
    std::string dir = std::string(KW_SOURCE_DIR) + "/home/conf/kenwise/ada/" + set.dir;
    Names declared;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::string path = entry.path().string();
      ada::adapre_DialectSet(set.dialect);
      ada::adapre_Reset();
      Lists l;
      ada::adaPreparseFile(path, l.declares, l.depends, l.renames);
      declared.insert(declared.end(), l.declares.begin(), l.declares.end());
      std::string text;
      ASSERT_EQ(ada::fileLoadText(path, text), 0);
      // The lexer and parser are set up and torn down per file, so each file is parsed from a
      // fresh state.
      ada::lexInit(set.dialect);
      ada::parsInit();
      ada::lexInputSet(text, 1);
      ada::parsReset();
      EXPECT_EQ(ada::yyparse(), 0) << path;
      EXPECT_EQ(ada::parsErrorCount(), 0) << path;
      ada::parsFinish();
      ada::lexFinish();
    }
    // directory_iterator gives no fixed order, so the names are sorted before they are compared
    // with the list, which is kept in sorted order.
    std::sort(declared.begin(), declared.end());
    EXPECT_EQ(declared, set.units) << set.dir;
  }
  EXPECT_EQ(texts(5), Names{});   // pre-parser errors
  EXPECT_EQ(texts(15), Names{});  // parser errors
}

}  // namespace
