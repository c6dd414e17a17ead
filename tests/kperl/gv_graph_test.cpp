// Graph::Gv plug-ins: a plug-in's options, its load through
// Kenwise::Graph::Gv, aborts and objects kept past their call, in process on
// a recording device; and graphviz plug-ins (with a device drawing beside
// them) drawn for a function of a real analysed C project by a script that
// kperl_run runs, into SVG.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "graph/display_recorder.h"
#include "kperl/gv_display.h"
#include "kperl/kperl_test_support.h"
#include "kperl/plugin_catalog.h"

namespace {

// A plug-in that logs what it is asked into @GvTest::log.
const char* const kTestPlugin = R"(package GvTest;
use strict;
use warnings;
our @ISA = ('Kenwise::Graph::Gv');
our (@log, $kept, $keptOptions);
sub name { 'GvTest' }
sub base { 'Graph::Gv' }
sub kind { 'Graph::Gv' }
sub description { 'logs its calls' }
sub default_active { 1 }
sub support_abort { 1 }
sub test_entity { 0 }
sub test_global { push @log, 'global ' . ref($_[0]); 1 }
sub init {
    my ($g) = @_;
    push @log, 'init';
    $g->options->define('Mode', ['Fast', 'Slow'], 'Fast');
    $g->options->define('mode', ['Other'], 'Other');
}
sub do_load {
    my ($g) = @_;
    push @log, 'load ' . $g->options->lookup('Mode');
    $g->options->define('Late', ['a'], 'a');
    my $a = $g->node('a');
    my $b = $g->node('b', 'Bee');
    $g->edge($a, $b, 'ab')->set('color', 'red');
    $g->cluster('c', 'Sea')->node('inside');
    $kept = $a;
    $keptOptions = $g->options;
}
sub abort { push @log, 'abort' }
1;
)";

// Kept out of every list (-1); its init dies.
const char* const kBrokenPlugin = R"(package GvBroken;
our @ISA = ('Kenwise::Graph::Gv');
sub name { 'GvBroken' }
sub base { 'Graph::Gv' }
sub kind { 'Graph::Gv' }
sub description { 'dies' }
sub default_active { 1 }
sub test_global { -1 }
sub init { die "broken init\n" }
sub do_load { my ($g) = @_; $g->node('before'); die "broken load\n" }
1;
)";

// Keeps, in order, every text the graph code shows through ShowMessage, so a test can find a
// plug-in's die text on the device after construction or Draw.
class MessageDevice : public RecordingDevice {
 public:
  std::vector<std::string> messages;
  // A null text is stored as an empty string, so messages.size() still counts every call.
  void ShowMessage(const char* text) override { messages.emplace_back(text ? text : ""); }
};

// Each test gets both plug-in files in a temporary directory of its own, named by VLT_SCRIPT_DIR,
// so GvTest and GvBroken are found there.
class GvPlugin : public kperltest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    plugins.write("test.upl", kTestPlugin);
    plugins.write("broken.upl", kBrokenPlugin);
    ::setenv("VLT_SCRIPT_DIR", plugins.path.c_str(), 1);
    // The reset comes after setenv so that the next listing is built from this directory.
    pluginReset();
    // The interpreter outlives each test, so the log and the objects GvTest kept in an earlier
    // test are cleared; otherwise Log() would start with that test's calls.
    Perl("@GvTest::log = (); undef $GvTest::kept; undef $GvTest::keptOptions; 1");
    // Drops what the setup's own script printed, so runner.messages starts empty.
    runner.messages.clear();
  }
  void TearDown() override {
    ::unsetenv("VLT_SCRIPT_DIR");
    // After the variable goes, the reset keeps this fixture's plug-ins out of later listings.
    pluginReset();
  }

  // The string value of the Perl expression (the interpreter lives on
  // between scripts, and so do the plug-ins' variables).
  std::string Perl(const std::string& code) {
    runner.messages.clear();
    // The expression runs inside do { } so its last value is taken, and without strict or warnings
    // so package variables need no declaring; undef prints as ''. The print lands in
    // runner.messages, just cleared, so it holds only this value: with @GvTest::log ('init', 'load
    // Slow'), Log() returns "init,load Slow".
    EXPECT_EQ(Run("no strict; no warnings; my $v = do { " + code + " }; Kenwise::Api::print(defined $v ? $v : '');"), 0)
        << error;
    return runner.messages;
  }
  std::string Log() { return Perl("join ',', @GvTest::log"); }

  TempDir plugins;
};

