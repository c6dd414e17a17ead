// The Ada scanner: reserved words by dialect, what an apostrophe means after
// each kind of token, literals, columns, the line and comment reports and the
// "Processing" note.
#include <string>
#include <vector>

#include "ada_scan_fixture.h"

namespace {

using Codes = std::vector<int>;
constexpr int ID = ada::IDENTIFIER;
constexpr int NUM = ada::NUMERIC_LITERAL;
constexpr int STR = ada::STRING_LITERAL;
constexpr int CHR = ada::CHARACTER_LITERAL;

// A word is reserved only from the dialect given for it and scans as an identifier in earlier
// dialects, so "interface" is ID at 1 and INTERFACE_ at 2. Case does not matter ("Tagged",
// "TAGGED"). A reserved word with a trailing underscore, digit or letter, or a leading underscore,
// still scans as a single identifier.
TEST_F(AdaScanTest, ReservedWordsByDialect) {
  struct Case {
    const char* word;
    int dialect;
    int code;
  };
  const Case cases[] = {
      {"abstract", 0, ID},       {"abstract", 1, ada::ABSTRACT_}, {"abstract", 2, ada::ABSTRACT_},
      {"Tagged", 0, ID},         {"TAGGED", 1, ada::TAGGED_},     {"requeue", 0, ID},
      {"protected", 1, ada::PROTECTED_},
      {"interface", 1, ID},      {"interface", 2, ada::INTERFACE_}, {"synchronized", 1, ID},
      {"overriding", 2, ada::OVERRIDING_},
      {"until", 0, ada::UNTIL_}, {"ABORT", 0, ada::ABORT},        {"Abort", 1, ada::ABORT},
      {"abort", 2, ada::ABORT},  {"abort_", 0, ID},               {"abort1", 0, ID},
      {"ifx", 0, ID},            {"if_", 0, ID},                  {"_if", 0, ID},
      {"array", 0, ada::ARRAY_}, {"with", 0, ada::WITH_},         {"xor", 0, ada::XOR_},
  };
  // Each word must give exactly one token; the streamed word and dialect name the failing case.
  for (const Case& c : cases) EXPECT_EQ(codes(c.word, c.dialect), Codes{c.code}) << c.word << " " << c.dialect;
  // A demoted word is an ordinary identifier with its text.
  std::vector<AdaToken> t = scan("abstract", 0);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "abstract");
}

// Whether an apostrophe marks an attribute or opens a character literal depends on the token
// before it. After an identifier, a closing parenthesis, ALL_ or a string literal, an apostrophe
// followed by a name gives TICK_IDENT.
TEST_F(AdaScanTest, ApostropheDependsOnThePreviousToken) {
  EXPECT_EQ(codes("A'Length"), (Codes{ID, ada::TICK_IDENT, ID}));
  EXPECT_EQ(codes("F(X)'Last"), (Codes{ID, '(', ID, ')', ada::TICK_IDENT, ID}));
  EXPECT_EQ(codes("S := 'a';"), (Codes{ID, ada::ASSIGN_, CHR, ada::SEMICOLON}));
  // After an identifier, a quote, one character and a quote still form a character literal, so ';'
  // here is not read as an attribute.
  EXPECT_EQ(codes("Character';'"), (Codes{ID, CHR}));
  // Before an opening parenthesis the apostrophe is a token of its own, and the 'a' inside is a
  // character literal.
  EXPECT_EQ(codes("T'('a')"), (Codes{ID, '\'', '(', CHR, ')'}));
  EXPECT_EQ(codes("P.all'Size"), (Codes{ID, '.', ada::ALL_, ada::TICK_IDENT, ID}));
  EXPECT_EQ(codes("\"ab\"'Length"), (Codes{STR, ada::TICK_IDENT, ID}));
  // After '(' and ',' the apostrophe opens a literal, and ''' is the literal holding an
  // apostrophe.
  EXPECT_EQ(codes("X := (' ', ''');"), (Codes{ID, ada::ASSIGN_, '(', CHR, ',', CHR, ')', ada::SEMICOLON}));
  // Before the first token an apostrophe is skipped.
  EXPECT_EQ(codes("'x"), (Codes{ID}));
  // A character literal's text keeps both quotes.
  std::vector<AdaToken> t = scan("C := 'z';");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2].text, "'z'");
}

TEST_F(AdaScanTest, NumericAndStringLiterals) {
  // Based literals with # or :, underscores, a fraction and a signed exponent each scan as one
  // number whose text is the whole input.
  for (const char* one : {"16#FF#", "2#1010_1010#", "16:FF:", "16#F.F#E+2", "1_000", "3.14_15", "1.0E-3", "7e2"}) {
    std::vector<AdaToken> t = scan(one);
    ASSERT_EQ(t.size(), 1u) << one;
    EXPECT_EQ(t[0].code, NUM) << one;
    EXPECT_EQ(t[0].text, one);
  }
  // An unclosed based literal falls apart: 16 is a number, the # is dropped and FF is an
  // identifier at column 4, counting the first column as 1.
  std::vector<AdaToken> t = scan("16#FF");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "16");
  EXPECT_EQ(t[1].text, "FF");
  EXPECT_EQ(t[1].column, 4);  // the number sign was skipped
  // A dot followed by a second dot ends the number, so a range needs no spaces.
  EXPECT_EQ(codes("1..10"), (Codes{NUM, ada::DBLDOT, NUM}));
  // A dot with no digit after it also ends the number, and E becomes an identifier.
  EXPECT_EQ(codes("1.E"), (Codes{NUM, '.', ID}));

  // The four tokens are the string with a doubled quote kept in its text, '&', the
  // percent-delimited string and the identifier c.
  t = scan("\"a\"\"b\" & %x% & %y% \"c");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].text, "\"a\"\"b\"");
  EXPECT_EQ(t[2].text, "%x% & %y%");  // the longest run between percent signs
  EXPECT_EQ(t[3].text, "c");           // an unclosed quotation mark is skipped
}

