// C/C++ lexer: keywords by language, compiler keywords and dropped words,
// serial numbers, metric events and inline assembler blocks, over tokens fed
// through the lexer's source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/parser/lex.h"
#include "cfront/parser/met.h"
#include "cfront/parser/scan.h"
#include "fake_pp.h"
#include "util/system/debug.h"

namespace {

// Collects each reference that asm handling reports, as "name@line:column"; SetUp empties it.
std::vector<std::string> g_refs;

// The sink callback ignores the file argument, so only the name and position are compared.
void collectRef(const char* name, int line, int column, CDeclFile*) {
  g_refs.push_back(std::string(name) + "@" + std::to_string(line) + ":" + std::to_string(column));
}

// SetUp and TearDown both reset the asm state to the "asm()" option. lexReset in TearDown drops
// the ignored words, type words and extensions a test registered, and fakepp::stop ends the fed
// text, so no test sees another's settings.
class Lex : public ::testing::Test {
 protected:
  void SetUp() override {
    lexInit();
    asmReset();
    asmOption("asm()");
    asmSetRefSink(collectRef);
    g_refs.clear();
  }
  void TearDown() override {
    lexReset();
    asmReset();
    asmOption("asm()");
    asmSetRefSink(nullptr);
    fakepp::stop();
  }
};

// The kinds the lexer delivers for a text, up to the end.
std::vector<int> kinds(const std::string& text, int language = 2) {
  fakepp::feed(text);
  // Language 2 selects C++ keywords; any other value lexes as C.
  lexSetCplusplus(language == 2 ? 1 : 0);
  std::vector<int> out;
  // The guard caps the loop at 1000 tokens in case the lexer never reports the end.
  for (int guard = 0; guard < 1000; ++guard) {
    int line = 0, column = 0, length = 0;
    const char* t = nullptr;
    CDeclFile* file = nullptr;
    const int k = lexToken(&line, &column, nullptr, &t, &length, &file);
    // Kind 0 marks the end of input.
    if (k == 0) break;
    out.push_back(k);
  }
  return out;
}

// The delivered texts, keywords and punctuation as written.
std::vector<std::string> texts(const std::string& text) {
  fakepp::feed(text);
  lexSetCplusplus(1);
  std::vector<std::string> out;
  for (;;) {
    int line = 0, column = 0, length = 0;
    const char* t = nullptr;
    CDeclFile* file = nullptr;
    if (lexToken(&line, &column, nullptr, &t, &length, &file) == 0) break;
    // The token text is not terminated, so its length bounds the copy.
    out.emplace_back(t, static_cast<size_t>(length));
  }
  return out;
}

using K = std::vector<int>;

// In C mode class, new, bool and inline are plain identifiers, yet export is a keyword even in C.
// Keyword matching is case-exact, and compiler extension words stay identifiers until they are
// registered.
TEST_F(Lex, KeywordsByLanguage) {
  const int I = CTOK_IDENTIFIER;
  struct Case {
    const char* text;
    int language;
    K expected;
  } cases[] = {
      {"class new bool inline", 1, {I, I, I, I}},
      {"class new bool inline", 2, {CTOK_CLASS, CTOK_NEW, CTOK_BOOL, CTOK_INLINE}},
      {"export", 1, {CTOK_EXPORT}},
      {"do if for int auto case char else enum goto long void", 1,
       {CTOK_DO, CTOK_IF, CTOK_FOR, CTOK_INT, CTOK_AUTO, CTOK_CASE, CTOK_CHAR, CTOK_ELSE, CTOK_ENUM, CTOK_GOTO,
        CTOK_LONG, CTOK_VOID}},
      {"break const float short union while double extern return signed sizeof static struct switch", 1,
       {CTOK_BREAK, CTOK_CONST, CTOK_FLOAT, CTOK_SHORT, CTOK_UNION, CTOK_WHILE, CTOK_DOUBLE, CTOK_EXTERN,
        CTOK_RETURN, CTOK_SIGNED, CTOK_SIZEOF, CTOK_STATIC, CTOK_STRUCT, CTOK_SWITCH}},
      {"default typedef continue register unsigned volatile", 1,
       {CTOK_DEFAULT, CTOK_TYPEDEF, CTOK_CONTINUE, CTOK_REGISTER, CTOK_UNSIGNED, CTOK_VOLATILE}},
      {"try this true catch false throw using delete friend public typeid mutable private wchar_t virtual", 2,
       {CTOK_TRY, CTOK_THIS, CTOK_TRUE, CTOK_CATCH, CTOK_FALSE, CTOK_THROW, CTOK_USING, CTOK_DELETE, CTOK_FRIEND,
        CTOK_PUBLIC, CTOK_TYPEID, CTOK_MUTABLE, CTOK_PRIVATE, CTOK_WCHAR_T, CTOK_VIRTUAL}},
      {"explicit operator template typename namespace protected const_cast static_cast dynamic_cast "
       "reinterpret_cast",
       2,
       {CTOK_EXPLICIT, CTOK_OPERATOR, CTOK_TEMPLATE, CTOK_TYPENAME, CTOK_NAMESPACE, CTOK_PROTECTED,
        CTOK_CONST_CAST, CTOK_STATIC_CAST, CTOK_DYNAMIC_CAST, CTOK_REINTERPRET_CAST}},
      {"If Int interrupt __typeof__ _at", 2, {I, I, I, I, I}},  // exact case; extensions off
      {"x /* c */ @ y // d", 2, {I, I}},                        // comments and stray characters vanish
      {"'c' 1.5 42 \"s\" a->b", 2,
       {CTOK_CHARACTER_LITERAL, CTOK_FLOATING_LITERAL, CTOK_INTEGER_LITERAL, CTOK_STRING_LITERAL, I, CTOK_ARROW, I}},
  };
  // SCOPED_TRACE names the text of a failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kinds(c.text, c.language), c.expected);
  }
}

