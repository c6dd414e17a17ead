// Preprocessor directives over real files: spellings, conditional state and
// inactive regions, definitions, pragmas, assertions, include lines, and the
// macro references and saved expansions handed to the declaration layer.
#include "cfront/preprocessor/pp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/pp_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The active token texts of one C file, joined by blanks.
std::string activeText(PpRun& pp, const std::string& text) {
  // The text is written as a.c in the run's temporary directory, so every case in a test reuses
  // the same file name.
  const std::string a = pp.write("a.c", text);
  std::string out;
  // The callback replaces the parser, so the active tokens are read only when the preprocessor
  // reaches the translation unit. out collects them with single blanks between them.
  pp.partners.unit = [&] {
    for (const SeenToken& t : readActiveTokens()) out += (out.empty() ? "" : " ") + t.text;
  };
  // The run must return before out is read, because the tokens are gathered only inside the
  // callback.
  EXPECT_EQ(pp.run({a}), 0);
  return out;
}

TEST(PpDirective, SpellingsAndConditions) {
  struct Case {
    const char* text;
    const char* active;
  };
  // Each case is a source text and the active text it must leave. The third case expects nothing
  // even though X is defined, because #ifdef is followed by an extra word. The #ifdef without a
  // name keeps its group active. A false group hides both its own #define and its #undef, so A
  // stays unexpanded and B expands to 2.
  const Case cases[] = {
      {"#define X 1\n# /* c */ if /* c */ (X)\nyes\n#endif\n", "yes"},
      {"#define X 1\n#if(X)\nyes\n#else\nno\n#endif\n", "yes"},
      {"#define X 1\n#ifdef X Y\nyes\n#endif\n", ""},
      {"#ifndef X\nyes\n#endif\n", "yes"},
      {"#if 0\nno\n#elsif 1\nyes\n#elseif 1\nno\n#endif\n", "yes"},
      {"#define B 2\n#if 0\n#define A 1\n#undef B\n#if 1\nno\n#endif\nno\n#endif\nA B\n", "A 2"},
      {"#if 1\n#endif trailing\n#endiffy\n#error x\n#line 7\n#whatever\nok\n", "ok"},
      {"#ifdef\nstill\n#endif\n", "still"},
  };
  for (const Case& c : cases) {
    PpRun pp;
    EXPECT_EQ(activeText(pp, c.text), c.active) << c.text;
  }
}

TEST(PpDirective, InactiveRegions) {
  struct Case {
    const char* text;
    Strings regions;
  };
  // Regions are first-last line pairs in a.c. A taken #if makes the #elif branch inactive from its
  // own line to the line before #endif (3-4). A false group holding a nested group is a single
  // region (2-4). An unterminated #if 0 runs to the file's last line. An empty false group reports
  // nothing. A stray #else turns the rest of the file off from its own line.
  const Case cases[] = {
      {"#if 1\na\n#elif 1\nb\n#endif\n", {"inactive a.c 3-4"}},
      {"#if 0\n#if 1\n#endif\nx\n#endif\ny\n", {"inactive a.c 2-4"}},
      {"#if 0\nx\n", {"inactive a.c 2-2"}},
      {"#if 0\n#endif\n", {}},
      {"x\n#else\ny\n", {"inactive a.c 2-3"}},
  };
  for (const Case& c : cases) {
    PpRun pp;
    activeText(pp, c.text);
    EXPECT_EQ(pp.partners.with("inactive"), c.regions) << c.text;
  }
}