TEST_F(GvPlugin, ListsAndTestsPlugins) {
  // The names come back as a null-terminated array; GvBroken's test_global answers -1, so only
  // GvTest is in it.
  const char* const* names = gvGraphPlugins(nullptr);
  ASSERT_NE(names[0], nullptr);
  EXPECT_STREQ(names[0], "GvTest") << "GvBroken answers -1";
  EXPECT_EQ(names[1], nullptr);
  // Listing called test_global once, with an object blessed into Kenwise::Db as its first
  // argument, and init did not run.
  EXPECT_EQ(Log(), "global Kenwise::Db");
  // "gvtest" finds GvTest, so names match ignoring case; the broken plug-in and an unknown name
  // both give 0.
  EXPECT_EQ(gvGraphAppliesTo("gvtest", nullptr), 1);
  EXPECT_EQ(gvGraphAppliesTo("GvBroken", nullptr), 0);
  EXPECT_EQ(gvGraphAppliesTo("nothing", nullptr), 0);
}

TEST_F(GvPlugin, OptionsLoadsAndAborts) {
  auto* device = new MessageDevice;
  // Construction runs init only: the log gains "init", and no load happens before Draw.
  GvDisplay display(device, "gvtest", nullptr);
  EXPECT_EQ(Log(), "init");
  GraphOptions* options = display.OptionList();
  const char* const* names = options->Names();
  ASSERT_NE(names[0], nullptr);
  // 'mode' differs from 'Mode' only in case, so init's second define is dropped and one name comes
  // before the null.
  EXPECT_STREQ(names[0], "Mode") << "the first definition wins";
  EXPECT_EQ(names[1], nullptr);

  // The name and the value both match their definitions ignoring case, and the value is stored as
  // defined, "Slow"; with a last argument of 0 nothing is loaded, so the log after Draw shows a
  // single load.
  options->Set("mode", "slow", 0);
  EXPECT_STREQ(options->Get("Mode"), "Slow") << "spelled as defined";
  // "Other" is a value only of the dropped 'mode' definition, so Mode refuses it and keeps "Slow".
  options->Set("Mode", "Other", 0);
  EXPECT_STREQ(options->Get("Mode"), "Slow") << "not among the values";

  display.Draw();
  EXPECT_EQ(Log(), "init,load Slow");
  // Late was defined during do_load, not init, so it never becomes an option and Get returns null.
  EXPECT_EQ(options->Get("Late"), nullptr) << "defined outside init";
  // Each node name, node label, edge label, cluster node and cluster label made in do_load reaches
  // the device as text.
  for (const char* text : {"a", "Bee", "ab", "inside", "Sea"})
    EXPECT_NE(std::find(device->texts.begin(), device->texts.end(), text), device->texts.end()) << text;
  // rfind from position 0 is a prefix test: the first call the device recorded starts with "page
  // ".
  EXPECT_EQ(device->calls.front().rfind("page ", 0), 0u);
  EXPECT_TRUE(device->messages.empty());

  // Drawn again without the script; loaded anew after a change with redraw.
  display.Draw();
  // A second Draw with nothing changed reuses the loaded graph, so the log gains no load.
  EXPECT_EQ(Log(), "init,load Slow");
  // A last argument of 1 loads again: "fast" is stored as "Fast", which do_load logs.
  options->Set("Mode", "fast", 1);
  EXPECT_EQ(Log(), "init,load Slow,load Fast");

  // Objects kept past their call die with a message, not on freed memory.
  EXPECT_NE(Perl("eval { $GvTest::kept->set('color', 'blue') }; $@").find("no longer valid"), std::string::npos);
  EXPECT_NE(Perl("eval { $GvTest::keptOptions->lookup('Mode') }; $@").find("no longer valid"), std::string::npos);

  EXPECT_EQ(display.IsAborted(), 0) << "abort supported";
  display.Abort();
  // The second Abort adds no "abort" to the log, and IsAborted then answers 1.
  display.Abort();
  EXPECT_EQ(Log(), "init,load Slow,load Fast,abort") << "a second abort does not call the script";
  EXPECT_EQ(display.IsAborted(), 1);
}

TEST_F(GvPlugin, ScriptErrorsGoToTheDevice) {
  auto* device = new MessageDevice;
  // GvBroken's init dies, so construction already shows one message holding the die text, and
  // IsAborted answers -1.
  GvDisplay display(device, "GvBroken", nullptr);
  ASSERT_EQ(device->messages.size(), 1u);
  EXPECT_NE(device->messages[0].find("broken init"), std::string::npos);
  EXPECT_EQ(display.IsAborted(), -1);
  // Draw still runs do_load: it makes node 'before' and dies, giving a second message, and that
  // node is drawn anyway.
  display.Draw();
  ASSERT_EQ(device->messages.size(), 2u);
  EXPECT_NE(device->messages[1].find("broken load"), std::string::npos);
  EXPECT_NE(std::find(device->texts.begin(), device->texts.end(), "before"), device->texts.end())
      << "what was built before the error is drawn";

  // No plug-in of that name: the calls fail and say so.
  auto* other = new MessageDevice;
  // No plug-in has this name; construction shows one message, and it mentions init.
  GvDisplay none(other, "no such graph", nullptr);
  ASSERT_EQ(other->messages.size(), 1u);
  EXPECT_NE(other->messages[0].find("init"), std::string::npos);
}

