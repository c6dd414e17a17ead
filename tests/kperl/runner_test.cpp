// Scripts run by a runner in the process's one interpreter: outcomes, the
// cancel protocol, the host functions and their usage texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kperl/kperl.h"
#include "kperl/perl_kenwise.h"
#include "util/system/fil.h"
#include "kperl_test_support.h"

namespace {

using kperltest::ScriptTest;

// Runs Perl scripts through the ScriptTest fixture, whose runner records messages, host calls and
// progress state, and whose Run writes a script as s.pl in the temporary directory and leaves any
// failure text in error. The tests cover how scripts end (die, exit, errors), how argument text,
// working directory and script path reach a script, and the cancel flags (cancel, cancelOnce,
// cancelPending, progressOpen) and how progress reports answer them. They also cover host
// functions with and without a runner or editor context, document lines that outlive a script,
// module classes, checksums, usage texts and the registered function table. Tests that call
// script_run directly first install the runner with ScriptRunner::SetCurrent and put the previous
// one back afterwards, because script_run acts on the current runner.
TEST(Interpreter, OneInterpreterWithTheInstallationDirectoriesLast) {
  PerlInterpreter* first = kperltest::perl();
  ASSERT_NE(first, nullptr) << kdbperl_error();
  EXPECT_EQ(kdbperl_get(), first);
  EXPECT_TRUE(kdbperl_error().empty());
  EXPECT_EQ(kperlModuleDir(), kperlPerlDir() + "/VLT");
}

TEST_F(ScriptTest, IncludeDirectoriesFollowPerlsOwn) {
  ASSERT_EQ(Run("Kenwise::Api::print(join(\"\\n\", @INC));"), 0) << error;
  // The expected tail starts with a newline, so it can only match the last two whole @INC entries,
  // the module directory and then the Perl directory, and not the end of some longer entry.
  std::string expectedEnd(1, '\n');
  expectedEnd.append(kperlModuleDir()).append(1, '\n').append(kperlPerlDir());
  ASSERT_GT(runner.messages.size(), expectedEnd.size());
  EXPECT_EQ(runner.messages.substr(runner.messages.size() - expectedEnd.size()), expectedEnd);
  // This only checks that the joined list does not begin with the text "perl", so at least one
  // other directory comes before the installation ones.
  EXPECT_NE(runner.messages.find("perl"), 0u) << "Perl's own directories come first";
}

TEST_F(ScriptTest, OutcomesOfScripts) {
  struct Case {
    const char* script;
    int result;
    const char* error;  // the start of the error text
  } cases[] = {
      {"Kenwise::Api::print('ok');", 0, ""},
      {"die \"boom\\n\";", 1, "boom\n"},
      {"my $x = ;", 1, "syntax error at "},
      {"exit;", 0, ""},
      {"exit 0;", 0, ""},
      {"exit 2;", 1, ""},  // names the status, below
      {"CORE::exit(3);", 1, ""},
      {"CORE::exit(0);", 0, ""},
      {"Kenwise::Api::no_such_function();", 1, "Undefined subroutine &Kenwise::Api::no_such_function"},
      // An error whose text is "0" is false by Perl's rules: success.
      {"package Zero; use overload '\"\"' => sub { '0' }, fallback => 1; die bless {}, 'Zero';", 0, ""},
  };
  // rfind(prefix, 0) == 0 is a prefix test; the cases with an empty error prefix would always pass
  // it, so for them only the result is checked.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.result) << c.script << "\n" << error;
    if (c.result) {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << "\n" << error;
    }
  }
  // Run writes each script to dir/s.pl, and a nonzero exit status is reported under that path.
  std::string path = (dir / "s.pl");
  // Any nonzero exit status, whether from exit or CORE::exit, counts as a failure, and the error
  // text names the actual status.
  EXPECT_EQ(Run("exit 2;"), 1);
  EXPECT_EQ(error, path + ": exit status 2\n");
  EXPECT_EQ(Run("CORE::exit(7);"), 1);
  EXPECT_EQ(error, path + ": exit status 7\n");
  // The interpreter stays usable after every kind of failure.
  EXPECT_EQ(Run("Kenwise::Api::print('still ' . Kenwise::Api::version());"), 0) << error;
  // The version text was checked before the message buffer was cleared, so any earlier output may
  // still be in front of it; find is used for that reason.
  EXPECT_NE(runner.messages.find("still 410"), std::string::npos);
}

