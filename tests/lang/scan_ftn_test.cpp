// Scanners of stored Fortran files: free form and fixed (card-image) form.
#include <gtest/gtest.h>

#include <string>

#include "lang/scan/lang_scan.h"
#include "scan_driver.h"

using scantest::expectTable;
using scantest::lex;
using scantest::Options;

namespace {

// Free form is the Fortran90 dialect with the other options at their defaults, so fixedForm stays
// 0.
Options freeForm() {
  Options o;
  o.dialect = LANG_DIALECT_FORTRAN90;
  return o;
}

// Fixed form is the Fortran77 dialect on card images. Text from the truncate column on is
// commentary, and 0 turns truncation off.
Options fixedForm(int truncate = 72) {
  Options o;
  o.dialect = LANG_DIALECT_FORTRAN77;
  o.fixedForm = 1;
  o.truncateColumn = truncate;
  return o;
}

TEST(ScanFortranFree, StatementsLabelsAndComments) {
  expectTable(freeForm(), {
      {"x = 1 ! note", "Id[x] WS Op[=] WS Lit[1] WS Com[! note] EOS NL"},
      {"100 continue", "Lab[100] WS Kw[continue] EOS NL"},
      {"x = 1.eq.2 + 1.5d-3 + 2e", "Id[x] WS Op[=] WS Lit[1] Op[.eq.] Lit[2] WS Op[+] WS Lit[1.5d-3] WS Op[+] WS Lit[2] Id[e] EOS NL"},
      {"x.and.y\n.true.", "Id[x] Op[.and.] Id[y] EOS NL Op[.true.] EOS NL"},
      {"p => q :: r ** s // t % u", "Id[p] WS Pun[=>] WS Id[q] WS Pun[::] WS Id[r] WS Op[**] WS Id[s] WS Op[//] WS Id[t] WS Op[%] WS Id[u] EOS NL"},
      // Blank and comment lines end no statement.
      {"\n! c\n10 x", "NL Com[! c] NL Lab[10] WS Id[x] EOS NL"},
      {"#include <a.h>", "Pp[#] Pp[include] WS Str[<a.h>] EOS NL"},
      {"#define X // c\nY /* z", "Pp[#] Pp[define] WS Id[X] WS Com[// c] EOS NL Id[Y] WS Op[/] Op[*] WS Id[z] EOS NL"},
  });
}

TEST(ScanFortranFree, ContinuationLines) {
  // A trailing & continues the statement: its line feed gets no EOS, and a leading & on the next
  // line is also Cont. This holds inside a string, which is split into pieces, and before a
  // trailing comment. A doubled quote stays inside the string.
  expectTable(freeForm(), {
      {"a = b + &\n&c", "Id[a] WS Op[=] WS Id[b] WS Op[+] WS Cont[&] NL Cont[&] Id[c] EOS NL"},
      {"a = b + & ! more\n  2", "Id[a] WS Op[=] WS Id[b] WS Op[+] WS Cont[&] WS Com[! more] NL WS Lit[2] EOS NL"},
      {"s = 'ab&\n&cd'", "Id[s] WS Op[=] WS Str['ab] Cont[&] NL Cont[&] Str[cd'] EOS NL"},
      {"s = \"ab&  \n   cd\" // 'x&\n  y'", "Id[s] WS Op[=] WS Str[\"ab] Cont[&] WS NL WS Str[cd\"] WS Op[//] WS Str['x] Cont[&] NL WS Str[y'] EOS NL"},
      // An unclosed string takes its line feed.
      {"s = 'abc\nx", "Id[s] WS Op[=] WS Str['abc\\n] Id[x] EOS NL"},
      {"s = 'it''s'", "Id[s] WS Op[=] WS Str['it''s'] EOS NL"},
  });
}

TEST(ScanFortranFree, CompoundKeywordsAreSplit) {
  // Run-together keywords are split into their parts, as in "enddo" or "exitloopif". An identifier
  // that merely starts with one, such as "endx" or "enddo_x", stays one identifier.
  expectTable(freeForm(), {
      {"enddo\nend do\nENDDO", "Kw[end] Kw[do] EOS NL Kw[end] WS Kw[do] EOS NL Kw[END] Kw[DO] EOS NL"},
      {"endsubroutine foo", "Kw[end] Kw[subroutine] WS Id[foo] EOS NL"},
      {"goto 10", "Kw[go] Kw[to] WS Lit[10] EOS NL"},
      {"elseif doubleprecision exitloopif", "Kw[else] Kw[if] WS Kw[double] Kw[precision] WS Kw[exit] Kw[loop] Kw[if] EOS NL"},
      {"endblockdata inout", "Kw[end] Kw[block] Kw[data] WS Kw[in] Kw[out] EOS NL"},
      {"integer :: endx, enddo_x", "Kw[integer] WS Pun[::] WS Id[endx] Pun[,] WS Id[enddo_x] EOS NL"},
  });
}

TEST(ScanFortranFixed, CardColumns) {
  // The line is padded to 72 columns, so "SEQ001" falls in the sequence field beyond the truncate
  // column and scans as commentary.
  std::string sequenced = "      X = 1";
  sequenced.resize(72, ' ');
  sequenced += "SEQ001";
  expectTable(fixedForm(), {
      {"C comment\n      C = 1", "Com[C comment] NL WS Id[C] WS Op[=] WS Lit[1] EOS NL"},
      {"* star\nd debug\n      X = 1 ! trailing", "Com[* star] NL Com[d debug] NL WS Id[X] WS Op[=] WS Lit[1] WS Com[! trailing] EOS NL"},
      {sequenced.c_str(), "WS Id[X] WS Op[=] WS Lit[1] WS Com[SEQ001] EOS NL"},
      {"   10 CONTINUE", "WS Lab[10] WS Kw[CONTINUE] EOS NL"},
      {"12345 CONTINUE", "Lab[12345] WS Kw[CONTINUE] EOS NL"},
      {"     0X = 1", "WS Lit[0] Id[X] WS Op[=] WS Lit[1] EOS NL"},
      // Lower-case letters count only from column 7 on.
      {"  x = 1", "WS Pun[x] WS Op[=] WS Lit[1] EOS NL"},
      {"\tx = 1", "WS Id[x] WS Op[=] WS Lit[1] EOS NL"},
      {"#include \"a.h\"", "Pp[#] Pp[include] WS Str[\"a.h\"] EOS NL"},
  });
}

TEST(ScanFortranFixed, TruncateColumn) {
  std::string line = "      X = ABCDEFGHIJ";
  // Without truncation nothing is commentary.
  EXPECT_EQ(lex(line, fixedForm(0)), "WS Id[X] WS Op[=] WS Id[ABCDEFGHIJ] EOS NL");
  // With T=15 the columns run X at 6, = at 8 and A at 10, so ABCDE fills columns 10–14 and FGHIJ,
  // from column 15 on, is commentary.
  EXPECT_EQ(lex(line, fixedForm(15)), "WS Id[X] WS Op[=] WS Id[ABCDE] Com[FGHIJ] EOS NL");
}

TEST(ScanFortranFixed, StatementKeywordsWithoutBlanks) {
  // Keywords are found without blanks: "CALLFOO" gives CALL and FOO, and "DO10I" gives DO, 10 and
  // I, even when the statement is an assignment. "DOG" also gives DO and G. "DATA(1)" and "THEN"
  // at a statement start stay identifiers.
  expectTable(fixedForm(), {
      {"      CALL FOO(X)", "WS Kw[CALL] WS Id[FOO] Pun[(] Id[X] Pun[)] EOS NL"},
      {"      CALLFOO(X)", "WS Kw[CALL] Id[FOO] Pun[(] Id[X] Pun[)] EOS NL"},
      {"      DO 10 I = 1, N", "WS Kw[DO] WS Lit[10] WS Id[I] WS Op[=] WS Lit[1] Pun[,] WS Id[N] EOS NL"},
      {"      DO10I = 1.5", "WS Kw[DO] Lit[10] Id[I] WS Op[=] WS Lit[1.5] EOS NL"},
      {"      DOG = 5", "WS Kw[DO] Id[G] WS Op[=] WS Lit[5] EOS NL"},
      {"      DATA(1) = 5", "WS Id[DATA] Pun[(] Lit[1] Pun[)] WS Op[=] WS Lit[5] EOS NL"},
      {"      IF (X) GOTO 10", "WS Kw[IF] WS Pun[(] Id[X] Pun[)] WS Kw[GO] Kw[TO] WS Lit[10] EOS NL"},
      {"      IF (A(1)) THEN", "WS Kw[IF] WS Pun[(] Id[A] Pun[(] Lit[1] Pun[)] Pun[)] WS Kw[THEN] EOS NL"},
      {"      THEN = 1", "WS Id[THEN] WS Op[=] WS Lit[1] EOS NL"},
      {"      END DO\n      ENDDO", "WS Kw[END] WS Kw[DO] EOS NL WS Kw[END] Kw[DO] EOS NL"},
      {"      REAL FUNCTION F(X) RESULT(Y)", "WS Kw[REAL] WS Kw[FUNCTION] WS Id[F] Pun[(] Id[X] Pun[)] WS Kw[RESULT] Pun[(] Id[Y] Pun[)] EOS NL"},
      {"      INTEGER, INTENT(IN) :: X", "WS Kw[INTEGER] Pun[,] WS Kw[INTENT] Pun[(] Kw[IN] Pun[)] WS Pun[::] WS Id[X] EOS NL"},
      {"      USE FOO, ONLY: BAR", "WS Kw[USE] WS Id[FOO] Pun[,] WS Kw[ONLY] Pun[:] WS Id[BAR] EOS NL"},
      {"      OUTER: DO I = 1, N", "WS Id[OUTER] Pun[:] WS Kw[DO] WS Id[I] WS Op[=] WS Lit[1] Pun[,] WS Id[N] EOS NL"},
      {"      X = 1; CALL F", "WS Id[X] WS Op[=] WS Lit[1] Pun[;] WS Kw[CALL] WS Id[F] EOS NL"},
      {"      ASSIGN 10 TO L", "WS Kw[ASSIGN] WS Lit[10] WS Kw[TO] WS Id[L] EOS NL"},
      {"      WRITE (6'10) X", "WS Kw[WRITE] WS Pun[(] Lit[6] Pun['] Lit[10] Pun[)] WS Id[X] EOS NL"},
      {"      SELECT CASE (K)\n      CASE DEFAULT", "WS Kw[SELECT] WS Kw[CASE] WS Pun[(] Id[K] Pun[)] EOS NL WS Kw[CASE] WS Kw[DEFAULT] EOS NL"},
      {"      MODULE PROCEDURE FOO", "WS Kw[MODULE] WS Kw[PROCEDURE] WS Id[FOO] EOS NL"},
      {"      DOUBLE PRECISION FUNCTION G()", "WS Kw[DOUBLE] WS Kw[PRECISION] WS Kw[FUNCTION] WS Id[G] Pun[(] Pun[)] EOS NL"},
  });
}

TEST(ScanFortranFixed, LiteralsAndOperators) {
  // .TRUE. right after "=" is a literal, but .true. after a blank scans as an operator. A
  // Hollerith constant nH takes exactly n characters, as 12Habcdefghijkl shows.
  expectTable(fixedForm(), {
      {"      X = .TRUE. .true. 1.5D-3 1.EQ.2", "WS Id[X] WS Op[=] WS Lit[.TRUE.] WS Op[.true.] WS Lit[1.5D-3] WS Lit[1] Op[.EQ.] Lit[2] EOS NL"},
      {"      X = 3HABC + 12Habcdefghijkl", "WS Id[X] WS Op[=] WS Str[3HABC] WS Op[+] WS Str[12Habcdefghijkl] EOS NL"},
      {"      X = 'IT''S' // Y ** 2 == Z", "WS Id[X] WS Op[=] WS Str['IT''S'] WS Op[//] WS Id[Y] WS Op[**] WS Lit[2] WS Op[==] WS Id[Z] EOS NL"},
      {"      X = \"777\"", "WS Id[X] WS Op[=] WS Str[\"777\"] EOS NL"},
  });
  Options octal = fixedForm();
  octal.octalQuotes = 1;
  // With octal quotes on, a double quote followed by digits is an octal literal, while the
  // single-quoted '17' stays a string.
  EXPECT_EQ(lex("      X = \"777 + '17'", octal), "WS Id[X] WS Op[=] WS Lit[\"777] WS Op[+] WS Str['17'] EOS NL");
}

TEST(ScanFortranFixed, ContinuationCards) {
  // A non-blank column 6 marks a continuation card. Comment and blank lines between the cards end
  // no statement. With T=15, the cut 5HABCDE keeps ABC before column 15 and takes the remaining DE
  // from the next card. A string cut at column 15 goes on at column 7 of the continuation.
  expectTable(fixedForm(), {
      // The continuation mark restores the context: THEN still follows the condition.
      {"      IF (X .GT. 1\n     +   ) THEN", "WS Kw[IF] WS Pun[(] Id[X] WS Op[.GT.] WS Lit[1] NL WS Cont[+] WS Pun[)] WS Kw[THEN] EOS NL"},
      // Comment and blank lines between a statement and its continuation.
      {"      X = 1 +\nC note\n\n     + 2", "WS Id[X] WS Op[=] WS Lit[1] WS Op[+] NL Com[C note] NL NL WS Cont[+] WS Lit[2] EOS NL"},
      {"      X = 1\n      Y = 2", "WS Id[X] WS Op[=] WS Lit[1] EOS NL WS Id[Y] WS Op[=] WS Lit[2] EOS NL"},
      {"      S = 'AB\n     +CD'", "WS Id[S] WS Op[=] WS Str['AB] NL WS Cont[+] Str[CD'] EOS NL"},
  });
  // A Hollerith count that runs into T is finished on the continuation line.
  EXPECT_EQ(lex("      X = 5HABCDE\n     +DE", fixedForm(15)),
            "WS Id[X] WS Op[=] WS Str[5HABC] Com[DE] NL WS Cont[+] Str[DE] EOS NL");
  // A string cut by T goes on at column 7 of the next card.
  EXPECT_EQ(lex("      X = 'ABCDEFG'\n     +HIJ'", fixedForm(15)),
            "WS Id[X] WS Op[=] WS Str['ABCD] Com[EFG'] NL WS Cont[+] Str[HIJ'] EOS NL");
}

}  // namespace