TEST_F(GvPlugin, UsageTexts) {
  // The graph is a blessed reference to 0, never made by a call. Each call dies and only the first
  // line of $@, cut before " at ", is printed: node with five arguments, edge with one, set with
  // one, define with a non-list, set on another class, sync on a non-entity, subgraph on the
  // unmade graph.
  ASSERT_EQ(Run(R"(
my $g = bless \(my $x = 0), 'Kenwise::Graph::Gv';
for my $call (sub { $g->node(1, 2, 3, 4, 5) }, sub { $g->edge(1) }, sub { $g->set('a') },
              sub { Kenwise::Graph::Gv::Options::define($g, 'n', 'notalist', 'v') },
              sub { Kenwise::Graph::Gv::set(bless({}, 'Other'), 'a', 'b') },
              sub { Kenwise::Graph::Gv::Node::sync(bless({}, 'Other'), 'file') },
              sub { $g->subgraph }) {
    eval { $call->() };
    my ($first) = split /\n/, $@;
    $first =~ s/ at .*//;
    Kenwise::Api::print("$first\n");
}
)"),
            0)
      << error;
  // One line per call, in the order of the list.
  EXPECT_EQ(runner.messages,
            "Usage: node([name],[label],[entity],[ref])\n"
            "Usage: edge(node1,node2[,label[,ref]])\n"
            "Usage: set(name,value)\n"
            "Usage: define(name,values,value)\n"
            "Must specify graph, node or edge for set()\n"
            "File must be specified as an entity to sync()\n"
            "Kenwise::Graph::Gv::subgraph: the graph context object is no longer valid (objects live only during "
            "the call that made them)\n");
}

// The test plug-in of the project run: an entity and its callees, nodes
// made from entities (so a callee met twice is one node).
const char* const kCallsPlugin = R"(package GvCalls;
use strict;
use warnings;
our @ISA = ('Kenwise::Graph::Gv');
sub name { 'Calls Of' }
sub base { 'Graph::Gv' }
sub kind { 'Graph::Gv' }
sub description { 'callees' }
sub default_active { 1 }
sub test_entity { ($_[0]->kindname // '') =~ /function/i ? 1 : -1 }
sub test_global { -1 }
sub init { }
sub do_load {
    my ($g, $entity) = @_;
    $g->default('shape', 'ellipse', 'node');
    my $root = $g->node($entity, 'root');
    $root->set('shape', 'box');
    for my $ref ($entity->refs('Call', 'Function')) {
        $g->edge($root, $g->node($ref->ent), 'calls', $ref);
    }
}
1;
)";

// A device drawing beside it: both kinds of plug-in from one directory.
const char* const kBoxPlugin = R"(package GvRunBox;
sub name { 'Red Box' }
sub base { 'Graph::Device' }
sub kind { 'Graph::Device' }
sub description { 'a box' }
sub default_active { 1 }
sub test_entity { 1 }
sub test_global { -1 }
sub do_draw {
    my ($d) = @_;
    $d->begin(120, 60);
    $d->rectangle(10, 10, 110, 50, $d->pen($d->color('red'), 'solid', 2));
    $d->text(20, 20, 'hello <&>', $d->font('Helvetica', 10), $d->color('black'));
    $d->end();
}
1;
)";

// A graphviz plug-in of one node whose test_entity answers the value.
std::string answeringPlugin(const std::string& name, const std::string& answer) {
  // The package is "GvAnswer" plus the answer's last character, "GvAnswer0" for "0" and
  // "GvAnswer1" for "-1", so the two plug-ins get packages of their own; name and answer go into
  // the Perl text as given.
  return "package GvAnswer" + answer.substr(answer.size() - 1) + ";\nour @ISA = ('Kenwise::Graph::Gv');\n"
         "sub name { '" + name + "' }\nsub base { 'Graph::Gv' }\nsub kind { 'Graph::Gv' }\n"
         "sub description { 'one node' }\nsub default_active { 1 }\nsub test_entity { " + answer + " }\n"
         "sub init { }\nsub do_load { $_[0]->node('only') }\n1;\n";
}

