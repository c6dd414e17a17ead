// Contract checks, their option and the text helpers beside them.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "util/system/commandline.h"
#include "util/system/dbc.h"
#include "util/text/stringutils.h"

namespace {

// Holds the arguments of one call to the failure callback, copied so they outlive the call.
struct Failure {
  int kind;
  std::string text;
  int line;
  std::string file;
  std::string expression;
};
std::vector<Failure> g_failures;

void recordFailure(int kind, const char* text, int line, const char* file, const char* expression) {
  g_failures.push_back({kind, text, line, file, expression});
}

// Every test starts with the recording callback and intensity 0, and TearDown removes the callback
// so tests elsewhere do not record into g_failures.
struct Contracts : ::testing::Test {
  void SetUp() override {
    g_failures.clear();
    dbcSetFailureCallback(recordFailure);
    dbcSetIntensity(0);
  }
  void TearDown() override {
    dbcSetFailureCallback(nullptr);
    dbcSetIntensity(0);
  }
};

TEST_F(Contracts, FailureGivesTheCallbackTheExactTextAndReturns) {
  struct Case {
    int kind;
    std::string text;
  };
  const Case cases[] = {
      {DBC_KIND_PRECONDITION, "Failed Precondition: db!=0: src/kdb/kdb_db(42): db is 0"},
      {DBC_KIND_CHECK, "Failed Check condition: db!=0: src/kdb/kdb_db(42): db is 0"},
      {DBC_KIND_POSTCONDITION, "Failed Postcondition: db!=0: src/kdb/kdb_db(42): db is 0"},
  };
  for (const Case& c : cases) {
    g_failures.clear();
    testing::internal::CaptureStdout();
    // A failing check prints Failed, the kind name, the expression, file(line) and the message on
    // one line. It hands the same text to the callback and then returns to the caller.
    dbcCheck(c.kind, false, std::string("db is 0"), 42, "src/kdb/kdb_db", "db!=0");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text + "\n");
    ASSERT_EQ(g_failures.size(), 1u);
    EXPECT_EQ(g_failures[0].kind, c.kind);
    EXPECT_EQ(g_failures[0].text, c.text);
    EXPECT_EQ(g_failures[0].line, 42);
    EXPECT_EQ(g_failures[0].file, "src/kdb/kdb_db");
    EXPECT_EQ(g_failures[0].expression, "db!=0");
  }
}

TEST_F(Contracts, HoldingConditionIsSilent) {
  testing::internal::CaptureStdout();
  dbcCheck(DBC_KIND_PRECONDITION, true, "db is 0", 1, "f", "db!=0");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(g_failures.empty());
}

TEST_F(Contracts, CheckSitesRunOnlyWhileIntensityIsNotNegative) {
  int evaluated = 0;
  // Counting calls shows whether a check site evaluated its condition at all.
  auto failing = [&] {
    ++evaluated;
    return false;
  };
  testing::internal::CaptureStdout();
  DBC_REQUIRE(failing(), "first");
  // A negative intensity skips the condition entirely, so neither failing() nor the callback runs.
  dbcSetIntensity(-1);
  DBC_CHECK(failing(), "skipped");
  DBC_ENSURE(failing(), "skipped");
  dbcSetIntensity(3);
  DBC_ENSURE(failing(), "last");
  testing::internal::GetCapturedStdout();
  // Only the first and last sites ran, and each passed its stringified condition and the calling
  // file, as the recorded fields show.
  EXPECT_EQ(evaluated, 2);
  ASSERT_EQ(g_failures.size(), 2u);
  EXPECT_EQ(g_failures[0].kind, DBC_KIND_PRECONDITION);
  EXPECT_EQ(g_failures[0].expression, "failing()");
  EXPECT_EQ(g_failures[0].file, __FILE__);
  EXPECT_EQ(g_failures[1].kind, DBC_KIND_POSTCONDITION);
  EXPECT_NE(g_failures[1].text.find("): last"), std::string::npos);
}

TEST_F(Contracts, WarningsPrintAndGoOn) {
  testing::internal::CaptureStdout();
  // Warnings print in the same shape, dbcWarnShort without the expression, and never reach the
  // failure callback.
  dbcWarn("Warning", "n>0", "n is 0", 7, "src/kdb/x", false);
  dbcWarnShort("Note", std::string("slow path"), 9, "src/kdb/y", false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: n>0: src/kdb/x(7): n is 0\nNote: src/kdb/y(9): slow path\n");
  EXPECT_TRUE(g_failures.empty());
}

TEST_F(Contracts, KindNames) {
  EXPECT_STREQ(dbcKindName(0), "Precondition");
  EXPECT_STREQ(dbcKindName(1), "Check condition");
  EXPECT_STREQ(dbcKindName(2), "Postcondition");
  // Kinds outside 0 to 2 give an empty name rather than failing.
  EXPECT_STREQ(dbcKindName(3), "");
}

TEST_F(Contracts, IntensityOptionAndItsHelp) {
  struct Case {
    std::vector<const char*> args;
    int intensity;
  };
  const Case cases[] = {
      {{"zp", "-dbc_intensity", "-3"}, -3},
      {{"zp", "-dbc_intensity", "2"}, 2},
      {{"zp", "-dbc_intensity", "2x"}, 0},
      {{"zp", "-dbc_intensity"}, 0},
      {{"zp", "-other", "5"}, 0},
  };
  for (const Case& c : cases) {
    // Starting each case at 9 shows the handler sets intensity every time: to the value when it
    // converts strictly, and to 0 otherwise.
    dbcSetIntensity(9);
    CommandLine cl;
    cl.parse(static_cast<int>(c.args.size()), c.args.data());
    dbcOptionsHandler(0, cl);
    EXPECT_EQ(intensity, c.intensity) << c.args.size();
    // Without -help, the handler adds no help text.
    EXPECT_EQ(cl.appendHelp(""), "");
  }
  const char* help[] = {"zp", "-help", "-dbc_intensity", "1"};
  CommandLine cl;
  cl.parse(4, help);
  dbcOptionsHandler(0, cl);
  EXPECT_EQ(intensity, 1);
  // With -help, phase 0 appends a titled section: a heading, a rule of 72 dashes, the option's
  // line and a blank line.
  EXPECT_EQ(cl.appendHelp(""), "\tDesign By Contract\n\t" + std::string(72, '-') +
                                   "\n\t-dbc_intensity <intensity value> (set the runtime debug intensity)\n\n");
  dbcOptionsHandler(1, cl);  // phase 1 changes nothing
  EXPECT_EQ(intensity, 1);
}

namespace su = VLT::StringUtils;

TEST(StringUtils, ToIntStrictAndLoose) {
  struct Case {
    const char* text;
    bool strict;
    bool ok;
    int value;
  };
  // Leading blanks and a sign are accepted in both modes. Strict mode rejects anything after the
  // digits, loose mode stops there, and a value beyond int range fails even in loose mode.
  const Case cases[] = {
      {"42", true, true, 42},       {" -7", true, true, -7},     {"+5", true, true, 5},
      {"12 ", true, false, 0},      {"12 ", false, true, 12},    {"12ab", false, true, 12},
      {"12ab", true, false, 0},     {"ab12", false, false, 0},   {"", false, false, 0},
      {"99999999999", false, false, 0},
  };
  for (const Case& c : cases) {
    if (c.ok) {
      EXPECT_EQ(su::toInt(c.text, c.strict), c.value) << c.text;
    } else {
      try {
        su::toInt(c.text, c.strict);
        ADD_FAILURE() << "converted: '" << c.text << "'";
      } catch (const su::BadConversion& e) {
        // The exception's message is the rejected text itself.
        EXPECT_STREQ(e.what(), c.text);
      }
    }
  }
  int out = 5;
  EXPECT_THROW(su::toInt("x", out, false), std::runtime_error);
  // The overload that writes into out leaves it untouched on failure.
  EXPECT_EQ(out, 5);
}

TEST(StringUtils, FormatIsBounded) {
  std::string out;
  // This form stores the result in out and also returns the same text.
  EXPECT_EQ(su::format(out, "%s(%d)", "f", 3), "f(3)");
  EXPECT_EQ(out, "f(3)");
  std::string longText(5000, 'x');
  // Output is cut to 2047 characters however long the arguments are.
  EXPECT_EQ(su::format("%s", longText.c_str()), std::string(2047, 'x'));
}

// appendStringFormat through a variadic call, the way the writers use it.
static bool appendStrings(std::string& out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The va_list is consumed by this call, so it is started and ended around exactly one use.
  const bool done = su::appendStringFormat(out, fmt, args);
  va_end(args);
  return done;
}

// Formats of plain %s and %% come out as printf writes them (after what the
// text held); any other conversion is left to printf, the text unchanged.
TEST(StringUtils, AppendStringFormatMatchesPrintf) {
  const char* kNull = nullptr;
  const struct {
    const char* fmt;
    const char* a;
    const char* b;
  } cases[] = {
      {"\n%s   (%s)\n", "name", "kind"}, {"%s%s", "", ""}, {"100%% %s", "x", nullptr},
      {"no conversion", nullptr, nullptr}, {"[%s, %s]", "f.c", kNull}, {"%s", "a%sb", nullptr},
  };
  // The case whose argument holds %s shows that argument text is copied as it stands, not scanned
  // again.
  for (const auto& c : cases) {
    char expected[256];
    std::snprintf(expected, sizeof expected, c.fmt, c.a, c.b);
    std::string out = "kept:";
    ASSERT_TRUE(appendStrings(out, c.fmt, c.a, c.b)) << c.fmt;
    EXPECT_EQ(out, std::string("kept:") + expected) << c.fmt;
  }
  // Width, flags, precision, other conversions and a trailing lone % all make the call return
  // false, and nothing is appended even when a plain %s comes before them.
  for (const char* fmt : {"%d", "%5s", "%-s", "%.*s", "a %s %x", "ends in %"}) {
    std::string out = "kept";
    EXPECT_FALSE(appendStrings(out, fmt, "x", "y")) << fmt;
    EXPECT_EQ(out, "kept");
  }
}

TEST(StringUtils, ReplaceAll) {
  std::string path = "a\\b\\c";
  EXPECT_EQ(su::replaceAll('\\', '/', path), "a/b/c");
  std::string text = "x::y::z";
  EXPECT_EQ(su::replaceAll(std::string("::"), std::string("."), text), "x.y.z");
  std::string growing = "aXb";
  // Scanning resumes after the inserted text, so a replacement containing the pattern does not
  // repeat without end; an empty pattern changes nothing.
  EXPECT_EQ(su::replaceAll(std::string("X"), std::string("XX"), growing), "aXXb");
  std::string same = "abc";
  EXPECT_EQ(su::replaceAll(std::string(""), std::string("q"), same), "abc");
}

TEST(StringUtils, Split) {
  struct Case {
    std::string text;
    std::string separator;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"a,b,,c", ",", {"a", "b", "", "c"}},
      {"abc", ",", {"abc"}},
      {"", ",", {""}},
      {"a::b::", "::", {"a", "b", ""}},
      {",a", ",", {"", "a"}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that split clears its output before filling it. Empty text yields one
    // empty part, and a separator at either end yields an empty part there.
    std::vector<std::string> parts = {"stale"};
    su::split(parts, c.text, c.separator);
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

}  // namespace
