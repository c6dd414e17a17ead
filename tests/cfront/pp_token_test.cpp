// The preprocessor's token scanner over real files: token classes and
// kinds, positions, macro expansions in place, comments and literals,
// progress and the line kinds reported to the metrics.
#include "cfront/preprocessor/pp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/preprocessor/lexsource.h"
#include "cfront/parser/met.h"
#include "cfront/pp_fixture.h"

namespace {

// cls holds the class returned by pp_Token and code holds its token kind; text is empty when the
// scanner gives no text.
struct RawToken {
  int cls;
  int code;
  std::string text;
  int line;
  int column;
};

// Runs one C file and returns its raw tokens (blanks and newlines left out).
std::vector<RawToken> rawTokens(PpRun& pp, const std::string& text) {
  const std::string a = pp.write("a.c", text);
  std::vector<RawToken> out;
  pp.partners.unit = [&] {
    int code, line, column, length;
    const char* t;
    CDeclFile* file;
    // pp_Token is called until it returns PP_CLASS_END. Blank and newline classes are dropped, and
    // a null text pointer is stored as an empty string.
    for (int cls; (cls = pp_Token(&code, &line, &column, &file, &t, &length)) != PP_CLASS_END;)
      if (cls != PP_CLASS_BLANK && cls != PP_CLASS_NEWLINE)
        out.push_back({cls, code, t ? std::string(t, static_cast<size_t>(length)) : "", line, column});
  };
  EXPECT_EQ(pp.run({a}), 0);
  return out;
}

std::vector<SeenToken> activeTokens(PpRun& pp, const std::string& text) {
  const std::string a = pp.write("a.c", text);
  std::vector<SeenToken> out;
  // Only the active tokens are kept, read through the same path the lexer uses.
  pp.partners.unit = [&] { out = readActiveTokens(); };
  EXPECT_EQ(pp.run({a}), 0);
  return out;
}

TEST(PpToken, NumbersOperatorsAndOtherCharacters) {
  PpRun pp;
  // .5 starts with a dot yet is a floating literal, while a.b splits into three tokens with the
  // dot as its own operator. The @ has no token kind of its own and comes back as an unknown
  // character.
  const auto tokens = rawTokens(pp, "1.5f 2e-3 .5 10UL 0x1F 0b101 ->* ... .* :: <<= != @ a.b\n");
  std::vector<std::pair<std::string, int>> got;
  for (const RawToken& t : tokens) got.push_back({t.text, t.code});
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                     {"1.5f", CTOK_FLOATING_LITERAL}, {"2e-3", CTOK_FLOATING_LITERAL},
                     {".5", CTOK_FLOATING_LITERAL},   {"10UL", CTOK_INTEGER_LITERAL},
                     {"0x1F", CTOK_INTEGER_LITERAL},  {"0b101", CTOK_INTEGER_LITERAL},
                     {"->*", CTOK_ARROWSTAR},         {"...", CTOK_ELLIPSIS},
                     {".*", CTOK_DOTSTAR},            {"::", CTOK_COLONCOLON},
                     {"<<=", CTOK_SHLASSIGN},         {"!=", CTOK_NE},
                     {"@", CTOK_UNKNOWN_CHAR},        {"a", CTOK_IDENTIFIER},
                     {".", CTOK_DOT},                 {"b", CTOK_IDENTIFIER}}));
}

TEST(PpToken, DirectiveStartsAndColumns) {
  PpRun pp;
  const auto tokens = rawTokens(pp,
                                "/* c */ # define X\n"  // a directive after a comment
                                "y # z\n"               // an operator after code
                                "ab\tc\n");             // a tab in column 2 moves to 8
  // The seven tokens are the comment; the whole directive line as one token, newline included; y;
  // the # after code, as an unknown character at column 2; z; ab; and c.
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(tokens[0].cls, PP_CLASS_COMMENT);
  EXPECT_EQ(tokens[1].cls, PP_CLASS_DIRECTIVE);
  EXPECT_EQ(tokens[1].text, "# define X\n");
  EXPECT_EQ(tokens[3].code, CTOK_UNKNOWN_CHAR);
  EXPECT_EQ(tokens[3].line, 2);
  EXPECT_EQ(tokens[3].column, 2);
  EXPECT_EQ(tokens[5].text, "ab");
  EXPECT_EQ(tokens[6].text, "c");
  EXPECT_EQ(tokens[6].column, 8);
}

