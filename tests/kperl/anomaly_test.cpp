// Code checks: checks made from "Anomaly" plug-ins, their options, and the
// package Kenwise::Anomaly run on a host that records what a check reports,
// over a real C project analysed by the built kenc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/anomaly.h"
#include "kperl/kperl_handles.h"
#include "kperl/plugin_catalog.h"
#include "kperl_test_support.h"
#include "lang/lang_profiles.h"

namespace anomaly_test {

// The check under test: its init defines one option of each kind; its check
// does what $AnomTest::mode says and logs into @AnomTest::log.
const char* const kCheck = R"(package AnomTest;
use strict;
use warnings;
our @ISA = ('Kenwise::Anomaly');
our (@log, $mode, $kept);
$mode = '';
sub name { 'Tabs' }
sub base { 'Anomaly' }
sub kind { 'Anomaly' }
sub description { 'finds tabs' }
sub detailed_description { 'finds every tab' }
sub default_active { 1 }
sub test_entity { 1 }
sub test_global { 2 }
sub test_language { $_[0] eq 'C' ? '1' : '0' }
sub init {
    my ($self) = @_;
    $self->define_boolean_option('Strict', 5);
    $self->define_enum_option('Level', 'Low', ['Low', 'High']);
    $self->define_integer_option('Width', 8);
    $self->define_real_option('Ratio', 0.5);
    $self->define_string_option('Prefix', 'tab');
    $self->define_integer_option('width', 99);
}
sub names { join ',', map { defined $_ ? $_->name : 'undef' } @_ }
sub check {
    my ($self) = @_;
    push @log, 'check';
    if ($mode eq 'forms') {
        my ($ent, $file) = ($self->entity, $self->file);
        $self->warn('alone');
        $self->warn('entity', $ent);
        $self->warn('line', $file, 5);
        $self->warn('column', $file, 5, 7);
        $self->warn('all', $file, 5, 7, $ent);
    } elsif ($mode =~ /^bad (\d)$/) {
        my $args = (['text', 'not an entity'], ['text', $self->file, 1, 2, 'no entity'], [1, 2, 3, 4, 5, 6],
                    [])[$1];
        $self->warn(@$args);
    } elsif ($mode eq 'options') {
        push @log, join ',', map { my $v = $self->option($_); defined $v ? $v : 'undef' }
            qw(Strict Level Width Ratio Prefix Missing);
    } elsif ($mode eq 'host') {
        push @log, 'entity ' . $self->entity->name, 'file ' . $self->file->name;
        my @all = $self->refs;
        my @calls = $self->refs('call', 'function');
        my @none = $self->refs('no such kind word');
        push @log, 'refs ' . scalar(@all) . ' calls ' . names(map { $_->ent } @calls) . ' none ' . names(@none);
        my @file = $self->filerefs('define', 'function', 1);
        push @log, 'filerefs ' . names(map { $_->ent } @file);
        my $lexer = $self->lexer;
        push @log, 'lexer ' . Kenwise::Api::lexeme_text($lexer->first);
        push @log, 'db ' . ref($self->db);
    } elsif ($mode eq 'keep') {
        $kept = $self;
    } elsif ($mode eq 'abort') {
        $self->warn('abort now');
    } elsif ($mode eq 'die') {
        die "check failed\n";
    }
}
sub abort { push @log, 'abort' }
1;
)";

// Another plug-in of the same name, in other case and another kind based on
// "Anomaly", and one more check that sorts first.
const char* const kTwin = R"(package AnomTwin;
our @ISA = ('Kenwise::Anomaly');
sub name { 'TABS' }
sub base { 'Anomaly' }
sub kind { 'Anomaly::Style' }
sub description { 'the twin' }
sub default_active { 1 }
1;
)";
// 'braces' sorts before 'Tabs' when case is ignored. Its init dies, yet the check is still made.
const char* const kFirst = R"(package AnomFirst;
our @ISA = ('Kenwise::Anomaly');
sub name { 'braces' }
sub base { 'Anomaly' }
sub kind { 'Anomaly' }
sub description { 'braces' }
sub default_active { 1 }
sub init { die "init errors are ignored\n" }
1;
)";

// compute calls helper twice, which the host mode expects as "helper,helper". The bodies are
// indented with tabs.
const char* const kSource =
    "int helper(int v)\n"
    "{\n"
    "\treturn v;\n"
    "}\n"
    "int compute(int n)\n"
    "{\n"
    "\treturn helper(n) + helper(1);\n"
    "}\n";

