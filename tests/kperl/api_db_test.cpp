// Kenwise::Api over a real database: a small C project analysed by the
// built kenc, read by scripts in the embedded interpreter (in this process,
// and through kperl_run as a user runs it).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_metric.h"
#include "kperl/kperl_handles.h"
#include "kperl/kperl_infodump.h"
#include "kperl/perl_kenwise.h"
#include "kperl_test_support.h"
#include "lang/lang_profiles.h"

namespace {

// compute calls add and helper; add and helper call twice. The tab before
// add's return and the comment before it are there for the lexer and the
// comments.
const char* const kSourceA =
    "#include \"b.h\"\n"
    "/* adds two */\n"
    "static int add(int x, int y)\n"
    "{\n"
    "\treturn x + twice(y);\n"
    "}\n"
    "\n"
    "int compute(int n)\n"
    "{\n"
    "  int total = 0;\n"
    "  for (int i = 0; i < n; i++)\n"
    "    total = add(total, helper(i));\n"
    "  return total;\n"
    "}\n";
// helper multiplies by LIMIT, a macro defined only in b.h. So the LIMIT entity's value has to come
// from the header, and twice ends up called both from add in a.c and from helper here.
const char* const kSourceB =
    "#include \"b.h\"\n"
    "int twice(int v) { return v + v; }\n"
    "int helper(int v) { return twice(v) * LIMIT; }\n";
// Declares helper and twice so that a.c can call them. LIMIT is written with extra spaces after
// its name, yet EntityFunctions expects ent_value to give just "42".
const char* const kHeaderB =
    "int helper(int v);\n"
    "int twice(int v);\n"
    "#define LIMIT   42\n";
// A function with an exception specification carries the "Inline" mark.
const char* const kSourceC = "int guarded(int v) throw() { return v; }\n";

// The project, analysed once for every test of this file.
kperltest::AnalysedProject& project() {
  // A function-local static, so the four files are analysed on the first call and the result is
  // shared by every later test in the process. Tests check its error field before they use the
  // database.
  static kperltest::AnalysedProject analysed({{"a.c", kSourceA}, {"b.c", kSourceB}, {"b.h", kHeaderB}, {"c.cpp", kSourceC}});
  return analysed;
}

// Scripts run in this process on the open project.
class ApiDbTest : public kperltest::ScriptTest {
 protected:
  // The order matters: the base fixture is set up first, then analysis success is asserted, then
  // languages are installed before the database is opened. Every test of this fixture starts with
  // the project's database open.
  void SetUp() override {
    kperltest::ScriptTest::SetUp();
    // A failed assertion in SetUp stops the test before it runs against a missing database.
    ASSERT_EQ(project().error, "");
    langInstall();
    // kdbDbOpen returns 0 on success.
    ASSERT_EQ(kdbDbOpen(project().db.c_str()), 0);
  }
  void TearDown() override {
    // Guarded because some tests close the database themselves, as AFailedOpenLeavesNoDatabase and
    // HandlesGoWithTheDatabase do.
    if (kdbDbIsOpen()) kdbDbClose();
  }

  // The script's printed output; a failure is reported with Perl's text.
  std::string Out(const std::string& script) {
    // Cleared so the result holds only this script's output and not that of an earlier Out call on
    // the same runner.
    runner.messages.clear();
    // Run returns 0 for a script that finishes. kPrelude is prepended so that say and ent exist in
    // every script.
    EXPECT_EQ(Run(kPrelude + script), 0) << error;
    return runner.messages;
  }
  // The error text (without Perl's " at ... line N.") of a script that dies.
  std::string Dies(const std::string& script) {
    // Run returns 1 for a script that dies.
    EXPECT_EQ(Run(kPrelude + script), 1) << script;
    return error.substr(0, error.find(" at "));
  }