TEST(PpDirective, DefinitionsAndTheirReferences) {
  PpRun pp;
  // This setting is what lets the #define H inside #if 0 reach the partners with active=0 and its
  // reference to K marked inactive. The next test shows both missing without it.
  ppSetStoreInactiveRefs(1);
  activeText(pp,
             "#define F(a, b) a + b + G /* c */ \"S\"\n"
             "#if 0\n"
             "#define H K\n"
             "#endif\n"
             "#undef F\n");
  // The parameter list reaches MacroDefine with its blanks removed, and the body arrives without
  // its comment. H has no parameter list, so its params pointer is null.
  EXPECT_EQ(pp.partners.with("define"),
            (Strings{"define F (a,b) 'a + b + G \"S\"' active=1 1:0", "define H ((null)) 'K' active=0 3:0"}));
  EXPECT_EQ(pp.partners.with("macro-name"), (Strings{"macro-name F -> G 1:0", "macro-name H -> K 3:0 inactive"}));
  EXPECT_EQ(pp.partners.with("macro "), (Strings{"macro 84 F 5:0 create=1"}));
}

TEST(PpDirective, InactiveDefinitionsNeedTheSetting) {
  PpRun pp;
  EXPECT_EQ(activeText(pp, "#if 0\n#define H K\n#ifdef H\n#endif\n#endif\nH\n"), "H");
  EXPECT_EQ(pp.partners.with("define"), Strings{});
  EXPECT_EQ(pp.partners.with("macro"), Strings{});
}

TEST(PpDirective, Pragmas) {
  struct Case {
    int style;
    const char* text;
    Strings events;
  };
  const Case cases[] = {
      {11, "#pragma interrupt o\n", {"interrupt 2"}},
      {11, "#pragma interrupt x off\n", {"interrupt 1"}},
      {11, "#pragma interrupt reset\n", {"interrupt 4"}},
      {11, "#pragma interrupt\n", {"interrupt 3"}},
      {11, "#pragma interrupt called on\n", {}},
      {11, "#pragma inter on\n", {}},
      {13, "#pragma interrupt f1, f2\tf3\n", {"interrupt-name f1", "interrupt-name f2", "interrupt-name f3"}},
      {0, "#pragma interrupt on\n", {}},
  };
  for (const Case& c : cases) {
    PpRun pp;
    ppSetInterruptStyle(c.style);
    activeText(pp, c.text);
    EXPECT_EQ(pp.partners.with("interrupt"), c.events) << c.text;
  }
}

TEST(PpDirective, SourceAssertionsWhenSwitchedOn) {
  const char* text =
      "#assert machine(x86)\n"
      "#if #machine(x86)\nyes\n#endif\n"
      "#unassert machine(x86)\n"
      "#if #machine(x86)\nagain\n#endif\n";
  {
    PpRun pp;
    // The extension turns on #assert and #unassert. The assertion is recorded as a define with
    // null parameters and body, and after #unassert the same test fails, so only yes is active.
    ppCompilerExtension("#ASSERT");
    EXPECT_EQ(activeText(pp, text), "yes");
    EXPECT_EQ(pp.partners.with("define"), (Strings{"define machine(x86) ((null)) '(null)' active=1 1:0"}));
  }
  {
    // Without the extension both directives are ignored and #machine(x86) tests false, so neither
    // branch is active.
    PpRun pp;
    EXPECT_EQ(activeText(pp, text), "");
    EXPECT_EQ(pp.partners.with("define"), Strings{});
  }
}

TEST(PpDirective, IncludeNames) {
  PpRun pp;
  pp.dir.mkdir("os");
  pp.write("os/types.h", "int os_types;\n");
  pp.write("a.h", "int from_a;\n");
  pp.write("b.h", "int from_b;\n");
  inclAddProjectPath(pp.dir.path.c_str());
  // The replacement rewrites the sys/ prefix to os/, so <sys/types.h> is found as os/types.h under
  // the project path added just above.
  ppSetIncludeReplaces({"sys/"}, {"os/"});
  ppSetStoreInactiveRefs(1);
  // A macro that names a quoted header is expanded before the lookup, so include H opens a.h. The
  // two includes inside #if 0 are only recorded as inactive references: b.h as found and nowhere.h
  // as unknown.
  EXPECT_EQ(activeText(pp,
                       "#include <sys/types.h>\n"
                       "#define H \"a.h\"\n"
                       "#include H\n"
                       "#if 0\n"
                       "#include \"b.h\"\n"
                       "#include \"nowhere.h\"\n"
                       "#endif\n"),
            "int os_types ; int from_a ;");
  EXPECT_EQ(pp.partners.with("begin-include"), (Strings{"begin-include types.h write=0", "begin-include a.h write=0"}));
  EXPECT_EQ(pp.partners.with("inactive-"),
            (Strings{"inactive-include b.h 5:0", "inactive-unknown-include nowhere.h 6:0"}));
  // Only active includes report a missing file.
  for (const HostMsg& m : pp.host.msgs) EXPECT_NE(m.code, 11) << m.text;
}

