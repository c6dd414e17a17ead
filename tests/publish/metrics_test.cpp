// The metrics step on databases analysed from real sources: the
// comma-separated files, the entity pages and list pages, the options and
// the code sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/metrics.h"
#include "publish/run.h"
#include "publish_support.h"

namespace {

using namespace publishtest;

// Splits at each '\n'. A trailing newline adds no empty element, while a last line without one is
// still kept: "a\nb" and "a\nb\n" both give {"a","b"}.
std::vector<std::string> csvLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Scans every entity of the open database and returns the id of the first one whose long name
// matches. It returns 0 when none matches.
int entityIdOf(const std::string& longName) {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  for (int i = 0; i < count; ++i)
    if (kdbEntityLongname(all[i]) && longName == kdbEntityLongname(all[i])) return kdbEntityId(all[i]);
  return 0;
}

// The display names the list page links, in order.
std::vector<std::string> linked(const std::string& page) {
  std::vector<std::string> names;
  const std::string tail = "target='entmetrics'>";
  // Every link on a list page ends with target='entmetrics'>. The text from there up to the next
  // "</a>" is the shown name, collected in page order.
  for (size_t at = 0; (at = page.find(tail, at)) != std::string::npos;) {
    at += tail.size();
    names.push_back(page.substr(at, page.find("</a>", at) - at));
  }
  return names;
}

class MetricsTest : public PublishTest {
 protected:
  // Only the metrics report, into out/.
  void metricsOnly() {
    // Only row 2 (metrics) is switched on; see setReports for the rows.
    setReports({0, 0, 1, 0, 0, 0, 0});
    cProjSetZpOutputDir(dir.file("out").c_str());
  }
  void metrics(std::vector<const char*> names) { cProjSetZpMetrics(names.data(), static_cast<int>(names.size())); }
  // A failed ASSERT returns only from this helper, so the calling test goes on with whatever files
  // exist.
  void run() { ASSERT_EQ(GenerateReports(capture, 0), RUN_OK); }
  std::string out(const std::string& name) { return readFile(dir.file("out/metrics/" + name)); }
};

// A function of ten lines without comments, defined in src/a.c.
const char* const kTenLines =
    "int f(int x)\n{\n  int y = x;\n  y++;\n  y++;\n  y++;\n  y++;\n  y++;\n  return y;\n}\n";

TEST_F(MetricsTest, RowsAndPagesOfTheDefaultOptions) {
  createC({{"src/a.c", kTenLines}, {"src/b.c", "/* only a comment */\nint g(void) { /* x */ return 0; }\n"}});
  metricsOnly();
  // "NoSuchMetric" gets no column: the header at the next check lists only the two known metrics,
  // in the order asked.
  metrics({"CountLine", "CountLineComment", "NoSuchMetric"});
  run();

  const std::vector<std::string> csv = csvLines(out("demo.csv"));
  ASSERT_GE(csv.size(), 2u);
  EXPECT_EQ(csv[0], "Kind,Name,File,CountLine,CountLineComment");
  // Functions come before files. f spans the ten lines of kTenLines with no comment. g is one line
  // holding one comment. b.c counts 2 lines, both holding a comment.
  EXPECT_EQ(csv[1], "Function,f,src/a.c,10,0");
  EXPECT_EQ(csv[2], "Function,g,src/b.c,1,1");
  EXPECT_EQ(csv[3], "CodeFile,a.c,src/a.c,10,0");  // files by their short names
  EXPECT_EQ(csv[4], "CodeFile,b.c,src/b.c,2,2");
  EXPECT_EQ(csv.size(), 5u);

  // The entity page of f: Kind, FuncFilename and the metrics other than 0.
  const std::string page = out("demo/" + std::to_string(entityIdOf("f")) + ".html");
  EXPECT_TRUE(contains(page, "<title>Metrics for entity: f</title>"));
  EXPECT_TRUE(contains(page, "<td>Kind:</td>\n      <td align=right>Function</td>"));
  EXPECT_TRUE(contains(page, "<td>FuncFilename:</td>\n      <td align=right>src&#47;a.c</td>"));
  EXPECT_TRUE(contains(page, "<td>CountLine:</td>\n      <td align=right>10</td>"));
  // f's CountLineComment is 0, so that metric is left off its page entirely.
  EXPECT_FALSE(contains(page, "CountLineComment"));

  // The list pages: all entities, functions, files; no class at all.
  EXPECT_EQ(linked(out("demo/entall.html")), (std::vector<std::string>{"f", "g", "a.c", "b.c"}));
  EXPECT_EQ(linked(out("demo/entfunction.html")), (std::vector<std::string>{"f", "g"}));
  EXPECT_EQ(linked(out("demo/entfile.html")), (std::vector<std::string>{"a.c", "b.c"}));
  // The class list page is still written when there are no classes, ending with "no entities".
  EXPECT_TRUE(contains(out("demo/entclass.html"), "no entities</body></html>"));
  EXPECT_FALSE(contains(out("demo/entfunction.html"), "no entities"));
  // The project name is taken from demo.kdc, and its quotes are escaped in the title.
  EXPECT_TRUE(contains(out("demo/index.html"), "<title>Project &quot;demo&quot; metrics</title>"));
  EXPECT_TRUE(contains(out("demo/entfilter.html"), "<OPTION SELECTED VALUE='all'>All Entities"));
  EXPECT_TRUE(saw("Creating metrics for project: demo"));
}

TEST_F(MetricsTest, OptionsChangeTheColumnsAndTheRows) {
  createC({{"src/a.c", kTenLines}, {"src/b.c", "static int s(void) { return 1; }\n"},
           {"src/c.c", "static int s(int n) { /* c */ return n; }\n"}});
  metricsOnly();
  metrics({"CountLineComment"});
  struct Case {
    const char* what;
    int titles, parameters, funcFilenames, funcFull, full;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // No title line; the entities without comments are left out.
      {"no titles", 0, 0, 1, 2, 0, {"Function,s,src/c.c,1", "CodeFile,c.c,src/c.c,1"}},
      {"parameters, full file names", 1, 1, 1, 1, 1,
       {"Kind,Name,Parameters,File,CountLineComment", "Function,s,\"int n\"," + dir.file("src/c.c") + ",1",
        "CodeFile," + dir.file("src/c.c") + ",," + dir.file("src/c.c") + ",1"}},
      {"no file column, relative names", 1, 0, 0, 0, 2,
       {"Kind,Name,CountLineComment", "Function,s,1", "CodeFile,src/c.c,1"}},
  };
  for (const Case& c : cases) {
    cProjSetZpMetricTitles(c.titles);
    cProjSetZpMetricFuncParameters(c.parameters);
    cProjSetZpMetricFuncFilenames(c.funcFilenames);
    cProjSetZpMetricFuncFullFilenames(c.funcFull);
    cProjSetZpMetricFullFilenames(c.full);
    // Messages are cleared so that each run's messages stand on their own.
    received().clear();
    run();
    EXPECT_EQ(csvLines(out("demo.csv")), c.expected) << c.what;
  }
  // Two entities of the same display name both have pages.
  metrics({"CountLine"});
  run();
  EXPECT_EQ(linked(out("demo/entfunction.html")), (std::vector<std::string>{"f", "s", "s"}));
}

TEST_F(MetricsTest, CodeSetHoldsTheEntitiesOfItsFilesOnly) {
  createC({{"src/a.c", "int in_a(void) { return 1; }\n"}, {"src/b.c", "int in_b(void) { return 2; }\n"}});
  metricsOnly();
  metrics({"CountLine"});
  cProjSetZpCollectionsAll(0);
  // One plain name, one that climbs with "../", and one made of markup characters; each must
  // become a safe file name.
  const char* sets[] = {"core", "../up", "<b>&"};
  cProjSetZpCollectionsSelected(sets, 3);
  Collection::AddFile("core", dir.file("src/a.c").c_str());
  Collection::AddFile("../up", dir.file("src/b.c").c_str());
  Collection::AddFile("<b>&", dir.file("src/b.c").c_str());
  run();

  EXPECT_EQ(csvLines(out("core.csv")),
            (std::vector<std::string>{"Kind,Name,File,CountLine", "Function,in_a,src/a.c,1", "CodeFile,a.c,src/a.c,1"}));
  // The project set still counts header, in_a, in_b, a.c and b.c: five lines.
  EXPECT_EQ(csvLines(out("demo.csv")).size(), 5u);  // the project has both files
  EXPECT_TRUE(saw("Creating metrics for codeset: core"));
  // Names that are no file names stay inside the metrics directory.
  EXPECT_TRUE(contains(out("_.._up.csv"), "Function,in_b,src/b.c,1"));
  EXPECT_TRUE(exists(dir.file("out/metrics/_.._up/index.html")));
  EXPECT_FALSE(exists(dir.file("out/up.csv")));
  EXPECT_TRUE(exists(dir.file("out/metrics/_b__.csv")));
  // The page text keeps the set's own name, escaped, while its file names use the safe form.
  EXPECT_TRUE(contains(out("_b__/header.html"), "Codeset &quot;&lt;b&gt;&amp;&quot; metrics"));
  EXPECT_TRUE(contains(out("_b__/index.html"), "<title>Codeset &quot;&lt;b&gt;&amp;&quot; metrics</title>"));
}

TEST_F(MetricsTest, CodeSetOfAProjectThatKeepsRelativeNames) {
  createC({});
  write(dir.file("p/src/a.c"), "int in_a(void) { return 1; }\n");
  write(dir.file("p/src/b.c"), "int in_b(void) { return 2; }\n");
  // The returned 0 shows the relative path was accepted. The project keeps it relative to the
  // database.
  ASSERT_EQ(cProjAddFile("p/src/a.c"), 0);  // relative to the database
  ASSERT_EQ(cProjAddFile("p/src/b.c"), 0);
  metricsOnly();
  metrics({"CountLine"});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"core"};
  cProjSetZpCollectionsSelected(sets, 1);
  Collection::AddFile("core", "p/src/a.c");
  // Published from another directory.
  std::filesystem::create_directories(dir.file("elsewhere"));
  // The current directory changes after the files were added, so the set's relative entry must
  // still be matched through the database's location. TearDown returns to the saved directory.
  ASSERT_EQ(::chdir(dir.file("elsewhere").c_str()), 0);
  run();
  EXPECT_EQ(csvLines(out("core.csv")),
            (std::vector<std::string>{"Kind,Name,File,CountLine", "Function,in_a,src/a.c,1", "CodeFile,a.c,src/a.c,1"}));
}