  // say(...) prints its arguments joined by '|' (undef as "undef") and a
  // newline; ent('name') is the id of the entity of that name.
  static constexpr const char* kPrelude =
      "sub say { Kenwise::Api::print(join('|', map { defined $_ ? $_ : 'undef' } @_) . \"\\n\") }\n"
      "sub ent { my ($n) = @_; my ($id) = grep { Kenwise::Api::ent_name($_) eq $n } Kenwise::Api::db_ents(42);"
      " die \"no entity $n\" unless $id; $id }\n";
};

// Both 0 and 42 act as the database handle. db_ents with no kinds or with an empty string gives
// all db_lastid entities, while an unknown kind word gives undef. A second db_open answers 42 with
// DBAlreadyOpen, an unknown snapshot gives a text followed by undef, and db_close returns undef.
TEST_F(ApiDbTest, DatabaseFunctions) {
  EXPECT_EQ(Out("say(Kenwise::Api::db_language(42));\n"
                "say(scalar(my @all = Kenwise::Api::db_ents(0)) == Kenwise::Api::db_lastid(42) ? 'all' : 'not all');\n"
                "say(scalar(my @e = Kenwise::Api::db_ents(42, '')) == Kenwise::Api::db_lastid(42) ? 'all' : 'not all');\n"
                "say(Kenwise::Api::db_ents(42, 'no such kind word'));\n"
                "say(Kenwise::Api::db_open('elsewhere.kdc'));\n"
                "say(Kenwise::Api::db_switch(42, 'nope'), Kenwise::Api::db_switch(42));\n"
                "say(scalar(my @s = Kenwise::Api::db_snapshots(42)));\n"
                "say(Kenwise::Api::db_close(42));\n"
                "say(Kenwise::Api::db_check_comm_assoc(42));\n"
                "say(Kenwise::Api::db_lookup_uniquename(42, 'no such name'));\n"),
            "C\nall\nall\nundef\n42|DBAlreadyOpen\nUnknown snapshot|undef\n0\nundef\nafter\nundef\n");
  // Checked after the script called db_close: the database the host opened stays open.
  EXPECT_TRUE(kdbDbIsOpen()) << "a script with a host does not close the host's database";
  EXPECT_EQ(Out("say(Kenwise::Api::db_name(0) eq Kenwise::Api::db_name(42) ? 'same' : 'differs');"), "same\n");
}

// The database is closed first so the script's db_open really tries the file. The junk file is
// 4096 bytes of 'x', so the open returns handle 42 with a status other than '0'.
TEST_F(ApiDbTest, AFailedOpenLeavesNoDatabase) {
  kdbDbClose();
  std::string junk = dir.write("junk.kdc", std::string(4096, 'x'));
  EXPECT_EQ(Out("my ($h, $s) = Kenwise::Api::db_open('" + junk + "', 'UPPER'); say($h, $s ne '0' ? 'failed' : 'opened');"),
            "42|failed\n");
  // A failed open must leave nothing current. The following open of the real project then succeeds
  // with status 0.
  EXPECT_FALSE(kdbDbIsOpen()) << "no half-open database stays current";
  EXPECT_EQ(Out("say(Kenwise::Api::db_open('" + project().db + "', 'Mixed'));"), "42|0\n");
  EXPECT_TRUE(kdbDbIsOpen());
}

TEST_F(ApiDbTest, EntityFunctions) {
  EXPECT_EQ(Out("my $c = ent('compute'); my $add = ent('add');\n"
                "say(Kenwise::Api::ent_name($c), Kenwise::Api::ent_longname($c), Kenwise::Api::ent_language($c),"
                " Kenwise::Api::kind_name(Kenwise::Api::ent_kind($c)), Kenwise::Api::ent_type($c));\n"
                "say(Kenwise::Api::ent_parameters($c, 1), Kenwise::Api::ent_parameters($c, 0));\n"
                "say(Kenwise::Api::ent_name(Kenwise::Api::ent_parent(ent('n'))), Kenwise::Api::ent_parent(0));\n"
                "say(Kenwise::Api::ent_value(ent('LIMIT')), Kenwise::Api::ent_value($c));\n"
                "say(Kenwise::Api::ent_parsetime(ent('a.c')) > 0 ? 'parsed' : 'never', Kenwise::Api::ent_parsetime($c));\n"
                "say(Kenwise::Api::ent_freetext($add, 'iNLINE'), Kenwise::Api::ent_freetext(ent('guarded'), 'iNLINE') == ent('guarded'));\n"
                "say(scalar(my @o = Kenwise::Api::ent_overloads($c)));\n"
                "say(Kenwise::Api::ent_comments($add, 'before'), Kenwise::Api::ent_comments($add, 'before', 'RAW'));\n"
                "say(Kenwise::Api::ent_comments($add, 'before', 'raw', 'no such kind word'));\n"
                "say(Kenwise::Api::ent_name(0), Kenwise::Api::ent_kind(0), Kenwise::Api::ent_ib(0));\n"),
            "compute|compute|C|Function|int\n"
            "int n|int\n"
            "compute|0\n"
            "42|undef\n"
            "parsed|0\n"
            "undef|1\n"
            "0\n"
            "adds two|/* adds two */\n"
            "undef\n"
            "undef|0|undef\n");
}

// dump builds an ent_ib call on compute, adding the options argument only when it is non-empty,
// and prints the joined lines.
TEST_F(ApiDbTest, InformationViewText) {
  auto dump = [this](const std::string& options) {
    return Out("say(join('', Kenwise::Api::ent_ib(ent('compute')" + (options.empty() ? "" : ", '" + options + "'") +
               ")));\n");
  };
  // With no options the header is followed by two-space indents, and the Calls tree goes two
  // levels deep. For example, add and helper each show twice beneath them.
  std::string full = dump("");
  EXPECT_EQ(full.rfind("Function compute\n  Defined in: a.c\n", 0), 0u) << full;
  EXPECT_NE(full.find("\n  Calls\n    add\n      twice\n    helper\n      twice\n"), std::string::npos) << full;

  // levels=1 follows the {Calls} selector, so it applies only to Calls, which then lists add and
  // helper with no callees. indent=4 has no selector and widens every section, Variables included.
  std::string some = dump("{Calls}levels=1;indent=4");
  EXPECT_NE(some.find("\n    Calls\n        add\n        helper\n    "), std::string::npos) << some;
  EXPECT_NE(some.find("\n    Variables\n        int i\n        int total\n"), std::string::npos) << some;
  // A selector in lower case with no item after it still removes the Calls section. The expected
  // four-space "Defined in" means the indent=4 from the previous call is still in force.
  some = dump("{calls}");
  EXPECT_EQ(some.find("Calls"), std::string::npos) << "the selector alone leaves the section out";
  EXPECT_NE(some.find("\n    Defined in"), std::string::npos) << "the width stays 4: " << some;
  // levels=0 empties every section except C++ Calls, which has levels=2 of its own. That leaves
  // only its tree at indent 2, followed by a blank line.
  EXPECT_EQ(dump("indent=2;levels=0;{C++ Calls}levels=2"), "  Calls\n    add\n      twice\n    helper\n      twice\n\n")
      << "levels 0 leaves out every section but the one with levels of its own";
  // levelsx=2 is not read as levels, so levels stays 0, and Calls is switched off. Nothing is left
  // but the final newline.
  EXPECT_EQ(dump("levels=0;levelsx=2;{Calls}=off"), "\n") << "a key matches only as a whole word";
}

// kperl_run -db as a user runs it: its output, exit status and error text.
struct ToolRun {
  // The raw value from std::system, decoded with WIFEXITED and WEXITSTATUS.
  int status = 0;
  std::string out, err;
};

// Writes the script to tool.pl, replacing any earlier one in the same directory. It runs kperl_run
// on the project's database with stdout and stderr sent to files, then reads both back. The
// single-quote wrapping requires paths without a quote character.
ToolRun runTool(const TempDir& dir, const std::string& script) {
  const std::string path = dir.write("tool.pl", script);
  const std::string command = "'" KPERL_RUN "' -db '" + project().db + "' '" + path + "' >'" + dir / "out" +
                              "' 2>'" + dir / "err" + "'";
  ToolRun r;
  r.status = std::system(command.c_str());
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  return r;
}

// Runs in a separate process. Functions are listed sorted by name, with unresolved and unknown
// ones excluded. Lexeme columns start at 0: "static int add" puts add at 3:11, and "    total =
// add(" puts it at 12:12. With -db given, another db_open answers 42 DBAlreadyOpen.
TEST(KperlRunOnAProject, ListsFunctionsCallsLexemesMetricsAndSettings) {
  ASSERT_EQ(project().error, "");
  TempDir dir;
  ToolRun r = runTool(dir,
      "my $db = 42;\n"
      "for my $f (sort { Kenwise::Api::ent_name($a) cmp Kenwise::Api::ent_name($b) }\n"
      "           Kenwise::Api::db_ents($db, 'function ~unresolved ~unknown')) {\n"
      "  my @callees;\n"
      "  for my $r (Kenwise::Api::ent_refs($f, 'call')) {\n"
      "    push @callees, Kenwise::Api::ent_name(Kenwise::Api::ref_ent($r));\n"
      "    Kenwise::Api::ref_destroy($r);\n"
      "  }\n"
      "  print Kenwise::Api::ent_name($f), ' ', Kenwise::Api::kind_longname(Kenwise::Api::ent_kind($f)),"
      " ': ', join(',', @callees), \"\\n\";\n"
      "}\n"
      "my ($add) = grep { Kenwise::Api::ent_name($_) eq 'add' } Kenwise::Api::db_ents($db, 'function');\n"
      "my $file = Kenwise::Api::ref_file(Kenwise::Api::ent_ref($add, 'definein'));\n"
      "my ($lexer, $status) = Kenwise::Api::ent_lexer($file);\n"
      "my @at = map { Kenwise::Api::lexeme_linebegin($_) . ':' . Kenwise::Api::lexeme_columnbegin($_) }\n"
      "         grep { Kenwise::Api::lexeme_token($_) eq 'Identifier' && Kenwise::Api::lexeme_text($_) eq 'add'\n"
      "                && (Kenwise::Api::lexeme_entity($_) // 0) == $add } Kenwise::Api::lexer_lexemes($lexer);\n"
      "Kenwise::Api::lexer_destroy($lexer);\n"
      "print \"$status add at @at\\n\";\n"
      "my ($code, $unknown) = Kenwise::Api::db_metric($db, 'CountLineCode', 'NoSuchMetric');\n"
      "print $code =~ /^\\d+$/ ? 'integer' : $code, ' ', defined $unknown ? $unknown : 'undef', \"\\n\";\n"
      "print Kenwise::Api::project_lookup('Zp_IoreportsShowComments'), \"\\n\";\n"
      "print join(' ', Kenwise::Api::db_open('other.kdc')), \"\\n\";\n");
  // Accepts only a normal exit with status 0, and shows stderr otherwise.
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status << r.err;
  EXPECT_EQ(r.out,
            "add C Function Static: twice\n"
            "compute C Function: add,helper\n"
            "guarded C Function: \n"
            "helper C Function: twice\n"
            "twice C Function: \n"
            "0 add at 3:11 12:12\n"
            "integer undef\n"
            "0\n"
            "42 DBAlreadyOpen\n");
}

// In a fresh process the first reference handle is 1, which is why every expected message names 1.
// A reference that has been destroyed, or a reference handle passed where a lexeme or lexer is
// wanted, must end kperl_run with exit status 1. The error text must start with the expected
// message.
TEST(KperlRunOnAProject, AWrongHandleEndsTheScriptWithStatusOne) {
  ASSERT_EQ(project().error, "");
  TempDir dir;
  const std::string find = "my ($c) = grep { Kenwise::Api::ent_name($_) eq 'compute' } Kenwise::Api::db_ents(42);\n"
                           "my $r = Kenwise::Api::ent_ref($c, 'call');\n";
  struct Case {
    const char* use;
    const char* error;
  } cases[] = {
      {"Kenwise::Api::ref_destroy($r); print Kenwise::Api::ref_line($r);",
       "Kenwise::Api::ref_line: 1 is not a live reference handle at "},
      {"print Kenwise::Api::lexeme_text($r);", "Kenwise::Api::lexeme_text: 1 is not a live lexeme handle at "},
      {"Kenwise::Api::lexer_destroy($r);", "Kenwise::Api::lexer_destroy: 1 is not a live lexer handle at "},
  };
  // Each case runs in its own process, reusing dir and overwriting tool.pl.
  for (const Case& c : cases) {
    ToolRun r = runTool(dir, find + c.use);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) << c.use << ": status " << r.status;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.use << ": " << r.err;
  }
}

