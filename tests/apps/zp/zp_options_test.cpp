// zp's command line, its list files, the choices it writes into the project
// and its console progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <cstdio>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "cfront/kenc_dbproject.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "util/child_process.h"
#include "zp/zp.h"

namespace {

// Builds an argv from the words, with "zp" put first as the program name, a trailing null pointer
// that argc does not count, and options reset beforehand, then returns what zpOptions makes of it.
// For example, {"db", "-q"} gives argc 2.
ZpParse parse(std::vector<std::string> words, ZpOptions& options) {
  words.insert(words.begin(), "zp");
  std::vector<char*> argv;
  // The char pointers point into the strings of the by-value words, which stay unchanged and alive
  // until zpOptions returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Each case reuses one ZpOptions, so clearing it here keeps values from an earlier parse out of
  // the next case's checks.
  options = ZpOptions{};
  return zpOptions(static_cast<int>(words.size()), argv.data(), 1, options);
}

// Moves into a temporary directory for each test and back afterwards, so relative names such as
// "p.kdc" or "rel/out" resolve to dir.file(...).
class ZpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // getcwd returns its buffer on success and a null pointer on failure, so comparing the result
    // with cwd_ checks that the call succeeded.
    ASSERT_EQ(::getcwd(cwd_, sizeof cwd_), cwd_);
    ASSERT_EQ(::chdir(dir.path.c_str()), 0);
  }
  void TearDown() override {
    // Closes any database a test left open before the directory it lives in is left.
    kdbDbClose();
    ASSERT_EQ(::chdir(cwd_), 0);
  }
  void write(const std::string& name, const std::string& text) {
    FILE* f = std::fopen(dir.file(name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  TempDir dir;
  char cwd_[4096];
};

TEST_F(ZpTest, OptionsAndTheirErrors) {
  ZpOptions o;
  struct {
    std::vector<std::string> words;
    bool exit, usage;
    const char* error;
  } cases[] = {
      {{}, true, true, "database must be specified"},
      {{"-o", "out"}, true, true, "database must be specified"},
      {{"db", "-Enable", "metrics"}, true, true, "unknown option '-Enable'"},
      {{"db", "other"}, true, true, "unknown option 'other'"},
      {{"db", "-help"}, true, true, ""},
      {{"-help", "x"}, true, false, ""},
      {{"db", "-o"}, false, false, ""},  // a value option standing last takes none
      {{"-db"}, true, true, "database must be specified"},
      {{"-db", "db", "-quiet"}, false, false, ""},
  };
  for (const auto& c : cases) {
    const ZpParse result = parse(c.words, o);
    // The word count is printed only to tell the cases apart in a failure message.
    EXPECT_EQ(result.exit, c.exit) << c.words.size();
    EXPECT_EQ(result.usage, c.usage) << c.words.size();
    EXPECT_EQ(result.error, c.error);
  }

  // Relative names come back as absolute paths under the test directory, and the output directory
  // gains a trailing slash ("rel/out" gives dir.file("rel/out/")). -v sets verbosity 4 and -q sets
  // 1, while the tables below show 3 when neither is given.
  ASSERT_FALSE(parse({"-db", "p.kdc", "-o", "rel/out", "-v", "-rebuild", "-c", "core"}, o).exit);
  EXPECT_EQ(o.db, dir.file("p.kdc"));
  EXPECT_EQ(o.output, dir.file("rel/out/"));
  EXPECT_EQ(o.verbosity, 4);
  EXPECT_TRUE(o.reparse);
  EXPECT_EQ(o.collection, "core");
  ASSERT_FALSE(parse({"db", "-q"}, o).exit);
  EXPECT_EQ(o.verbosity, 1);
}

TEST_F(ZpTest, ReportMarksAndMetricsSwitches) {
  ZpOptions o;
  // -enable takes the words after it, in any letter case, up to the next option. The unknown
  // "metric" is only a warning, and "METRICS" and "Nav_View" set marks 0 and 2.
  ASSERT_FALSE(parse({"db", "-enable", "METRICS", "Nav_View", "metric", "-quiet"}, o).exit);
  EXPECT_TRUE(o.enableGiven);
  EXPECT_EQ(o.marks, (std::array<bool, 7>{true, false, true, false, false, false, false}));
  EXPECT_EQ(o.verbosity, 1);
  ASSERT_EQ(o.warnings.size(), 1u);
  EXPECT_EQ(o.warnings[0], "Warning: unknown report 'metric' after -enable ignored");

  ASSERT_FALSE(parse({"db", "-disable", "code_review", "ken_reports", "global_reports"}, o).exit);
  EXPECT_TRUE(o.disableGiven);
  // enableGiven is false here because parse starts from fresh options.
  EXPECT_FALSE(o.enableGiven);
  EXPECT_EQ(o.marks, (std::array<bool, 7>{false, true, false, false, true, false, true}));

  // Values seen in the rows: -metricsfullfilenames alone gives 1, "rel" gives 2, and a later
  // -nometricsfullfilenames brings it back to 0. The "l" and "r" values of
  // -metricsfuncfullfilenames give 1 and 2. Titles stay 1 and verbosity 3 unless they are named.
  struct {
    std::vector<std::string> words;
    bool fullGiven;
    int full, funcGiven, func, funcFull, titles, params, verbosity;
  } cases[] = {
      {{"db", "-metricsfullfilenames", "-quiet"}, true, 1, false, 0, 0, 1, 0, 1},
      {{"db", "-metricsfullfilenames", "rel"}, true, 2, false, 0, 0, 1, 0, 3},
      {{"db", "-metricsfullfilenames", "short", "-nometricsfullfilenames"}, true, 0, false, 0, 0, 1, 0, 3},
      {{"db", "-metricsfuncfilenames"}, false, 0, true, 0, 0, 1, 0, 3},
      {{"db", "-metricsfuncfilenames", "on"}, false, 0, true, 1, 0, 1, 0, 3},
      {{"db", "-metricsfuncfullfilenames", "l"}, false, 0, true, 1, 1, 1, 0, 3},
      {{"db", "-metricsfuncfilenames", "off", "-metricsfuncfullfilenames", "r"}, false, 0, true, 0, 2, 1, 0, 3},
      {{"db", "-metricstitles", "off", "-metricsfuncparameters"}, false, 0, false, 0, 0, 0, 1, 3},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(parse(c.words, o).exit);
    // The trace is set after the ASSERT, so it labels only the field checks, by each case's first
    // option.
    SCOPED_TRACE(c.words[1]);
    EXPECT_EQ(o.metricFullGiven, c.fullGiven);
    EXPECT_EQ(o.metricFull, c.full);
    EXPECT_EQ(o.funcFilenamesGiven, c.funcGiven != 0);
    EXPECT_EQ(o.funcFilenames, c.func);
    EXPECT_EQ(o.funcFullFilenames, c.funcFull);
    EXPECT_EQ(o.metricTitles, c.titles);
    EXPECT_EQ(o.funcParameters, c.params);
    EXPECT_EQ(o.verbosity, c.verbosity);
  }
}

TEST_F(ZpTest, ListFilesNestAndANameOfItselfIsNotFollowed) {
  // The list files show that blanks and tabs around names are trimmed, "#" lines and empty lines
  // are skipped, and "@" lines are read as further list files.
  write("first.lst", "  one.c  \n# a comment\n\n\t@second.lst\t\n@first.lst\n");
  write("second.lst", "two.c\n@third.lst\n@missing.lst\n");
  write("third.lst", "three.c\n@first.lst\n");
  ZpOptions o;
  ASSERT_FALSE(parse({"db", "-add", "@first.lst", "-a", "last.c"}, o).exit);
  // The named files appear depth-first in reading order, one.c, then two.c and three.c from the
  // nested lists, and then the -a file after the list, all made absolute.
  EXPECT_EQ(o.addFiles, (std::vector<std::string>{dir.file("one.c"), dir.file("two.c"), dir.file("three.c"),
                                                   dir.file("last.c")}));
  // Two warnings arise from the self-reference and the other odd entries, and only the first
  // warning's text is checked.
  ASSERT_EQ(o.warnings.size(), 2u);
  EXPECT_EQ(o.warnings[0], "Warning: list file 'first.lst' names itself; it is not read again");
}

TEST_F(ZpTest, ChoicesWrittenIntoTheProject) {
  kencDbProjectInstall();
  const std::string db = dir.file("p.kdc");
  ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
  ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
  ZpOptions o;
  ASSERT_FALSE(parse({"p.kdc"}, o).exit);
  // zpWriteChoices returns an error text, or "" on success. Without -o, and with nothing stored in
  // a new project, it reports the missing output directory.
  EXPECT_EQ(zpWriteChoices(o), "No output directory specified, specify with the -out option\n");

  ASSERT_FALSE(parse({"p.kdc", "-o", "out", "-enable", "metrics", "-c", "Core", "-a", "a.c", "-a", "b.c",
                      "-headersfirst", "-metricsfullfilenames", "r"},
                     o)
                   .exit);
  EXPECT_EQ(zpWriteChoices(o), "");
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  cProjGetZpReports(&titles, &flags, &count);
  ASSERT_EQ(count, 7);
  // With -enable given, only the named report, metrics at index 2, is switched on.
  EXPECT_EQ(std::vector<int>(flags, flags + 7), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
  const char* out = nullptr;
  cProjGetZpOutputDir(&out);
  EXPECT_STREQ(out, dir.file("out/").c_str());
  int all = 1;
  cProjGetZpCollectionsAll(&all);
  EXPECT_EQ(all, 0);
  const char* const* selected = nullptr;
  cProjGetZpCollectionsSelected(&selected, &count);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(selected[0], "Core");
  const char* const* stored = nullptr;
  cProjGetCollections(&stored, &count);
  // One entry per -a file, each written as "collection;absolute path". Only the first entry is
  // checked.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::string(stored[0]), "Core;" + dir.file("a.c"));
  const char* headers = nullptr;
  cProjGetCrHeadersFirst(&headers);
  EXPECT_STREQ(headers, "1");
  int value = -1;
  // "r" is stored as 2, the same value the parser gives in the options table.
  cProjGetZpMetricFullFilenames(&value);
  EXPECT_EQ(value, 2);
  // The "File" column is left as the project has it unless it is named.
  cProjGetZpMetricFuncFilenames(&value);
  // No function-filename option was given, so 1 is the project's existing value and zpWriteChoices
  // leaves it alone.
  EXPECT_EQ(value, 1);
  ASSERT_FALSE(parse({"p.kdc", "-metricsfuncfilenames", "off"}, o).exit);
  EXPECT_EQ(zpWriteChoices(o), "");
  cProjGetZpMetricFuncFilenames(&value);
  EXPECT_EQ(value, 0);

  // -disable alone switches off only the named reports; the output
  // directory stored before serves.
  ASSERT_FALSE(parse({"p.kdc", "-disable", "metrics"}, o).exit);
  EXPECT_EQ(zpWriteChoices(o), "");
  cProjGetZpReports(&titles, &flags, &count);
  // Before this, only metrics was on. After -disable metrics it is the only report off, so
  // -disable without -enable starts from all reports on rather than from the stored flags.
  EXPECT_EQ(std::vector<int>(flags, flags + 7), (std::vector<int>{1, 1, 0, 1, 1, 1, 1}));
}

TEST_F(ZpTest, ConsoleProgress) {
  ZpOptions o;
  // The lambda runs in a child process, and its console output is collected in r.output for
  // comparison.
  ChildResult r = runChild([&] {
    zpProgressReset(o);
    auto say = [](int percent, const char* text, int level) {
      RunMessage m{};
      m.kind = 2;
      m.percent = percent;
      m.text = text;
      m.level = level;
      do_actionsCB(m);
    };
    say(0, "Updating database", 2);
    say(10, "Analyze: a.c", 3);
    say(20, "Analyze: a.c", 3);  // repeated: once
    say(30, nullptr, 4);         // a tick: the percent moves on
    say(40, "fine detail", 4);   // above the verbosity
    say(200, "Finished", 1);     // out of range: the last percent stays
  });
  // At the default verbosity 3, the level-2 and level-3 lines print, and the repeat and the
  // level-4 lines do not. The hidden messages still move the percent to 40, which "Finished"
  // shows, and the out-of-range 200 is ignored.
  EXPECT_EQ(r.output, "(0%) Updating database\n(10%) Analyze: a.c\n(40%) Finished\n");

  // With -quiet, verbosity is 1, so the level-2 message is hidden and the percent, never set,
  // prints as 0%.
  parse({"db", "-quiet"}, o);
  r = runChild([&] {
    zpProgressReset(o);
    RunMessage m{};
    m.text = "Generating Metrics";
    m.level = 2;
    do_actionsCB(m);
    m.text = "Finished";
    m.level = 1;
    do_actionsCB(m);
  });
  EXPECT_EQ(r.output, "(0%) Finished\n");
}

TEST_F(ZpTest, InterruptsCancelTheRunAtItsNextMessage) {
  for (int sig : {SIGINT, SIGTERM}) {
    ChildResult r = runChild([sig] {
      ZpOptions o;
      zpProgressReset(o);
      runReset(do_actionsCB);
      zpCatchInterrupts();
      std::raise(sig);
      runMsg(2, "Generating Metrics");
      // Exit code 3 marks a run that the signal did not mark as failed. Returning normally yields
      // the exit code 0 that the test expects.
      if (!runFailed()) std::_Exit(3);
    });
    EXPECT_TRUE(r.exited(0)) << sig;
    // The signal prints nothing itself. The next message is printed, and then the cancel notice
    // follows it.
    EXPECT_EQ(r.output, "(0%) Generating Metrics\n(0%) Report generation canceled by user\n") << sig;
  }
}

}  // namespace
