// The MASM IA32 lexer: kinds, texts and positions of the lexemes of short
// texts, the statement state (labels, include names), the keyword tables.
#include "asm/asm_lexer_ia32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "asm/lex_support.h"

namespace {

using namespace K;

// The constructor takes the text, the starting scan state, a word, the first line and column, 8
// and the expand flag. The helper always starts at 1:1 with tabs kept.
std::vector<Lex> lexIA32(const char* text, bool expandTabs = false, int state = 0) {
  Asm::LexerIA32 lexer(text, state, 0, 1, 1, 8, expandTabs);
  return lexemes(lexer);
}

struct Ia32Case {
  const char* text;
  std::vector<Lex> expected;
};

// Label is given only to the first name of a statement that is followed by ':', so in "x: y:" the
// y is an identifier. A line ending in a comma, even one followed by a comment, continues the
// statement, so "start" on the next line is an identifier. An include name is one string lexeme,
// and a '>' inside angle brackets does not end it. Symbol words match with case: "@Version" is
// reserved, "@version" is not. "FFh" is an identifier because it begins with a letter. A doubled
// quote makes two strings.
TEST(AsmLexerIA32, LexemesOfShortTexts) {
  const Ia32Case cases[] = {
      // Labels at the start of a statement, also after blanks; only there.
      {"start:\n", {{L, "start"}, {P, ":"}, {N, "\n"}}},
      {"  start: mov eax, 1\n",
       {{W, "  "}, {L, "start"}, {P, ":"}, {W, " "}, {M, "mov"}, {W, " "}, {R, "eax"}, {P, ","}, {W, " "},
        {C, "1"}, {N, "\n"}}},
      {"x: y:\n", {{L, "x"}, {P, ":"}, {W, " "}, {I, "y"}, {P, ":"}, {N, "\n"}}},
      // A comma at the end of a line continues the statement.
      {"db 1,\nstart: db 2\n",
       {{D, "db"}, {W, " "}, {C, "1"}, {P, ","}, {N, "\n"}, {I, "start"}, {P, ":"}, {W, " "}, {D, "db"},
        {W, " "}, {C, "2"}, {N, "\n"}}},
      {"db 1, ; more\n  2\n",
       {{D, "db"}, {W, " "}, {C, "1"}, {P, ","}, {W, " "}, {Cm, "; more"}, {N, "\n"}, {W, "  "}, {C, "2"},
        {N, "\n"}}},
      // Empty and comment lines do not stop a label.
      {"\n; note\nstart:\n", {{N, "\n"}, {Cm, "; note"}, {N, "\n"}, {L, "start"}, {P, ":"}, {N, "\n"}}},
      // Include names.
      {"include foo.inc\n", {{D, "include"}, {W, " "}, {S, "foo.inc"}, {N, "\n"}}},
      {"include <foo.inc>\n", {{D, "include"}, {W, " "}, {P, "<"}, {S, "foo.inc"}, {P, ">"}, {N, "\n"}}},
      {"include <a>b.inc>\n", {{D, "include"}, {W, " "}, {P, "<"}, {S, "a>b.inc"}, {P, ">"}, {N, "\n"}}},
      {"include\n", {{D, "include"}, {S, ""}, {N, "\n"}}},
      {"INCLUDELIB dir\\k.lib ; c\n",
       {{D, "INCLUDELIB"}, {W, " "}, {S, "dir\\k.lib"}, {W, " "}, {Cm, "; c"}, {N, "\n"}}},
      // Keyword tables: case, order (directive before reserved), symbols with case.
      {"Mov @version @Version\n", {{M, "Mov"}, {W, " "}, {I, "@version"}, {W, " "}, {Rs, "@Version"}, {N, "\n"}}},
      {"a byte near ? eax\n",
       {{I, "a"}, {W, " "}, {D, "byte"}, {W, " "}, {Rs, "near"}, {W, " "}, {Rs, "?"}, {W, " "}, {R, "eax"},
        {N, "\n"}}},
      {"st(0)\n", {{R, "st"}, {P, "("}, {C, "0"}, {P, ")"}, {N, "\n"}}},
      {"_inflate_fast proc near\n", {{I, "_inflate_fast"}, {W, " "}, {D, "proc"}, {W, " "}, {Rs, "near"}, {N, "\n"}}},
      // Directives that begin with '.' or '%'.
      {".386 .data? %out %foo .foo\n",
       {{D, ".386"}, {W, " "}, {D, ".data?"}, {W, " "}, {D, "%out"}, {W, " "}, {P, "%"}, {I, "foo"}, {W, " "},
        {P, "."}, {I, "foo"}, {N, "\n"}}},
      // Numbers, signed wherever they stand.
      {"eax-5 0FFh 1.5e+3 101b FFh +7\n",
       {{R, "eax"}, {C, "-5"}, {W, " "}, {C, "0FFh"}, {W, " "}, {C, "1.5e+3"}, {W, " "}, {C, "101b"}, {W, " "},
        {I, "FFh"}, {W, " "}, {C, "+7"}, {N, "\n"}}},
      {"a - b\n", {{I, "a"}, {W, " "}, {P, "-"}, {W, " "}, {I, "b"}, {N, "\n"}}},
      // Strings: no escapes, they may span lines, unterminated ones run to the end.
      {"'it''s'\n", {{S, "'it'"}, {S, "'s'"}, {N, "\n"}}},
      {"db \"a\nb\" x\n", {{D, "db"}, {W, " "}, {S, "\"a\nb\""}, {W, " "}, {I, "x"}, {N, "\n"}}},
      {"db 'open\n", {{D, "db"}, {W, " "}, {S, "'open\n"}}},
      // Bytes from 0x80 up are one-character punctuation.
      {"\x80\xff;\n", {{P, "\x80"}, {P, "\xff"}, {Cm, ";"}, {N, "\n"}}},
      {"\f\v\t x\n", {{W, "\f\v\t "}, {I, "x"}, {N, "\n"}}},
  };
  // Every case uses a fresh lexer, so no statement state carries between texts.
  for (const Ia32Case& c : cases) EXPECT_EQ(lexIA32(c.text), c.expected) << c.text;
}

// A newline lexeme sits one column after the line's last character.
TEST(AsmLexerIA32, PositionsAndTabs) {
  EXPECT_EQ(lexIA32("a\n  b\n"),
            (std::vector<Lex>{{I, "a", 1, 1}, {N, "\n", 1, 2}, {W, "  ", 2, 1}, {I, "b", 2, 3}, {N, "\n", 2, 4}}));
  // Expanded: a tab at column 1 becomes 7 blanks; one at column 7 stays.
  EXPECT_EQ(lexIA32("\tx\n", true), (std::vector<Lex>{{W, "       ", 1, 1}, {I, "x", 1, 8}, {N, "\n", 1, 9}}));
  // With tabs expanded, a tab moves to the next column that is a multiple of 8. From column 1 it
  // reaches column 8 (7 blanks), and from column 8 it reaches 16 (8 blanks). A tab at column 7
  // advances by one and stays a tab.
  EXPECT_EQ(lexIA32("abcdef\tx\n", true), (std::vector<Lex>{{I, "abcdef", 1, 1}, {W, "\t", 1, 7}, {I, "x", 1, 8},
                                                             {N, "\n", 1, 9}}));
  EXPECT_EQ(lexIA32("abcdefg\tx\n", true),
            (std::vector<Lex>{{I, "abcdefg", 1, 1}, {W, "        ", 1, 8}, {I, "x", 1, 16}, {N, "\n", 1, 17}}));
  // Not expanded: the tab stays and the column still jumps.
  EXPECT_EQ(lexIA32("\tx ; c\n"), (std::vector<Lex>{{W, "\t", 1, 1}, {I, "x", 1, 8}, {W, " ", 1, 9}, {Cm, "; c", 1, 10},
                                                     {N, "\n", 1, 13}}));
  // Line 0 keeps every lexeme at the given position.
  Asm::LexerIA32 still("mov eax,\n 1", 0, 0, 0, 0, 8, false);
  for (const Lex& l : lexemes(still)) EXPECT_EQ(std::make_pair(l.line, l.column), std::make_pair(0, 0)) << l;
  // The 7 lexemes are mov, blank, eax, ',', newline, blank and 1.
  EXPECT_EQ(still.Count(), 7);
}

// GetState reports the state where the text ended, and passing that state to a new lexer resumes
// the statement. After "include", the next text starts with an include name. InStatement makes
// "start" an identifier, and a trailing comma leaves AfterComma. A null text gives no lexemes.
TEST(AsmLexerIA32, ScanStateCarriesAcrossTexts) {
  Asm::LexerIA32 first("include", 0, 7, 1, 1, 8, false);
  EXPECT_EQ(first.GetState(), Asm::MasmScan::IncludeName);
  EXPECT_EQ(first.GetWord(), 7);
  EXPECT_EQ(lexIA32(" foo.inc\n", false, Asm::MasmScan::IncludeName),
            (std::vector<Lex>{{W, " "}, {S, "foo.inc"}, {N, "\n"}}));
  EXPECT_EQ(lexIA32("start:\n", false, Asm::MasmScan::InStatement),
            (std::vector<Lex>{{I, "start"}, {P, ":"}, {N, "\n"}}));
  Asm::LexerIA32 comma("db 1,", 0, 0, 1, 1, 8, false);
  EXPECT_EQ(comma.GetState(), Asm::MasmScan::AfterComma);
  Asm::LexerIA32 none(nullptr, 0, 0, 1, 1, 8, false);
  EXPECT_EQ(none.First(), nullptr);
}

// The table sizes are fixed, so adding a directive shifts these counts and the directive numbers
// below.
TEST(AsmLexerIA32, TablesAndDirectiveNumbers) {
  const Asm::MasmIa32TableRows rows = Asm::MasmIa32TableSizes();
  EXPECT_EQ(rows.directives, 205);
  EXPECT_EQ(rows.mnemonics, 572);
  EXPECT_EQ(rows.registers, 71);
  EXPECT_EQ(rows.operands, 35);
  EXPECT_EQ(rows.symbols, 23);

  const struct {
    const char* word;
    int id;
  } words[] = {{"%out", 1},         {"endp", Asm::kMasmDirectiveEndp},   {"INCLUDE", Asm::kMasmDirectiveInclude},
               {"includelib", Asm::kMasmDirectiveIncludelib},          {"Proc", Asm::kMasmDirectiveProc},
               {"word", 205},       {".data?", 29},                      {"mov", 0}, {"foo", 0}};
  // DirectiveId ignores case and is positive only for directives. "%out" is 1, and "word" is 205,
  // the directive count. A mnemonic or an unknown word gives 0.
  for (const auto& w : words) {
    Asm::LexerIA32 lexer(w.word, 0, 0, 1, 1, 8, false);
    EXPECT_EQ(lexer.DirectiveId(lexer.First()), w.id) << w.word;
  }
  EXPECT_EQ(Asm::kMasmDirectiveEndp, 112);
  EXPECT_EQ(Asm::kMasmDirectiveInclude, 142);
  EXPECT_EQ(Asm::kMasmDirectiveProc, 169);
  Asm::LexerIA32 lexer("", 0, 0, 1, 1, 8, false);
  // A null lexeme gives 0 rather than failing.
  EXPECT_EQ(lexer.DirectiveId(nullptr), 0);
}

TEST(AsmLexerIA32, Predicates) {
  Asm::LexerIA32 lexer("x: PROC eax, 'a' ; c\n", 0, 0, 1, 1, 8, false);
  std::vector<Asm::Lexeme*> l;
  for (Asm::Lexeme* p = lexer.First(); p; p = lexer.Next()) l.push_back(p);
  // The 12 lexemes are x, ':', blank, PROC, blank, eax, ',', blank, the string, blank, the comment
  // and the newline, which fixes the indices used below.
  ASSERT_EQ(l.size(), 12u);
  EXPECT_TRUE(l[0]->IsLabel());
  EXPECT_TRUE(l[1]->IsPunctuation() && l[1]->IsPunctuation(":") && !l[1]->IsPunctuation(","));
  EXPECT_TRUE(l[2]->IsWhitespace());
  EXPECT_TRUE(l[3]->IsDirective() && l[3]->IsDirective("proc") && !l[3]->IsDirective("endp"));
  // TextIs and IsDirective ignore case ("Proc" matches "PROC") but compare the whole text, so
  // "pro" fails.
  EXPECT_TRUE(l[3]->TextIs("Proc") && !l[3]->TextIs("pro"));
  EXPECT_TRUE(l[5]->IsRegister() && !l[5]->IsIdentifier());
  EXPECT_TRUE(l[8]->IsString());
  EXPECT_TRUE(l[10]->IsComment());
  EXPECT_TRUE(l[11]->IsNewline());
}

// A file read through Asm::File has CRLF turned into a single newline and gets a final newline
// when the file lacks one ("ret" is followed by a newline at 2:11). Each lexeme's position points
// back to the lexer's File.
TEST(AsmLexerIA32, FileLexerReadsWithLineEndsNormalised) {
  const std::string path = ::testing::TempDir() + "asm_ia32_crlf.asm";
  std::ofstream(path, std::ios::binary) << "start:\r\n\tret";
  Asm::File file(path.c_str(), 8);
  Asm::LexerIA32 lexer(file, true);
  EXPECT_EQ(lexemes(lexer), (std::vector<Lex>{{L, "start", 1, 1}, {P, ":", 1, 6}, {N, "\n", 1, 7},
                                               {W, "       ", 2, 1}, {M, "ret", 2, 8}, {N, "\n", 2, 11}}));
  ASSERT_NE(lexer.GetFile(), nullptr);
  EXPECT_STREQ(lexer.GetFile()->GetPath(), path.c_str());
  EXPECT_EQ(lexer.First()->GetPosition().file, lexer.GetFile());
  std::remove(path.c_str());

  Asm::File missing("/nonexistent/x.asm", 8);
  Asm::LexerIA32 empty(missing, true);
  // A file that cannot be opened gives a lexer with no lexemes.
  EXPECT_EQ(empty.First(), nullptr);
}

}  // namespace