// Serial numbers count delivered tokens from 1, and lexReset starts the count again.
TEST_F(Lex, SerialNumbersRestartAtReset) {
  fakepp::feed("a b");
  ScanToken record{};
  int line, column, length;
  const char* text;
  CDeclFile* file;
  lexToken(&line, &column, &record, &text, &length, &file);
  EXPECT_EQ(record.serial, 1u);
  lexToken(&line, &column, &record, &text, &length, &file);
  EXPECT_EQ(record.serial, 2u);
  lexReset();
  fakepp::feed("c");
  lexToken(&line, &column, &record, &text, &length, &file);
  EXPECT_EQ(record.serial, 1u);
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "c");
}

TEST_F(Lex, IgnoredWords) {
  const int I = CTOK_IDENTIFIER;
  // Parenthesised form: the word vanishes with its group; alone it stays.
  lexCompilerIgnore("  __declspec(x)");
  // The whole group "(dllexport (a))" goes, including its nested parentheses, and the rest of the
  // declaration is left intact.
  EXPECT_EQ(texts("__declspec(dllexport (a)) int f();"), (std::vector<std::string>{"int", "f", "(", ")", ";"}));
  EXPECT_EQ(kinds("__declspec y"), (K{I, I}));
  // A plain entry of the same word makes it vanish in both cases.
  lexCompilerIgnore("__declspec");
  EXPECT_EQ(kinds("__declspec y"), (K{I}));
  EXPECT_EQ(kinds("__declspec(q) y"), (K{I}));
  // Bracketed form.
  lexCompilerIgnore("__attr [");
  // The bracket group is balanced across the inner "[2]", so everything up to the outer ']' is
  // dropped.
  EXPECT_EQ(kinds("__attr [ 1 [2] ] int"), (K{CTOK_INT}));
  EXPECT_EQ(kinds("__attr int"), (K{I, CTOK_INT}));
  // Plain words, also keywords; an unbalanced group runs to the end.
  lexCompilerIgnore("far  ");
  lexCompilerIgnore("const");
  // Both registered words vanish, even const, which is otherwise a keyword, leaving char * p ;.
  EXPECT_EQ(kinds("char far * const p;"), (K{CTOK_CHAR, CTOK_STAR, I, CTOK_SEMICOLON}));
  // With no closing ')', the group swallows everything to the end and no token is delivered.
  EXPECT_EQ(kinds("__declspec(a b"), K{});
  // Values that name no word are left out.
  lexCompilerIgnore("");
  lexCompilerIgnore("(x)");
  lexCompilerIgnore(" [");
  lexCompilerIgnore(nullptr);
  // None of the four calls registered a word, so the punctuation arrives untouched.
  EXPECT_EQ(kinds("x ( ) [ ]"), (K{I, CTOK_LPAREN, CTOK_RPAREN, CTOK_LBRACKET, CTOK_RBRACKET}));
  lexReset();
  // lexReset empties the ignore table, and far is an identifier again.
  EXPECT_EQ(kinds("far"), (K{I}));
}

