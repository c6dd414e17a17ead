// The Ada analysis driver over a real Ada database on disk, with the other
// analyzer modules recorded: host messages and their stop rule, the parse
// loop and the fixed start and finish order, aborts, the reports and the
// metrics export.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/kenada_internal.h"
#include "ada/front/macro.h"
#include "ada/front/pp.h"
#include "cfront/host_recorder.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_proj.h"
#include "recording_modules.h"
#include "util/fil_tempdir.h"
#include "util/system/vlthome.h"

namespace {

// Each test gets a fresh temporary tree holding a home directory with an Ada standard file and a
// new Ada project database that stays open for the whole test; the recording modules and host
// stand in for the analyzer modules and the host.
class KenadaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Cleared once for the suite so that a value in the caller's environment cannot reach the
    // project code run by these tests.
    unsetenv("VLT_KDB_PROJECT_DEBUG");
    // Languages are installed once, before any test creates or opens a project.
    langInstall();
  }
  void SetUp() override {
    home_ = tmp_ / "home";
    // The home tree gets a standard.ads under its ada95 configuration directory;
    // FullReparseTakesTheWholeOrderAndMarksStandardFiles passes this same path so that the driver
    // reports it as a file of library "standard".
    tmp_.mkdir("home/conf/kenwise/ada/ada95");
    tmp_.write("home/conf/kenwise/ada/ada95/standard.ads", "package Standard is end Standard;\n");
    vlthomeSet(home_.c_str());
    db_ = tmp_ / "p.kda";
    // The project is created fresh inside the temporary tree and then opened; if either step
    // fails, the test stops here rather than analyzing without a database.
    ASSERT_EQ(adaProjCreate(db_.c_str(), 2, nullptr), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
    a_ = tmp_.write("a.adb", "procedure A is begin null; end A;\n");
  }
  // Closing the project database first keeps the temporary tree removable when the fixture is
  // destroyed.
  void TearDown() override {
    langProjDbClose();
    // A run the host stopped leaves the driver's stop flags set; the tests
    // that parse after this one must not find them.
    ada::kenada_state().stopped = 0;
    ada::kenada_state().parseStop = 0;
  }

  // The third argument stays 0 here; FullReparseTakesTheWholeOrderAndMarksStandardFiles passes 1
  // to run with no file list.
  int analyze(int reparse = 0) { return ada::kenada_Analyze(HostRecorder::callback, reparse, 0); }

  // The calls that start or finish a module of the parse, in order.
  std::vector<std::string> lifecycle() const {
    static const std::set<std::string> kNames = {
        "acInit",    "al_HashInit", "asymInit",      "cmmtInit",   "cntInit",     "alDBOpen",
        "expInit",   "asymOpenAllLibs", "parsInit",  "cmmtFinish", "cntFinish",   "lexFinish",
        "parsFinish", "asymFileReset", "asymFinish", "alDBClose",  "exp_Finish",  "ac_Finish"};
    std::vector<std::string> out;
    // rfind(prefix, 0) == 0 is a starts-with test; calls outside the lifecycle set, such as
    // yyparse, are dropped, and recorded order is kept.
    for (const std::string& c : modules_.calls)
      if (kNames.count(c) || c.rfind("lexInit", 0) == 0 || c.rfind("exp_LibraryCreate", 0) == 0) out.push_back(c);
    return out;
  }

  // Members are destroyed in reverse order, so the temporary tree outlives the recorders declared
  // after it.
  TempDir tmp_;
  AdaRecordingModules modules_;
  HostRecorder host_;
  std::string home_, db_, a_;
};

