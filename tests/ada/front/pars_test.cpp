// The Ada parser: whole compilation units in each dialect, syntax errors and
// their recovery, the stack limit, bad input, and the semantic error
// reporter.
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "ada/exp/exp.h"
#include "ada/front/file.h"
#include "ada/front/pass1.h"
#include "ada_scan_fixture.h"
#include "util/fil_tempdir.h"

namespace {

using Lines = std::vector<std::string>;

const char kUnits[] =
    "with Ada.Text_IO; use Ada.Text_IO;\n"
    "package Shapes is\n"
    "   type Kind is (Circle, Square, 'x');\n"
    "   type Index is range 1 .. 10;\n"
    "   type Mask is mod 2**8;\n"
    "   type Real is digits 6 range 0.0 .. 1.0E6;\n"
    "   type Vec is array (Index range <>) of Real;\n"
    "   type Shape (K : Kind := Circle) is record\n"
    "      case K is\n"
    "         when Circle => R : Real := 0.0;\n"
    "         when others => null;\n"
    "      end case;\n"
    "   end record;\n"
    "   type Ptr is access all Shape;\n"
    "   Max : constant := 16#FF#;\n"
    "   function Area (S : Shape) return Real;\n"
    "   procedure Put (S : in out Shape; V : Vec := (1 .. 2 => 0.0));\n"
    "   Oops : exception;\n"
    "private\n"
    "   pragma Inline (Area);\n"
    "end Shapes;\n"
    "generic\n"
    "   type T is private;\n"
    "   with function \"<\" (L, R : T) return Boolean is <>;\n"
    "package Sorting is\n"
    "   procedure Sort (A : in out T);\n"
    "end Sorting;\n"
    "package body Shapes is\n"
    "   function Area (S : Shape) return Real is\n"
    "      Total : Real := 0.0;\n"
    "   begin\n"
    "      <<Again>>\n"
    "      for I in reverse Index loop\n"
    "         exit when I = 3 and then Total > 1.0;\n"
    "         Total := Total + Real (I) * S.R ** 2;\n"
    "      end loop;\n"
    "      if Total < 0.0 then raise Oops; elsif Total = 0.0 then null; else Total := abs Total; end if;\n"
    "      declare\n"
    "         S2 : String := Integer'Image (Index'Last) & \"x\";\n"
    "      begin\n"
    "         Put_Line (S2 (1 .. 2));\n"
    "      exception\n"
    "         when E : Constraint_Error | Program_Error => null;\n"
    "      end;\n"
    "      return Real'(Total);\n"
    "   end Area;\n"
    "   procedure Put (S : in out Shape; V : Vec := (1 .. 2 => 0.0)) is separate;\n"
    "   task type Worker is entry Start (N : Integer); end Worker;\n"
    "   task body Worker is\n"
    "   begin\n"
    "      select\n"
    "         accept Start (N : Integer) do null; end Start;\n"
    "      or\n"
    "         delay 1.0;\n"
    "      end select;\n"
    "   end Worker;\n"
    "end Shapes;\n";

const char kAda95[] =
    "package P is\n"
    "   type T is abstract tagged limited private;\n"
    "   protected type Lock is\n"
    "      entry Seize;\n"
    "      procedure Release;\n"
    "   private\n"
    "      Held : Boolean := False;\n"
    "   end Lock;\n"
    "   type D is new T with null record;\n"
    "private\n"
    "   type T is abstract tagged limited null record;\n"
    "end P;\n";

TEST_F(AdaScanTest, WholeUnitsParseInEachDialect) {
  for (int dialect : {0, 1, 2}) {
    EXPECT_EQ(parse(kUnits, dialect), 0) << dialect;
    EXPECT_EQ(errors(), Lines{}) << dialect;
  }
  EXPECT_EQ(parse(kAda95, 1), 0);
  EXPECT_EQ(parse("overriding procedure Op (X : not null access T);\n", 2), 0);
  EXPECT_EQ(errors(), Lines{});
  // In Ada 83 abstract, tagged and protected are identifiers.
  EXPECT_EQ(parse(kAda95, 0), 0);
  EXPECT_FALSE(errors().empty());
  host_.msgs.clear();
  EXPECT_EQ(parse("procedure Abstract is begin Tagged := Protected; end Abstract;\n", 0), 0);
  EXPECT_EQ(errors(), Lines{});
}

TEST_F(AdaScanTest, EmptyFileIsAccepted) {
  EXPECT_EQ(parse(""), 0);
  EXPECT_EQ(parse("-- only a comment\n\n"), 0);
  EXPECT_EQ(parse("pragma List (Off);\n"), 0);
  EXPECT_EQ(errors(), Lines{});
}

TEST_F(AdaScanTest, SyntaxErrorRecoversAtTheNextSemicolon) {
  const char body[] =
      "procedure Main is\n"
      "begin\n"
      "   X := ; Y := 1;\n"
      "   Z := 2;\n"
      "   W := ;\n"
      "end Main;\n"
      "package Next is X : ; end Next;\n";
  EXPECT_EQ(parse(body), 0);
  EXPECT_EQ(errors(), (Lines{"3: syntax error - at token ;", "5: syntax error - at token ;",
                             "7: syntax error - at token ;"}));
  // parsErrorCount agrees with the three messages, one per recovered error.
  EXPECT_EQ(ada::parsErrorCount(), 3);
}

TEST_F(AdaScanTest, ErrorsWithinThreeTokensGiveOneMessage) {
  // The second semicolon comes within three tokens of the first error, so it adds no message of
  // its own.
  EXPECT_EQ(parse("procedure Main is begin X := ; ; Y := 1; end Main;\n"), 0);
  EXPECT_EQ(errors(), (Lines{"1: syntax error - at token ;"}));
}

TEST_F(AdaScanTest, UnrecoverableInputEndsTheParse) {
  // End of input while tokens are being discarded: result 1 without a second message.
  EXPECT_EQ(parse("package P is X : Integer := 1 + ) ) )"), 1);
  // Only the first ')' is reported; the ones that follow are discarded up to the end of input.
  EXPECT_EQ(errors(), (Lines{"1: syntax error - at token )"}));
}

TEST_F(AdaScanTest, StackOverflowEndsOnlyThatFile) {
  // 600 nested parentheses are deeper than the parser's stack allows.
  std::string deep = "procedure P is begin X := " + std::string(600, '(') + "1" + std::string(600, ')') +
                     "; end P;\n";
  EXPECT_EQ(parse(deep), 1);
  std::vector<std::string> e = errors();
  ASSERT_EQ(e.size(), 1u);
  // The first 22 characters are "1: yacc stack overflow", the line number followed by the message
  // head.
  EXPECT_EQ(e[0].substr(0, 22), "1: yacc stack overflow");
  host_.msgs.clear();
  // A normal parse right after the overflow succeeds, so the failed file leaves no state that
  // breaks the next one.
  EXPECT_EQ(parse("procedure Q is begin X := ((1)); end Q;\n"), 0);
  EXPECT_EQ(errors(), Lines{});
}

TEST_F(AdaScanTest, BadInputNeverCrashesOrHangs) {
  // A fixed seed makes the random bytes, and so any failure, reproducible: 50 rounds of 2000
  // bytes, each tried in all three dialects.
  std::mt19937 random(60);
  for (int round = 0; round < 50; ++round) {
    std::string text(2000, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    for (int dialect : {0, 1, 2}) {
      int result = parse(text, dialect);
      EXPECT_TRUE(result == 0 || result == 1);
    }
  }
  const std::string cases[] = {
      std::string("package P is\0 end P;", 21), "X : String := \"unterminated\n;", "%%%%\"%",
      "package P is X : T := " + std::string(1 << 20, 'a') + "; end P;", std::string(5000, '\''),
      "generic generic generic", "end end end ; ; ;", "(((((((((((",
  };
  for (const std::string& text : cases) {
    int result = parse(text);
    EXPECT_TRUE(result == 0 || result == 1);
  }
}

TEST_F(AdaScanTest, TimeIsLinearInTheText) {
  // Every line with i % 50 == 7 is a syntax error. So 20000 lines give 400 errors and 200000 lines
  // give 4000, which is the count checked below for the last parse.
  auto timeOf = [&](int lines) {
    std::string text = "procedure Big is\nbegin\n";
    for (int i = 0; i < lines; ++i) text += i % 50 == 7 ? "   X := ;\n" : "   X (I) := Y + F (Z, 2) * 3;\n";
    text += "end Big;\n";
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(parse(text), 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double small = timeOf(20000);
  double large = timeOf(200000);
  EXPECT_EQ(ada::parsErrorCount(), 4000);
  // Ten times the text: well under a hundred times the time.
  EXPECT_LT(large, small * 30 + 0.5);
}

TEST_F(AdaScanTest, SourceFilesReachThePreScanScannerAndParser) {
  TempDir tmp;
  const std::string files[] = {
      tmp.write("bad.adb", "procedure Bad is\r\nbegin\r\n   X := ;\r\nend Bad;\r\n"),
      tmp.write("gen.ads", "generic\n   type T is private;\npackage Gen is\nend Gen;\n"),
  };
  ada::file_Init();
  for (const std::string& name : files) {
    ASSERT_EQ(ada::fileOpen(ada::ASYMHandle{}, name), 0);
    ada::parsReset();
    ada::kenada_MsgParse(name.c_str(), 0.5f);
    // Even with the syntax error in bad.adb, yyparse returns 0 because the parser recovers.
    EXPECT_EQ(ada::yyparse(), 0);
    std::string kind;
    std::vector<ada::Pass1NamePart> unit;
    ada::pass1LookupGen(ada::file_GenericTable(), 1, 1, &kind, &unit);
    EXPECT_EQ(kind, name == files[1] ? "package" : "");
    ada::fileClose();
  }
  ada::file_Finish();
  std::vector<HostMsg> reported;
  for (const HostMsg& m : host_.msgs)
    if (m.code == 15) reported.push_back(m);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].file, files[0]);
  EXPECT_EQ(reported[0].line, 3);
  EXPECT_EQ(reported[0].text, "syntax error - at token ;");
}

TEST_F(AdaScanTest, SemanticErrorReporter) {
  struct Case {
    int code;
    const char* text;
    Lines expected;
    int codeAfter;
  };
  // codeAfter shows what reporting leaves behind. Codes 115, 168 and 186 are reported and cleared.
  // Code 105 is not reported and stays set. Codes 161 and 162 are reported and stay set.
  const Case cases[] = {
      {115, "", {"2: Package 'standard' not found."}, 0},
      {105, "not a unit-level error", {}, 105},
      {161, "Parent", {"2: Parent unit not found: Parent"}, 161},
      {162, "Stub", {"2: Stub for subunit not found: Stub"}, 162},
      {168, "A.B", {"2: Parent unit for subunit out of date: A.B"}, 0},
      {186, "", {"2: Attempt to replace package standard - see User's Manual for using a different package standard"}, 0},
  };
  ada::lexInputSet("\nX", 1);
  ada::yylex();
  for (const Case& c : cases) {
    host_.msgs.clear();
    ada::exp_ErrSet(c.code, c.text);
    ada::parsSemErrReport();
    EXPECT_EQ(errors(), c.expected) << c.code;
    EXPECT_EQ(ada::expErrGet(), c.codeAfter) << c.code;
  }
  host_.msgs.clear();
  ada::exp_ErrSet(115, "");
  // With reportErrors off, nothing is printed and the code stays set. The flag is turned back on
  // and the code cleared afterwards so later tests start clean.
  ada::parsState().reportErrors = 0;
  ada::parsSemErrReport();
  EXPECT_EQ(errors(), Lines{});
  EXPECT_EQ(ada::expErrGet(), 115);
  ada::parsState().reportErrors = 1;
  ada::expErrClear();
}

}  // namespace