TEST(InfoDumpOption, Lookup) {
  // Items are separated by ';' and may carry spaces or tabs around the key. A {...} selector ties
  // the item that follows it to one section, and items without '=' are allowed.
  const char* options = " {Calls} levels = 1 ;levelsx=9; levels\t=3;{Called By}=off;{Calls}sort=Name;indent";
  struct Case {
    const char* section;
    const char* key;
    // A null value means the lookup must report not found and return the default "d".
    const char* value;  // null: not found (the default "d")
  } cases[] = {
      {nullptr, "levels", "3"},     // the selected item belongs to Calls; "levelsx" is another key
      {nullptr, "LEVELS", "3"},     // keys ignore case
      {nullptr, "indent", ""},      // an item without '='
      {nullptr, "sort", nullptr},   // only under a selector
      {"C++ Calls", "levels", " 1 "}, // the value as written
      {"C++ Calls", "sort", "Name"},
      {"C++ Calls", nullptr, nullptr},  // no item of the section without a key
      {"C++ Called By", nullptr, "off"},
      {"C++ Called By", "levels", nullptr},
      {"C++ Defined in", "levels", nullptr},
  };
  // The cases show several rules. A selector such as {Calls} matches the section "C++ Calls". A
  // key without a selector matches only items that have no selector. The later "levels\t=3" is the
  // plain levels item. A value keeps its surrounding spaces, as " 1 " does, and a null key finds a
  // selector's bare "=off".
  for (const Case& c : cases) {
    // Starts as true so that a lookup which misses must actively set it to false.
    bool found = true;
    std::string value = infoDumpOption(options, c.section, c.key, "d", &found);
    EXPECT_EQ(found, c.value != nullptr) << (c.section ? c.section : "-") << " " << (c.key ? c.key : "-");
    EXPECT_EQ(value, c.value ? c.value : "d") << (c.section ? c.section : "-") << " " << (c.key ? c.key : "-");
  }
}

