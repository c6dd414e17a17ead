// Command-line options and the option-handler registry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/system/commandline.h"

namespace {

// The program name is parsed as the first plain word, just as in a real argument list.
CommandLine parsed(std::vector<const char*> args) {
  CommandLine cl;
  cl.parse(static_cast<int>(args.size()), args.data());
  return cl;
}

std::vector<std::string> valuesOf(const CommandLine& cl, const std::string& option) {
  std::vector<std::string> out;
  // count gives -1 for an absent option, so the loop then adds nothing.
  for (int i = 0; i < cl.count(option); ++i) out.push_back(cl.value(option, i));
  return out;
}

using Words = std::vector<std::string>;

TEST(CommandLine, OptionsCollectTheWordsThatFollow) {
  CommandLine cl;
  const char* args[] = {"prog", "a", "-x", "1", "2", "-y", "-z", "3"};
  // parse returns the number of options, here -x, -y and -z; the words before the first option,
  // program name included, are kept as plain words.
  EXPECT_EQ(cl.parse(8, args), 3);
  EXPECT_EQ(cl.words(), (Words{"prog", "a"}));
  EXPECT_EQ(valuesOf(cl, "-x"), (Words{"1", "2"}));
  EXPECT_EQ(cl.count("-y"), 0);
  EXPECT_EQ(valuesOf(cl, "-z"), (Words{"3"}));
  // -1 marks an option that was never given, and 0 one given without values.
  EXPECT_EQ(cl.count("-w"), -1);
  EXPECT_FALSE(cl.has("-w"));
  EXPECT_FALSE(cl.helpRequested());

  const char* again[] = {"other", "-help"};
  EXPECT_EQ(cl.parse(2, again), 1);  // earlier contents are gone
  EXPECT_FALSE(cl.has("-x"));
  EXPECT_EQ(cl.words(), (Words{"other"}));
  EXPECT_TRUE(cl.helpRequested());
}

TEST(CommandLine, OptionWordsAndTheirValues) {
  CommandLine minus = parsed({"p", "-n", "-5", "-", "-k"});
  // Words like -5 and a lone - are not option names, so they are taken as values.
  EXPECT_EQ(valuesOf(minus, "-n"), (Words{"-5", "-"}));
  EXPECT_EQ(minus.count("-k"), 0);
  EXPECT_FALSE(cmdlineIsOption("-"));
  EXPECT_FALSE(cmdlineIsOption("-5"));
  EXPECT_FALSE(cmdlineIsOption(nullptr));
  EXPECT_TRUE(cmdlineIsOption("-a5"));

  // An empty value is consumed and gives no value.
  CommandLine empty = parsed({"p", "-o", "", "w"});
  EXPECT_EQ(valuesOf(empty, "-o"), (Words{"w"}));

  // A repeated option keeps its first values; later words still join them.
  CommandLine repeated = parsed({"p", "-o", "a", "-o", "b", "c"});
  // The word right after the second -o is dropped, while the later c is still added.
  EXPECT_EQ(valuesOf(repeated, "-o"), (Words{"a", "c"}));
}

TEST(CommandLine, ValueLookups) {
  CommandLine cl = parsed({"p", "-level", "7", "-name", "x", "-bad", "7 ", "-neg", "-2"});
  EXPECT_EQ(cl.value("-name"), "x");
  // Lookups past the last value, or of an absent option, throw an int; valueOr returns its
  // fallback instead, which is empty by default.
  EXPECT_THROW(cl.value("-name", 1), int);
  EXPECT_THROW(cl.value("-none"), int);
  EXPECT_EQ(cl.valueOr("-name", 1, "dflt"), "dflt");
  EXPECT_EQ(cl.valueOr("-none"), "");
  EXPECT_EQ(cl.intValue("-level", 0), 7);
  EXPECT_EQ(cl.intValue("-neg", 0), -2);
  EXPECT_EQ(cl.intValue("-bad", 4), 4);   // strict: trailing blank
  EXPECT_EQ(cl.intValue("-name", 4), 4);
  EXPECT_EQ(cl.intValue("-none", 4), 4);
  EXPECT_EQ(cl.appendHelp("a"), "a");
  // appendHelp keeps its text across calls and returns all of it so far.
  EXPECT_EQ(cl.appendHelp("b"), "ab");
}

std::vector<std::string> g_calls;

int first(int phase, CommandLine& cl) {
  g_calls.push_back("first" + std::to_string(phase) + (cl.has("-v") ? "v" : ""));
  return 0;
}
int failing(int phase, CommandLine&) {
  g_calls.push_back("failing" + std::to_string(phase));
  throw 1;
}
int second(int phase, CommandLine& cl) {
  g_calls.push_back("second" + std::to_string(phase) + (cl.has("-v") ? "v" : ""));
  return 0;
}

// rfind from position 0 tests whether call starts with one of the three handler names.
bool ours(const std::string& call) {
  return call.rfind("first", 0) == 0 || call.rfind("failing", 0) == 0 || call.rfind("second", 0) == 0;
}

TEST(CommandLineRegistry, TwoPhases) {
  g_calls.clear();
  cmdlineRegister(first);
  cmdlineRegister(failing);
  cmdlineRegister(second);
  cmdlineRegister(first);  // registered twice, runs once
  CommandLine cl = parsed({"p", "-v"});
  cmdlineRunHandlers(cl);
  cmdlineRunHandlers(cl);  // the registry was emptied
  cmdlineFinishHandlers();
  Words calls;
  for (const auto& c : g_calls) {
    if (ours(c)) calls.push_back(c);
  }
  // Phase 0 runs in registration order, and the handler that threw is not called again. The
  // finishing phase runs the rest in reverse order and, lacking v, sees no -v option.
  EXPECT_EQ(calls, (Words{"first0v", "failing0", "second0v", "second1", "first1"}));
}

}  // namespace