TEST_F(Lex, TypeWordsAndExtensions) {
  // The surrounding blanks are trimmed, so only the exact word u8 becomes an extension type; u16
  // and u8x stay identifiers.
  lexCompilerType("\t u8 ");
  EXPECT_EQ(kinds("u8 x;"), (K{CTOK_EXTENSION_TYPE, CTOK_IDENTIFIER, CTOK_SEMICOLON}));
  EXPECT_EQ(kinds("u16 u8x"), (K{CTOK_IDENTIFIER, CTOK_IDENTIFIER}));

  lexCompilerExtension("AT");
  lexCompilerExtension("_at");
  lexCompilerExtension("_atbit");
  lexCompilerExtension("_casm");
  lexCompilerExtension("__typeof__");
  // With these five extensions registered, at, _at and _atbit give placement, _ASM gives an asm
  // function, _CASM gives casm and __typeof__ gives typeof. atx, which only starts with at, stays
  // an identifier.
  EXPECT_EQ(kinds("at _at _atbit _ASM _CASM __typeof__ atx"),
            (K{CTOK_PLACEMENT, CTOK_PLACEMENT, CTOK_PLACEMENT, CTOK_ASM_FUNCTION, CTOK_CASM, CTOK_TYPEOF,
               CTOK_IDENTIFIER}));
  lexReset();
  // lexReset drops both the extensions and the type words.
  EXPECT_EQ(kinds("at u8"), (K{CTOK_IDENTIFIER, CTOK_IDENTIFIER}));
}

// Under iar_at, '@' and the placement after it are dropped: a number, a string or an expression
// such as "0x10 + 4". The following ',', ';' or '=' is kept, and with no such token the drop runs
// to the end.
TEST_F(Lex, AddressPlacementAfterAtSign) {
  lexCompilerExtension("iar_at");
  EXPECT_EQ(texts("int port @ 0x20;"), (std::vector<std::string>{"int", "port", ";"}));
  EXPECT_EQ(texts("int a @ \"SEG\", b;"), (std::vector<std::string>{"int", "a", ",", "b", ";"}));
  EXPECT_EQ(texts("int v @ 0x10 + 4 = 3;"), (std::vector<std::string>{"int", "v", "=", "3", ";"}));
  EXPECT_EQ(texts("int w @ 0x30"), (std::vector<std::string>{"int", "w"}));
}