TEST_F(ApiDbTest, ReferencesAndKinds) {
  EXPECT_EQ(Out("my $c = ent('compute');\n"
                "my @r = Kenwise::Api::ent_refs($c, 'call');\n"
                "say(map { Kenwise::Api::ent_name(Kenwise::Api::ref_ent($_)) . '@' . Kenwise::Api::ref_line($_) } @r);\n"
                "say(Kenwise::Api::ent_name(Kenwise::Api::ref_file($r[0])), Kenwise::Api::ent_name(Kenwise::Api::ref_scope($r[0])),"
                " Kenwise::Api::kind_name(Kenwise::Api::ref_kind($r[0])),"
                " Kenwise::Api::kind_longname(Kenwise::Api::kind_inv(Kenwise::Api::ref_kind($r[0]))));\n"
                "Kenwise::Api::ref_destroy(@r, 0, 999999);\n"
                "say(scalar(my @all = Kenwise::Api::ent_refs($c)) > scalar(@r) ? 'more' : 'same');\n"
                "say(map { Kenwise::Api::ent_name($_) } Kenwise::Api::ent_ents(ent('twice'), 'callby'));\n"
                "say(Kenwise::Api::ent_ents($c, 'no such kind word'), scalar(my @none = Kenwise::Api::ent_ents($c, 'callby')));\n"
                "say(Kenwise::Api::ent_ref(ent('LIMIT'), 'call'), Kenwise::Api::ent_hasref($c, 'call'),"
                " Kenwise::Api::ent_hasref($c, 'callby'), Kenwise::Api::ent_hasref($c, 'no such kind word'));\n"
                "say(scalar(my @f = Kenwise::Api::ent_filerefs(ent('b.c'), 'call', 'function', 1)));\n"
                "my $k = Kenwise::Api::ent_kind($c);\n"
                "say(Kenwise::Api::kind_longname($k), Kenwise::Api::kind_check($k, 'c function'),"
                " Kenwise::Api::kind_check($k, 'no such kind word'), Kenwise::Api::kind_name(-5));\n"
                "say(scalar(grep { $_ eq 'C Callby' } Kenwise::Api::kind_list_reference('c callby')), Kenwise::Api::kind_list_entity('c callby'));\n"
                "say(scalar(my @k = Kenwise::Api::kind_list_entity()) > 100 ? 'many' : 'few');\n"),
            "add@12|helper@12\n"
            "a.c|compute|Call|C Callby\n"
            "more\n"
            "helper|add\n"
            "undef|0\n"
            "undef|1|0|undef\n"
            "1\n"
            "C Function|1|0|undef\n"
            "1|undef\n"
            "many\n");
}