// The project, analysed once for every test of this file.
kperltest::AnalysedProject& project() {
  // A function-local static, so a.c is analysed on the first call and shared by every test. Its
  // error field holds any failure of the analysis.
  static kperltest::AnalysedProject analysed({{"a.c", kSource}});
  return analysed;
}

// A linear search over all entities for an exact name, giving null when none matches.
KdbEntity* entityNamed(const char* name) {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  for (int i = 0; i < count; ++i)
    if (std::string(kdbEntityName(all[i])) == name) return all[i];
  return nullptr;
}

// A host on the function compute of a.c, recording warnings and errors.
class RecordingHost : public AnomalyHost {
 public:
  // Looks compute and a.c up in the open database, so SetUp must open it before a host is made.
  // The reference lists and the lexer made here are released in the destructor.
  RecordingHost() : entity(entityNamed("compute")), file(entityNamed("a.c")) {
    kdbListReference(entity, &entityRefs, nullptr);
    kdbListFileReference(file, &fileRefs, nullptr);
    kdbLexerNew(file, 1, &lexer, 8, 1);
  }
  ~RecordingHost() override {
    kdbListReferenceFree(entityRefs);
    kdbListReferenceFree(fileRefs);
    kdbLexerDelete(lexer);
  }
  KdbEntity* Entity() override { return entity; }
  KdbEntity* File() override { return file; }
  KdbLexer* Lexer() override { return lexer; }
  std::vector<KdbReference*> FileReferences() override { return list(fileRefs); }
  std::vector<KdbReference*> EntityReferences() override { return list(entityRefs); }
  void ScriptError(const char* text) override { errors.emplace_back(text); }
  // Records each warning as text|entity|file|line|column, with "-" for a missing entity or file. A
  // warning with no position shows -1 for both line and column; one with a line but no column
  // shows column 0.
  void Warn(const char* text, KdbEntity* e, KdbEntity* f, int line, int column) override {
    warnings.push_back(std::string(text) + "|" + (e ? kdbEntityName(e) : "-") + "|" + (f ? kdbEntityName(f) : "-") +
                       "|" + std::to_string(line) + "|" + std::to_string(column));
    // Aborting from inside Warn calls the script's abort while its check is still running.
    if (abortOnWarn) AnomalyCheck::Abort(*this);
  }

  KdbEntity* entity;
  KdbEntity* file;
  KdbReference** entityRefs = nullptr;
  KdbReference** fileRefs = nullptr;
  KdbLexer* lexer = nullptr;
  bool abortOnWarn = false;
  std::vector<std::string> warnings, errors;

 private:
  // Copies a null-terminated array into a vector; a null array gives an empty one.
  static std::vector<KdbReference*> list(KdbReference** refs) {
    std::vector<KdbReference*> v;
    for (KdbReference** p = refs; p && *p; ++p) v.push_back(*p);
    return v;
  }
};

class Anomaly : public kperltest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_EQ(project().error, "");
    langInstall();
    ASSERT_EQ(kdbDbOpen(project().db.c_str()), 0);
    plugins.write("tabs.upl", kCheck);
    plugins.write("twin.upl", kTwin);
    plugins.write("first.upl", kFirst);
    ::setenv("VLT_SCRIPT_DIR", plugins.path.c_str(), 1);
    pluginReset();
    checks = anomalyChecks();
    // Three plug-ins give two checks, because 'TABS' and 'Tabs' are the same name when case is
    // ignored and one check is kept per name. The sort puts Tabs at index 1.
    ASSERT_EQ(checks.size(), 2u);
    tabs = checks[1].get();
    // Clears the package variables of the check script, so no log, mode or kept object carries
    // over from an earlier test.
    Perl("@AnomTest::log = (); $AnomTest::mode = ''; undef $AnomTest::kept; 1");
  }
  void TearDown() override {
    // The checks are dropped before the catalogue is reset and the database closed.
    checks.clear();
    ::unsetenv("VLT_SCRIPT_DIR");
    pluginReset();
    if (kdbDbIsOpen()) kdbDbClose();
  }

  // The string value of a Perl expression, run in the interpreter the
  // checks live in.
  std::string Perl(const std::string& code) {
    runner.messages.clear();
    // The code runs inside a do-block, so its last value is printed into runner.messages; undef
    // prints as an empty string.
    EXPECT_EQ(Run("no strict; no warnings; my $v = do { " + code + " }; Kenwise::Api::print(defined $v ? $v : '');"), 0)
        << error;
    return runner.messages;
  }
  std::string Log() { return Perl("join ';', @AnomTest::log"); }
  int RunIn(const char* mode, RecordingHost& host) {
    // Each run starts with an empty log and the given mode. The mode sits inside single quotes in
    // the Perl text, so it must not contain a quote.
    Perl(std::string("@AnomTest::log = (); $AnomTest::mode = '") + mode + "'; 1");
    // Returns 0 when the check ran, and 1 when the script died or misused warn, as the later tests
    // expect.
    return tabs->Run(host);
  }

  TempDir plugins;
  std::vector<std::unique_ptr<AnomalyCheck>> checks;
  AnomalyCheck* tabs = nullptr;
};

