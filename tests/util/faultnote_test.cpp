// Crash handler: reports of real faults in a child program, the crash
// options, and the faultnote program.

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "proc_support.h"
#include "util/system/faultnote.h"

namespace fs = std::filesystem;
using proctest::ChildResult;

namespace {

// The probe is copied into each installation rather than run in place, so that the running program
// lies in that installation's bin.
const std::string kProbe = std::string(KW_BINARY_DIR) + "/tests/util_crash_probe";
const std::string kFaultnote = std::string(KW_BINARY_DIR) + "/bin/faultnote";

// An installation tree in a temporary directory: conf/, bin/kw_probe (a
// copy of the probe, so that the running program lies in bin/) and
// bin/faultnote. The probe's log is bin/kw_probe.log.
struct Installation {
  // bin, probe and log are built from dir in declaration order, so dir must stay declared first.
  TempDir dir;
  std::string bin = dir / "bin";
  std::string probe = bin + "/kw_probe";
  std::string log = probe + ".log";

  // Passing false leaves bin without faultnote, for the missing-helper test. Otherwise faultnote
  // is a symlink to the built program.
  explicit Installation(bool withFaultnote = true) {
    fs::create_directories(dir / "conf");
    fs::create_directories(bin);
    fs::copy_file(kProbe, probe);
    if (withFaultnote) fs::create_symlink(kFaultnote, bin + "/faultnote");
  }

  // Runs the copied probe with the given words, using proctest's crash-test environment, with the
  // installation's top directory as working directory.
  ChildResult run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {probe};
    argv.insert(argv.end(), args.begin(), args.end());
    return proctest::runChild(argv, proctest::crashChildEnv(), dir.path);
  }
};

// Formats a time the way the report's date is checked: weekday, month name, day without a leading
// zero, then the year. The report test compares against the times taken before and after the run,
// so a run that crosses midnight still passes.
std::string dateOf(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%A, %B %-d, %Y", &tm);
  return buf;
}

// Accepts only digits and upper-case A to F, so lower-case hex fails. It also fails when the n
// characters would run past the end of s.
bool isHex(const std::string& s, std::size_t pos, std::size_t n) {
  if (pos + n > s.size()) return false;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i])) && (s[i] < 'A' || s[i] > 'F')) return false;
  }
  return true;
}

// "<address:16>  <frame:16>  <segment:4>:<offset:8> <module>"
bool isFrameLine(const std::string& s) {
  // Fixed columns: 16 hex digits, two spaces at 16, 16 hex at 18, two spaces at 34, 4 hex at 36,
  // ':' at 40, 8 hex at 41, and a space at 49. The minimum length of 50 keeps every fixed index in
  // range.
  return s.size() >= 50 && isHex(s, 0, 16) && s.compare(16, 2, "  ") == 0 && isHex(s, 18, 16) &&
         s.compare(34, 2, "  ") == 0 && isHex(s, 36, 4) && s[40] == ':' && isHex(s, 41, 8) &&
         s[49] == ' ';
}

// The module of a "Fault address:  <address:16> <segment:2>:<offset:8> <module>"
// line, or "?" when the line has another form.
std::string faultModule(const std::string& s) {
  const std::string head = "Fault address:  ";
  std::size_t p = head.size();
  // Each field is checked in turn after the prefix: 16 hex digits, a space, 2 hex digits, ':', 8
  // hex digits and a space. The module is then whatever follows, 29 characters past the prefix.
  if (s.rfind(head, 0) != 0 || !isHex(s, p, 16) || s[p + 16] != ' ' || !isHex(s, p + 17, 2) ||
      s[p + 19] != ':' || !isHex(s, p + 20, 8) || s[p + 28] != ' ') {
    return "?";
  }
  return s.substr(p + 29);
}

// Returns the first line of text that begins with start, or an empty string when none does.
std::string lineStartingWith(const std::string& text, const std::string& start) {
  for (const std::string& l : proctest::lines(text)) {
    if (l.rfind(start, 0) == 0) return l;
  }
  return {};
}

// The report's lines from its "Call stack:" header to the end.
struct CallStack {
  std::vector<std::string> frames;  // the frame lines, in order
  std::vector<std::string> other;   // repeat and truncation lines
  std::vector<std::string> stack;   // the addresses of the "Stack:" line
  std::string lastLine;             // the last non-empty line of the log
};