TEST_F(ApiDbTest, LexersAndLexemes) {
  EXPECT_EQ(Out("my ($lexer, $status) = Kenwise::Api::ent_lexer(ent('a.c'));\n"
                "say($status, Kenwise::Api::lexer_lines($lexer), Kenwise::Api::ent_lexer_test(ent('a.c')),"
                " Kenwise::Api::ent_lexer_test(ent('compute')));\n"
                "my @ids = grep { Kenwise::Api::lexeme_token($_) eq 'Identifier' } Kenwise::Api::lexer_lexemes($lexer);\n"
                "say(map { Kenwise::Api::lexeme_linebegin($_) } grep { Kenwise::Api::lexeme_entity($_) == ent('add') } @ids);\n"
                "my $ret = Kenwise::Api::lexer_lexeme($lexer, 5, 8);\n"
                "say(Kenwise::Api::lexeme_text($ret), Kenwise::Api::lexeme_columnbegin($ret), Kenwise::Api::lexeme_columnend($ret),"
                " Kenwise::Api::lexeme_inactive($ret), Kenwise::Api::lexeme_text(Kenwise::Api::lexeme_previous($ret)));\n"
                "my ($narrow) = Kenwise::Api::ent_lexer(ent('a.c'), 0, -4);\n"
                "say(Kenwise::Api::lexeme_columnbegin(Kenwise::Api::lexer_lexeme($narrow, 5, 1)), "
                " Kenwise::Api::lexeme_entity(Kenwise::Api::lexer_lexeme($narrow, 5, 1)));\n"
                "my $last = (Kenwise::Api::lexer_lexemes($lexer, 14, 14))[-1];\n"
                "say(Kenwise::Api::lexeme_token($last), Kenwise::Api::lexeme_next($last));\n"
                "my $r = Kenwise::Api::lexeme_ref($ids[-1]);\n"
                "say(Kenwise::Api::kind_name(Kenwise::Api::ref_kind($r)), Kenwise::Api::ref_line($r));\n"
                "my ($none, $why) = Kenwise::Api::ent_lexer(ent('compute'));\n"
                "say($none, $why, Kenwise::Api::lexer_first(0), Kenwise::Api::lexer_lexeme(0, 1, 1));\n"),
            "0|14|undef|FileUnreadable\n"
            "3|12\n"
            "return|8|13|0|\t\n"
            "1|undef\n"
            "Newline|undef\n"
            "Return|13\n"
            "0|FileUnreadable|0|undef\n");
}

// The file's time is moved 100 seconds past the analysis, so ent_lexer reports FileModified and
// ent_lexer_test undef. The time is restored before any assertion, so the shared project is
// unchanged for later tests even when this one fails.
TEST_F(ApiDbTest, AFileChangedSinceTheAnalysisHasNoLexer) {
  namespace fs = std::filesystem;
  const fs::path file = project().dir / "c.cpp";
  const fs::file_time_type analysed = fs::last_write_time(file);
  fs::last_write_time(file, analysed + std::chrono::seconds(100));
  const std::string out = Out("say(Kenwise::Api::ent_lexer(ent('c.cpp')), Kenwise::Api::ent_lexer_test(ent('c.cpp')));");
  fs::last_write_time(file, analysed);
  EXPECT_EQ(out, "0|FileModified|undef\n");
  // With the old time back, a lexer opens again with status 0.
  EXPECT_EQ(Out("my ($l, $s) = Kenwise::Api::ent_lexer(ent('c.cpp')); say($s); Kenwise::Api::lexer_destroy($l);"), "0\n");
}

// lexeme_new holds $kept, which is twice at 2:4 in b.c. After lexer_destroy, both $kept and the
// unheld $other (the first lexeme, '#') still read. Once the held lexeme is destroyed, both
// lexemes and the lexer are dead. lexeme_destroy on an unheld lexeme of a live lexer changes
// nothing, and lexer_first returns the same handle again.
TEST_F(ApiDbTest, AHeldLexemeOutlivesItsLexer) {
  EXPECT_EQ(Out("my ($lexer) = Kenwise::Api::ent_lexer(ent('b.c'));\n"
                "my $kept = Kenwise::Api::lexer_lexeme($lexer, 2, 4);\n"
                "my $other = Kenwise::Api::lexer_first($lexer);\n"
                "Kenwise::Api::lexeme_new($kept);\n"
                "Kenwise::Api::lexer_destroy($lexer);\n"
                "say(Kenwise::Api::lexeme_text($kept), Kenwise::Api::lexeme_text(Kenwise::Api::lexeme_next($kept)),"
                " Kenwise::Api::lexeme_text($other));\n"
                "Kenwise::Api::lexeme_destroy($kept);\n"
                "for my $call (sub { Kenwise::Api::lexeme_text($kept) }, sub { Kenwise::Api::lexeme_text($other) },"
                "              sub { Kenwise::Api::lexer_lines($lexer) }) {\n"
                "  eval { $call->() }; say($@ =~ /^(Kenwise::Api::\\w+): \\d+ (is not a live \\w+ handle) at / ? \"$1 $2\" : $@);\n"
                "}\n"
                "my ($again) = Kenwise::Api::ent_lexer(ent('b.c'));\n"
                "my $first = Kenwise::Api::lexer_first($again);\n"
                "Kenwise::Api::lexeme_destroy($first);\n"
                "say(Kenwise::Api::lexeme_text($first), $first == Kenwise::Api::lexer_first($again) ? 'same' : 'new');\n"
                "Kenwise::Api::lexer_destroy($again);\n"),
            "twice|(|#\n"
            "Kenwise::Api::lexeme_text is not a live lexeme handle\n"
            "Kenwise::Api::lexeme_text is not a live lexeme handle\n"
            "Kenwise::Api::lexer_lines is not a live lexer handle\n"
            "#|same\n");
}

TEST_F(ApiDbTest, TheClassesFreeTheirHandles) {
  const int references = kperlHandleCount(KperlHandleKind::Reference);
  const int lexers = kperlHandleCount(KperlHandleKind::Lexer);
  EXPECT_EQ(Out("my $db = Kenwise::Db->current;\n"
                "my ($c) = grep { $_->name eq 'compute' } $db->ents('function');\n"
                "say(map { $_->ent->name . ' ' . $_->kindname . ' ' . $_->line } $c->refs('call'));\n"
                "my ($lexer, $status) = $c->ref('definein')->file->lexer;\n"
                "say(ref($lexer), $status, $lexer->lines, scalar(my @l = $lexer->lexemes(8, 8)));\n"),
            "add Call 12|helper Call 12\n"
            "Kenwise::Lexer|0|14|9\n");
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Reference), references) << "every Kenwise::Ref freed its reference";
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Lexer), lexers) << "the Kenwise::Lexer freed its lexer";
}