TEST_F(Anomaly, ChecksAreMadeFromThePlugins) {
  EXPECT_EQ(checks[0]->name(), "braces") << "sorted by name without case; its failed init is ignored";
  EXPECT_EQ(tabs->name(), "Tabs") << "one check per name";
  EXPECT_EQ(tabs->package(), "AnomTest");
  EXPECT_EQ(tabs->description(), "finds tabs");
  EXPECT_EQ(tabs->detailedDescription(), "finds every tab");
  EXPECT_EQ(checks[0]->detailedDescription(), "");
  EXPECT_EQ(tabs->testEntity(), 1);
  // The script defines no test_file, so the answer is 0.
  EXPECT_EQ(tabs->testFile(), 0) << "missing";
  EXPECT_EQ(tabs->testGlobal(), 2);
  // The mask comes from test_language, which answers '1' only for 'C'; braces has no
  // test_language, so its mask is 0.
  EXPECT_EQ(tabs->languageMask(), KDB_LANG_C);
  EXPECT_EQ(tabs->testLanguage(KDB_LANG_C), 1);
  EXPECT_EQ(tabs->testLanguage(KDB_LANG_ADA), 0);
  EXPECT_EQ(checks[0]->languageMask(), 0);
  EXPECT_EQ(Log(), "") << "the log was cleared after the listing";
  // Listing the checks leaves no check handle alive.
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Check), 0);
}

TEST_F(Anomaly, OptionKindsAndAccess) {
  // Options keep their order of definition. The later 'width' matches 'Width' when case is
  // ignored, so it is dropped.
  EXPECT_EQ(tabs->optionNames(), (std::vector<std::string>{"Strict", "Level", "Width", "Ratio", "Prefix"}))
      << "a second definition of a name keeps the first";
  struct Kind {
    const char* name;
    AnomalyOptionKind kind;
  };
  // Option names match without case, as "strict" shows, while enum choices compare exactly.
  for (const Kind& k : {Kind{"strict", ANOMALY_OPTION_BOOLEAN}, Kind{"Level", ANOMALY_OPTION_ENUM},
                        Kind{"Width", ANOMALY_OPTION_INTEGER}, Kind{"Ratio", ANOMALY_OPTION_REAL},
                        Kind{"Prefix", ANOMALY_OPTION_STRING}, Kind{"Missing", ANOMALY_OPTION_NONE}})
    EXPECT_EQ(tabs->optionKind(k.name), k.kind) << k.name;

  RecordingHost host;
  EXPECT_EQ(RunIn("options", host), 0) << (host.errors.empty() ? "" : host.errors[0]);
  // The undefined option 'Missing' reads as undef in the script.
  EXPECT_EQ(Log(), "check;1,Low,8,0.5,tab,undef") << "a boolean defined with the default 5 reads 1";

  int boolean = -1;
  long long integer = -1;
  double real = -1;
  std::string text;
  std::vector<std::string> choices;
  EXPECT_EQ(tabs->getBoolean("Strict", &boolean), 0);
  EXPECT_EQ(boolean, 1) << "the default 5 is true";
  EXPECT_EQ(tabs->getInteger("Width", &integer), 0);
  EXPECT_EQ(integer, 8);
  EXPECT_EQ(tabs->getReal("Ratio", &real), 0);
  EXPECT_EQ(real, 0.5);
  EXPECT_EQ(tabs->getString("Prefix", &text), 0);
  EXPECT_EQ(text, "tab");
  EXPECT_EQ(tabs->getEnum("Level", &text, &choices), 0);
  EXPECT_EQ(text, "Low");
  EXPECT_EQ(choices, (std::vector<std::string>{"Low", "High"}));

  // A wrong name or kind answers 1 and changes nothing.
  EXPECT_EQ(tabs->getInteger("Strict", &integer), 1);
  EXPECT_EQ(tabs->setInteger("Ratio", 3), 1);
  EXPECT_EQ(tabs->setString("Level", "High"), 1);
  EXPECT_EQ(tabs->setBoolean("Missing", 1), 1);
  EXPECT_EQ(tabs->setEnum("Level", "high"), 1) << "choices compare exactly";
  EXPECT_EQ(tabs->setEnum("Level", "Medium"), 1);
  EXPECT_EQ(tabs->getEnum("Level", &text, nullptr), 0);
  EXPECT_EQ(text, "Low");

  EXPECT_EQ(tabs->setBoolean("Strict", 0), 0);
  EXPECT_EQ(tabs->setEnum("Level", "High"), 0);
  EXPECT_EQ(tabs->setInteger("Width", 4), 0);
  EXPECT_EQ(tabs->setReal("Ratio", 1.25), 0);
  EXPECT_EQ(tabs->setString("Prefix", "sp"), 0);
  EXPECT_EQ(RunIn("options", host), 0) << (host.errors.empty() ? "" : host.errors[0]);
  // Values set from C++ are seen by the script on its next run.
  EXPECT_EQ(Log(), "check;0,High,4,1.25,sp,undef") << "the script reads the values set";
}