TEST(PpToken, CommentsNestOnlyWhenSwitchedOn) {
  for (int nested : {0, 1}) {
    PpRun pp;
    ppSetNestedComment(nested);
    const auto tokens = rawTokens(pp, "/* /* */ x */ y\n");
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].text, nested ? "/* /* */ x */" : "/* /* */");
    EXPECT_EQ(tokens.back().text, "y");
  }
}

// An unterminated literal ends at the end of its line, in active code as in
// inactive code; a backslash-newline continues it.
TEST(PpToken, UnterminatedStringsEndAtTheirLine) {
  PpRun pp;
  const auto tokens = rawTokens(pp,
                                "s = \"open\n"
                                "t = \"on\\\nward\";\n"
                                "#if 0\n"
                                "\"cut\n"
                                "#endif\n");
  std::vector<std::string> strings;
  for (const RawToken& t : tokens)
    if (t.cls == PP_CLASS_STRING) strings.push_back(t.text);
  // The continued literal keeps its backslash and newline in the token text. The literal in the
  // inactive group is still scanned and classed as a string.
  EXPECT_EQ(strings, (std::vector<std::string>{"\"open", "\"on\\\nward\"", "\"cut"}));
}

// The tokens of an expansion stand at the macro name's column, on the line
// of the argument they come from (the body's last tokens on the line where
// the arguments end).
TEST(PpToken, MacroCallOverThreeLinesCarriesTheLinesOfItsArguments) {
  PpRun pp;
  const auto tokens = activeTokens(pp,
                                   "#define ADD(a, b) ((a) + (b))\n"
                                   "int x = ADD(1,\n"
                                   "            2\n"
                                   "           );\n"
                                   "int y;\n");
  // Tokens 0 to 2 are int, x and =, so the expansion starts at index 3, and the loop finds the
  // first semicolon after it.
  size_t semi = 3;
  while (semi < tokens.size() && tokens[semi].text != ";") ++semi;
  ASSERT_LT(semi + 1, tokens.size());
  std::string expansion;
  // line holds the line the next tokens must carry: 2 before the argument 2, 3 for that argument,
  // and 4 for the closing parentheses after it. Every token must stand at column 8, where ADD
  // starts.
  int line = 2;
  for (size_t i = 3; i < semi; ++i) {
    expansion += tokens[i].text;
    if (tokens[i].text == "2") line = 3;
    // Line and column are folded into one number so a single comparison checks both; the argument
    // 2, for example, must give 308.
    EXPECT_EQ(tokens[i].line * 100 + tokens[i].column, line * 100 + 8) << tokens[i];
    if (tokens[i].text == "2") line = 4;
  }
  EXPECT_EQ(expansion, "((1)+(2))");
  EXPECT_EQ(tokens[semi], (SeenToken{";", 4, 12}));
  EXPECT_EQ(tokens[semi + 1], (SeenToken{"int", 5, 0}));
}

TEST(PpToken, AssemblerBlocksAreTakenOutOfTheTokens) {
  struct Case {
    const char* text;
    const char* active;
  };
  const Case cases[] = {
      {"#asm\nmov ax, 1\n#endasm\nint x;\n", "int x ;"},
      {"#pragma asm\nmov ax, 1\n#pragma endasm\nint y;\n", "int y ;"},
      {"int z;\n#asm\nmov ax, 1\n", "int z ;"},  // the block runs to the end of the file
      {"#asm\n#asm\nmov\n#endasm\nint w;\n", "int w ;"},  // blocks do not nest
  };
  for (const Case& c : cases) {
    PpRun pp;
    std::string joined;
    for (const SeenToken& t : activeTokens(pp, c.text)) joined += (joined.empty() ? "" : " ") + t.text;
    EXPECT_EQ(joined, c.active) << c.text;
    // The file is expected to be closed after the run, including when a block runs to the end of
    // the file.
    EXPECT_EQ(ppCurrentFile(), nullptr);
  }
  PpRun pp;
  std::string many;
  // With 100000 openers before a single #endasm, only int v ; remains.
  for (int i = 0; i < 100000; ++i) many += "#asm\n";
  EXPECT_EQ(activeTokens(pp, many + "#endasm\nint v;\n").size(), 3u);
}