// Searches backwards, so in a log holding several appended reports the last "Call stack:" is used.
// start.base() already points at the line after the header, and the extra +1 skips that line as
// well.
CallStack callStackOf(const std::string& log) {
  CallStack cs;
  std::vector<std::string> ls = proctest::lines(log);
  auto start = std::find(ls.rbegin(), ls.rend(), "Call stack:");
  if (start == ls.rend()) return cs;
  for (auto it = start.base() + 1; it != ls.end(); ++it) {
    if (isFrameLine(*it)) {
      cs.frames.push_back(*it);
    } else if (it->rfind("***", 0) == 0) {
      cs.other.push_back(*it);
    } else if (it->rfind("Stack:", 0) == 0) {
      std::istringstream words(it->substr(6));
      for (std::string w; words >> w;) cs.stack.push_back(w);
    }
    // lastLine is updated for every non-empty line, whichever kind it is, so the tests can check
    // that the report ends with the Stack: line.
    if (!it->empty()) cs.lastLine = *it;
  }
  return cs;
}

// Counts occurrences that may overlap, because each new search starts one character after the
// previous match begins.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// Runs the probe's "fatal" case. It checks the report header line by line, then the call stack,
// then what faultnote printed on stderr.
TEST(CrashReport, SysFatalWritesTheReportAndRunsFaultnote) {
  Installation inst;
  // before and after bracket the child run, so the report's date must equal the date of one of
  // them.
  std::time_t before = std::time(nullptr);
  ChildResult r = inst.run({"fatal"});
  std::time_t after = std::time(nullptr);
  EXPECT_TRUE(r.killedBy(SIGABRT)) << r.status;

  std::string log = slurp(inst.log);
  std::vector<std::string> ls = proctest::lines(log);
  ASSERT_GE(ls.size(), 8u) << log;
  EXPECT_EQ(ls[0], "=====================================================");
  // "Error occurred on Tuesday, May 7, 2024 at 11:00:00."
  const std::string on = "Error occurred on ";
  std::size_t at = ls[1].rfind(" at ");
  ASSERT_TRUE(ls[1].rfind(on, 0) == 0 && at != std::string::npos) << ls[1];
  std::string date = ls[1].substr(on.size(), at - on.size());
  EXPECT_TRUE(date == dateOf(before) || date == dateOf(after)) << ls[1];
  std::string clock = ls[1].substr(at + 4);
  // The time field is HH:MM:SS followed by a period: nine characters with colons at 2 and 5 and
  // the period at 8.
  EXPECT_TRUE(clock.size() == 9 && clock[2] == ':' && clock[5] == ':' && clock[8] == '.') << ls[1];
  EXPECT_EQ(ls[2], "");
  utsname uts{};
  uname(&uts);
  // The OS line begins with uname's sysname and release, then two spaces and '['.
  EXPECT_EQ(ls[3].rfind(std::string("Operating system: ") + uts.sysname + " " + uts.release + "  [", 0), 0u)
      << ls[3];
  EXPECT_EQ(ls[4], "Build: 410");
  EXPECT_EQ(ls[5], "Exception code: 00000006 Aborted");
  EXPECT_NE(faultModule(ls[6]), "?") << ls[6];
  // This crash carries no contract text, so no Message line is written.
  EXPECT_EQ(count(log, "Message:"), 0);
  EXPECT_NE(log.find("\nRegisters:\nRAX:"), std::string::npos);
  EXPECT_NE(log.find("\nCS:RIP:"), std::string::npos);

  // The stack runs from the abort through sysFatal into the probe's main.
  CallStack cs = callStackOf(log);
  ASSERT_FALSE(cs.frames.empty()) << log;
  // The Stack: line lists the same addresses as the frame lines, one per frame and in the same
  // order.
  EXPECT_EQ(cs.stack.size(), cs.frames.size());
  for (std::size_t i = 0; i < cs.frames.size() && i < cs.stack.size(); ++i) {
    EXPECT_EQ(cs.frames[i].substr(0, 16), cs.stack[i]);
  }
  EXPECT_EQ(cs.lastLine.rfind("Stack:", 0), 0u);
  // The report ends with a blank line, which keeps an appended second report apart from it.
  EXPECT_EQ(log.substr(log.size() - 2), "\n\n");
  // The probe's own path must appear as a module at least twice, both on the fault line and in the
  // frames.
  EXPECT_GE(count(log, " " + inst.probe + "\n"), 2) << log;

  // faultnote ran on the log: it names it and shows the report's head.
  EXPECT_NE(r.err.find("faultnote: the program crashed; the report is kept in " + inst.log + "\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("\n  Exception code: 00000006 Aborted\n"), std::string::npos) << r.err;
  // faultnote prints only the head of the report, so the register dump never reaches stderr.
  EXPECT_EQ(r.err.find("RAX:"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(inst.log), log);  // faultnote keeps the report as it is
}

// A second crash of the same installation appends to the log. The first report must stay as the
// exact prefix, two separator lines must be found, and the second exception code must come after
// the first report ends.
TEST(CrashReport, NullDereferenceIsReportedAndASecondCrashAppends) {
  Installation inst;
  ChildResult first = inst.run({"null"});
  EXPECT_TRUE(first.killedBy(SIGSEGV)) << first.status << first.err;
  std::string log = slurp(inst.log);
  EXPECT_NE(log.find("Exception code: 0000000B ACCESS_VIOLATION\n"), std::string::npos) << log;
  // The fault lies in the probe's code.
  EXPECT_EQ(faultModule(lineStartingWith(log, "Fault address:")), inst.probe) << log;
  EXPECT_EQ(callStackOf(log).lastLine.rfind("Stack:", 0), 0u);

  ChildResult second = inst.run({"fatal"});
  EXPECT_TRUE(second.killedBy(SIGABRT));
  std::string both = slurp(inst.log);
  EXPECT_EQ(both.substr(0, log.size()), log);
  EXPECT_EQ(count(both, "=====================================================\n"), 2);
  EXPECT_NE(both.find("Exception code: 00000006 Aborted\n", log.size()), std::string::npos);
  // faultnote shows the latest report.
  EXPECT_NE(second.err.find("  Exception code: 00000006 Aborted\n"), std::string::npos) << second.err;
  // The earlier access-violation report is not repeated by faultnote.
  EXPECT_EQ(second.err.find("ACCESS_VIOLATION"), std::string::npos) << second.err;
}

// The failed contract text goes to the child's stdout and also becomes the report's Message line.
// In the report it sits just before a blank line and the register dump.
TEST(CrashReport, FailedContractIsTheReportsMessage) {
  Installation inst;
  ChildResult r = inst.run({"dbc"});
  EXPECT_TRUE(r.killedBy(SIGABRT));
  const std::string text = "Failed Precondition: db!=0: src/kdb/kdb_db(42): db is 0";
  EXPECT_EQ(r.out, text + "\n");
  std::string log = slurp(inst.log);
  EXPECT_NE(log.find("\nMessage: " + text + "\n\nRegisters:\n"), std::string::npos) << log;
  EXPECT_NE(r.err.find("  Message: " + text + "\n"), std::string::npos) << r.err;
}

TEST(CrashReport, StackOverflowIsReportedFromTheSignalStack) {
  Installation inst;
  ChildResult r = inst.run({"overflow"});
  EXPECT_TRUE(r.killedBy(SIGSEGV)) << r.status << r.err;
  std::string log = slurp(inst.log);
  // Only the first 600 characters are shown on failure, to keep the message short.
  EXPECT_NE(log.find("Exception code: 0000000B STACK_OVERFLOW\n"), std::string::npos) << log.substr(0, 600);
  CallStack cs = callStackOf(log);
  // A report completed through the Stack: line shows the handler ran to the end despite the
  // overflow.
  EXPECT_EQ(cs.lastLine.rfind("Stack:", 0), 0u);
  // One return address over and over: shown five times, then summed up.
  ASSERT_FALSE(cs.other.empty());
  const std::string repeat = "***REPEAT PREVIOUS ADDRESS ";
  EXPECT_EQ(cs.other[0].rfind(repeat, 0), 0u) << cs.other[0];
  // The recursion repeats one return address more than 100 times. The first repeat or truncation
  // line must begin with the repeat text, give a count above 100, and end in " TIMES".
  EXPECT_GT(std::atoi(cs.other[0].c_str() + repeat.size()), 100) << cs.other[0];
  EXPECT_EQ(cs.other[0].substr(cs.other[0].size() - 6), " TIMES");
  EXPECT_NE(r.err.find("faultnote: the program crashed"), std::string::npos);
}

TEST(CrashReport, RepeatedReturnAddressIsShownFiveTimes) {
  Installation inst;
  inst.run({"repeat"});
  CallStack cs = callStackOf(slurp(inst.log));
  ASSERT_EQ(cs.other, std::vector<std::string>{"***REPEAT PREVIOUS ADDRESS 5 TIMES"});
  // The ten calls of one function return to one address: five lines of it.
  std::vector<std::string> addresses;
  for (const auto& f : cs.frames) addresses.push_back(f.substr(0, 16));
  // adjacent_find finds the first pair of equal neighbours, which is where the run starts. The two
  // counts of five show that all copies of that address are consecutive and that no other frame
  // shares it.
  auto run = std::adjacent_find(addresses.begin(), addresses.end());
  ASSERT_NE(run, addresses.end());
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), *run), 5);
  EXPECT_EQ(std::count(run, run + 5, *run), 5);
}