TEST_F(ScriptTest, MissingScriptAndEmptyPath) {
  // A missing file fails with 1 and the error names the file.
  EXPECT_EQ(runner.Run((dir / "none.pl").c_str(), nullptr, &error), 1);
  EXPECT_NE(error.find("none.pl"), std::string::npos) << error;
  // An empty or null path fails before any lookup, even when the error pointer is null.
  EXPECT_EQ(script_run("", nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(script_run(nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(ScriptTest, ArgumentsWorkingDirectoryAndScriptPath) {
  std::string sub = dir.mkdir("work");
  std::string path = Script("args.pl",
                            "use Cwd; Kenwise::Api::print(join('|', map { \"[$_]\" } @ARGV) . ' ' . getcwd() . ' '"
                            " . Kenwise::Api::gui_script());");
  ScriptRunner* before = ScriptRunner::SetCurrent(&runner);
  std::string cwd = filCwd();
  // The argument text is split as in kperlSplitArgs: the double space after the quoted word yields
  // an empty third argument. Because script_run sets no script path, gui_script returns empty text
  // and the messages end in a space.
  ASSERT_EQ(script_run(path.c_str(), "a \"b c\"  d", sub.c_str(), &error), 0) << error;
  // The fake sub directory is compared in canonical form because getcwd inside the script reports
  // the resolved path.
  EXPECT_EQ(runner.messages, "[a]|[b c]|[]|[d] " + std::filesystem::canonical(sub).string() + " ");
  EXPECT_EQ(std::string(filCwd()), cwd) << "the working directory is restored";
  ScriptRunner::SetCurrent(before);

  runner.messages.clear();
  // With null argument text @ARGV is empty, so the joined part is empty and the message starts
  // with a space. The working directory is the test's own.
  ASSERT_EQ(runner.Run(path.c_str(), nullptr, &error), 0) << error;
  EXPECT_EQ(runner.messages, " " + cwd + " " + path) << "Run passes its path to gui_script";
  // The script path is set only while Run executes and is cleared afterwards.
  EXPECT_EQ(runner.ScriptPath(), nullptr);
  EXPECT_EQ(ScriptRunner::Current(), before) << "Run restores the previous runner";
}

TEST_F(ScriptTest, BuiltinScriptsLiveBelowTheModuleDirectory) {
  TempDir home;
  home.mkdir("conf");
  home.mkdir("bin/Perl/VLT/Reports");
  home.write("bin/Perl/VLT/Reports/r.pl", "Kenwise::Api::print('report ' . scalar(@ARGV));");
  // The fixture home makes builtin names resolve under home/bin/Perl/VLT, so "Reports/r.pl" finds
  // the file written above.
  vlthomeSet(home.path.c_str());
  ScriptRunner* before = ScriptRunner::SetCurrent(&runner);
  int result = runBuiltinScript("Reports/r.pl", "x y", nullptr, &error);
  ScriptRunner::SetCurrent(before);
  // The home directory and the runner are restored before any expectation, so a failing check
  // cannot leave the fixture home in place for later tests.
  vlthomeSet(KW_BINARY_DIR);
  EXPECT_EQ(result, 0) << error;
  EXPECT_EQ(runner.messages, "report 2");
  // An empty builtin name fails even with null arguments and a null error pointer.
  EXPECT_EQ(runBuiltinScript("", nullptr, nullptr, nullptr), 1);
}

TEST_F(ScriptTest, CancelWithoutProgressDiesOnce) {
  runner.cancel = true;
  // With no progress display open, the first host call dies with the cancel text and eval catches
  // it. The next two calls go through, so the output is the cancel text once, then two empty
  // brackets.
  ASSERT_EQ(Run("for my $i (1 .. 3) { eval { Kenwise::Api::version() }; Kenwise::Api::print(\"[$@]\"); }"), 0)
      << error;
  EXPECT_EQ(runner.messages, "[Canceled by user\n][][]") << "dies once; the pending flag stays set";
  EXPECT_TRUE(runner.cancelPending);

  // A cancel that is not caught ends the script with exactly that text.
  ASSERT_EQ(Run("Kenwise::Api::print('x');"), 1);
  EXPECT_EQ(error, "Canceled by user\n");
}

TEST_F(ScriptTest, CancelWithProgressOpenAnswersTheNextProgressReport) {
  ASSERT_EQ(Run("my $a = Kenwise::Api::gui_progress_bar(10, 1, 'start');\n"
                "$main::runner_cancel = 1;\n"
                "Kenwise::Api::print(\"a=$a \");\n"),
            0)
      << error;
  // The progress call is recorded with its percent, allow-cancel flag and text, and it leaves the
  // display marked open.
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"progress 10 1 start"}));
  EXPECT_TRUE(runner.progressOpen);

  // The host asks to stop while progress is shown: the next call closes the
  // display and goes on; the next progress report answers 1.
  runner.cancel = true;
  runner.cancelOnce = true;
  runner.calls.clear();
  runner.messages.clear();
  std::string script =
      "my $v = Kenwise::Api::version();\n"
      "my $b = Kenwise::Api::gui_progress_bar(20);\n"
      "Kenwise::Api::print(\"v=$v b=$b\");\n";
  std::string path = Script("p.pl", script);
  // progressOpen is set directly, so the next cancel finds the display open and takes the
  // close-and-continue path instead of dying.
  runner.progressOpen = true;
  ScriptRunner* before = ScriptRunner::SetCurrent(&runner);
  ASSERT_EQ(script_run(path.c_str(), nullptr, nullptr, &error), 0) << error;
  ScriptRunner::SetCurrent(before);
  EXPECT_EQ(runner.messages, "v=410 b=1");
  // Both host calls are recorded as a close report followed by "taken", with no "progress 20"
  // entry. version still returns its value and the progress call answers 1.
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"progress -1 0 -", "taken", "progress -1 0 -", "taken"}));
  EXPECT_FALSE(runner.cancelPending);
}