TEST_F(KenadaTest, ParseLoopReportsSkippedFilesAndClosesTheParse) {
  std::string missing = tmp_ / "missing.adb";
  // A missing file and a second copy of a_ make the loop report one file it cannot open and one
  // duplicate; only the first a_ gets parsed.
  modules_.order = {a_, missing, a_};
  EXPECT_EQ(analyze(), 0);
  // Two code 15 errors sit between the announcement of a_ and the three closing messages: a code
  // 11 for file "-" at 1.0, a code 11 at -1.0, and the code 18 success note.
  ASSERT_EQ(host_.codes(), (std::vector<int>{11, 14, 15, 15, 11, 11, 18}));
  const auto& m = host_.msgs;
  EXPECT_EQ(m[0].file, a_);
  EXPECT_FLOAT_EQ(m[0].fraction, 0.5f);
  EXPECT_EQ(m[2].text, "Can't open source file " + missing);
  EXPECT_EQ(m[2].file, a_);  // errors carry the file last announced
  EXPECT_EQ(m[3].text, "File " + a_ + " listed more than once in source list");
  EXPECT_EQ(m[4].file, "-");
  EXPECT_FLOAT_EQ(m[4].fraction, 1.0f);
  EXPECT_FLOAT_EQ(m[5].fraction, -1.0f);
  EXPECT_EQ(m[6].text, "Parsing completed successfully.");
  // One yyparse proves that neither the missing file nor the repeated a_ reached the parser.
  EXPECT_EQ(modules_.with("yyparse").size(), 1u);
  EXPECT_EQ(modules_.with("ord_ParseInOrder").size(), 1u);

  // Starts and finishes are not mirror images: the finishes run comment, count, lexer and parser
  // first, then the symbol tables, the store and the export, and ac_Finish comes last.
  EXPECT_EQ(lifecycle(), (std::vector<std::string>{
                             "acInit", "al_HashInit", "asymInit", "cmmtInit", "cntInit", "alDBOpen", "expInit",
                             "exp_LibraryCreate application", "asymOpenAllLibs", "lexInit 1", "parsInit",
                             "cmmtFinish", "cntFinish", "lexFinish", "parsFinish", "asymFileReset", "asymFinish",
                             "alDBClose", "exp_Finish", "ac_Finish"}));
}

TEST_F(KenadaTest, FullReparseTakesTheWholeOrderAndMarksStandardFiles) {
  std::string standard = home_ + "/conf/kenwise/ada/ada95/standard.ads";
  modules_.order = {standard, a_};
  // A reparse of 1 asks the ordering module for every file in the order, not only those needing a
  // parse.
  EXPECT_EQ(analyze(1), 0);
  EXPECT_EQ(modules_.with("ord_ParseAllInOrder").size(), 1u);
  ASSERT_GE(host_.msgs.size(), 3u);
  EXPECT_EQ(host_.msgs[0].code, 13);  // a file of library "standard"
  EXPECT_EQ(host_.msgs[2].code, 11);
  EXPECT_FLOAT_EQ(host_.msgs[2].fraction, 0.75f);
  host_.msgs.clear();
  // With the third argument set, no file is announced; only the two closing code 11 messages and
  // the success note go out.
  EXPECT_EQ(ada::kenada_Analyze(HostRecorder::callback, 1, 1), 0);  // no file list
  EXPECT_EQ(host_.codes(), (std::vector<int>{11, 11, 18}));
}

TEST_F(KenadaTest, EachParsedFileIsWrittenAndFinished) {
  std::string b = tmp_.write("b.adb", "procedure B is begin null; end B;\n");
  modules_.order = {a_, b};
  // fileHandles makes the recording modules hand out per-file handles, which turns on the
  // write-and-finish steps checked below.
  modules_.fileHandles = true;
  EXPECT_EQ(analyze(), 0);
  std::vector<std::string> perFile;
  for (const std::string& c : modules_.calls)
    if (c.rfind("expCompilation", 0) == 0 || c == "parsReset" || c == "yyparse" || c == "exp_CompilationEnd" ||
        c.rfind("cnt_EndFile", 0) == 0 ||
        c == "exp_FileStart" || c.rfind("kdbiWriteFile", 0) == 0 || c == "dec_Reset" || c == "acFileFinish" ||
        c == "cmmtReinit")
      perFile.push_back(c);
  // After each parse, the steps per file run in this fixed order; the recorder keeps the
  // arguments, such as the 10 given to kdbiWriteFile.
  std::vector<std::string> one = {"parsReset",        "yyparse",   "exp_CompilationEnd", "cnt_EndFile 0", "exp_FileStart",
                                  "kdbiWriteFile 10", "dec_Reset", "acFileFinish",       "cmmtReinit"};
  std::vector<std::string> expected = {"expCompilation " + a_};
  expected.insert(expected.end(), one.begin(), one.end());
  expected.push_back("expCompilation " + b);
  expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(perFile, expected);
}

TEST_F(KenadaTest, AWriterFailureEndsTheAnalysisWithItsStatus) {
  std::string b = tmp_.write("b.adb", "procedure B is begin null; end B;\n");
  modules_.order = {a_, b};
  modules_.fileHandles = true;
  modules_.writeStatus = 11;
  EXPECT_EQ(analyze(), 11);
  EXPECT_EQ(modules_.with("yyparse").size(), 1u);
  // The failure comes before dec_Reset of the first file, so b is never parsed, yet the modules
  // still finish through ac_Finish.
  EXPECT_FALSE(modules_.has("dec_Reset"));
  EXPECT_TRUE(modules_.has("ac_Finish"));
  EXPECT_EQ(host_.codes(), (std::vector<int>{11, 14}));  // no close of the parse, no success note
}