TEST_F(ApiDbTest, HandlesGoWithTheDatabase) {
  const int references = kperlHandleCount(KperlHandleKind::Reference);
  const int lexemes = kperlHandleCount(KperlHandleKind::Lexeme);
  // Package variables declared with our outlive the script, so these handles are still held when
  // the database is closed.
  Out("our @keep = Kenwise::Api::ent_refs(ent('compute'));\n"
      "our ($lexer) = Kenwise::Api::ent_lexer(ent('a.c'));\n"
      "our $held = Kenwise::Api::lexer_first($lexer); Kenwise::Api::lexeme_new($held);\n");
  EXPECT_GT(kperlHandleCount(KperlHandleKind::Reference), references);
  EXPECT_GT(kperlHandleCount(KperlHandleKind::Lexeme), lexemes);
  // Closing the database must drop every reference, lexer and lexeme handle, even ones a script
  // still holds.
  kdbDbClose();
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Reference), 0);
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Lexer), 0);
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Lexeme), 0);
  // The interpreter keeps @keep between runs. Its stale reference must now die with the "not a
  // live" message.
  const std::string text = Dies("our @keep; Kenwise::Api::ref_line($keep[0])");
  EXPECT_EQ(text.rfind("Kenwise::Api::ref_line: ", 0), 0u) << text;
  EXPECT_NE(text.find(" is not a live reference handle"), std::string::npos) << text;
}


// A real-valued metric of C functions whose value is 1234.5.
double fixedValue(const char*, KdbEntity*, KdbMetric*) { return 1234.5; }

TEST_F(ApiDbTest, MetricsAndProjectSettings) {
  // Static, so the metric is defined and given its function only on the first run of this test in
  // the process.
  static KdbMetric* metric = [] {
    KdbMetric* m = kdb_mDefine("TestRealValue", KDB_METRIC_REAL, 0, "A fixed real value", nullptr);
    kdb_mAddFunction(m, 2, "c function", fixedValue);
    return m;
  }();
  ASSERT_NE(metric, nullptr);
  // Puts a.c in the "core" collection for the collection calls below.
  Collection::AddFile("core", (project().dir / "a.c").c_str());
  EXPECT_EQ(Out("my $c = ent('compute');\n"
                "my @v = Kenwise::Api::db_metric(42, 'CountLineCode', 'Bogus', 'RatioCommentToCode');\n"
                "say(scalar(@v), $v[0] =~ /^\\d+$/ ? 'integer' : $v[0], $v[1], $v[2] =~ /^\\d+\\.\\d\\d$/ ? 'two decimals' : $v[2]);\n"
                "say(Kenwise::Api::ent_metric($c, 'TestRealValue', 'Cyclomatic', 'Bogus', 'CountLineCode'));\n"
                "say(Kenwise::Api::ent_metric(ent('a.c'), 'TestRealValue'));\n"
                "say(Kenwise::Api::db_collections(42), Kenwise::Api::db_collection_files(42, 'CORE') =~ m{/a\\.c$} ? 'a.c' : 'none',"
                " scalar(my @n = Kenwise::Api::db_collection_files(42, 'nope')));\n"
                "my @cv = Kenwise::Api::db_collection_metric(42, 'core', 'CountLineCode', 'Bogus', 'CountLine');\n"
                "say(scalar(@cv), $cv[0] > 0 && $cv[0] < $cv[2] ? 'in order' : \"@cv\", $cv[1]);\n"
                "say(scalar(grep { $_ eq 'CountLineCode' } Kenwise::Api::db_collection_metrics(42, 'core')),"
                " scalar(grep { $_ eq 'CountLineCode' } Kenwise::Api::db_metrics(42)));\n"
                "say(scalar(grep { $_ eq 'TestRealValue' } Kenwise::Api::ent_metrics($c)),"
                " scalar(grep { $_ eq 'TestRealValue' } Kenwise::Api::ent_metrics($c, 1)),"
                " scalar(grep { $_ eq 'TestRealValue' } Kenwise::Api::metric_list('c function')), scalar(my @m = Kenwise::Api::metric_list()));\n"
                "say(Kenwise::Api::metric_description('TestRealValue'), Kenwise::Api::metric_description('Bogus'));\n"
                "say(Kenwise::Api::project_lookup('Zp_IoreportsShowComments'), Kenwise::Api::project_lookup('Cr_PageSize', 'a.c'),"
                " scalar(my @p = Kenwise::Api::project_lookup('cr_pagesize')), scalar(my @z = Kenwise::Api::project_lookup('Cr_Codeset')));\n"
                "say(map { m{([^/]+)$} } Kenwise::Api::project_lookup('Sources'));\n"
                "say(scalar(my @c = Kenwise::Api::project_lookup('Cr_Colors')), scalar(my @s = Kenwise::Api::project_lookup('Cr_Sources')));\n"),
            "3|integer|undef|two decimals\n"
            "1.2e+03|2|undef|7\n"
            "undef\n"
            "core|a.c|0\n"
            "3|in order|undef\n"
            "1|1\n"
            "1|0|1|0\n"
            "A fixed real value|undef\n"
            "0|letter|0|0\n"
            "a.c|b.c|b.h|c.cpp\n"
            "7|0\n");
}