TEST_F(ScriptTest, ProgressAnswersAndClosing) {
  runner.progressAnswer = 3;
  ASSERT_EQ(Run("Kenwise::Api::print(Kenwise::Api::gui_progress_bar(50) . ' ');"
                "Kenwise::Api::print(Kenwise::Api::gui_progress_bar(-1));"),
            0)
      << error;
  // gui_progress_bar returns the runner's progressAnswer whatever the percent, so both calls print
  // 3.
  EXPECT_EQ(runner.messages, "3 3");
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"progress 50 0 -", "taken", "progress -1 0 -", "taken"}));
  EXPECT_FALSE(runner.progressOpen) << "a negative percent closes the display";

  // After the display was closed, a cancel ends the script again.
  runner.progressAnswer = 0;
  runner.cancel = true;
  // With the display closed and cancel set, the first host call dies and the uncaught cancel fails
  // the script.
  EXPECT_EQ(Run("Kenwise::Api::gui_yield();"), 1);
  EXPECT_EQ(error, "Canceled by user\n");
}

TEST_F(ScriptTest, HostFunctionsWithoutAHost) {
  std::string path = Script("h.pl",
                            "my @r = map { defined $_ ? $_ : 'undef' } (\n"
                            "  scalar(Kenwise::Api::gui_progress_bar(50)), scalar(Kenwise::Api::gui_script()),\n"
                            "  scalar(Kenwise::Api::gui_db()), Kenwise::Api::gui_active(),\n"
                            "  scalar(Kenwise::Api::gui_line()), scalar(Kenwise::Api::gui_word()),\n"
                            "  scalar(Kenwise::Api::gui_do_command()), scalar(Kenwise::Api::gui_flush()),\n"
                            "  scalar(Kenwise::Api::gui_open_files()));\n"
                            "my @y = Kenwise::Api::gui_yield();\n"
                            "Kenwise::Api::print(join(',', @r, scalar(@y)) . \"\\n\");\n");
  testing::internal::CaptureStdout();
  // No runner is made current here, so every host function has nothing to ask. They give undef,
  // except gui_active (0) and gui_yield (an empty list, hence the final 0).
  int result = script_run(path.c_str(), nullptr, nullptr, &error);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(result, 0) << error;
  EXPECT_EQ(out, "undef,undef,undef,0,undef,undef,undef,undef,undef,0\n")
      << "without a runner print writes to standard output";
}

class FakeEditor : public ApiEditorContext {
 public:
  int Column() override { return 7; }
  int Line() override { return 12; }
  const char* Word() override { return "main"; }
  const char* Selection() override { return nullptr; }
  std::vector<std::string> OpenFiles() override { return {"a.c", "b.h"}; }
  void DoCommand(const char* command, KdbEntity* entity) override {
    // Each command is recorded with " entity" or " none" depending on whether a native entity
    // pointer arrived.
    commands.push_back(std::string(command) + (entity ? " entity" : " none"));
  }
  std::vector<std::string> commands;
};

