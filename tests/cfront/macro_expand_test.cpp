/*
 * Exercises macro expansion over a macro table that each test opens with macroInit and
 * macroFileBegin and closes in reverse order. Two helpers drive it: line expands a whole line
 * through macroExpandLine, and at expands one invocation at the start of a text through
 * macroExpand, also reporting what it consumed. Recorder turns listener callbacks into strings, so
 * both the order and the flags of notifications can be compared. The cases cover recursion
 * blocking, # and ##, argument forms, invocations spread over lines, defined and sizeof in
 * conditions, assertions, system names and definitions that grow exponentially.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cfront/preprocessor/eval.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/macrolistener.h"
#include "util/memory/mem.h"

namespace {

// Writes what it hears as "M:name:fromSource:undefined" and "A:name:fromSource".
struct Recorder : MacroRefListener {
  // Events are kept in the order they are heard.
  std::vector<std::string> events;
  void MacroName(const char* name, int fromSource, int undefined) override {
    events.push_back("M:" + std::string(name) + ":" + std::to_string(fromSource) + ":" +
                     std::to_string(undefined));
  }
  void ArgumentIdentifier(const char* name, int fromSource) override {
    events.push_back("A:" + std::string(name) + ":" + std::to_string(fromSource));
  }
};

// The open file gives the table that definitions go into. TearDown closes that file before
// macroFinish, mirroring the order in SetUp.
struct MacroExpansion : ::testing::Test {
  void SetUp() override {
    macroInit();
    macroFileBegin("test.c", 0);
  }
  void TearDown() override {
    macroFileEnd();
    macroFinish();
  }

  // Flags 0, 0 give the #define-line form, where name and body are separated by blanks.
  static void define(const char* text) { macroDefine(text, 0, 0); }

  // A null result is shown as "<null>"; the allocated result is returned with memFree.
  static std::string line(const char* text, MacroRefListener* listener = nullptr, int assertions = 0) {
    char* out = macroExpandLine(text, listener, assertions);
    std::string s = out ? out : "<null>";
    memFree(out, "test");
    return s;
  }

  // macroExpand at the start of the text: the expansion and what was consumed,
  // or "<none>" when nothing expanded (the cursor must then stay).
  static std::string at(const char* text, std::string* consumed = nullptr, MacroRefListener* listener = nullptr) {
    const char* cursor = text;
    char* out = macroExpand(&cursor, listener);
    // The consumed text runs from the start of the text up to where macroExpand left the cursor.
    if (consumed) *consumed = std::string(text, cursor);
    if (!out) {
      EXPECT_EQ(cursor, text);
      return "<none>";
    }
    std::string s = out;
    memFree(out, "test");
    return s;
  }
};

TEST_F(MacroExpansion, RecursionIsStoppedByUsedSets) {
  define("X X + 1");
  define("A B");
  define("B A");
  define("F(x) x + F(x)");
  define("G(x) H(x)");
  define("H(x) G(x) x");
  // A macro is not expanded again inside its own expansion. X gives "X + 1", and A goes to B and
  // back to A, where it stops.
  EXPECT_EQ(line("X"), "X + 1");
  EXPECT_EQ(line("A"), "A");
  EXPECT_EQ(line("B"), "B");
  EXPECT_EQ(line("F(1)"), "1 + F(1)");
  // The argument expands first to "2 + F(2)". It is then substituted into both places, and only
  // the outer F stays blocked.
  EXPECT_EQ(line("F(F(2))"), "2 + F(2) + F(2 + F(2))");
  // G(3) becomes H(3), whose body "G(3) 3" stops at G because G is already in use.
  EXPECT_EQ(line("G(3)"), "G(3) 3");
  EXPECT_EQ(at("X;"), "X + 1");
}

TEST_F(MacroExpansion, StringizingAndPasting) {
  define("S(x) #x");
  define("C(a, b) a ## b");
  define("xy 42");
  define("P(a) a##_suffix # a");
  define("Q(a) pre_ ## a ## 1");
  // Runs of blanks collapse to one, and quotes and backslashes inside the argument are escaped.
  EXPECT_EQ(line("S(a  \"b\")"), "\"a \\\"b\\\"\"");
  EXPECT_EQ(line("S( a )"), "\" a \"");
  EXPECT_EQ(line("S('\\n')"), "\"\\'\\\\n\\'\"");
  EXPECT_EQ(line("S()"), "");
  // The pasted name xy is itself a macro and expands further to 42.
  EXPECT_EQ(line("C(x, y)"), "42");
  EXPECT_EQ(line("C(x, z)"), "xz");
  EXPECT_EQ(line("C(1, 2)"), "12");
  EXPECT_EQ(line("C(,)"), "");
  EXPECT_EQ(line("C(x, 1)"), "x1");
  EXPECT_EQ(line("P(v)"), "v_suffix \"v\"");
  EXPECT_EQ(line("Q(mid)"), "pre_mid1");
  // A pasted argument is used unexpanded; a plain one expanded first.
  define("ONE 1");
  define("D(a) a a ## x");
  EXPECT_EQ(line("D(ONE)"), "1 ONEx");
  // '#' and '##' at the ends of a body simply vanish.
  define("E1(a) ## a");
  define("E2(a) a ##");
  define("E3(a) #");
  EXPECT_EQ(line("E1(k) E2(k) E3(k)"), "k k ");
}

TEST_F(MacroExpansion, ArgumentsAndInvocationForms) {
  define("F(a) [a]");
  define("TWO(a, b) a|b");
  define("NEST(a) (a)");
  EXPECT_EQ(line("F"), "F");              // not followed by '('
  EXPECT_EQ(line("F ;"), "F ;");
  EXPECT_EQ(line("F (1)"), "[1]");        // white space before '(' is allowed
  EXPECT_EQ(line("F()"), "[]");
  EXPECT_EQ(line("TWO(1)"), "1|");        // missing arguments are empty
  EXPECT_EQ(line("TWO(1, 2, 3)"), "1| 2");  // extra ones are dropped
  EXPECT_EQ(line("F((1, 2))"), "[(1, 2)]");
  EXPECT_EQ(line("NEST(F(x))"), "([x])");
  EXPECT_EQ(line("F(1"), "F(1");          // unbalanced: left alone
  // A line without macros comes back unchanged, leading blanks included, but a line of only blanks
  // becomes empty.
  EXPECT_EQ(line("  1 + 2"), "  1 + 2");  // unchanged: the line itself
  EXPECT_EQ(line(""), "");
  EXPECT_EQ(line(" \t "), "");
}

TEST_F(MacroExpansion, SourceTextInvocationsReadOnAcrossLines) {
  define("F(a, b) a+b");
  define("f g");
  define("g(x) <x>");
  define("OBJ 7");
  std::string consumed;
  // Newlines inside the arguments are kept in the expansion.
  EXPECT_EQ(at("F\n(1,\n 2) rest", &consumed), "1+\n 2");
  EXPECT_EQ(consumed, "F\n(1,\n 2)");
  EXPECT_EQ(at("f(1) z", &consumed), "<1>");
  EXPECT_EQ(consumed, "f(1)");
  // The name after f is not followed by '(': what was read ahead is given back.
  EXPECT_EQ(at("f ; g(2)", &consumed), "g");
  EXPECT_EQ(consumed, "f");
  EXPECT_EQ(at("OBJ(3)", &consumed), "7");
  EXPECT_EQ(consumed, "OBJ");
  // An unbalanced argument list expands nothing and leaves the cursor in place.
  EXPECT_EQ(at("F(1, 2", &consumed), "<none>");
  EXPECT_EQ(at("F ; x", &consumed), "<none>");
  EXPECT_EQ(at("nomacro", &consumed), "<none>");
  EXPECT_EQ(at("123", &consumed), "<none>");
  EXPECT_EQ(at("defined(OBJ)", &consumed), "<none>");
  define("E");
  EXPECT_EQ(at("E;", &consumed), "");
  EXPECT_EQ(consumed, "E");
  // When a macro at the very end expands to nothing the scan starts over, so
  // a function-like name before it may now take its arguments from the text.
  define("X g E");
  // X gives "g E", E vanishes at the very end, and the rescan lets g take "(5)" from the text,
  // giving "<5>".
  EXPECT_EQ(at("X(5) rest", &consumed), "<5>");
  EXPECT_EQ(consumed, "X(5)");
}

TEST_F(MacroExpansion, ConditionLinesResolveTests) {
  define("X 1");
  define("E");
  define("EF(a)");
  define("SEVEN 7");
  // Every form of defined, with or without parentheses and blanks, becomes 1 or 0, and a name
  // after it is left alone.
  EXPECT_EQ(line("defined X"), "1");
  EXPECT_EQ(line("defined(X)"), "1");
  EXPECT_EQ(line("defined ( X )"), "1");
  EXPECT_EQ(line("defined Y"), "0");
  EXPECT_EQ(line("defined X Y"), "1 Y");
  EXPECT_EQ(line("!defined(Y) && defined __KENC__"), "!0 && 1");
  EXPECT_EQ(line("sizeof(int) == 4"), "1 == 4");
  EXPECT_EQ(line("sizeof x == 4"), "1");
  EXPECT_EQ(line("sizeof (char[2]) + SEVEN"), "1 + 7");
  EXPECT_EQ(line("E"), "1");
  EXPECT_EQ(line("EF(2)"), "1(2)");
  EXPECT_EQ(line("SEVEN * 2"), "7 * 2");
  // A macro whose expansion uses defined.
  define("HAS(m) defined(m)");
  define("FN(a) a");
  // HAS(FN) expands to defined(FN), which then resolves to 1; Q is undefined, so HAS(Q) gives 0.
  EXPECT_EQ(line("HAS(FN) && HAS(Q)"), "1 && 0");

  int value = 0;
  char* text = macroExpandLine("(defined(X) && SEVEN > 5) ? SEVEN : 0", nullptr, 0);
  // The expanded text evaluates to SEVEN, so the value is 7 and the call answers 1.
  EXPECT_EQ(evalIfExpression(text, &value, nullptr), 1);
  EXPECT_EQ(value, 7);
  memFree(text, "test");
}

TEST_F(MacroExpansion, AssertionTestsOnlyWhenSwitchedOn) {
  macroDefine("#machine(x86)", 1, 1);
  EXPECT_EQ(line("#machine(x86)", nullptr, 1), "1");
  EXPECT_EQ(line("#machine(arm) || 0", nullptr, 1), "0 || 0");
  // The whole "#machine(x86)" is the name, so a blank before '(' makes the name unknown (0) and
  // leaves "(x86)" behind.
  EXPECT_EQ(line("#machine (x86)", nullptr, 1), "0 (x86)");
  EXPECT_EQ(line("#machine(x86)", nullptr, 0), "#machine(x86)");
  Recorder r;
  line("#machine(x86)", &r, 1);
  // The listener is told the whole assertion text as the name.
  EXPECT_EQ(r.events, (std::vector<std::string>{"M:#machine(x86):1:0"}));
}

TEST_F(MacroExpansion, ListenerHearsNamesAndArguments) {
  define("M(x, y) x + y");
  define("a 1");
  define("W Q");
  define("E");
  {
    Recorder r;
    EXPECT_EQ(line("M(a, b)", &r), "1 +  b");
    // Arguments are announced first, then the macro, then the names from the expansion with
    // fromSource 0. b is undefined, so it carries undefined 1.
    EXPECT_EQ(r.events, (std::vector<std::string>{"A:a:1", "A:b:1", "M:M:1:0", "M:b:0:1"}));
  }
  {
    Recorder r;
    EXPECT_EQ(line("W", &r), "Q");
    EXPECT_EQ(r.events, (std::vector<std::string>{"M:W:1:0", "M:Q:0:1"}));
  }
  {
    Recorder r;
    EXPECT_EQ(line("E || defined(W)", &r), "1 || 1");
    EXPECT_EQ(r.events, (std::vector<std::string>{"M:E:1:1", "M:W:1:0"}));
  }
  {
    // A blocked recursive name is not announced.
    define("R R");
    Recorder r;
    EXPECT_EQ(line("R", &r), "R");
    // The blocked inner R is not announced a second time.
    EXPECT_EQ(r.events, (std::vector<std::string>{"M:R:1:0"}));
  }
  {
    Recorder r;
    std::string consumed;
    EXPECT_EQ(at("M(u,\nv)", &consumed, &r), "u + \nv");
    EXPECT_EQ(r.events, (std::vector<std::string>{"A:u:1", "A:v:1", "M:M:1:0", "M:u:0:1", "M:v:0:1"}));
  }
  {
    Recorder r;
    macroRefLine("undefined_name", &r, 0);
    // macroRefLine announces names without expanding them.
    EXPECT_EQ(r.events, (std::vector<std::string>{"M:undefined_name:1:1"}));
  }
}

TEST_F(MacroExpansion, SystemNamesExpandWithoutNotification) {
  Recorder r;
  // System names expand without any notification; __cplusplus is absent because test.c is opened
  // as C.
  EXPECT_EQ(line("__KENC__ + __STDC__", &r), "1 + 1");
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(line("__cplusplus"), "__cplusplus");
  EXPECT_EQ(line("__FILE__"), "\"test.c\"");
}

// Only a non-empty result is checked for each input, together with a 60-second bound on the whole
// run.
TEST_F(MacroExpansion, ExplosiveDefinitionsEndWithinTheBudget) {
  // Each level doubles the one below: 2^40 tokens if nothing stopped it.
  define("L0 x");
  for (int i = 1; i <= 40; ++i) {
    std::string d = "L" + std::to_string(i) + " L" + std::to_string(i - 1) + " L" + std::to_string(i - 1);
    define(d.c_str());
  }
  auto start = std::chrono::steady_clock::now();
  std::string out = line("L40");
  EXPECT_FALSE(out.empty());
  // Stringizing that doubles backslashes at every level.
  define("STR(x) #x");
  define("XSTR(x) STR(x)");
  std::string nested = "a";
  // Sixty nested XSTR calls stringize again at every level.
  for (int i = 0; i < 60; ++i) nested = "XSTR(" + nested + ")";
  EXPECT_FALSE(line(nested.c_str()).empty());
  // Deeply nested argument lists.
  define("I(x) x");
  std::string deep = "v";
  for (int i = 0; i < 1000; ++i) deep = "I(" + deep + ")";
  EXPECT_FALSE(line(deep.c_str()).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace
