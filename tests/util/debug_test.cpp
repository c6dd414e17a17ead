/*
 * Tests the debug-flag module with a small writable argv helper. debugParseArgs strips the debug
 * words and their settings from argv. debugFlagLookup binds a module and flag pair to an int and
 * writes its current value. Later calls to debugFlagSet or debugApplySetting write into every
 * variable already bound. Names are matched without regard to case. Each test starts and ends with
 * debugReset, so settings recorded by one test never reach the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "util/system/debug.h"

namespace {

// Resetting on both sides also clears the table that FullTableRecordsNothingMore fills, so later
// tests find room again.
struct DebugFlags : ::testing::Test {
  void SetUp() override { debugReset(); }
  void TearDown() override { debugReset(); }
};

// Builds a writable argv from words.
struct Args {
  std::vector<std::string> words;
  std::vector<char*> ptrs;
  int argc = 0;
  // ptrs holds pointers into the strings of words. words is filled before ptrs and never resized
  // afterwards, so those pointers stay valid. The trailing nullptr copies main's argv end marker,
  // and the parse tests check that it is still at ptrs[argc] after words are removed.
  explicit Args(std::vector<std::string> w) : words(std::move(w)) {
    for (auto& s : words) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
    argc = static_cast<int>(words.size());
  }
  // Reads only the first argc pointers, which are the words debugParseArgs kept after it shifted
  // the removed ones out.
  std::vector<std::string> rest() const {
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) out.emplace_back(ptrs[i]);
    return out;
  }
};

// Each debug word, in any case, takes the following word as its setting, so two words go per
// option: eight words leave three. The trailing "-DEBUG" has no setting after it and is still
// removed.
TEST_F(DebugFlags, ParseArgsRemovesDebugWordsInAnyCase) {
  Args a({"kenc", "-debug", "mem:stats", "x.kdc", "-VLTDEBUG", "pp:trace=off", "-o", "-DEBUG"});
  debugParseArgs(&a.argc, a.ptrs.data());
  EXPECT_EQ(a.rest(), (std::vector<std::string>{"kenc", "x.kdc", "-o"}));
  EXPECT_EQ(a.ptrs[a.argc], nullptr);
  // "mem:stats" has no value and switches the flag on. "pp:trace=off" switches it off. trace
  // starts at 1, so reading 0 proves the setting was applied even though it is looked up in upper
  // case.
  int stats = 0;
  debugFlagLookup("mem", "stats", DEBUG_TYPE_BOOL, &stats);
  EXPECT_EQ(stats, 1);
  int trace = 1;
  debugFlagLookup("PP", "TRACE", DEBUG_TYPE_BOOL, &trace);
  EXPECT_EQ(trace, 0);
}

TEST_F(DebugFlags, ArgsWithoutDebugWordsAreLeftAlone) {
  Args a({"zp", "db.kdc", "-quiet"});
  debugParseArgs(&a.argc, a.ptrs.data());
  EXPECT_EQ(a.argc, 3);
}

// The word after -DEBUG is consumed even though it lacks the module:flag colon, but nothing is
// recorded for it.
TEST_F(DebugFlags, SettingWithoutColonIsRemovedAndIgnored) {
  Args a({"kenc", "-DEBUG", "memstats", "db"});
  debugParseArgs(&a.argc, a.ptrs.data());
  EXPECT_EQ(a.rest(), (std::vector<std::string>{"kenc", "db"}));
  int stats = 0;
  debugFlagLookup("mem", "stats", DEBUG_TYPE_BOOL, &stats);
  EXPECT_EQ(stats, 0);
}

// The bound variable changes in place on later sets, whatever the case of the names. "yes" gives 1
// and "OFF" gives 0.
TEST_F(DebugFlags, SettingAfterBindingChangesVariable) {
  int v = 0;
  debugFlagLookup("mod", "flag", DEBUG_TYPE_BOOL, &v);
  EXPECT_EQ(v, 0);
  debugFlagSet("MOD", "Flag", "yes");
  EXPECT_EQ(v, 1);
  debugFlagSet("mod", "flag", "maybe");  // not a value word: unchanged
  EXPECT_EQ(v, 1);
  debugFlagSet("mod", "flag", "OFF");
  EXPECT_EQ(v, 0);
}

// An ALL setting reaches modules bound before it ("one") and after it ("two"), but only for the
// flag it names: "verify" stays 0.
TEST_F(DebugFlags, AllSwitchesFlagOfEveryModuleBeforeAndAfterBinding) {
  int a = 0, b = 0;
  debugFlagLookup("one", "trace", DEBUG_TYPE_BOOL, &a);
  debugApplySetting("ALL:trace");
  EXPECT_EQ(a, 1);
  debugFlagLookup("two", "trace", DEBUG_TYPE_BOOL, &b);
  EXPECT_EQ(b, 1);
  int other = 0;
  debugFlagLookup("two", "verify", DEBUG_TYPE_BOOL, &other);
  EXPECT_EQ(other, 0);
}

// DEBUG_<module>_<flag> switches the flag on when the lookup runs, even with an empty value. The
// variable is removed before the check so later tests never see it; v was already written at bind
// time.
TEST_F(DebugFlags, EnvironmentVariableSwitchesFlagOn) {
  setenv("DEBUG_envmod_envflag", "", 1);
  int v = 0;
  debugFlagLookup("envmod", "envflag", DEBUG_TYPE_BOOL, &v);
  unsetenv("DEBUG_envmod_envflag");
  EXPECT_EQ(v, 1);
}

// 99 settings for distinct modules fill the table. The 100th, "late", is dropped without error,
// while earlier entries such as m5 still apply.
TEST_F(DebugFlags, FullTableRecordsNothingMore) {
  for (int i = 0; i < 99; ++i) {
    std::string module = "m";
    module += std::to_string(i);
    debugFlagSet(module.c_str(), "f", "on");
  }
  debugFlagSet("late", "f", "on");
  int v = 0;
  debugFlagLookup("late", "f", DEBUG_TYPE_BOOL, &v);
  EXPECT_EQ(v, 0);  // the setting found no room
  int early = 0;
  debugFlagLookup("m5", "f", DEBUG_TYPE_BOOL, &early);
  EXPECT_EQ(early, 1);
}

}  // namespace