TEST(PpToken, ProgressEveryHundredLines) {
  PpRun pp;
  std::string text;
  for (int i = 0; i < 250; ++i) text += "x;\n";
  activeTokens(pp, text);
  std::vector<int> lines;
  for (const HostMsg& m : pp.host.msgs)
    if (m.code == 13 && m.file != "-") lines.push_back(m.line);
  EXPECT_EQ(lines, (std::vector<int>{100, 200}));
}

TEST(PpToken, LineKindsReachTheMetrics) {
  PpRun pp;
  metReset();
  const std::string text =
      "// one\n"                  // 1 comment
      "#define X 1 \\\n"          // 2 preprocessor
      "  + 2\n"                   // 3 preprocessor (continued)
      "int a; /* two */\n"        // 4 code and comment
      "\n"                        // 5 blank
      "/* three\n"                // 6 comment
      "   four */ int b;\n";      // 7 comment and code
  MetValues* values = nullptr;
  const std::string a = pp.write("a.c", text);
  // The metrics are begun and ended inside the unit callback, around the token reading, so the
  // counting covers the tokens read between them.
  pp.partners.unit = [&] {
    metFileBegin(7, a.c_str());
    readActiveTokens();
    values = metFileEnd();
  };
  ASSERT_EQ(pp.run({a}), 0);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->value[MET_COUNT_LINE_CODE], 2);
  EXPECT_EQ(values->value[MET_COUNT_LINE_COMMENT], 4);
  EXPECT_EQ(values->value[MET_COUNT_LINE_PREPROCESSOR], 2);
  EXPECT_EQ(values->value[MET_COUNT_LINE_BLANK], 1);
  metValuesFree(values);
}

TEST(PpToken, InactiveRegionsGoToTheParsersInactiveScan) {
  struct InactiveReader : RecordingPartners {
    std::vector<std::string> inactive;
    // This override drains each inactive region with ppNextInactiveToken and marks every token
    // with a plus when the store flag is set.
    void Inactive(int store) override {
      int line, column, length;
      const char* t;
      CDeclFile* file;
      while (ppNextInactiveToken(&line, &column, &t, &length, &file) != 0)
        inactive.push_back(std::string(t, static_cast<size_t>(length)) + (store ? "+" : ""));
    }
  };
  PpRun pp;
  InactiveReader reader;
  ppSetPartners(&reader);
  ppSetStoreInactiveRefs(1);
  // h.h ends inside its #if 0 group, so the group is cut off at the file's end rather than by an
  // #endif.
  const std::string h = pp.write("h.h", "#if 0\nhidden\n");  // ends inside its group
  const std::string a = pp.write("a.c", "#include \"h.h\"\nshown\n#ifdef NOPE\nx.y\n#endif\nlast\n");
  std::vector<SeenToken> seen;
  reader.unit = [&] { seen = readActiveTokens(); };
  // a.c is added as a source and h.h as a header, so h.h is first reached through a.c's include.
  ppAddFile(a.c_str(), 1, 0, nullptr);
  ppAddFile(h.c_str(), 1, 1, nullptr);
  ASSERT_EQ(pp_parseFileList(), 0);
  // hidden is inactive, but shown, on the next line of a.c, is active again. x.y splits into three
  // inactive tokens, and every inactive token carries a plus because inactive references are
  // stored.
  EXPECT_EQ(reader.inactive, (std::vector<std::string>{"hidden+", "x+", ".+", "y+"}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "shown");
  EXPECT_EQ(seen[1].text, "last");
  EXPECT_EQ(reader.with("inactive"), (std::vector<std::string>{"inactive h.h 2-2", "inactive a.c 4-4"}));
}

}  // namespace