// The frame lines stop at 500, the Stack: line holds as many addresses, and the truncation marker
// is followed directly by a blank line and Stack:.
TEST(CrashReport, DeepStackIsCutAfterFiveHundredLines) {
  Installation inst;
  inst.run({"deep"});
  std::string log = slurp(inst.log);
  CallStack cs = callStackOf(log);
  EXPECT_EQ(cs.frames.size(), 500u);
  EXPECT_EQ(cs.stack.size(), 500u);
  EXPECT_EQ(cs.other, std::vector<std::string>{"***TRUNCATED DUE TO MAX LINES OUTPUT***"});
  EXPECT_NE(log.find("***TRUNCATED DUE TO MAX LINES OUTPUT***\n\nStack:"), std::string::npos);
}

// -abort ends the program at the option, before anything else is printed. With -no_crash_log ahead
// of it, no handler runs, no log file appears, and faultnote says nothing.
TEST(CrashReport, AbortOptionWritesAReportOnlyWithTheHandler) {
  Installation inst;
  ChildResult r = inst.run({"-abort", "args"});
  EXPECT_TRUE(r.killedBy(SIGABRT));
  EXPECT_EQ(r.out, "");  // the program ends at the option
  EXPECT_NE(slurp(inst.log).find("Exception code: 00000006 Aborted"), std::string::npos);

  Installation off;
  r = off.run({"-no_crash_log", "-abort", "args"});
  EXPECT_TRUE(r.killedBy(SIGABRT));
  EXPECT_FALSE(fs::exists(off.log));
  EXPECT_EQ(r.err.find("faultnote"), std::string::npos);
}