// Each code enables its word, and the word is an identifier before that. lexReset at the start of
// every case makes sure only the current code is active.
TEST_F(Lex, InterruptKeywords) {
  struct Case {
    int code;
    const char* word;
  } cases[] = {{1, "interrupt"}, {2, "interrupt"},        {3, "_interrupt"},          {4, "__interrupt"},
               {5, "__interrupt_brk"}, {5, "__rtos_interrupt"}, {6, "_IH"},          {6, "_SWI"},
               {7, "__regbank_interrupt"}, {8, "__irq"},  {9, "__interrupt"},         {10, "__ctl_interrupt"},
               {12, "__interrupt__"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    lexReset();
    EXPECT_EQ(kinds(std::string(c.word) + " void f();")[0], CTOK_IDENTIFIER);
    lexCompilerInterrupt(c.code);
    EXPECT_EQ(kinds(std::string(c.word) + " void f();"),
              (K{CTOK_INTERRUPT, CTOK_VOID, CTOK_IDENTIFIER, CTOK_LPAREN, CTOK_RPAREN, CTOK_SEMICOLON}));
  }
  lexReset();
  lexCompilerInterrupt(11);
  lexCompilerInterrupt(13);
  lexCompilerInterrupt(0);
  // Codes 11, 13 and 0 enable none of these three words.
  EXPECT_EQ(kinds("interrupt __interrupt __interrupt__"), (K{CTOK_IDENTIFIER, CTOK_IDENTIFIER, CTOK_IDENTIFIER}));
  lexCompilerExtension("iar_interrupt");
  // The iar_interrupt extension makes interrupt a keyword without any interrupt code.
  EXPECT_EQ(kinds("interrupt"), (K{CTOK_INTERRUPT}));
}

TEST_F(Lex, MetricEventsOfTheTokens) {
  metReset();
  metFileBegin(3, "m.c");
  metFunctionBegin(1, "f");
  kinds("for (i = 0; i < n && m; i++)\n if (a || b) x = c ? d : e;\n while (0) do ; switch (k) { case 1: ; }", 1);
  MetValues* f = metFunctionEnd(3);
  MetValues* file = metFileEnd();
  ASSERT_NE(f, nullptr);
  // Worked count: two in the for header, plus one each in "x = c ? d : e;", "do ;" and "case 1:
  // ;", gives 5.
  EXPECT_EQ(f->value[MET_COUNT_SEMICOLON], 5);  // the for header counts
  EXPECT_EQ(f->value[MET_CYCLOMATIC], 6);       // for if ? while case
  EXPECT_EQ(f->value[MET_CYCLOMATIC_MODIFIED], 6);
  // The strict count adds the && and the || to the plain 6, giving 8.
  EXPECT_EQ(f->value[MET_CYCLOMATIC_STRICT], 8);
  // Both returned value sets are freed here; metReset then clears the module for the next test.
  metValuesFree(f);
  metValuesFree(file);
  metReset();
}

TEST_F(Lex, Trace) {
  debugFlagSet("lex", "trace", "on");
  testing::internal::CaptureStdout();
  kinds("int\n  x");
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("lex", "trace", "off");
  EXPECT_EQ(out, "lex: 'int' [1,0] #1\nlex: 'x' [2,2] #2\nlex: [EOF]\n");
}

TEST_F(Lex, AsmStatements) {
  // A parenthesised string leaves the ';' for the parser.
  EXPECT_EQ(texts("asm(\"mov r1, 12\"); x"), (std::vector<std::string>{";", "x"}));
  // Each word inside the string, the number 12 included, is reported at the string's column 4
  // rather than at its own position.
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@1:4", "r1@1:4", "12@1:4"}));
  // A brace group leaves nothing.
  g_refs.clear();
  EXPECT_EQ(texts("__asm { mov eax, ebx\n add eax, 1 } y"), (std::vector<std::string>{"y"}));
  // Inside a brace group every word keeps its own 0-based column, and the number operand is not
  // reported.
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@1:8", "eax@1:12", "ebx@1:17", "add@2:1", "eax@2:5"}));
  // A line without braces ends at the '}' of the surrounding code.
  g_refs.clear();
  EXPECT_EQ(texts("{ _asm mov eax, 1\n }"), (std::vector<std::string>{"{", "}"}));
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@1:7", "eax@1:11"}));
  // A parenthesised part followed by a brace group; ';' ends a statement.
  EXPECT_EQ(texts("__asm__ (x)\n { nop } z; asm nop; w"), (std::vector<std::string>{"z", ";", "w"}));
  // An unterminated statement runs to the end.
  EXPECT_EQ(texts("int asm ( nop"), (std::vector<std::string>{"int"}));
}

TEST_F(Lex, AsmUnderscoreAndEndasmModes) {
  asmOption("asm(_)");
  texts("asm(\"mov _a\") ; asm { mov _reg, b }");
  // With "asm(_)" only underscore-led words are reported, without the underscore, at the
  // underscore's column (26). "_a" inside the string is not reported.
  EXPECT_EQ(g_refs, (std::vector<std::string>{"reg@1:26"}));
  asmOption("asm()");

  g_refs.clear();
  asmEndasmExtension("_ENDASM");
  // The end word matches _endasm in any case. The ';' after it reaches the parser, and the lines
  // before it are assembler.
  EXPECT_EQ(texts("_asm mov a, b\n_endasm ; z"), (std::vector<std::string>{";", "z"}));
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@1:5", "a@1:9", "b@1:12"}));
  asmReset();
  // After asmReset, a line statement ends at ';', and the ';' is swallowed with the statement.
  EXPECT_EQ(texts("_asm mov; z"), (std::vector<std::string>{"z"}));
}

TEST_F(Lex, HashAsmAndPragmaAsmBlocks) {
  EXPECT_EQ(texts("#asm\n mov r1, r2\n#ENDASM\nint x;"), (std::vector<std::string>{"int", "x", ";"}));
  // #ENDASM matches in any case, and lines inside the block keep their own numbers.
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@2:1", "r1@2:5", "r2@2:9"}));
  // A parenthesised text on the #asm line covers that line only.
  g_refs.clear();
  EXPECT_EQ(texts("#asm (foo)\nint y;"), (std::vector<std::string>{"int", "y", ";"}));
  EXPECT_EQ(g_refs, (std::vector<std::string>{"foo@1:6"}));

  g_refs.clear();
  EXPECT_EQ(texts("#pragma asm\n mov a\n#pragma  EndAsm\nint z;"), (std::vector<std::string>{"int", "z", ";"}));
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@2:1", "a@2:5"}));
  EXPECT_EQ(texts("#pragma asm_noflush\n nop\n"), std::vector<std::string>{});

  // With pragma blocks off the text reaches the parser.
  asmOption("no_pragma_block");
  EXPECT_EQ(texts("#pragma asm\nmov a\n#pragma endasm\n"), (std::vector<std::string>{"mov", "a"}));
}

TEST_F(Lex, AsmFunctionBodyFromTheTokenStream) {
  scanInit();
  fakepp::feed("{ mov r0, #1\n { ret } tail");
  lexSetCplusplus(1);
  int endLine = 0, endColumn = 0;
  asm_functionBody(&endLine, &endColumn);
  EXPECT_EQ(g_refs, (std::vector<std::string>{"mov@1:2", "r0@1:6", "ret@2:3"}));
  EXPECT_EQ(endLine, 2);
  EXPECT_EQ(endColumn, 7);
  EXPECT_STREQ(Literal(), "tail");
  scanReset();
}

}  // namespace
