// The macro tables: project definitions from Defines, per-file definitions,
// and the expansion of Ada and C conditions.
#include <gtest/gtest.h>

#include "ada/front/macro.h"

namespace {

// Both the Ada and the C tables are opened at project and file level before each test and finished
// after it.
class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ada::macroInit();
    ada::macroCInit();
    ada::macroFileBegin();
    ada::macroCFileBegin();
  }
  void TearDown() override {
    ada::macroFinish();
    ada::macroCFinish();
  }
  void define(const char* text) {
    // The same text goes into both tables so the Ada and C tests share definitions.
    ada::macroDefine(text, 1);
    ada::macroCDefine(text, 1);
  }
};

TEST_F(MacroTest, DefineParsesNameAndValue) {
  struct {
    const char* text;
    const char* name;
    const char* value;
  } cases[] = {{"DEBUG=1", "DEBUG", "1"}, {"  LEVEL = 3 ", "LEVEL", "3"}, {"X 7", "X", "7"}, {"ALONE", "ALONE", ""}};
  for (const auto& c : cases) {
    std::string name, value;
    ada::macro_DefineParse(c.text, 1, name, value);
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::string name, value;
  // The C parse stops at the line end.
  ada::macroC_DefineParse("N=V\nrest", 1, name, value);
  EXPECT_EQ(name + "|" + value, "N|V");
}

TEST_F(MacroTest, AdaExpansion) {
  define("DEBUG=1");
  define("TRACE");  // no value: counts as 1
  define("EMPTY=");
  // A defined name becomes its value, and with no value or an empty one it becomes 1. 'defined
  // becomes 1 or 0 in any letter case. Strings, comments and other attributes are left alone.
  EXPECT_EQ(ada::macroExpandLine("DEBUG\n"), "1\n");
  EXPECT_EQ(ada::macroExpandLine("DEBUG'defined and debug'DEFINED"), "1 and 1");
  EXPECT_EQ(ada::macroExpandLine("TRACE"), "1");
  EXPECT_EQ(ada::macroExpandLine("TRACE'defined or NOPE'defined"), "1 or 0");
  EXPECT_EQ(ada::macroExpandLine("EMPTY"), "1");
  EXPECT_EQ(ada::macroExpandLine("UNKNOWN = \"DEBUG\" -- DEBUG"), "UNKNOWN = \"DEBUG\" -- DEBUG");
  EXPECT_EQ(ada::macroExpandLine("X'First"), "X'First");
  // File definitions win over project ones, and std::nullopt counts as 1.
  ada::macroFileDefine("Local", std::string(" True"));
  ada::macroFileDefine("Flag", std::nullopt);
  ada::macroFileDefine("debug", std::string("2"));  // the file's own definition comes first
  EXPECT_EQ(ada::macroExpandLine("LOCAL and flag and DEBUG"), " True and 1 and 2");
  // macroIsDefined skips leading spaces and tests only the first word.
  EXPECT_EQ(ada::macroIsDefined("  Local rest"), 1);
  EXPECT_EQ(ada::macroIsDefined("Other"), 0);
  // Ending the file drops its definitions.
  ada::macroFileEnd();
  EXPECT_EQ(ada::macroExpandLine("Local"), "Local");
}

TEST_F(MacroTest, CExpansion) {
  define("DEBUG=1");
  define("TRACE");
  // Both "defined NAME" and "defined(NAME)" become 1 or 0. A block comment is removed, leaving the
  // space before it, and a line comment is removed up to, but not including, the newline.
  EXPECT_EQ(ada::macroCExpandLine("DEBUG && defined(DEBUG)", 1), "1 && 1");
  EXPECT_EQ(ada::macroCExpandLine("defined TRACE || defined(NOPE)", 1), "1 || 0");
  EXPECT_EQ(ada::macroCExpandLine("TRACE", 1), "1");
  EXPECT_EQ(ada::macroCExpandLine("defined(X) /* note */", 1), "0 ");
  EXPECT_EQ(ada::macroCExpandLine("A // DEBUG\n", 1), "A \n");
  EXPECT_EQ(ada::macroCExpandLine("\"DEBUG\" L'x' 0x1FUL", 1), "\"DEBUG\" L'x' 0x1FUL");
  // With 0 the defined operator is not evaluated, and only the name inside is expanded.
  EXPECT_EQ(ada::macroCExpandLine("defined(DEBUG)", 0), "defined(1)");
  EXPECT_EQ(ada::macroCIsDefined(" DEBUG"), 1);
  EXPECT_EQ(ada::macroCIsDefined("debug"), 1);  // names compare without case
  // After macroCFinish there is no project table to add to, so the new macroCInit starts empty.
  ada::macroCFinish();
  ada::macroCDefine("LATE=1", 1);  // no project table: nothing is added
  ada::macroCInit();
  EXPECT_EQ(ada::macroCIsDefined("LATE"), 0);
}

}  // namespace