// Without faultnote in bin the report is still written in full, and the child's stderr carries no
// faultnote output.
TEST(CrashReport, MissingFaultnoteStillLeavesTheReport) {
  Installation inst(false);
  ChildResult r = inst.run({"null"});
  EXPECT_TRUE(r.killedBy(SIGSEGV));
  EXPECT_EQ(callStackOf(slurp(inst.log)).lastLine.rfind("Stack:", 0), 0u);
  EXPECT_EQ(r.err.find("faultnote:"), std::string::npos);
}

// An argument vector with its null end marker, as main receives it.
struct Argv {
  std::vector<std::string> words;
  std::vector<char*> ptrs;
  int argc;
  char** argv;
  // Unlike Args it also keeps an argv member, because ProcessArgs takes the address of argv. rest
  // therefore reads through argv rather than through ptrs.
  explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
    for (auto& s : words) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
    argc = static_cast<int>(words.size());
    argv = ptrs.data();
  }
  std::vector<std::string> rest() const {
    std::vector<std::string> out;
    for (int i = 0; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
  }
};

// TearDown uninstalls the handler so that an installation made by one test is not carried into the
// next.
struct CrashOptions : ::testing::Test {
  void TearDown() override { FaultNote::Uninstall(); }
};

// Both crash words are removed wherever they appear, and the last one decides. With neither word,
// installByDefault decides. Matching is case-sensitive, so "-CRASH_LOG" is kept as an ordinary
// argument and changes nothing.
TEST_F(CrashOptions, CrashWordsAreRemovedAndTheLastOneDecides) {
  struct Case {
    std::vector<std::string> in;
    int installByDefault;
    std::vector<std::string> out;
    int installed;
  };
  const Case cases[] = {
      {{"zp", "db"}, 1, {"zp", "db"}, 1},
      {{"zp", "db"}, 0, {"zp", "db"}, 0},
      {{"zp", "-crash_log", "db", "-no_crash_log", "-q"}, 1, {"zp", "db", "-q"}, 0},
      {{"zp", "-no_crash_log", "db", "-crash_log"}, 1, {"zp", "db"}, 1},
      {{"zp", "-crash_log", "-crash_log", "x"}, 0, {"zp", "x"}, 1},
      {{"zp", "-CRASH_LOG", "x"}, 0, {"zp", "-CRASH_LOG", "x"}, 0},
  };
  for (const Case& c : cases) {
    Argv a(c.in);
    FaultNote::ProcessArgs(&a.argc, &a.argv, c.installByDefault);
    EXPECT_EQ(a.rest(), c.out);
    EXPECT_EQ(a.argv[a.argc], nullptr);
    EXPECT_EQ(FaultNote::IsInstalled(), c.installed) << c.in[1];
    // Uninstalling between cases makes each case start with no handler installed.
    FaultNote::Uninstall();
  }
}

