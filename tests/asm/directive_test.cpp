// The C-style preprocessor's directives: conditional assembly with its
// inactive ranges, #define (continued lines), #undef, #include forms, and
// lines that are no directive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asm/pre_support.h"

namespace {

// What one file gives: the lexemes handed on (newlines as "|", joined by
// blanks), the inactive ranges and the other records.
struct DirectiveOutcome {
  std::string handed;
  Lines inactive;
  Lines refs;
  Lines messages;
};

DirectiveOutcome runDirectives(const std::string& text, const std::vector<const char*>& defines = {}) {
  Tree t;
  Ia64 x(defines);
  x.Open(t.file("a.s", text));
  DirectiveOutcome o;
  for (const std::string& l : x.Walk()) o.handed += (o.handed.empty() ? "" : " ") + (l == "\\n" ? "|" : l);
  o.refs = x.Refs();
  for (const std::string& c : x.sink.calls)
    if (c.rfind("inactive ", 0) == 0) o.inactive.push_back(c.substr(9));
  for (const std::string& m : x.message.calls)
    if (m.rfind("begin ", 0) != 0 && m != "end") o.messages.push_back(m);
  return o;
}

std::string numberedLines(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "l" + std::to_string(i) + "\n";
  return out;
}

TEST(AsmDirective, ConditionalGroupsAndTheirInactiveRanges) {
  struct Case {
    std::string text;
    Lines inactive;
    std::string handed;
  };
  const std::vector<Case> cases = {
      // #if 0 on line 10, #endif on line 14: only the newlines come through.
      {numberedLines(1, 9) + "#if 0\nx y\nz\nw\n#endif\nb\n", {"11-13"},
       "l1 | l2 | l3 | l4 | l5 | l6 | l7 | l8 | l9 | | | | | | b |"},
      {numberedLines(1, 9) + "#if 1\na\n#else\nb\n#endif\n", {"12-13"},
       "l1 | l2 | l3 | l4 | l5 | l6 | l7 | l8 | l9 | | a | | | |"},
      {"#if 0\na\n#elif 1\nb\n#else\nc\n#endif\n", {"2-2", "5-6"}, "| | | b | | | |"},
      {"#if 0\na\n#elif 0\nb\n#elif 2 > 1\nc\n#elif 1\nd\n#endif\n", {"2-2", "4-4", "7-8"},
       "| | | | | c | | | |"},
      {"#ifndef X\na\n#endif\n#ifdef X\nb\n#endif\n", {"5-5"}, "| a | | | | |"},
      // A conditional inside an inactive group reports its own range too,
      // from its #if line.
      {"#if 0\n#if 1\na\n#endif\n#endif\nz\n", {"2-3", "2-4"}, "| | | | | z |"},
      // A group left on the line after its directive holds no line.
      {"#if 0\n#else\na\n#endif\n", {}, "| | a | |"},
      // '# if' with a blank is no directive; #else and #endif without an
      // open conditional are ignored.
      {"# if 0\na\n#else\n#endif\n", {}, "# if 0 | a | | |"},
      // Conditionals still open at the end are dropped without a range.
      {"#if 0\na\n", {}, "| |"},
  };
  for (const Case& c : cases) {
    const DirectiveOutcome o = runDirectives(c.text);
    EXPECT_EQ(o.inactive, c.inactive) << c.text;
    EXPECT_EQ(o.handed, c.handed) << c.text;
  }
}

TEST(AsmDirective, ConditionsSeeMacros) {
  struct Case {
    std::string text;
    std::string handed;
  };
  const std::vector<Case> cases = {
      {"#define X\n#undef X\n#ifdef X\na\n#else\nb\n#endif\n", "| | | | | b | |"},
      {"#define FOO\n#if FOO\na\n#endif\n", "| | a | |"},
      {"#define N 3\n#if N * 2 == 6 && defined(N)\na\n#endif\n", "| | a | |"},
      {"#if UNDEFINED_NAME\na\n#else\nb\n#endif\n", "| | | b | |"},
      {"#define F(x) (x + 1)\n#if F(1) == 2\na\n#endif\n", "| | a | |"},
      // A condition continued on the next line.
      {"#if 1 \\\n && 0\na\n#endif\n", "| | |"},
  };
  for (const Case& c : cases) EXPECT_EQ(runDirectives(c.text).handed, c.handed) << c.text;
}

TEST(AsmDirective, InactiveLinesGiveInactiveUsesAndNoDefinitions) {
  const DirectiveOutcome o = runDirectives("#define M 1\nsym:\n#if 0\n#define Q 2\n#include \"b.inc\"\n#foo M sym other\n#endif\nQ M\n");
  // sym (a name the handler knows) and the defined macro M are inactive
  // uses; other, unknown, is nothing; the '#' of '#foo' is dropped.
  EXPECT_EQ(o.refs, (Lines{"ref a.s 2 M 1:9", "ref a.s 4 M 6:6", "ref a.s 6 M 8:3"}));
  EXPECT_EQ(o.handed, "| sym : | | | | | | Q 1 |");
}

TEST(AsmDirective, DefineAndUndef) {
  Tree t;
  Ia64 x;
  x.Open(t.file("a.s", "#define X 1 \\\n+ 2 /* c */\n#define Y=3\n#undef Y\n#define\n#undef // c\n"));
  x.Walk();
  ASSERT_NE(x.symbols.LookupMacro("X"), nullptr);
  // The backslash is dropped, the newline kept; the comment left out.
  EXPECT_STREQ(x.symbols.LookupMacro("X")->Value(), "1 \n+ 2 ");
  EXPECT_EQ(x.symbols.LookupMacro("Y")->IsDefined(), 0);
  EXPECT_EQ(x.message.calls.back(), "end");
  EXPECT_EQ(x.message.calls, (Lines{"begin " + t.path("a.s"), "bad #define 5", "bad #undef 6", "end"}));
  EXPECT_EQ(x.Refs(), (Lines{"ref a.s 2 X 1:9", "ref a.s 2 Y 3:9", "ref a.s 6 Y 4:8"}));
}

TEST(AsmDirective, IncludeForms) {
  Tree t;
  const std::string a = t.file("a.s",
                               "#include \"one.inc\"\n"
                               "#include <sys/x.h>\n"
                               "#include NAME\n"
                               "#include <open\n"
                               "#include 5\n"
                               "end\n");
  t.file("one.inc", "first\n");
  t.file("sys/x.h", "second\n");
  Ia64 x({"NAME \"one.inc\""});
  x.Open(a);
  // #include as the first lexeme opens the file while the preprocessor is
  // built: the analysis starts inside it.
  EXPECT_EQ(place(x.pre->Current()), "first@1:1");
  EXPECT_EQ(x.Walk(), (Lines{"first", "\\n", "\\n", "second", "\\n", "\\n", "first", "\\n", "\\n", "\\n", "\\n",
                             "end", "\\n"}));
  const Lines refs = x.Refs();
  EXPECT_EQ(refs, (Lines{"ref a.s 5 one.inc 1:1", "ref a.s 5 x.h 2:1", "ref a.s 6 NAME 3:10",
                         "ref a.s 5 one.inc 3:1"}));
}

TEST(AsmDirective, IncludeWithoutAName) {
  Tree t;
  Ia64 x;
  x.Open(t.file("a.s", "a\n#include"));
  EXPECT_EQ(x.Walk(), (Lines{"a", "\\n", "\\n"}));
  EXPECT_EQ(x.message.calls, (Lines{"begin " + t.path("a.s"), "bad #include 2", "end"}));
}

TEST(AsmDirective, FileIncludingItselfNestsBoundedly) {
  Tree t;
  const std::string a = t.file("self.s", "x\n#include \"self.s\"\ny\n");
  Ia64 x;
  x.Open(a);
  const Lines walked = x.Walk();
  // Two hundred files deep, then the include is not opened; every level
  // ends with its 'y'.
  EXPECT_EQ(std::count(walked.begin(), walked.end(), "x"), 200);
  EXPECT_EQ(std::count(walked.begin(), walked.end(), "y"), 200);
  EXPECT_EQ(x.pre->Depth(), 0);
}

TEST(AsmDirective, TraceOfAnInclude) {
  Tree t;
  t.file("b.inc", "");
  const std::string a = t.file("a.s", "\n#include \"b.inc\"\n");
  const std::string out = traceOutput("preprocessor", [&] {
    Ia64 x;
    x.Open(a);
    x.Walk();
  });
  EXPECT_EQ(out, "Preprocessor: Include 'b.inc' at line 2\n");
}

}  // namespace