TEST_F(KenadaTest, OptionsReachTheModulesForTheRun) {
  const char* defines[] = {"DEBUG", "LEVEL=2"};
  // Defines, preprocessor kind, condition counting and parameter linking are project settings that
  // the driver reads when the run starts.
  adaProjSetDefines(defines, 2);
  adaProjSetPreprocKind(1);
  adaProjSetCplxCountConditions(1);
  adaProjSetLinkParams(1);
  int modeDuringRun = -1, debug = -1, level = -1;
  // onOrder runs while the analysis is under way, so the values it reads are those in force during
  // the run.
  modules_.onOrder = [&] {
    modeDuringRun = ada::ppModeGet();
    debug = ada::macroIsDefined("DEBUG");
    level = ada::macroCIsDefined("LEVEL");
  };
  EXPECT_EQ(analyze(), 0);
  EXPECT_EQ(modeDuringRun, 1);
  EXPECT_EQ(debug, 1);
  EXPECT_EQ(level, 1);
  // After the run, DEBUG is no longer defined, so macros set for one run do not reach later code.
  EXPECT_EQ(ada::macroIsDefined("DEBUG"), 0);  // released at the end of the run
  // Only presence is checked here, not order; each expected value depends on a setting made above
  // or on the project defaults.
  for (const char* call : {"adadecl_Init", "ord_LanguageSet 1", "kdbiLanguageSet 1", "kdbiLexingSet 1",
                           "cntCountForLoopsSet 1", "cntCountConditionsSet 1", "cntCountExcpHandlersSet 1",
                           "expRefRecordCompsSet 0", "asymFreeUnneededSet 0", "ord_FreeUnneededSet 0",
                           "decLinkParamsSet 1", "adadecl_Finish"})
    EXPECT_TRUE(modules_.has(call)) << call;
}

TEST_F(KenadaTest, StopFromTheFirstCallbackParsesNothing) {
  modules_.order = {a_};
  int phase = -1;
  // Calling adaCheckAbortState from within the callback is what stops the run; the phase is kept
  // from the first message only.
  host_.react = [&](const HostMsg&) {
    if (phase < 0) phase = ada::adaCheckAbortState();
  };
  modules_.onOrder = [&] {
    // The stop comes while the order is being built, so every later message is offered while the
    // driver is stopped.
    ada::kenada_MsgOrderFile();  // the first message: the host stops the run
    // While stopped only codes 2, 3 and 19 go out.
    ada::kenada_MsgOpenFailed("x");
    ada::kenada_MsgStandardInvalid("/std");
    ada::kenada_MsgProgress(1, 0.1f);
    ada::kenada_MsgCircular("c.adb");
    ada::kenada_MsgOrderError("e.adb", 3, "bad");
    ada::kenada_MsgNoStandard();
    ada::kenada_MsgOrderFileStandard();
    ada::kenada_MsgOrderDone();
    ada::kenada_MsgParse("p.adb", 0.5f);
    ada::kenada_MsgParseStandard("s.adb", 0.5f);
    ada::kenada_MsgFileDone();
    ada::kenada_MsgError("err", 1);
    ada::kenada_MsgUnitNeeded("u.adb", "P.Q-spec");
    ada::kenada_MsgNote("note", 1, 0);
    ada::kenada_MsgReportLine("line", 1, 0);
    ada::kenada_MsgReportSection("section", 1, 0);
    ada::kenada_MsgReportFile("file");
  };
  // A stopped analysis returns 33.
  EXPECT_EQ(analyze(), 33);
  EXPECT_EQ(phase, ada::KENADA_PHASE_ORDER);
  // The code 2 message is the one for the invalid standard and carries "/std" as its file; code 19
  // comes from the report-file message, as in StoppedReportsAnswer33.
  EXPECT_EQ(host_.codes(), (std::vector<int>{7, 2, 3, 19}));
  EXPECT_EQ(host_.msgs[1].file, "/std");
  // A stop in the order phase is passed on to the ordering module, while the parse modules are
  // never started.
  EXPECT_TRUE(modules_.has("ord_AbortFlagSet"));
  EXPECT_FALSE(modules_.has("yyparse"));
  EXPECT_FALSE(modules_.has("acInit"));
  // Once the run is over, the phase reads as idle.
  EXPECT_EQ(ada::adaCheckAbortState(), ada::KENADA_PHASE_IDLE);  // outside a run: nothing
}