// While the scope lives, FaultNote::Filter is the SIGSEGV action. Leaving the scope uninstalls the
// handler and restores the action that was in place before.
TEST_F(CrashOptions, ScopeInstallsAndRestores) {
  struct sigaction before = {};
  sigaction(SIGSEGV, nullptr, &before);
  {
    FaultNoteScope scope;
    EXPECT_EQ(FaultNote::IsInstalled(), 1);
    struct sigaction now = {};
    sigaction(SIGSEGV, nullptr, &now);
    EXPECT_EQ(now.sa_sigaction, &FaultNote::Filter);
  }
  EXPECT_EQ(FaultNote::IsInstalled(), 0);
  struct sigaction after = {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
}

// The address of count lies in this test program. It maps to the module that /proc/self/exe links
// to and to a section numbered from 1. Address 0 is not found: the call returns 0 and sets an
// empty module and section 0.
TEST_F(CrashOptions, LogicalAddressFindsThisProgram) {
  FaultNote::Install();
  const char* module = nullptr;
  int section = -1;
  std::uintptr_t offset = 0;
  auto here = reinterpret_cast<std::uintptr_t>(&count);
  ASSERT_EQ(FaultNote::LogicalAddress(here, &module, &section, &offset), 1);
  EXPECT_EQ(fs::path(module), fs::read_symlink("/proc/self/exe"));
  EXPECT_GE(section, 1);
  EXPECT_EQ(FaultNote::LogicalAddress(0, &module, &section, &offset), 0);
  EXPECT_STREQ(module, "");
  EXPECT_EQ(section, 0);
}

// Two reports are written into one log. faultnote must name the log, then print only the Error
// occurred, Build and Message lines of the latest report, each indented by two spaces, and leave
// the file unchanged.
TEST(FaultnoteProgram, ShowsThePathAndTheHeadOfTheLatestReport) {
  TempDir dir;
  std::string log = dir / "zp.log";
  const std::string text =
      "=====================================================\n"
      "Error occurred on Monday, May 6, 2024 at 10:00:00.\n\n"
      "Exception code: 0000000B ACCESS_VIOLATION\n\nRegisters:\nRAX:0\n\n"
      "=====================================================\n"
      "Error occurred on Tuesday, May 7, 2024 at 11:00:00.\n\n"
      "Build: 410\nMessage: Failed Check condition: x: f(1): m\n\nRegisters:\nRAX:0\n"
      "\nCall stack:\n\nStack: 0000000000401000\n\n";
  std::FILE* f = std::fopen(log.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);

  ChildResult r = proctest::runChild({kFaultnote, log}, {}, dir.path);
  EXPECT_TRUE(r.exitedWith(0));
  EXPECT_EQ(r.err,
            "faultnote: the program crashed; the report is kept in " + log + "\n"
            "  Error occurred on Tuesday, May 7, 2024 at 11:00:00.\n"
            "  Build: 410\n"
            "  Message: Failed Check condition: x: f(1): m\n");
  EXPECT_EQ(slurp(log), text);

  // The exit codes are 1 when the report cannot be read and 2 when no log argument is given.
  r = proctest::runChild({kFaultnote, dir / "missing.log"}, {}, dir.path);
  EXPECT_TRUE(r.exitedWith(1));
  EXPECT_NE(r.err.find("cannot read the crash report " + (dir / "missing.log")), std::string::npos);
  r = proctest::runChild({kFaultnote}, {}, dir.path);
  EXPECT_TRUE(r.exitedWith(2));
}

}  // namespace