TEST_F(MetricsTest, NamesWithCommasAreQuoted) {
  // The comma in the file name forces quotes around both the File field and the short Name of the
  // file row.
  createC({{"src/a,b.c", "int f(void) { return 1; }\n"}});
  metricsOnly();
  metrics({"CountLine"});
  run();
  EXPECT_EQ(csvLines(out("demo.csv")),
            (std::vector<std::string>{"Kind,Name,File,CountLine", "Function,f,\"src/a,b.c\",1",
                                      "CodeFile,\"a,b.c\",\"src/a,b.c\",1"}));
}

TEST(MetricsCsv, FieldsAreQuotedAsRfc4180Asks) {
  const std::vector<std::pair<const char*, std::string>> fields = {
      {"plain", "plain"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"", ""}, {nullptr, ""}};
  // A field is quoted only when it holds a comma, quote or newline, and inner quotes are doubled.
  // Null and empty both give an empty field, while csvQuoted always quotes, so null gives two
  // quote marks.
  for (const auto& [in, expected] : fields) EXPECT_EQ(csvField(in), expected) << (in ? in : "null");
  EXPECT_EQ(csvQuoted("char *s = \"x\""), "\"char *s = \"\"x\"\"\"");
  EXPECT_EQ(csvQuoted(nullptr), "\"\"");
}