TEST_F(KenadaTest, StopDuringTheParseEndsAfterTheFile) {
  std::string b = tmp_.write("b.adb", "procedure B is begin null; end B;\n");
  modules_.order = {a_, b};
  // Stopping at the first file announcement, in the parse phase, lets that file finish but leaves
  // b unparsed, and no closing messages follow.
  host_.react = [&](const HostMsg& m) {
    if (m.code == 11) {
      EXPECT_EQ(ada::adaCheckAbortState(), ada::KENADA_PHASE_PARSE);
    }
  };
  EXPECT_EQ(analyze(), 33);
  EXPECT_EQ(host_.codes(), (std::vector<int>{11}));
  EXPECT_EQ(modules_.with("yyparse").size(), 1u);
  // A stop in the parse phase does not reach the ordering module's abort flag, yet the module
  // finish still runs.
  EXPECT_FALSE(modules_.has("ord_AbortFlagSet"));
  EXPECT_TRUE(modules_.has("ac_Finish"));
}

TEST_F(KenadaTest, AFatalModuleErrorStopsAfterTheCurrentFile) {
  std::string b = tmp_.write("b.adb", "procedure B is begin null; end B;\n");
  modules_.order = {a_, b};
  // The module error comes during the parse of a_, which finishes; b is skipped, and the parse
  // still closes normally.
  modules_.onParse = [] { ada::adadb_CBError("boom"); };
  EXPECT_EQ(analyze(), 0);
  EXPECT_EQ(modules_.with("yyparse").size(), 1u);
  // The error and the aborting note are tagged with a_, come before the code 14 of that file, and
  // are followed by the usual closing messages with a result of 0.
  ASSERT_EQ(host_.codes(), (std::vector<int>{11, 15, 15, 14, 11, 11, 18}));
  EXPECT_EQ(host_.msgs[1].text, "ERROR: boom");
  EXPECT_EQ(host_.msgs[1].file, a_);
  EXPECT_EQ(host_.msgs[2].text, "*** PARSER ABORTING EXECUTION ***");
}

TEST_F(KenadaTest, AnAbortedParseAnswers33AndFinishesWhatStarted) {
  modules_.order = {a_};
  // asymInit fails with status 8, so only the modules started before it are finished, and
  // ac_Finish closes them.
  modules_.asymInitStatus = 8;
  EXPECT_EQ(analyze(), 33);
  ASSERT_EQ(host_.codes(), (std::vector<int>{15, 15}));
  EXPECT_EQ(host_.msgs[0].text, "Abnormal parser termination in adadb: error status 8");
  EXPECT_EQ(host_.msgs[1].text, "ERROR: symbol tables failed");
  EXPECT_EQ(lifecycle(), (std::vector<std::string>{"acInit", "al_HashInit", "asymInit", "ac_Finish"}));
}

// The store close fails after a full parse; the closing code 11 messages go out, but the success
// note is replaced by an abort message.
TEST_F(KenadaTest, AFailingStoreCloseAbortsButEveryModuleFinishes) {
  modules_.order = {a_};
  modules_.alDBCloseStatus = 5;
  EXPECT_EQ(analyze(), 33);
  EXPECT_EQ(host_.codes(), (std::vector<int>{11, 14, 11, 11, 15}));
  // The message gives status 2, not the 5 returned by alDBClose.
  EXPECT_EQ(host_.msgs.back().text, "Abnormal parser termination in adadb: error status 2");
  EXPECT_TRUE(modules_.has("exp_Finish"));
  EXPECT_TRUE(modules_.has("ac_Finish"));
}

TEST_F(KenadaTest, MissingStandardFilesOfAConfiguredDirectory) {
  std::string mystd = tmp_ / "mystd";
  tmp_.mkdir("mystd");
  tmp_.write("mystd/standard.ads", "package Standard is end Standard;\n");
  // The project now points at mystd for its standard files; removing that directory leaves it
  // missing when the run starts.
  adaProjDeleteStandardFiles(mystd.c_str());  // the project now uses mystd
  std::filesystem::remove_all(mystd);
  modules_.order = {a_};
  // A host that stops after an error, as the publishing run does.
  host_.react = [](const HostMsg& m) {
    if (m.code == 2) ada::adaCheckAbortState();
  };
  EXPECT_EQ(analyze(), 33);
  // Only the code 2 message goes out; it names the directory, and the parse never starts.
  ASSERT_EQ(host_.codes(), (std::vector<int>{2}));
  EXPECT_EQ(host_.msgs[0].file, mystd);
  EXPECT_FALSE(modules_.has("yyparse"));
}

