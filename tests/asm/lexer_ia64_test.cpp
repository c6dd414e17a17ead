// The Intel IA64 lexer: kinds, texts and positions of the lexemes of short
// texts, the completer grammar of the mnemonic test, the keyword tables.
#include "asm/asm_lexer_ia64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/lex_support.h"

namespace {

using namespace K;

std::vector<Lex> lexIA64(const char* text, bool expandTabs = false) {
  Asm::LexerIA64 lexer(text, 0, 0, 1, 1, 8, expandTabs);
  return lexemes(lexer);
}

struct Ia64Case {
  const char* text;
  std::vector<Lex> expected;
};

TEST(AsmLexerIA64, LexemesOfShortTexts) {
  // Each expected list covers the whole text, including the final newline. A '#' right after a
  // name makes it an identifier, even when the name spells a register or a mnemonic. cr.irr3 is a
  // register but cr.irr4 is not. "<=" gives two lexemes. A '#' starts a directive only when
  // nothing but whitespace comes before it on the line and the word after it is exactly a
  // lower-case directive name. An unclosed block comment or character constant runs to the end of
  // the text, while an unclosed string stops before the newline.
  const Ia64Case cases[] = {
      {".proc foo#\n", {{D, ".proc"}, {W, " "}, {I, "foo"}, {P, "#"}, {N, "\n"}}},
      {"foo: x::\n", {{L, "foo"}, {P, ":"}, {W, " "}, {L, "x"}, {P, ":"}, {P, ":"}, {N, "\n"}}},
      {"@function a.b.c\n", {{C, "@function"}, {W, " "}, {I, "a.b.c"}, {N, "\n"}}},
      // Registers, unless a '#' follows.
      {"r32 R32 ar.lc r32# cr.irr3 cr.irr4\n",
       {{R, "r32"}, {W, " "}, {R, "R32"}, {W, " "}, {R, "ar.lc"}, {W, " "}, {I, "r32"}, {P, "#"}, {W, " "},
        {R, "cr.irr3"}, {W, " "}, {I, "cr.irr4"}, {N, "\n"}}},
      // Mnemonics by table and by completers.
      {"br.call.sptk.many BR.CALL cmp.eq.unc fmax.s0 mov#\n",
       {{M, "br.call.sptk.many"}, {W, " "}, {M, "BR.CALL"}, {W, " "}, {M, "cmp.eq.unc"}, {W, " "}, {M, "fmax.s0"},
        {W, " "}, {I, "mov"}, {P, "#"}, {N, "\n"}}},
      {"cmp.foo ld4.sa cmp.eq.or.andcm\n",
       {{I, "cmp.foo"}, {W, " "}, {I, "ld4.sa"}, {W, " "}, {I, "cmp.eq.or.andcm"}, {N, "\n"}}},
      {"br.call.sptk.many b0 = __tls_get_addr;;\n",
       {{M, "br.call.sptk.many"}, {W, " "}, {R, "b0"}, {W, " "}, {P, "="}, {W, " "}, {I, "__tls_get_addr"},
        {P, ";"}, {P, ";"}, {N, "\n"}}},
      // Directives; data8 is one whatever follows.
      {"data8 x# .xdata4.ua\n", {{D, "data8"}, {W, " "}, {I, "x"}, {P, "#"}, {W, " "}, {D, ".xdata4.ua"}, {N, "\n"}}},
      // Preprocessor lines only at the start of a line.
      {"#define X\n", {{D, "#define"}, {W, " "}, {I, "X"}, {N, "\n"}}},
      {"  # if\n", {{W, "  "}, {D, "# if"}, {N, "\n"}}},
      {"x #define\n", {{I, "x"}, {W, " "}, {P, "#"}, {I, "define"}, {N, "\n"}}},
      {"#defined\n", {{P, "#"}, {I, "defined"}, {N, "\n"}}},
      {"#Define\n", {{P, "#"}, {I, "Define"}, {N, "\n"}}},
      {"/* c */ #if\n", {{Cm, "/* c */"}, {W, " "}, {P, "#"}, {I, "if"}, {N, "\n"}}},
      // Punctuation pairs.
      {";; << == >> <=\n",
       {{P, ";"}, {P, ";"}, {W, " "}, {P, "<<"}, {W, " "}, {P, "=="}, {W, " "}, {P, ">>"}, {W, " "}, {P, "<"},
        {P, "="}, {N, "\n"}}},
      // Comments.
      {"/* a\nb\nc */x // rest\n", {{Cm, "/* a\nb\nc */"}, {I, "x"}, {W, " "}, {Cm, "// rest"}, {N, "\n"}}},
      {"/*/ x\n", {{Cm, "/*/ x\n"}}},
      {"a / b\n", {{I, "a"}, {W, " "}, {P, "/"}, {W, " "}, {I, "b"}, {N, "\n"}}},
      // Constants and strings.
      {"0x1F 1_000 1.5e_+3 'a\\'b' \"q\\\"r\"\n",
       {{C, "0x1F"}, {W, " "}, {C, "1_000"}, {W, " "}, {C, "1.5e_+3"}, {W, " "}, {C, "'a\\'b'"}, {W, " "},
        {S, "\"q\\\"r\""}, {N, "\n"}}},
      {"\"open\nnext\n", {{S, "\"open"}, {N, "\n"}, {I, "next"}, {N, "\n"}}},
      {"'open\nnext\n", {{C, "'open\nnext\n"}}},
      {"\x80-\n", {{P, "\x80"}, {P, "-"}, {N, "\n"}}},
  };
  // The case's text goes with a failed comparison, so the failing input can be told apart from the
  // others.
  for (const Ia64Case& c : cases) EXPECT_EQ(lexIA64(c.text), c.expected) << c.text;
}

TEST(AsmLexerIA64, PositionsTabsAndRawText) {
  // With expandTabs, the leading tab becomes seven spaces filling columns 1 to 7, so mov starts at
  // the tab stop, column 8. After that, columns follow lexeme lengths: mov covers 8-10, the space
  // is at 11 and r1 at 12.
  EXPECT_EQ(lexIA64("\tmov r1=r2\n", true),
            (std::vector<Lex>{{W, "       ", 1, 1}, {M, "mov", 1, 8}, {W, " ", 1, 11}, {R, "r1", 1, 12},
                              {P, "=", 1, 14}, {R, "r2", 1, 15}, {N, "\n", 1, 17}}));
  EXPECT_EQ(lexIA64("/*\n*/\tx\n"), (std::vector<Lex>{{Cm, "/*\n*/", 1, 1}, {W, "\t", 2, 3}, {I, "x", 2, 8},
                                                       {N, "\n", 2, 9}}));
  // A macro expansion's lexer keeps every lexeme at the use's position.
  Asm::LexerIA64 raw("add r1 = r2, r3\n\tnop.i 0", 12, 5, 8, true);
  EXPECT_EQ(raw.GetFile(), nullptr);
  int count = 0;
  for (const Lex& l : lexemes(raw)) {
    EXPECT_EQ(std::make_pair(l.line, l.column), std::make_pair(12, 5)) << l;
    ++count;
  }
  // The 15 lexemes are add, r1, =, r2, the comma, r3, the newline, the tab, nop.i and 0, plus the
  // five single spaces between them.
  EXPECT_EQ(count, 15);
  // At counts from 1, so index 12 is the tab that follows the newline at index 11.
  EXPECT_STREQ(raw.At(12)->GetText(), "\t");  // raw: the tab is not expanded
}

TEST(AsmLexerIA64, MnemonicCompleters) {
  const struct {
    const char* text;
    bool mnemonic;
  } cases[] = {
      {"br.call.sptk.many", true},  {"BR.CALL", true},            {"cmp.eq.unc", true},
      {"fmax.s0", true},            {"mov", true},                {"st8.spill", true},
      {"ld8.nta", true},            {"brp.ret.sptk.imp", true},   {"tbit.z.unc", true},
      {"fcvt.fx.trunc.s1", true},   {"ld4.c.clr.acq.nt1", true},  {"fma.s1.d.s2", true},
      {"cmp4.ltu.and", true},   {"lfetch.fault.excl.nt2", true}, {"brl.cond", true},
      {"cmp.foo", false},           {"ld4.sa", false},            {"cmp.eq.or.andcm", false},
      {"br.", false},               {"st8.spill.nta", false},     {"ld8.acq", false},
      {"fmaxx", false},             {"brp.imp", false},           {"", false},
      {"cmp.", false},              {"cmp.lt.orcm", false},              {"tbit.unc", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Asm::IsIa64Mnemonic(c.text), c.mnemonic) << c.text;
  // A null text simply counts as no mnemonic.
  EXPECT_FALSE(Asm::IsIa64Mnemonic(nullptr));
}

TEST(AsmLexerIA64, TablesAndPredicates) {
  // The row counts of the directive, mnemonic and register tables are fixed here, so any added or
  // removed table row changes them.
  const Asm::IntelIa64TableRows rows = Asm::IntelIa64TableSizes();
  EXPECT_EQ(rows.directives, 126);
  EXPECT_EQ(rows.mnemonics, 278);
  EXPECT_EQ(rows.registers, 947);

  // The 11 lexemes are x, ':', space, .proc, space, ',', space, the string, space, the comment and
  // the newline; the indices below rely on that order.
  Asm::LexerIA64 lexer("x: .proc , \"s\" // c\n", 0, 0, 1, 1, 8, false);
  std::vector<Asm::Lexeme*> l;
  for (Asm::Lexeme* p = lexer.First(); p; p = lexer.Next()) l.push_back(p);
  ASSERT_EQ(l.size(), 11u);
  // The IA64 lexemes answer only comment, identifier, newline, string and
  // whitespace; labels, directives and punctuation are read by kind.
  EXPECT_EQ(l[0]->GetKind(), L);
  EXPECT_FALSE(l[0]->IsLabel());
  EXPECT_FALSE(l[3]->IsDirective() || l[3]->IsDirective(".proc") || l[3]->TextIs(".proc"));
  EXPECT_FALSE(l[5]->IsPunctuation());
  EXPECT_TRUE(l[2]->IsWhitespace());
  EXPECT_TRUE(l[7]->IsString());
  EXPECT_TRUE(l[9]->IsComment());
  EXPECT_TRUE(l[10]->IsNewline());
  // Even a lexeme of kind directive gets id 0 from DirectiveId here.
  EXPECT_EQ(lexer.DirectiveId(l[3]), 0);
}

}  // namespace
