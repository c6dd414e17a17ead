// Kenwise::Api's script-built graphs: a function's call graph of a real C
// project analysed by kenc, built by a script that kperl_run runs and
// written as SVG and PNG; generated names across graphs of one process;
// failures that end the script; and, in this process, the zero-graph
// answers and the usage texts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "kperl/kperl_handles.h"
#include "kperl_test_support.h"

namespace {

// Builds a small C project once, analyses it with kenc through the shell, and runs Perl scripts
// against its database with kperl_run, checking their printed lines, stderr and the SVG and PNG
// files they write. CallerProject::Get holds the single analysed directory, and runOnProject
// writes each script into it and runs the script there, so the first three tests share one
// directory and must check Get().error first. In this program top calls middle, other and leaf
// once each, so top has exactly three direct calls. The last test runs in this process through
// ScriptTest and checks the answers for graph 0 and each usage text.
const char* const kCallerProgram =
    "static int leaf(int v) { return v * 2; }\n"
    "static int middle(int v) { return leaf(v) + 1; }\n"
    "int other(int v) { return v; }\n"
    "int top(int n) { return middle(n) + other(n) + leaf(n); }\n";

// The project, analysed once for the tests of this file.
struct CallerProject {
  // A function-local static, so the directory is made and kenc runs at most once, on first use. A
  // kenc failure is kept in error instead of thrown, which is why each test asserts that error is
  // empty.
  static CallerProject& Get() {
    static CallerProject project;
    return project;
  }
  TempDir dir;
  std::string error;

 private:
  // Private, so only Get makes one. kenc runs inside the directory where the scripts later open
  // p.kdc. Its combined output goes to analysis.log, and that log becomes the error text when the
  // exit status is non-zero.
  CallerProject() {
    dir.write("d.c", kCallerProgram);
    const std::string command = "cd '" + dir.path + "' && '" KENC "' -create p d.c >analysis.log 2>&1";
    if (std::system(command.c_str()) != 0) error = "kenc failed: " + slurp(dir / "analysis.log");
  }
};

// One kperl_run process: its exit status, and what it wrote to each stream, read back from the
// files it was redirected to.
struct ScriptOutcome {
  int exitCode = -1;  // -1: ended by a signal
  std::string out, err;
};

// Runs the script text with kperl_run on the project, in its directory.
ScriptOutcome runOnProject(const std::string& name, const std::string& text, const std::string& args = "") {
  const CallerProject& project = CallerProject::Get();
  // The script file, the .out file and the .err file are all named from name, so each call needs
  // its own name or it overwrites an earlier run's files.
  const std::string script = project.dir.write(name + ".pl", text);
  // args are appended unquoted, so several words become several script arguments: "g.svg g.png"
  // arrives as $svg and $png.
  const std::string command = "cd '" + project.dir.path + "' && '" KPERL_RUN "' -db p.kdc '" + script + "' " +
                              args + " >" + name + ".out 2>" + name + ".err";
  // std::system returns a wait status. WIFEXITED is false after a signal, so exitCode stays -1 and
  // a crash never reads as exit 0 or 1.
  const int status = std::system(command.c_str());
  ScriptOutcome result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = slurp(project.dir / (name + ".out"));
  result.err = slurp(project.dir / (name + ".err"));
  return result;
}

// The search resumes one past each match start, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The script puts top in as an entity node and its callees in as named nodes of a subgraph. It
// prints three lines the test expects at the start: whether a repeated name gives the same node,
// whether a second render recreates the renamed file, and the error from an eval on a destroyed
// graph. Its last line tells whether graph_new without a file answers anything.
const char* const kCallGraphScript = R"(use strict;
use warnings;
my ($svg, $png) = @ARGV;
my ($top) = grep { Kenwise::Api::ent_name($_) eq 'top' } Kenwise::Api::db_ents(1, 'function');
my $g = Kenwise::Api::graph_new($svg);
Kenwise::Api::graph_default($g, 'node', 'shape', 'box');
Kenwise::Api::graph_default($g, 'Node', 'shape', 'ellipse');
Kenwise::Api::graph_default($g, 'graph', 'label', '');
my $root = Kenwise::Api::graph_node($g, Kenwise::Ent->new($top));
Kenwise::Api::graph_attr($root, 'node', 'color', 'red');
Kenwise::Api::graph_default($g, 'EDGE', 'color', 'black');
my $callees = Kenwise::Api::graph_subgraph($g);
Kenwise::Api::graph_attr($callees, 'graph', 'label', 'callees of top');
Kenwise::Api::graph_destroy($callees);
for my $ref (Kenwise::Api::ent_refs($top, 'Call', 'Function')) {
    my $name = Kenwise::Api::ent_name(Kenwise::Api::ref_ent($ref));
    my $node = Kenwise::Api::graph_node($callees, $name);
    Kenwise::Api::graph_attr(Kenwise::Api::graph_edge($g, $root, $node), 'edge', 'color', 'blue');
}
print Kenwise::Api::graph_node($callees, 'leaf') == Kenwise::Api::graph_node($g, 'leaf', 'leaf again')
    ? "one node\n" : "two nodes\n";
Kenwise::Api::graph_render($g);
rename $svg, "first.svg";
Kenwise::Api::graph_render($g);
print -e $svg ? "written again\n" : "written once\n";
Kenwise::Api::graph_destroy($g);
eval { Kenwise::Api::graph_attr($root, 'node', 'color', 'red') };
print "kept: $@";

my $p = Kenwise::Api::graph_new($png);
Kenwise::Api::graph_edge($p, Kenwise::Api::graph_node($p, Kenwise::Ent->new($top)), Kenwise::Api::graph_node($p, 'leaf'));
Kenwise::Api::graph_render($p);
Kenwise::Api::graph_destroy($p);
print defined Kenwise::Api::graph_new() ? "lent\n" : "no graph\n";
)";