TEST_F(KenadaTest, ReportsAreConfiguredInOrder) {
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  adaProjGetReports(&titles, &flags, &count);
  std::vector<std::string> names(titles, titles + count);
  // Every report the project lists is switched off except these two, so only they reach
  // ada_reportEnable.
  for (const std::string& t : names)
    adaProjSetReportEnabled(t.c_str(), t == "Data Dictionary" || t == "File Metrics");
  adaProjSetHtml(1);
  adaProjSetHtmlDir("site");
  adaProjSetHtmlOption(7);
  adaProjSetHtmlSplit(40);
  adaProjSetReport(1);
  adaProjSetSep(1);
  adaProjSetSepPrefix("out/rep");
  adaProjSetText(1);
  adaProjSetTextFile("all.txt");
  adaProjSetCommentStyle(1);
  adaProjSetRepProfiles(0);
  const char* mains[] = {"Main", "Other"};
  adaProjSetMains(mains, 2);
  EXPECT_EQ(ada::kenadaReport(HostRecorder::callback), 0);
  // Settings do not all pass through unchanged: the separate-file prefix arrives split after its
  // last slash, comment style 1 arrives as 2, and a profiles setting of 0 arrives as 1; the report
  // runs last.
  EXPECT_EQ(modules_.calls,
            (std::vector<std::string>{
                "ada_report_InitOnce", "ada_reportSelect 0", "ada_reportEnable Data Dictionary",
                "ada_reportEnable File Metrics", "ada_reportSetHtml site 0 40", "ada_reportSetSeparate out/ rep",
                "ada_reportSetText all.txt", "ada_reportSetCommentStyle 2", "ada_reportSetDate 1",
                "ada_reportSetEmptyInv 0", "ada_reportSetFullnames 0", "ada_reportSetFullFilenames 0",
                "ada_reportSetMaxInvSubtrees 1", "ada_reportSetMaxWithSubtrees 1", "ada_reportSetXrefDetailed 0",
                "ada_reportSetXrefDotRef 1", "ada_reportSetRedundantWithsUnneeded 0",
                "ada_reportSetUnusedSubtrees 0", "ada_reportSetProfiles 1", "ada_reportAddMain Main",
                "ada_reportAddMain Other", "adaReport_Run"}));
  // The phase goes back to idle once a report run ends.
  EXPECT_EQ(ada::kenada_Phase(), ada::KENADA_PHASE_IDLE);
}

TEST_F(KenadaTest, StoppedReportsAnswer33) {
  adaProjSetHtml(0);
  modules_.onReportRun = [] {
    ada::kenada_MsgReportSection("first", 0, 0.1f);
    ada::kenada_MsgReportSection("second", 0, 0.2f);
    ada::kenada_MsgReportLine("title", 1000, 0.2f);
    ada::kenada_MsgReportFile("/out/x.txt");
  };
  // Stopping at the first section message (code 20) drops the second section and the line; the
  // report-file message still goes out, and the report module gets ada_reportStop.
  host_.react = [](const HostMsg& m) {
    if (m.code == 20) {
      EXPECT_EQ(ada::adaCheckAbortState(), ada::KENADA_PHASE_REPORT);
    }
  };
  EXPECT_EQ(ada::kenadaReport(HostRecorder::callback), 33);
  EXPECT_EQ(host_.codes(), (std::vector<int>{20, 19}));
  EXPECT_TRUE(modules_.has("ada_reportStop"));
  host_.react = nullptr;
  host_.msgs.clear();
  modules_.onReportRun = [] { ada::kenada_MsgReportSection("again", 0, 0.1f); };
  // The stop of the previous run is not carried over: a new report run sends its section and
  // returns 0.
  EXPECT_EQ(ada::kenadaReport(HostRecorder::callback), 0);  // the next run starts unstopped
  EXPECT_EQ(host_.codes(), (std::vector<int>{20}));
}

TEST_F(KenadaTest, MetricsExportTakesItsOptions) {
  adaProjSetExportMetricsFile("m.csv");
  adaProjSetExportMetricsTitles(0);
  adaProjSetExportMetricsFuncLines(1);
  EXPECT_EQ(ada::kenadaExportMetrics(HostRecorder::callback), 0);
  // The CSV exporter gets its four flags first and the export call with the file name last.
  EXPECT_EQ(modules_.calls, (std::vector<std::string>{"adaMetricsCsvSetFullFilenames 0", "adaMetricsCsvSetTitles 0",
                                                      "adaMetricsCsvSetFuncFilenames 0", "adaMetricsCsvSetFuncLines 1",
                                                      "adaMetricsCsvExport m.csv"}));
}

}  // namespace