TEST_F(ScriptTest, EditorContextAnswers) {
  FakeEditor editor;
  ApiEditorContext* before = apiSetEditorContext(&editor);
  // Kenwise::Ent->new(0) and the plain number 5 both reach DoCommand without an entity, so both
  // record "none". A call with no arguments dies with the usage text, which eval catches and
  // prints after '|'.
  int result = Run(
      "my $s = Kenwise::Api::gui_selection();\n"
      "Kenwise::Api::print(join(',', Kenwise::Api::gui_active(), Kenwise::Api::gui_line(),\n"
      "  Kenwise::Api::gui_column(), Kenwise::Api::gui_word(), defined $s ? $s : 'undef',\n"
      "  Kenwise::Api::gui_entity(), Kenwise::Api::gui_open_files()));\n"
      "Kenwise::Api::gui_do_command('show', Kenwise::Ent->new(0));\n"
      "Kenwise::Api::Gui::do_command('plain', 5);\n"
      "eval { Kenwise::Api::gui_do_command() }; Kenwise::Api::print(\"|$@\");\n");
  EXPECT_EQ(apiSetEditorContext(before), &editor);
  ASSERT_EQ(result, 0) << error;
  EXPECT_EQ(runner.messages.substr(0, runner.messages.find('|')), "1,12,7,main,undef,0,a.c,b.h");
  EXPECT_EQ(runner.messages.find("|Usage: Kenwise::Api::Gui::do_command(cmd [,entity]) at "),
            runner.messages.find('|'));
  EXPECT_EQ(editor.commands, (std::vector<std::string>{"show none", "plain none"}));
}

TEST_F(ScriptTest, DocumentLinesAreShared) {
  ASSERT_EQ(Run("sub show { Kenwise::Api::print(join('+', @_) . ';') }\n"
                "show(scalar(my @x = Kenwise::Api::doc_header(42)));\n"
                "show(Kenwise::Api::doc_header(0, 'h1', 'h2'));\n"
                "show(Kenwise::Api::doc_header(1));\n"
                "show(Kenwise::Api::doc_header(1, 'h3'));\n"
                "show(Kenwise::Api::doc_header(1));\n"
                "show(Kenwise::Api::doc_footer(1, 'f'), '/', Kenwise::Api::doc_tags(1));\n"),
            0)
      << error;
  // The values are read back in order: doc_header(42) gives an empty list (count 0). Setting h1,h2
  // on database 0 returns the previous, empty, lines. Reading database 1 returns h1+h2, so the
  // database number does not separate the lines. Setting h3 returns the old h1+h2, and the next
  // read gives h3. Setting the footer returns its empty previous value, and the tags are empty,
  // leaving only "/".
  EXPECT_EQ(runner.messages, "0;;h1+h2;h1+h2;h3;/;");
  // The lines outlive the script: a later script sees them.
  runner.messages.clear();
  ASSERT_EQ(Run("Kenwise::Api::print(join('+', Kenwise::Api::doc_footer(1)));"), 0) << error;
  EXPECT_EQ(runner.messages, "f");
}

TEST_F(ScriptTest, ModuleClasses) {
  // $e->new('12x') builds a new Ent whose id is the numeric value 12, and new() with no id gives
  // 0. Probe inherits from Kenwise::Owned: its _free names main::freed, which is called with the
  // id only for the nonzero handle when it leaves scope.
  ASSERT_EQ(Run("use Kenwise::Ent; use Kenwise::Ref;\n"
                "my $e = Kenwise::Ent->new(3); my $c = $e->new('12x');\n"
                "Kenwise::Api::print(join(' ', ref($e), $$e, $e->id, ref($c), $c->id, Kenwise::Ent->new()->id));\n"
                "package Probe; our @ISA = ('Kenwise::Owned'); sub _free { 'main::freed' }\n"
                "package main; sub freed { Kenwise::Api::print(\" freed $_[0]\") }\n"
                "{ my $o = Probe->new(5); my $none = Probe->new(0); }\n"
                "my $r = Kenwise::Ref->new(8); undef $r;\n"
                "Kenwise::Api::print(defined Kenwise::Api::Gui::db() ? ' db' : ' none');\n"),
            0)
      << error;
  // "freed 5" appears once and there is nothing for handle 0. Undefining the Ref adds no output,
  // and gui db is undefined without a host.
  EXPECT_EQ(runner.messages, "Kenwise::Ent 3 3 Kenwise::Ent 12 0 freed 5 none")
      << "an owned handle is freed once; a Ref without the native function dies quietly";
}

TEST_F(ScriptTest, ChecksumAndVersion) {
  ASSERT_EQ(Run("Kenwise::Api::print(join(' ', Kenwise::Api::util_checksum('abc'),\n"
                "  Kenwise::Api::util_checksum('abc', 8), Kenwise::Api::util_checksum('abc', 0),\n"
                "  Kenwise::Api::util_checksum('abc', 40), Kenwise::Util::checksum(''),\n"
                "  Kenwise::Api::version()));"),
            0)
      << error;
  // The digests are uppercase hex MD5 of 'abc' and of the empty text. A length of 8 truncates to
  // eight digits, while 0 and 40 both give all 32.
  EXPECT_EQ(runner.messages,
            "900150983CD24FB0D6963F7D28E17F72 90015098 900150983CD24FB0D6963F7D28E17F72 "
            "900150983CD24FB0D6963F7D28E17F72 D41D8CD98F00B204E9800998ECF8427E 410");
}