TEST(ApiGraph, CallGraphOfAnAnalysedFunction) {
  ASSERT_EQ(CallerProject::Get().error, "");
  const ScriptOutcome run = runOnProject("calls", kCallGraphScript, "g.svg g.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // rfind(text, 0) == 0 is a starts-with test. These lines must open the output in this order, and
  // the message caught by eval begins with the function's name.
  EXPECT_EQ(run.out.rfind("one node\nwritten once\nkept: Kenwise::Api::graph_attr: ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find(" is a handle of a destroyed graph at "), std::string::npos) << run.out;
  // The output must end in exactly "no graph\n", so graph_new() answered undef.
  EXPECT_EQ(run.out.substr(run.out.size() - 9), "no graph\n") << run.out;
  // (A sanitized build adds its leak checker's summary after a line of dashes.)
  EXPECT_EQ(run.err.substr(0, run.err.find("-----")),
            "Warning: the node attribute \"shape\" keeps its default \"box\"; \"ellipse\" is ignored\n")
      << "graphviz's warning of the second default, and no other";

  // first.svg is the first render, renamed by the script. The second render is expected not to
  // recreate g.svg, so that file is not read.
  const std::string svg = slurp(CallerProject::Get().dir / "first.svg");
  ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << svg;
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  // Equal counts of opening and closing tags are only a sign that the file is not truncated;
  // nesting is not checked.
  EXPECT_EQ(occurrences(svg, "<g "), occurrences(svg, "</g>")) << "elements close";
  EXPECT_EQ(occurrences(svg, "<text"), occurrences(svg, "</text>"));
  // The function by its entity (named "@E" and its id, labelled with its
  // long name), its callees by name inside the cluster, one edge per call.
  EXPECT_NE(svg.find("<title>@E"), std::string::npos) << svg;
  // "leaf again" shows that the label of the second graph_node call for leaf reached the one
  // shared node. cluster@S is the title generated for the subgraph made without a name.
  for (const char* label : {">top<", ">middle<", ">other<", ">leaf again<", ">callees of top<", "<title>cluster@S"})
    EXPECT_NE(svg.find(label), std::string::npos) << label << "\n" << svg;
  // One edge for each call reference of top: middle, other and leaf.
  EXPECT_EQ(occurrences(svg, "class=\"edge\""), 3u) << svg;
  // Six, because each of the three edges draws a path and an arrowhead in blue. The blue set on
  // each edge wins over the earlier EDGE default of black.
  EXPECT_EQ(occurrences(svg, "stroke=\"blue\""), 6u) << "three edges and their heads, set after their default";
  EXPECT_EQ(svg.find("stroke=\"red\""), std::string::npos) << "no colour default before it was set";
  // The second shape default, given as 'Node', was refused with the warning on stderr, so no node
  // is an ellipse.
  EXPECT_EQ(svg.find("<ellipse"), std::string::npos) << "the first shape default holds";
  // Four, matching the four nodes top, middle, other and leaf.
  EXPECT_EQ(occurrences(svg, "font-family=\"DejaVu Serif\""), 4u) << "nodes in the family of times' font file";

  // The PNG graph has top by entity, leaf by name, and one edge between them. Only the signature
  // and the IEND chunk name are checked.
  const std::string png = slurp(CallerProject::Get().dir / "g.png");
  ASSERT_GT(png.size(), 100u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_NE(png.find("IEND"), std::string::npos);
}

// Unnamed nodes are numbered by one counter that keeps going across graphs. Graph a's three nodes
// are @S1 to @S3, so b's first unnamed node is @S4, while b's unnamed subgraph is cluster@S1,
// numbered apart from the nodes. The node x keeps its given name inside the named subgraph.
TEST(ApiGraph, GeneratedNamesCountOnAcrossGraphs) {
  ASSERT_EQ(CallerProject::Get().error, "");
  const ScriptOutcome run = runOnProject("names", R"(
my $a = Kenwise::Api::graph_new('a.svg');
Kenwise::Api::graph_node($a) for 1 .. 3;
Kenwise::Api::graph_render($a);
Kenwise::Api::graph_destroy($a);
my $b = Kenwise::Api::graph_new('b.svg');
my $s = Kenwise::Api::graph_subgraph($b);
Kenwise::Api::graph_node($s);
Kenwise::Api::graph_node(Kenwise::Api::graph_subgraph($b, 'named'), 'x');
Kenwise::Api::graph_render($b);
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string a = slurp(CallerProject::Get().dir / "a.svg");
  for (const char* title : {"<title>@S1</title>", "<title>@S2</title>", "<title>@S3</title>"})
    EXPECT_NE(a.find(title), std::string::npos) << title << "\n" << a;
  const std::string b = slurp(CallerProject::Get().dir / "b.svg");
  EXPECT_NE(b.find("<title>@S4</title>"), std::string::npos) << b;
  EXPECT_NE(b.find("<title>cluster@S1</title>"), std::string::npos) << b;
  EXPECT_NE(b.find("<title>x</title>"), std::string::npos) << b;
}

// Each case runs in its own process with its own file names. In the destroyed case the graph is
// handle 1 because it is the first graph that process made.
TEST(ApiGraph, FailuresEndTheScript) {
  ASSERT_EQ(CallerProject::Get().error, "");
  const struct {
    const char* name;
    const char* script;
    const char* message;
  } cases[] = {
      {"kind", "my $g = Kenwise::Api::graph_new('k.svg');\nKenwise::Api::graph_default($g, 'cluster', 'a', 'b');\n",
       "unknown graph default kind 'cluster'"},
      {"destroyed",
       "my $g = Kenwise::Api::graph_new('d.svg');\nKenwise::Api::graph_destroy($g);\n"
       "Kenwise::Api::graph_node($g, 'late');\n",
       "Kenwise::Api::graph_node: 1 is a handle of a destroyed graph"},
      {"foreign",
       "my ($g, $h) = map { Kenwise::Api::graph_new(\"$_.svg\") } 'f', 'h';\n"
       "Kenwise::Api::graph_edge($g, Kenwise::Api::graph_node($g, 'a'), Kenwise::Api::graph_node($h, 'b'));\n",
       "Kenwise::Api::graph_edge: the nodes belong to another graph"},
  };
  for (const auto& c : cases) {
    const ScriptOutcome run = runOnProject(c.name, c.script);
    // Exit code 1 tells a die apart from a death by signal, which leaves -1.
    EXPECT_EQ(run.exitCode, 1) << c.name << ": exits, not killed by a signal\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
  }
}

// Runs scripts inside this process, so the handle table can be read once a script has finished.
class ApiGraphInProcess : public kperltest::ScriptTest {};

TEST_F(ApiGraphInProcess, ZeroGraphAndUsage) {
  ASSERT_EQ(Run(R"(
my @answers = (
    Kenwise::Api::graph_node(0, 'a'), Kenwise::Api::graph_edge(0, 1, 2), Kenwise::Api::graph_subgraph(0),
    scalar(() = Kenwise::Api::graph_default(0, 'cluster', 'a', 'b')), scalar(() = Kenwise::Api::graph_attr(0, 'node', 'a', 'b')),
    scalar(() = Kenwise::Api::graph_render(0)), scalar(() = Kenwise::Api::graph_destroy(0)), Kenwise::Api::graph_new());
Kenwise::Api::print(join(',', map { defined $_ ? $_ : 'undef' } @answers) . "\n");
for my $call (sub { Kenwise::Api::graph_new(1, 2) }, sub { Kenwise::Api::graph_node() },
              sub { Kenwise::Api::graph_edge(0, 1) }, sub { Kenwise::Api::graph_subgraph(0, 1, 2, 3) },
              sub { Kenwise::Api::graph_default(0, 1, 2) }, sub { Kenwise::Api::graph_attr(0) },
              sub { Kenwise::Api::graph_render() }, sub { Kenwise::Api::graph_destroy(1, 2) }) {
    eval { $call->() };
    my ($first) = split / at /, $@;
    Kenwise::Api::print("$first\n");
}
)"),
            0)
      << error;
  // scalar(() = f()) counts the list f returns. So the four 0s in a row mean graph_default,
  // graph_attr, graph_render and graph_destroy return empty lists for graph 0, while graph_node
  // and graph_subgraph give undef and graph_edge gives 0. The usage lines are each error up to "
  // at ", split off by the script.
  EXPECT_EQ(runner.messages,
            "undef,0,undef,0,0,0,0,undef\n"
            "Usage: Kenwise::Api::graph_new([file])\n"
            "Usage: Kenwise::Api::graph_node(graph,[entity or name][,label])\n"
            "Usage: Kenwise::Api::graph_edge(graph,node1,node2)\n"
            "Usage: Kenwise::Api::graph_subgraph(graph[,name][,label])\n"
            "Usage: Kenwise::Api::graph_default(graph,kind,attr,value)\n"
            "Usage: Kenwise::Api::graph_attr(object,kind,attr,value)\n"
            "Usage: Kenwise::Api::graph_render(graph)\n"
            "Usage: Kenwise::Api::graph_destroy(graph)\n");
  // The script ran in this process, so the table shows that no call left a graph behind.
  EXPECT_EQ(kperlHandleCount(KperlHandleKind::Graph), 0) << "no graph was made";
}

}  // namespace