const char* const kCallerSource =
    "static int leaf(int v) { return v * 2; }\n"
    "static int middle(int v) { return leaf(v) + 1; }\n"
    "int other(int v) { return v; }\n"
    "int top(int n) { return middle(n) + other(n) + leaf(n); }\n";

TEST(GvPluginRun, DrawsAFunctionAndItsCalleesIntoSvg) {
  TempDir project;
  project.write("d.c", kCallerSource);
  // kenc analyses d.c into the project p, whose database p.kdc the tool opens below; its output
  // goes to analysis.log, shown if it fails.
  const std::string analyse = "cd '" + project.path + "' && '" KENC "' -create p d.c >analysis.log 2>&1";
  ASSERT_EQ(std::system(analyse.c_str()), 0) << slurp(project / "analysis.log");
  TempDir plugins;
  plugins.write("calls.upl", kCallsPlugin);
  // Both kinds of plug-in sit in one directory; 'Callees' is not written here and comes from the
  // installation.
  plugins.write("box.upl", kBoxPlugin);
  // Listed for the entity though its test answers 0; kept out by -1.
  plugins.write("zero.upl", answeringPlugin("Zero", "0"));
  plugins.write("minus.upl", answeringPlugin("Minus", "-1"));
  // The script finds the function entity named top and, for each graph name, ent_draw writes
  // "<name>.svg" in the project directory and returns undef when drawn or a failure text, printed
  // beside the name.
  const std::string script = project.write(
      "draw.pl",
      "my ($top) = grep { Kenwise::Api::ent_name($_) eq 'top' } Kenwise::Api::db_ents(1, 'function');\n"
      "for my $graph ('Calls Of', 'Callees', 'Red Box', 'Zero', 'Minus') {\n"
      "  my $failed = Kenwise::Api::ent_draw($top, $graph, \"$graph.svg\");\n"
      "  print defined $failed ? \"$graph: $failed\\n\" : \"$graph: drawn\\n\";\n"
      "}\n");
  // VLT_SCRIPT_DIR is set for this one command, and cd makes p.kdc and the SVG files relative to
  // the project.
  const std::string command = "cd '" + project.path + "' && VLT_SCRIPT_DIR='" + plugins.path + "' '" KPERL_RUN
                              "' -db p.kdc '" + script + "' >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  // WIFEXITED comes first, so a run killed by a signal fails here instead of being judged by its
  // status bits.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(project / "err.txt");
  // Zero is drawn although its test answers 0; Minus, answering -1, is unknown to ent_draw.
  EXPECT_EQ(slurp(project / "out.txt"),
            "Calls Of: drawn\nCallees: drawn\nRed Box: drawn\nZero: drawn\nMinus: unknown graph\n")
      << slurp(project / "err.txt");

  // The test plug-in: the function in a box, each callee in an ellipse
  // labelled with its name, one labelled edge per call.
  const std::string mine = slurp(project / "Calls Of.svg");
  // Node texts are matched as SVG text content, between '>' and '<'.
  EXPECT_NE(mine.find(">root<"), std::string::npos) << mine;
  for (const char* callee : {">middle<", ">other<", ">leaf<"}) EXPECT_NE(mine.find(callee), std::string::npos) << callee;
  // Resumes one character after each match, so overlapping matches are counted too.
  const auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // The default shape ellipse holds for the three callees, while the root's own set makes it a
  // box.
  EXPECT_EQ(count(mine, "<ellipse"), 3u) << mine;
  // One "calls" label per edge, one edge per call of top.
  EXPECT_EQ(count(mine, ">calls<"), 3u) << mine;
  EXPECT_GE(count(mine, "<polygon"), 1u) << "the box and the arrowheads";

  // The installation's sample plug-in, the same graph with its own labels.
  const std::string sample = slurp(project / "Callees.svg");
  for (const char* name : {">top<", ">middle<", ">other<", ">leaf<"}) EXPECT_NE(sample.find(name), std::string::npos) << name;
  EXPECT_NE(sample.find(">line 4<"), std::string::npos) << sample;

  EXPECT_NE(slurp(project / "Zero.svg").find(">only<"), std::string::npos);

  const std::string box = slurp(project / "Red Box.svg");
  // The pen of colour red and width 2 becomes the rectangle's stroke attributes, and 'hello <&>'
  // is written with XML escapes.
  EXPECT_NE(box.find("stroke=\"red\" stroke-width=\"2\""), std::string::npos) << box;
  EXPECT_NE(box.find(">hello &lt;&amp;&gt;<"), std::string::npos) << box;
}

}  // namespace
