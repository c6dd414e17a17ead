// The Ada preprocessor: directive forms by mode, the state machine of
// nested constructs, mode-2 definitions, and one output line per input line.
#include <gtest/gtest.h>

#include <string>

#include "ada/front/eval.h"
#include "ada/front/macro.h"
#include "ada/front/pp.h"
#include "util/system/debug.h"

namespace {

class PpTest : public ::testing::Test {
 protected:
  // Both the Ada and the C macro tables and evaluators are set up, because mode 1 reads C
  // conditions.
  void SetUp() override {
    ada::macroInit();
    ada::macroCInit();
    ada::evalInit();
    ada::evalCInit();
    ada::ppModeSet(0);
  }
  void TearDown() override {
    ada::macroFinish();
    ada::macroCFinish();
    ada::evalFinish();
    // Mode is reset to 0 in TearDown as well, so a test that sets mode 1 or 2 does not leak it
    // into the next test.
    ada::ppModeSet(0);
  }
  static int lines(const std::string& text) {
    // Counts the line ends, to check that the output has as many lines as the input.
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
  }
};

TEST_F(PpTest, DirectiveFormsByMode) {
  const std::string sharp = "#if FALSE\nA\n#end if\n";
  const std::string notFirstColumn = " #if FALSE\nB\n";
  ada::ppModeSet(0);
  // In modes 1 and 2 a "#" directive is removed only when it starts in column 1. It may be spelled
  // "#end if" or "#   if ... #endif". Each removed or inactive line becomes an empty line.
  EXPECT_EQ(ada::ppAnalyze(sharp), sharp);  // an ordinary line in mode 0
  for (int mode : {1, 2}) {
    ada::ppModeSet(mode);
    EXPECT_EQ(ada::ppAnalyze(sharp), "\n\n\n") << mode;
    EXPECT_EQ(ada::ppAnalyze("#   if 0\nA\n#endif\n"), "\n\n\n") << mode;
    EXPECT_EQ(ada::ppAnalyze(notFirstColumn), notFirstColumn) << mode;
  }
  ada::ppModeSet(0);
  EXPECT_EQ(ada::ppAnalyze("   pragma if FALSE then\nA\n\tPRAGMA   ENDIF;\nB\n"), "\n\n\nB\n");
  EXPECT_EQ(ada::ppAnalyze("pragma Inline (X);\n"), "pragma Inline (X);\n");
  EXPECT_EQ(ada::ppAnalyze("PRAGMA IF TRUE\nA\nPRAGMA ELSE"), "\nA\nPRAGMA ELSE");  // no text after ELSE
  EXPECT_EQ(ada::ppAnalyze(""), "");
}

TEST_F(PpTest, CModeUsesCConditionsAndIfdef) {
  ada::macroCDefine("LEVEL=2", 1);
  ada::macroDefine("LEVEL=2", 1);
  ada::ppModeSet(1);
  // LEVEL is 2, so 2 << 1 == 4 holds. Line A is kept, and the #elif and #else branches are blanked
  // even though #elif 1 is also true.
  EXPECT_EQ(ada::ppAnalyze("#if LEVEL << 1 == 4\nA\n#elif 1\nB\n#else\nC\n#endif\n"), "\nA\n\n\n\n\n\n");
  // LEVEL is defined, so A is kept. OTHER is not defined, so the #elif defined(LEVEL) branch is
  // taken and C is kept.
  EXPECT_EQ(ada::ppAnalyze("#ifdef LEVEL\nA\n#endif\n#ifdef OTHER\nB\n#elif defined(LEVEL)\nC\n#endif\n"),
            "\nA\n\n\n\n\nC\n\n");
  ada::ppModeSet(2);  // no #ifdef or #elif in Ada syntax: ordinary lines
  EXPECT_EQ(ada::ppAnalyze("#ifdef LEVEL\n"), "#ifdef LEVEL\n");
}

TEST_F(PpTest, NestedIfInAFalseBranchNeverBecomesActive) {
  const std::string text =
      "PRAGMA IF FALSE THEN\n"
      "a\n"
      "PRAGMA IF TRUE THEN\n"
      "b\n"
      "PRAGMA ELSE\n"
      "c\n"
      "PRAGMA ENDIF\n"
      "d\n"
      "PRAGMA ELSIF TRUE THEN\n"
      "e\n"
      "PRAGMA ELSE\n"
      "f\n"
      "PRAGMA ENDIF\n"
      "g\n";
  // Once the outer IF is false, the nested IF TRUE stays inactive, so a through d are blanked.
  // ELSIF TRUE then activates e, its ELSE blanks f, and g follows the outer ENDIF.
  EXPECT_EQ(ada::ppAnalyze(text), "\n\n\n\n\n\n\n\n\ne\n\n\n\ng\n");
}

TEST_F(PpTest, UnbalancedDirectivesDoNotCrash) {
  // A stray ENDIF is dropped and A stays. A stray ELSE inactivates the rest, so B is blanked.
  EXPECT_EQ(ada::ppAnalyze("PRAGMA ENDIF\nA\nPRAGMA ELSE\nB\n"), "\nA\n\n\n");
  // An IF without a closing ENDIF blanks everything to the end of the text.
  EXPECT_EQ(ada::ppAnalyze("PRAGMA IF FALSE\nA\n"), "\n\n");
  EXPECT_EQ(ada::ppAnalyze("PRAGMA IF (\nA\n"), "\n\n");  // a condition that reads as 0
}

TEST_F(PpTest, DefinesDecidePragmaConditions) {
  const std::string text = "PRAGMA IF DEBUG'defined THEN\ncode\nPRAGMA ENDIF\nPRAGMA IF DEBUG THEN\nmore\nPRAGMA ENDIF\n";
  // An unknown name is a number of its own, so true.
  EXPECT_EQ(ada::ppAnalyze(text), "\n\n\n\nmore\n\n");
  ada::macroDefine("DEBUG", 1);  // without a value: DEBUG counts as 1
  EXPECT_EQ(ada::ppAnalyze(text), "\ncode\n\n\nmore\n\n");
  ada::macroDefine("DEBUG=0", 1);
  // DEBUG=0 is defined, so 'defined holds, but its value 0 drops the "more" branch.
  EXPECT_EQ(ada::ppAnalyze(text), "\ncode\n\n\n\n\n");
}

TEST_F(PpTest, ModeTwoDefinitionsLastForTheirFile) {
  ada::ppModeSet(2);
  const std::string use = "#if Debug = TRUE\nyes\n#end if\n";
  // The value True satisfies the comparison "= TRUE", and False does not. The definition line
  // itself is blanked.
  EXPECT_EQ(ada::ppAnalyze("#Debug : Boolean := True;\n" + use), "\n\nyes\n\n");
  EXPECT_EQ(ada::ppAnalyze("#Debug : Boolean := False;\n" + use), "\n\n\n\n");
  // No ":=" after the first colon: defined without a value, so 1.
  EXPECT_EQ(ada::ppAnalyze("#Debug := False;\n" + use), "\n\nyes\n\n");
  EXPECT_EQ(ada::ppAnalyze("#Level : Integer := 3;\n#if Level = 3\nyes\n#end if\n"), "\n\nyes\n\n");
  // Debug was defined only in the earlier texts, so 'defined is false in this new text.
  EXPECT_EQ(ada::ppAnalyze("PRAGMA IF Debug'defined\nyes\nPRAGMA ENDIF\n"), "\n\n\n");  // the next file
  EXPECT_EQ(ada::ppAnalyze("PRAGMA IF FALSE\n#Debug : Boolean := True;\nPRAGMA ENDIF\n"
                           "PRAGMA IF Debug'defined\nyes\nPRAGMA ENDIF\n"),
            "\n\n\n\n\n\n");  // an inactive definition defines nothing
}

TEST_F(PpTest, ModeTwoDefinitionKeepsTheBlankAfterTheAssignment) {
  ada::ppModeSet(2);
  // The evaluator's trace goes to stdout while the flag is on. The flag is switched off again so
  // later tests print nothing.
  debugFlagSet("eval", "trace", "1");
  testing::internal::CaptureStdout();
  ada::ppAnalyze("#Debug : Boolean := True;\n#if Debug\n#end if\n");
  std::string trace = testing::internal::GetCapturedStdout();
  debugFlagSet("eval", "trace", "0");
  // The blank after "#if", then the value with its own leading blank.
  EXPECT_NE(trace.find("Eval: '  True\n' -> 1"), std::string::npos) << trace;
}

TEST_F(PpTest, DefinedValuesTakePartInComparisons) {
  ada::macroDefine("X=1", 1);
  // X is 1, so the IF branch is false and the ELSIF branch is taken.
  EXPECT_EQ(ada::ppAnalyze("PRAGMA IF X = 2 THEN\nno\nPRAGMA ELSIF X = 1 THEN\nyes\nPRAGMA ENDIF\n"),
            "\n\n\nyes\n\n");
}

TEST_F(PpTest, EveryLineKeepsItsPlaceLongLinesIncluded) {
  std::string text;
  for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(ada::ppAnalyze(text), text);
  std::string longLine(2500, 'x');
  // The 2500-character line is kept whole. The ten input lines give ten output lines, with the
  // three directive and inactive lines left empty.
  std::string withLong = "a\n" + longLine + "\nb\nPRAGMA IF FALSE\nc\nPRAGMA ENDIF\nd\ne\nf\ng\n";
  std::string out = ada::ppAnalyze(withLong);
  EXPECT_EQ(lines(out), 10);
  EXPECT_EQ(out, "a\n" + longLine + "\nb\n\n\n\nd\ne\nf\ng\n");
}

}  // namespace