TEST_F(ScriptTest, UsageTexts) {
  struct Case {
    const char* call;
    const char* usage;
  } cases[] = {
      {"Kenwise::Api::print()", "Usage: Kenwise::Api::print(string)"},
      {"Kenwise::Api::print(1, 2)", "Usage: Kenwise::Api::print(string)"},
      {"Kenwise::Api::version(1)", "Usage: Kenwise::Api::version"},
      {"Kenwise::Util::checksum()", "Usage: Kenwise::Util::checksum(text[,cksumlen])"},
      {"Kenwise::Api::util_checksum(1, 2, 3)", "Usage: Kenwise::Util::checksum(text[,cksumlen])"},
      {"Kenwise::Api::doc_header()", "Usage: Kenwise::Api::doc_header($db [, @array])"},
      {"Kenwise::Api::doc_tags()", "Usage: Kenwise::Api::doc_tags($db [, @array])"},
      {"Kenwise::Api::doc_footer()", "Usage: Kenwise::Api::doc_footer($db [, @array])"},
      {"Kenwise::Api::gui_progress_bar()",
       "Usage: Kenwise::Api::Gui::progress_bar(percent [,allow_cancel [,text]])"},
      {"Kenwise::Api::gui_progress_bar(1, 2, 3, 4)",
       "Usage: Kenwise::Api::Gui::progress_bar(percent [,allow_cancel [,text]])"},
      {"Kenwise::Api::gui_disable_cancel(1)", "Usage: Kenwise::Api::Gui::disable_cancel()"},
      {"Kenwise::Api::gui_flush(1)", "Usage: Kenwise::Api::gui_flush()"},
      {"Kenwise::Api::gui_yield(1)", "Usage: Kenwise::Api::gui_yield()"},
      {"Kenwise::Api::gui_script(1)", "Usage: Kenwise::Api::gui_script()"},
      {"Kenwise::Api::gui_db(1)", "Usage: Kenwise::Api::gui_db()"},
      {"Kenwise::Api::gui_active(1)", "Usage: Kenwise::Api::gui_active()"},
      {"Kenwise::Api::gui_column(1)", "Usage: Kenwise::Api::gui_column()"},
      {"Kenwise::Api::gui_line(1)", "Usage: Kenwise::Api::gui_line()"},
      {"Kenwise::Api::gui_entity(1)", "Usage: Kenwise::Api::gui_entity()"},
      {"Kenwise::Api::gui_file(1)", "Usage: Kenwise::Api::gui_file()"},
      {"Kenwise::Api::gui_filename(1)", "Usage: Kenwise::Api::gui_filename()"},
      {"Kenwise::Api::gui_selection(1)", "Usage: Kenwise::Api::gui_selection()"},
      {"Kenwise::Api::gui_word(1)", "Usage: Kenwise::Api::gui_word()"},
      {"Kenwise::Api::gui_open_files(1)", "Usage: Kenwise::Api::gui_open_files()"},
      {"Kenwise::Api::object(1, 2)", "not enough args to Kenwise::Api::object()"},
  };
  for (const Case& c : cases) {
    // Each wrong argument count must make the script fail. Several usage texts name the Gui:: or
    // Util:: form rather than the alias that was called.
    EXPECT_EQ(Run(std::string(c.call) + ";"), 1) << c.call;
    // The usage text must be followed by " at ", where Perl appends the script location.
    EXPECT_EQ(error.rfind(std::string(c.usage) + " at ", 0), 0u) << c.call << ": " << error;
  }
}

TEST(ApiTable, NamesInRegistrationOrder) {
  const std::vector<const char*>& names = apiFunctionNames();
  // The count and the fixed positions follow registration order, so adding, removing or reordering
  // a registration changes these expectations.
  ASSERT_EQ(names.size(), 110u);
  EXPECT_STREQ(names.front(), "db_check_comm_assoc");
  EXPECT_STREQ(names[16], "doc_header");
  EXPECT_STREQ(names[97], "print");
  EXPECT_STREQ(names.back(), "visio_quit");
  // Lookup by name is checked for the functions the other tests use.
  for (const char* name : {"print", "gui_progress_bar", "doc_footer", "util_checksum", "version"})
    EXPECT_TRUE(apiFunctionRegistered(name)) << name;
}

}  // namespace