TEST_F(AdaScanTest, DelimitersAndSkippedCharacters) {
  EXPECT_EQ(codes("=> .. ** := /= >= <= << >> <>"),
            (Codes{ada::ARROW_, ada::DBLDOT, ada::EXP_, ada::ASSIGN_, ada::NOTEQL_, ada::GTEQL_, ada::LTEQ_,
                   ada::L_LBL_, ada::R_LBL_, ada::BOX_}));
  // '!' scans as the same token as '|'.
  EXPECT_EQ(codes("a|b!c"), (Codes{ID, '|', ID, '|', ID}));
  // The listed symbols and the bracketed and braced words together leave only two identifier
  // tokens.
  EXPECT_EQ(codes("$ ? @ ~ ^ ` \\ [x] {y} [statement] [declaration]"), (Codes{ID, ID}));
  // The length is given so the embedded NUL stays in the string; NUL and CR separate tokens like
  // white space.
  EXPECT_EQ(codes(std::string("A\0B\r\nC", 7)), (Codes{ID, ID, ID}));
}

TEST_F(AdaScanTest, PositionsAndTabStops) {
  // A tab moves to the next stop, one past a multiple of 8: a tab at column 1 puts X at 9, and one
  // at column 8 after "1234567" puts Y at 9.
  std::vector<AdaToken> t = scan("\tX\n  begin\n1234567\tY");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].column, 9);
  EXPECT_EQ(t[0].line, 1);
  EXPECT_EQ(t[1].code, ada::BEGIN_);
  EXPECT_EQ(t[1].line, 2);
  EXPECT_EQ(t[1].column, 3);
  EXPECT_EQ(t[3].column, 9);
  EXPECT_EQ(t[3].line, 3);
}

// Each line is reported as comment, codecomment, blank (whitespace only counts) or code, with "#if
// A" taken as code. Each comment's text starts at its column (3 for the space after "X;") and
// includes the newline, if any.
TEST_F(AdaScanTest, LineEndsAndCommentsAreReported) {
  AdaScanModules modules;
  scan("-- head\nX; -- tail\n   \n\n#if A\n  --  last");
  EXPECT_EQ(modules.calls, (std::vector<std::string>{"comment 1", "cmmt [-- head\n] 1:1", "codecomment 2",
                                                     "cmmt [ -- tail\n] 2:3", "blank 3", "blank 4", "code 5",
                                                     "comment 6", "cmmt [  --  last] 6:1"}));
}

TEST_F(AdaScanTest, ProcessingNoteEveryHundredLines) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += "X;\n";
  scan(text);
  std::vector<int> lines;
  for (const HostMsg& m : host_.msgs)
    if (m.code == 18 && m.text == "Processing") lines.push_back(m.line);
  EXPECT_EQ(lines, (std::vector<int>{100, 200}));
}

// lexTokenBack1 is the token before the latest and lexTokenBack2 the one before that, so it is 0
// until three tokens have been read.
TEST_F(AdaScanTest, TokenHistoryAndErrorText) {
  ada::lexInputSet("A , B", 1);
  ada::yylex();
  ada::yylex();
  EXPECT_EQ(ada::lexTokenBack2(), 0);
  ada::yylex();
  EXPECT_EQ(ada::lexTokenBack1(), ',');
  EXPECT_EQ(ada::lexTokenBack2(), ID);
  ada::yyerror("syntax error");
  // The error text has the form "line: message - at token text".
  EXPECT_EQ(errors(), (std::vector<std::string>{"1: syntax error - at token B"}));

  host_.msgs.clear();
  // A 5000-character identifier shows that the error text is cut to 1997 characters.
  ada::lexInputSet(std::string(5000, 'x'), 1);
  ada::yylex();
  ada::yyerror("syntax error");
  ASSERT_EQ(host_.msgs.size(), 1u);
  EXPECT_EQ(host_.msgs[0].text.size(), 1997u);
}

TEST_F(AdaScanTest, EndOfInputStaysAndNextInputStartsClean) {
  ada::lexInputSet("A", 1);
  EXPECT_EQ(ada::yylex(), ID);
  // At end of input every further call returns 0.
  EXPECT_EQ(ada::yylex(), 0);
  EXPECT_EQ(ada::yylex(), 0);  // the text is not read again
  ada::lexInputSet("\n\nB", 1);
  EXPECT_EQ(ada::yylex(), ID);
  EXPECT_EQ(ada::lexLineGet(), 3);
  EXPECT_EQ(ada::lexTokenBack1(), 0);
}

TEST_F(AdaScanTest, FileStackResumesTheSuspendedFile) {
  ada::lexInputSet("A\nB", 1);
  EXPECT_EQ(ada::yylex(), ID);
  const uintptr_t words[6] = {1, 2, 3, 4, 5, 6};
  // Pushing suspends the current input after A and reads "X Y" until it returns 0. Popping gives
  // back the six words passed here and resumes the suspended text at B.
  ada::lexFilePush(words, "X Y");
  EXPECT_EQ(ada::lexFileStackEmpty(), 0);
  EXPECT_EQ(ada::yylex(), ID);
  EXPECT_EQ(ada::yylex(), ID);
  EXPECT_EQ(ada::yylex(), 0);
  uintptr_t back[6] = {};
  ada::lexFilePop(back);
  EXPECT_EQ(back[5], 6u);
  EXPECT_EQ(ada::lexFileStackEmpty(), 1);
  EXPECT_EQ(ada::yylex(), ID);
  EXPECT_STREQ(ada::lexValue().text(), "B");
}

}  // namespace
