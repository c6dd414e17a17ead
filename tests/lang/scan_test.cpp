// Scanners of stored C/C++, Ada, Java and Pascal files, and the dispatch by
// language code that the database lexer reaches through langInstall.
#include <gtest/gtest.h>

#include "lang/lang_profiles.h"
#include "lang/scan/lang_scan.h"
#include "scan_driver.h"

using scantest::expectTable;
using scantest::lex;
using scantest::Options;

namespace {

// Only the dialect is set; every other option keeps its default.
Options dialect(int code) {
  Options o;
  o.dialect = code;
  return o;
}

TEST(ScanC, DirectiveLines) {
  // The rows show a line feed after each input even when the source has none. It comes out as a
  // final NL, or inside an unterminated literal or comment, as in the last row. A line feed inside
  // lexeme text is written \n.
  expectTable(dialect(LANG_DIALECT_C), {
      {"#include <a\\>b.h>", "Pp[#] Pp[include] WS Str[<a\\>b.h>] NL"},
      {"#if defined(X)", "Pp[#] Pp[if] WS Pp[defined] Pun[(] Id[X] Pun[)] NL"},
      {"#define if_x 1", "Pp[#] Pp[define] WS Id[if_x] WS Lit[1] NL"},
      // Inside a directive a backslash-newline continues the line.
      {"#define X 1 \\\n + 2", "Pp[#] Pp[define] WS Id[X] WS Lit[1] WS Pp[\\\\n] WS Op[+] WS Lit[2] NL"},
      // A '#' in the middle of a line starts directive mode until the line ends.
      {"x # if y\nif", "Id[x] WS Pp[#] WS Pp[if] WS Id[y] NL Kw[if] NL"},
      // Every directive word on the line counts.
      {"#ifdef X else", "Pp[#] Pp[ifdef] WS Id[X] WS Pp[else] NL"},
      // A quoted operand leaves the include operand pending until a word on a
      // directive line; then '<' is an operator again.
      {"#include \"a.h\"\n# <b>", "Pp[#] Pp[include] WS Str[\"a.h\"] NL Pp[#] WS Str[<b>] NL"},
      {"#include \"a.h\"\n#x <b>", "Pp[#] Pp[include] WS Str[\"a.h\"] NL Pp[#] Id[x] WS Op[<] Id[b] Op[>] NL"},
      {"#include <a.h", "Pp[#] Pp[include] WS Str[<a.h\\n]"},
  });
}

TEST(ScanC, LiteralsCommentsAndOperators) {
  // 12ab splits into a literal and an identifier, and an unterminated block comment runs on to the
  // end of the text.
  expectTable(dialect(LANG_DIALECT_C), {
      {"x = L\"wide\";", "Id[x] WS Op[=] WS Str[L\"wide\"] Pun[;] NL"},
      {"L'a' L", "Str[L'a'] WS Id[L] NL"},
      {"\"a\\\"b\" 'c'", "Str[\"a\\\"b\"] WS Str['c'] NL"},
      {"a->*b", "Id[a] Op[->*] Id[b] NL"},
      {"a<<=b...c::d.*e", "Id[a] Op[<<=] Id[b] Pun[...] Id[c] Op[::] Id[d] Op[.*] Id[e] NL"},
      {"{x;}?@", "Pun[{] Id[x] Pun[;] Pun[}] Op[?] Pun[@] NL"},
      // Every two-character operator, each taken whole.
      {"a!=b%=c&&d&=e*=f++ +=g-- -=h->i/=j<<k<=l==m>>n>=o^=p|=q||r",
       "Id[a] Op[!=] Id[b] Op[%=] Id[c] Op[&&] Id[d] Op[&=] Id[e] Op[*=] Id[f] Op[++] WS Op[+=] "
       "Id[g] Op[--] WS Op[-=] Id[h] Op[->] Id[i] Op[/=] Id[j] Op[<<] Id[k] Op[<=] Id[l] Op[==] "
       "Id[m] Op[>>] Id[n] Op[>=] Id[o] Op[^=] Id[p] Op[|=] Id[q] Op[||] Id[r] NL"},
      // Outside a directive a backslash-newline is one newline lexeme.
      {"a \\\nb", "Id[a] WS NL[\\\\n] Id[b] NL"},
      {"// a \\\n b\nx", "Com[// a \\\\n b] NL Id[x] NL"},
      {"/* a\n b */x", "Com[/* a\\n b */] Id[x] NL"},
      {"/* open\n", "Com[/* open\\n]"},
      {"0x1Fu 0b101L 123UL 1.5e-3f .5 1e10 07 12ab",
       "Lit[0x1Fu] WS Lit[0b101L] WS Lit[123UL] WS Lit[1.5e-3f] WS Lit[.5] WS Lit[1e10] WS "
       "Lit[07] WS Lit[12] Id[ab] NL"},
      {"\t \f\v x", "WS Id[x] NL"},
  });
}

TEST(ScanC, KeywordsByMode) {
  // The C and C++ sets differ. class, wchar_t and reinterpret_cast are keywords only in C++, while
  // __asm__ and _asm are keywords in both. Matching is case-sensitive, so Int stays an identifier.
  const char* source = "class int __asm__ _asm wchar_t Int";
  EXPECT_EQ(lex(source, dialect(LANG_DIALECT_C)),
            "Id[class] WS Kw[int] WS Kw[__asm__] WS Kw[_asm] WS Id[wchar_t] WS Id[Int] NL");
  EXPECT_EQ(lex(source, dialect(LANG_DIALECT_CPP)),
            "Kw[class] WS Kw[int] WS Kw[__asm__] WS Kw[_asm] WS Kw[wchar_t] WS Id[Int] NL");
  // Words that a keyword begins or that begin one stay identifiers.
  const char* near = "do dox d reinterpret_cast reinterpret_casts __asm_";
  EXPECT_EQ(lex(near, dialect(LANG_DIALECT_C)),
            "Kw[do] WS Id[dox] WS Id[d] WS Id[reinterpret_cast] WS Id[reinterpret_casts] WS Id[__asm_] NL");
  EXPECT_EQ(lex(near, dialect(LANG_DIALECT_CPP)),
            "Kw[do] WS Id[dox] WS Id[d] WS Kw[reinterpret_cast] WS Id[reinterpret_casts] WS Id[__asm_] NL");
}

TEST(ScanC, UnterminatedLiteralsEndAtTheLineOnlyInInactiveCode) {
  const char* source = "c = 'x;\n'y'\n";
  Options active = dialect(LANG_DIALECT_C);
  EXPECT_EQ(lex(source, active), "Id[c] WS Op[=] WS Str['x;\\n'] Id[y] Str['\\n]");
  Options inactive = active;
  inactive.inactiveLines = {1, 2};
  EXPECT_EQ(lex(source, inactive), "Id[c] WS Op[=] WS Str['x;] NL Str['y'] NL");
}

TEST(ScanAda, Table) {
  // A tick right after a name or ')' is an attribute mark; elsewhere it opens a character literal.
  // 1..10 keeps 1 an integer, followed by a '..' punctuator.
  expectTable(dialect(LANG_DIALECT_ADA95), {
      {"A'First", "Id[A] Pun['] Id[First] NL"},
      {"X := 'a';", "Id[X] WS Pun[:=] WS Str['a'] Pun[;] NL"},
      {"16#FF#E2 2#1.1#E4 1_000.5E-3", "Lit[16#FF#E2] WS Lit[2#1.1#E4] WS Lit[1_000.5E-3] NL"},
      {"1..10", "Lit[1] Pun[..] Lit[10] NL"},
      {"X.all'Address", "Id[X] Pun[.] Kw[all] Pun['] Id[Address] NL"},
      {"F (X)'Length", "Id[F] WS Pun[(] Id[X] Pun[)] Pun['] Id[Length] NL"},
      // The tick counts only directly after the word.
      {"A 'b' ' c", "Id[A] WS Str['b'] WS Str['] WS Id[c] NL"},
      {"\"a\"\"b\" -- note", "Str[\"a\"\"b\"] WS Com[-- note] NL"},
      {"\"open\nx", "Str[\"open\\nx\\n]"},
      {"a => b <> c ** d /= e & f", "Id[a] WS Pun[=>] WS Id[b] WS Pun[<>] WS Id[c] WS Op[**] WS Id[d] WS Op[/=] WS Id[e] WS Op[&] WS Id[f] NL"},
      {"#if X\n#include <a>", "Pp[#] Pp[if] WS Id[X] NL Pp[#] Pp[include] WS Str[<a>] NL"},
      {"#define x", "Pp[#] Pp[define] WS Id[x] NL"},
      {"#x defined", "Pp[#] Id[x] WS Id[defined] NL"},
  });
}

TEST(ScanAda, KeywordsIgnoreCaseAndFollowTheDialect) {
  // Keywords match in any case. Ada 83 lacks tagged and protected, so those stay identifiers
  // there.
  const char* source = "BEGIN Tagged protected";
  EXPECT_EQ(lex(source, dialect(LANG_DIALECT_ADA83)), "Kw[BEGIN] WS Id[Tagged] WS Id[protected] NL");
  EXPECT_EQ(lex(source, dialect(LANG_DIALECT_ADA95)), "Kw[BEGIN] WS Kw[Tagged] WS Kw[protected] NL");
}

TEST(ScanJava, Table) {
  // Matching is case-sensitive, so goto is a keyword and Goto is not. A '$' may start an
  // identifier, and >>>= is taken whole.
  expectTable(dialect(LANG_DIALECT_JAVA), {
      {"x >>>= 0x1FL;", "Id[x] WS Op[>>>=] WS Lit[0x1FL] Pun[;] NL"},
      {"a.b(1.5e3d, 'c', \"s\\\"\")",
       "Id[a] Pun[.] Id[b] Pun[(] Lit[1.5e3d] Pun[,] WS Str['c'] Pun[,] WS Str[\"s\\\"\"] Pun[)] NL"},
      {"synchronized class goto Goto $x", "Kw[synchronized] WS Kw[class] WS Kw[goto] WS Id[Goto] WS Id[$x] NL"},
      {"// x\n/* y */ 10L", "Com[// x] NL Com[/* y */] WS Lit[10L] NL"},
      {"a >>> b ? c : d @e", "Id[a] WS Op[>>>] WS Id[b] WS Op[?] WS Id[c] WS Op[:] WS Id[d] WS Pun[@] Id[e] NL"},
      // Line feeds do not end a Java literal; only the end of the text does.
      {"\"abc\nx", "Str[\"abc\\nx\\n]"},
  });
}

TEST(ScanPascal, AllDialects) {
  // Each row must hold in all three dialects. Unlike Ada, '..' gives two '.' punctuators. A quoted
  // string ends at its line. '!' starts a comment that takes its line feed.
  for (int d : {LANG_DIALECT_PASCAL, LANG_DIALECT_PASCAL_V1, LANG_DIALECT_PASCAL_V3}) {
    SCOPED_TRACE(d);
    expectTable(dialect(d), {
        {"x := 1", "Id[x] WS Op[:=] WS Lit[1] NL"},
        {"a[1..2]^ <> @b", "Id[a] Pun[[] Lit[1] Pun[.] Pun[.] Lit[2] Pun[]] Op[^] WS Op[<>] WS Op[@] Id[b] NL"},
        {"(* c *) ! rest\nBEGIN", "Com[(* c *)] WS Com[! rest\\n] Kw[BEGIN] NL"},
        {"'it''s' 'open\nx", "Str['it''s'] WS Str['open] NL Id[x] NL"},
        {"'a'(1F)'b' 16#'FF 00' 1.5E+3", "Str['a'(1F)'b'] WS Lit[16#'FF 00'] WS Lit[1.5E+3] NL"},
    });
  }
}

TEST(ScanPascal, Delphi) {
  // Control characters such as #13 and #$0D join the quoted parts into one string. {$ starts a
  // directive, and // starts a comment that takes its line feed.
  expectTable(dialect(LANG_DIALECT_PASCAL), {
      {"'abc'#13#10'def'", "Str['abc'#13#10'def'] NL"},
      {"#$0D#10 x", "Str[#$0D#10] WS Id[x] NL"},
      {"{$R+}", "Pp[{$R+}] NL"},
      {"// c\nx", "Com[// c\\n] Id[x] NL"},
      // Either closer ends either kind of comment.
      {"{ a *) b }", "Com[{ a *)] WS Id[b] WS Pun[}] NL"},
      {"$FF %b'101' unit class", "Lit[$FF] WS Lit[%b'101'] WS Kw[unit] WS Kw[class] NL"},
  });
}

TEST(ScanPascal, ExtendedDialect13) {
  // '$' starts an identifier, and %include takes the rest of its line. Comments end only at their
  // own closer, so {$R+} is a comment and // is two operators. unit and class are not keywords,
  // and #13 splits off.
  expectTable(dialect(LANG_DIALECT_PASCAL_V1), {
      {"$name", "Id[$name] NL"},
      {"%include 'x'\nx", "Pp[%include 'x'\\n] Id[x] NL"},
      {"{ a *) b }", "Com[{ a *) b }] NL"},
      {"(* a } b *)", "Com[(* a } b *)] NL"},
      {"{$R+} // x", "Com[{$R+}] WS Op[/] Op[/] WS Id[x] NL"},
      {"unit module class", "Id[unit] WS Kw[module] WS Id[class] NL"},
      {"'a'#13", "Str['a'] Pun[#] Lit[13] NL"},
  });
}

TEST(ScanPascal, TurboDialect14) {
  // Here $, %x and %o start literals, and {$ starts a directive. unit is a keyword but class is
  // not. Mixed closers behave as in Delphi.
  expectTable(dialect(LANG_DIALECT_PASCAL_V3), {
      {"$FF %x'1F' %o17", "Lit[$FF] WS Lit[%x'1F'] WS Lit[%o17] NL"},
      {"{$I x} unit class", "Pp[{$I x}] WS Kw[unit] WS Id[class] NL"},
      {"{ a *) b }", "Com[{ a *)] WS Id[b] WS Pun[}] NL"},
  });
}

TEST(Scanners, EmptyFileGivesANewlineAndTheEnd) {
  for (int d : {1, 2, 4, 5, 7, 8, 9, 10, 12, 13, 14}) {
    Options o = dialect(d);
    EXPECT_EQ(lex("", o), "NL") << d;
    // Codes 7 to 9 are also checked in fixed form with truncation at 72; both forms give one NL.
    if (d >= 7 && d <= 9) {
      o.fixedForm = 1;
      o.truncateColumn = 72;
      EXPECT_EQ(lex("", o), "NL") << d << " fixed";
    }
  }
  Options jovial = dialect(LANG_DIALECT_JOVIAL);
  // For JOVIAL the rendering is empty even for a nonempty statement.
  EXPECT_EQ(lex("x = 1;", jovial), "");
}

TEST(Scanners, EndOfTextAndMissingCursor) {
  // One state is reused for every dialect; only its dialect field changes before each scanner
  // runs.
  LexScanState state;
  const char* empty = "";
  const char* cursor = empty;
  const char* none = nullptr;
  for (int d : {1, 4, 7, 10, 12}) {
    state.dialect = d;
    LexScanner scan = langScanner(d);
    ASSERT_NE(scan, nullptr);
    // A cursor already on the terminating NUL gives LEX_EOF and is not moved.
    EXPECT_EQ(scan(&state, &cursor, 0, 0), LEX_EOF);
    EXPECT_EQ(cursor, empty);
    // A null cursor value and a null cursor pointer both give LEX_EOF.
    EXPECT_EQ(scan(&state, &none, 0, 0), LEX_EOF);
    EXPECT_EQ(scan(&state, nullptr, 0, 0), LEX_EOF);
  }
  // cScan and ftnScan are called directly, with three arguments instead of the four used through
  // langScanner.
  EXPECT_EQ(cScan(&state, &cursor, 0), LEX_EOF);
  EXPECT_EQ(ftnScan(&state, nullptr, 0), LEX_EOF);
}

TEST(Scanners, DispatchByLanguageCode) {
  // These codes have no scanner. Codes 1 and 2 share one function, while 4 and 10 get different
  // ones.
  for (int d : {0, 3, 6, 15, -1}) EXPECT_EQ(langScanner(d), nullptr) << d;
  for (int d : {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}) EXPECT_NE(langScanner(d), nullptr) << d;
  EXPECT_EQ(langScanner(1), langScanner(2));
  EXPECT_NE(langScanner(4), langScanner(10));

  // After langInstall, lexScannerFor returns the same function as langScanner for C++ and nothing
  // for C#.
  langInstall();
  EXPECT_EQ(lexScannerFor(LANG_DIALECT_CPP), langScanner(LANG_DIALECT_CPP));
  EXPECT_EQ(lexScannerFor(LANG_DIALECT_CS), nullptr);
}

TEST(Scanners, KindNames) {
  EXPECT_STREQ(lexemeKindName(LEX_EOF), "EOF");
  EXPECT_STREQ(lexemeKindName(LEX_END_OF_STATEMENT), "EndOfStatement");
  EXPECT_STREQ(lexemeKindName(LEX_WHITESPACE), "Whitespace");
  // Codes 14 and -1 both give an empty name, not a null pointer.
  EXPECT_STREQ(lexemeKindName(14), "");
  EXPECT_STREQ(lexemeKindName(-1), "");
}

}  // namespace