TEST_F(MetricsTest, ProgressReachesTheWholeStepOverEveryPageSet) {
  createC({{"a.c", kTenLines}, {"b.c", "int g;\n"}});
  metricsOnly();
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"one", "two"};
  cProjSetZpCollectionsSelected(sets, 2);
  Collection::AddFile("one", dir.file("a.c").c_str());
  Collection::AddFile("two", dir.file("b.c").c_str());
  run();
  // The vector is static so the captureless lambda below can reach it; capturing would rule out
  // passing it as a plain callback.
  static std::vector<float> fractions;
  fractions.clear();
  { Metrics all("demo", dir.file("out/metrics"), [](const char*, float f) { return fractions.push_back(f), 0; }); }
  ASSERT_FALSE(fractions.empty());
  // Reported fractions never go down across the project's pages and end at exactly 1.0.
  for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
  EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
}

TEST_F(MetricsTest, StopFromTheCallbackEndsTheWork) {
  createC({{"a.c", kTenLines}});
  metricsOnly();
  run();
  // The set's page directory is made before the run.
  std::filesystem::create_directories(dir.file("out/metrics/stopped"));
  static int calls;
  calls = 0;
  {
    // The callback answers 0 on its first call and 1 from the second on. Exactly two calls show
    // that a non-zero answer stops further progress reports.
    Metrics stopped("stopped", dir.file("out/metrics"), [](const char*, float) { return ++calls > 1 ? 1 : 0; });
  }
  EXPECT_EQ(calls, 2);
  // The list pages were still finished; no row was written.
  EXPECT_EQ(readFile(dir.file("out/metrics/stopped.csv")), "");
  EXPECT_TRUE(contains(readFile(dir.file("out/metrics/stopped/entall.html")), "no entities</body></html>"));
}

}  // namespace