TEST(PpDirective, MacroReferencesFromSourceAndArguments) {
  PpRun pp;
  // PM is defined before the run, and its use is reported with project=5, the value from that
  // definition.
  macroDefine("PM=5", 1, 1);
  activeText(pp,
             "#define M(x, y) x + y + INNER\n"
             "#define INNER 0\n"
             "#define a 1\n"
             "M(a, b); PM;\n");
  // Uses are reported at the call's position, so a, passed as an argument, appears at 4:0 like M.
  // b is not a macro and becomes a plain reference by name. INNER, reached only inside M's
  // expansion, is not reported.
  EXPECT_EQ(pp.partners.with("macro "),
            (Strings{"macro 84 M 4:0 create=1", "macro 84 a 4:0 create=1", "macro 84 PM 4:9 create=1 project=5"}));
  EXPECT_EQ(pp.partners.with("ref "), (Strings{"ref 84/0 b 4:0"}));
}

TEST(PpDirective, ReferencesInsideExpansionsNeedTheSetting) {
  PpRun pp;
  // With this setting on, INNER, used only inside OUTER's body, is reported too. It appears at
  // OUTER's position and with a different reference kind from OUTER.
  ppSetStoreMacroExpansionRefs(1);
  activeText(pp, "#define INNER 0\n#define OUTER INNER\nOUTER;\n");
  EXPECT_EQ(pp.partners.with("macro "), (Strings{"macro 84 OUTER 3:0 create=1", "macro 77 INNER 3:0 create=1"}));
}

TEST(PpDirective, ConditionReferencesAndUndefinedMacros) {
  PpRun pp;
  // With the warning on, NOT_DEFINED in the #if raises a host message carrying its name and line.
  // Every name tested in #if, #elif and #ifdef is reported as a use.
  kenc_setWarnUndefinedMacro(1);
  ppSetStoreInactiveRefs(1);
  activeText(pp,
             "#define ON 1\n"
             "#if ON && NOT_DEFINED\n"
             "#elif ON\n"
             "#endif\n"
             "#ifdef ON\n"
             "#endif\n");
  EXPECT_EQ(pp.partners.with("macro "),
            (Strings{"macro 84 ON 2:0 create=1", "macro 84 NOT_DEFINED 2:0 create=1", "macro 84 ON 3:0 create=1",
                     "macro 84 ON 5:0 create=1"}));
  ASSERT_EQ(pp.host.codes()[2], 20);
  EXPECT_EQ(pp.host.msgs[2].text, "NOT_DEFINED");
  EXPECT_EQ(pp.host.msgs[2].line, 2);
}

TEST(PpDirective, SavedExpansionTexts) {
  PpRun pp;
  // Each expansion is saved with its replacement text, with arguments already expanded, so
  // TWICE(ONE) gives 1 1. The name tested by #ifdef X is saved too, with a null value, at column 7
  // where X starts.
  ppSetSaveMacroExpansionText(1);
  activeText(pp,
             "#define TWICE(v) v v\n"
             "#define ONE 1\n"
             "#ifdef X\n"
             "#endif\n"
             "y = TWICE(ONE);\n");
  EXPECT_EQ(pp.partners.with("expansion"),
            (Strings{"expansion X=(null) 3:7", "expansion TWICE=1 1 5:4", "expansion ONE=1 5:10"}));
}

}  // namespace