// Dies strips the " at ... line N." tail, so each expected text is the message alone. That
// includes the non-usage texts for an unknown freetext option and an unknown handle.
TEST_F(ApiDbTest, UsageTexts) {
  struct Case {
    const char* call;
    const char* usage;
  } cases[] = {
      {"Kenwise::Api::db_open()", "Usage: Kenwise::Api::db_open(dbname [,display])"},
      {"Kenwise::Api::db_ents(1, 2, 3)", "Usage: Kenwise::Api::db_ents(db [,kinds])"},
      {"Kenwise::Api::db_collection_files(1)", "Usage: Kenwise::Api::db_collection_files(db,collection)"},
      {"Kenwise::Api::ent_parameters(1)", "Usage: Kenwise::Api::ent_parameters(ent,shownames)"},
      {"Kenwise::Api::ent_comments()", "Usage: Kenwise::Api::ent_comments(ent[,style [,format [,kinds]]])"},
      {"Kenwise::Api::ent_ib(1, 2, 3)", "Usage: Kenwise::Api::ent_ib(ent[,options])"},
      {"Kenwise::Api::ent_freetext(1, 'x')", "unknown freetext option 'x'"},
      {"Kenwise::Api::ent_refs(1, 2, 3, 4, 5)", "Usage: Kenwise::Api::ent_refs(ent [,refkinds [,entkinds, [unique]]])"},
      {"Kenwise::Api::ent_ents(1)", "Usage: Kenwise::Api::ent_ents(ent,refkinds [,entkinds])"},
      {"Kenwise::Api::kind_list_entity(1, 2)", "Usage: Kenwise::Kind::list_entity([entkinds])"},
      {"Kenwise::Api::ent_lexer()", "Usage: Kenwise::Api::ent_lexer(entity [,$lookup_ents [,$tabstop [,$show_inactive]]] )"},
      {"Kenwise::Api::lexer_lexemes(0, 1)", "Usage: Kenwise::Api::lexer_lexemes(lexer [,start,end])"},
      {"Kenwise::Api::lexer_lexeme(0, 1)", "Usage: Kenwise::Api::lexer_lexeme(lexer,line,column)"},
      {"Kenwise::Api::db_metric(42)", "Usage: Kenwise::Api::db_metric(db,metrics,...)"},
      {"Kenwise::Api::db_collection_metric(42, 'core')", "Usage: Kenwise::Api::db_collection_metric(db,collection,metrics,...)"},
      {"Kenwise::Api::ent_metrics(1, 2, 3)", "Usage: Kenwise::Api::ent_metrics(entity)"},
      {"Kenwise::Api::project_lookup()", "Usage: Kenwise::Api::project_lookup(name [,file])"},
      {"Kenwise::Api::ref_line(7)", "Kenwise::Api::ref_line: 7 is not a live reference handle"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dies(std::string(c.call) + ";"), c.usage) << c.call;
  // With no arguments or with unknown handles, ref_destroy does not die.
  EXPECT_EQ(Out("Kenwise::Api::ref_destroy(); Kenwise::Api::ref_destroy(7, 8); say('no check');"), "no check\n");
}

TEST(ApiTable, TheDatabaseFamiliesAreRegistered) {
  ASSERT_NE(kperltest::perl(), nullptr);
  // Every name in the table must be registered, except the drawing families: names starting with
  // graph_ or visio_, and ent_draw.
  for (const char* name : apiFunctionNames()) {
    const std::string n = name;
    const bool drawing = n.rfind("graph_", 0) == 0 || n.rfind("visio_", 0) == 0 || n == "ent_draw";
    EXPECT_TRUE(drawing || apiFunctionRegistered(name)) << name;
  }
}

}  // namespace