TEST_F(Anomaly, WarnArgumentForms) {
  RecordingHost host;
  ASSERT_NE(host.entity, nullptr);
  EXPECT_EQ(RunIn("forms", host), 0) << (host.errors.empty() ? "" : host.errors[0]);
  EXPECT_EQ(host.warnings, (std::vector<std::string>{
                               "alone|-|-|-1|-1",
                               "entity|compute|-|-1|-1",
                               "line|-|a.c|5|0",
                               "column|-|a.c|5|7",
                               "all|compute|a.c|5|7",
                           }));
  EXPECT_TRUE(host.errors.empty());

  // Not an entity after the text or in sixth place; too many or too few
  // arguments.
  for (const char* mode : {"bad 0", "bad 1", "bad 2", "bad 3"}) {
    host.errors.clear();
    host.warnings.clear();
    EXPECT_EQ(RunIn(mode, host), 1) << mode;
    ASSERT_EQ(host.errors.size(), 1u) << mode;
    // rfind with position 0 tests only for this prefix.
    EXPECT_EQ(host.errors[0].rfind("Usage: warn(text [,file,line,column] [,entity])", 0), 0u) << host.errors[0];
    EXPECT_TRUE(host.warnings.empty()) << mode;
  }
}

TEST_F(Anomaly, HostEntityFileReferencesAndLexer) {
  RecordingHost host;
  EXPECT_EQ(RunIn("host", host), 0) << (host.errors.empty() ? "" : host.errors[0]);
  int refs = 0;
  // Counts the host's entity references, to match the number the script gets from refs with no
  // filter.
  for (KdbReference** p = host.entityRefs; p && *p; ++p) ++refs;
  EXPECT_EQ(Log(), "check;entity compute;file a.c;refs " + std::to_string(refs) +
                       " calls helper,helper none undef;filerefs helper,compute;lexer int;db Kenwise::Db");
  // No reference or lexer handle outlives the script objects that used it.
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Reference), 0) << "the script's copies went with its objects";
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Lexer), 0);
}

TEST_F(Anomaly, ErrorsAbortsAndKeptObjects) {
  RecordingHost host;
  // check() is null whenever no check is running.
  EXPECT_EQ(host.check(), nullptr);
  EXPECT_EQ(RunIn("die", host), 1);
  EXPECT_EQ(host.errors, std::vector<std::string>{"check failed\n"});
  EXPECT_EQ(host.check(), nullptr) << "idle after the run";

  // With no check running, Abort does not reach the script, so the log holds only the earlier
  // run's entry.
  AnomalyCheck::Abort(host);
  EXPECT_EQ(Log(), "check") << "no abort while idle";
  host.abortOnWarn = true;
  EXPECT_EQ(RunIn("abort", host), 0);
  EXPECT_EQ(Log(), "check;abort");

  EXPECT_EQ(RunIn("keep", host), 0);
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Check), 0);
  // A check object kept past its run can no longer be used: its methods die with this message.
  EXPECT_EQ(Run("$AnomTest::kept->warn('late'); 1"), 1);
  EXPECT_EQ(error.rfind("Kenwise::Anomaly::warn: the check object is no longer valid", 0), 0u) << error;
  // A blessed reference the host never made is rejected in the same way.
  EXPECT_EQ(Run("Kenwise::Anomaly::entity(bless \\(my $n = 12345), 'AnomTest'); 1"), 1);
  EXPECT_EQ(error.rfind("Kenwise::Anomaly::entity: the check object is no longer valid", 0), 0u) << error;
  // A call to option that is not made on a check object dies with the usage text.
  EXPECT_EQ(Run("Kenwise::Anomaly::option(1); 1"), 1);
  EXPECT_EQ(error.rfind("Usage: option(name)", 0), 0u) << error;
}

}  // namespace anomaly_test
