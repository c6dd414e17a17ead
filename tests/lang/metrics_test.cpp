// The metric table and the metric classes of the eight languages.
#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <set>
#include <string>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "lang/metrics/lang_metrics.h"
#include "lang/lang_profiles.h"
#include "util/memory/mem.h"

namespace {

class Metrics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    langInstall();
    kdb_kInit();
  }
};

// Returns the names in the order kdb_mClassMetrics gives, which the test checks against the index
// order.
std::vector<std::string> classMetrics(KdbMetricClass* c) {
  KdbMetric** metrics = nullptr;
  int n = 0;
  kdb_mClassMetrics(c, &metrics, &n);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(kdbMetricName(metrics[i]));
  return names;
}

TEST_F(Metrics, IndexedAndLanguageMetrics) {
  // Indexed metrics run from 1 to 45: index 45 is the one real-valued metric, and both 0 and 46
  // give null.
  EXPECT_STREQ(kdbMetricName(kdbMetricByIndex(45)), "RatioCommentToCode");
  EXPECT_EQ(kdbMetricType(kdbMetricByIndex(45)), KDB_METRIC_REAL);
  EXPECT_STREQ(kdbMetricName(kdbMetricByIndex(1)), "AvgCyclomatic");
  EXPECT_EQ(kdbMetricByIndex(46), nullptr);
  EXPECT_EQ(kdbMetricByIndex(0), nullptr);
  // Name lookup ignores case.
  EXPECT_EQ(kdbMetricLookupName("countlinecode"), kdbMetricByIndex(24));
  EXPECT_STREQ(kdbMetricDescription(kdbMetricByIndex(6)),
               "Average number of blank for all nested functions or methods.");

  KdbMetric** all = nullptr;
  // The list holds 75 metrics and ends in null. Each name sorts strictly after the one before it,
  // ignoring case, so no name repeats, and only RatioCommentToCode has a real type.
  ASSERT_EQ(kdb_mListAll(&all), 75);
  int indexed = 0;
  for (int i = 0; all[i]; ++i) {
    if (kdb_mIndex(all[i])) ++indexed;
    if (i) {
      EXPECT_LT(strcasecmp(kdbMetricName(all[i - 1]), kdbMetricName(all[i])), 0);
    }
    EXPECT_EQ(kdbMetricType(all[i]),
              std::strcmp(kdbMetricName(all[i]), "RatioCommentToCode") ? KDB_METRIC_INTEGER
                                                                        : KDB_METRIC_REAL);
  }
  // 45 metrics carry an index, which leaves 30 with index 0.
  EXPECT_EQ(indexed, 45);

  // Languages define these again with index 0: the indexed definition stands.
  EXPECT_EQ(kdb_mIndex(kdbMetricLookupName("CountClassCoupled")), 12);
  EXPECT_EQ(kdb_mIndex(kdbMetricLookupName("CountDeclMethodAll")), 19);
  EXPECT_EQ(kdb_mIndex(kdbMetricLookupName("MaxInheritanceTree")), 42);
  // C/C++ defines first, so its texts stand over C#'s.
  EXPECT_STREQ(kdbMetricDescription(kdbMetricLookupName("CountInput")),
               "Number of inputs used. [aka FANIN]");
  // CountDeclProgunit exists but carries no index.
  EXPECT_EQ(kdb_mIndex(kdbMetricLookupName("CountDeclProgunit")), 0);
}

TEST_F(Metrics, ClassesStoreTheirMetricsInIndexOrder) {
  KdbMetricClass** classes = nullptr;
  int n = 0;
  kdb_mClassList(0, &classes, &n);
  // The call with 0 returns 23 classes, as many as the table below has rows.
  EXPECT_EQ(n, 23);
  const struct {
    KdbMetricClass* c;
    int language;
    const char* name;
    int size;
  } expect[] = {
      {adaMetricClassFiles(), KDB_LANG_ADA, "Files", 8},
      {adaMetricClassSubprograms(), KDB_LANG_ADA, "Subprograms", 17},
      {cMetricClassFiles(), KDB_LANG_C, "Files", 21},
      {cMetricClassClasses(), KDB_LANG_C, "Classes", 10},
      {cMetricClassFunctions(), KDB_LANG_C, "Functions", 21},
      {csMetricClassFiles(), KDB_LANG_CS, "Files", 20},
      {csMetricClassTypes(), KDB_LANG_CS, "Types", 11},
      {csMetricClassMethods(), KDB_LANG_CS, "Methods", 15},
      {ftnMetricClassFiles(), KDB_LANG_FORTRAN, "Files", 13},
      {ftnMetricClassProgramUnits(), KDB_LANG_FORTRAN, "Program Units", 15},
      {javaMetricClassFiles(), KDB_LANG_JAVA, "Files", 16},
      {javaMetricClassTypes(), KDB_LANG_JAVA, "Types", 12},
      {javaMetricClassMethods(), KDB_LANG_JAVA, "Methods", 15},
      {jovMetricClassFiles(), KDB_LANG_JOVIAL, "Files", 10},
      {jovMetricClassCompools(), KDB_LANG_JOVIAL, "Compools", 6},
      {jovMetricClassSubroutines(), KDB_LANG_JOVIAL, "Subroutines", 11},
      {pasMetricClassFiles(), KDB_LANG_PASCAL, "Files", 14},
      {pasMetricClassClassInterface(), KDB_LANG_PASCAL, "Class, Interface", 11},
      {pasMetricClassCompunits(), KDB_LANG_PASCAL, "Compunits", 15},
      {pasMetricClassSubroutines(), KDB_LANG_PASCAL, "Subroutines", 13},
      {plmMetricClassFiles(), KDB_LANG_PLM, "Files", 6},
      {plmMetricClassModules(), KDB_LANG_PLM, "Modules", 6},
      {plmMetricClassProcedures(), KDB_LANG_PLM, "Procedures", 8},
  };
  for (const auto& e : expect) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.c, nullptr);
    EXPECT_EQ(e.c->language, e.language);
    EXPECT_STREQ(kdb_mClassName(e.c), e.name);
    EXPECT_EQ(kdb_mClassSize(e.c), e.size);
    EXPECT_EQ(kdb_mClassFind(e.language, e.name), e.c);
    std::vector<std::string> names = classMetrics(e.c);
    ASSERT_EQ(static_cast<int>(names.size()), e.size);
    // Within every class, each metric has a strictly higher index than the one before it.
    for (int i = 1; i < e.size; ++i)
      EXPECT_LT(kdb_mIndex(kdbMetricLookupName(names[i - 1].c_str())),
                kdb_mIndex(kdbMetricLookupName(names[i].c_str())));
  }
  // Slots fix where the analyzers' stored values live.
  EXPECT_EQ(kdb_mClassPosition(cMetricClassFunctions(), kdbMetricLookupName("Cyclomatic")), 14);
  EXPECT_EQ(kdb_mClassPosition(cMetricClassFiles(), kdbMetricLookupName("CountStmtExe")), 21);
  EXPECT_EQ(kdb_mClassPosition(adaMetricClassSubprograms(), kdbMetricLookupName("CountPath")), 7);
  EXPECT_EQ(kdb_mClassPosition(csMetricClassFiles(), kdbMetricLookupName("RatioCommentToCode")),
            20);
  // A metric that is not stored in the class answers position 0.
  EXPECT_EQ(kdb_mClassPosition(cMetricClassFunctions(), kdbMetricLookupName("CountInput")), 0);
}

// Each entity kind with stored metrics carries a class of its own language.
TEST_F(Metrics, KindsCarryTheirLanguagesClasses) {
  const struct {
    int kind;
    KdbMetricClass* c;
  } cases[] = {{263, cMetricClassFunctions()},       {259, cMetricClassClasses()},
               {260, cMetricClassFiles()},           {261, nullptr},
               {0x101B, adaMetricClassFiles()},      {0x1015, adaMetricClassSubprograms()},
               {0x100007, csMetricClassFiles()},     {0x10009B, csMetricClassMethods()},
               {0x412, ftnMetricClassProgramUnits()}, {0x4038, nullptr},
               {0x4032, javaMetricClassMethods()},   {0x10024, jovMetricClassCompools()},
               {0x400A6, pasMetricClassClassInterface()}, {0x40029, pasMetricClassCompunits()},
               {0x40001B, plmMetricClassFiles()},    {0x400005, plmMetricClassModules()}};
  for (const auto& c : cases) {
    KdbMetricClass* found = nullptr;
    // The return value is nonzero when a class was found, which the loop below relies on.
    kdb_kMetricClass(c.kind, &found);
    EXPECT_EQ(found, c.c) << std::hex << c.kind;
  }
  int* ids = nullptr;
  int n = kdb_kListEntity(&ids);
  for (int i = 0; i < n; ++i) {
    KdbMetricClass* c = nullptr;
    if (kdb_kMetricClass(ids[i], &c)) {
      // For every entity kind that has a class, the class's language equals the kind's language.
      EXPECT_EQ(c->language, kdbKindLanguage(ids[i]));
    }
  }
  memFree(ids, "test");
}

TEST_F(Metrics, DefinitionsByLanguageAndKind) {
  KdbMetric* ratio = kdbMetricByIndex(45);
  // Walks the language bits 1, 2, 4 up to KDB_LANG_PLM. RatioCommentToCode is defined and stored
  // for each of them.
  for (int bit = 1; bit <= KDB_LANG_PLM; bit <<= 1) {
    EXPECT_TRUE(kdbMetricDefinedLanguage(ratio, bit)) << bit;
    EXPECT_TRUE(kdb_mClassHasMetric(ratio, bit)) << bit;
  }
  // CountDeclLibunit belongs to Ada but not to C, and CountDeclMethodFriend to C but not to C#.
  EXPECT_TRUE(kdbMetricDefinedLanguage(kdbMetricLookupName("CountDeclLibunit"), KDB_LANG_ADA));
  EXPECT_FALSE(kdbMetricDefinedLanguage(kdbMetricLookupName("CountDeclLibunit"), KDB_LANG_C));
  EXPECT_TRUE(kdb_mHasLanguage(kdbMetricLookupName("CountDeclMethodFriend"), KDB_LANG_C));
  EXPECT_FALSE(kdb_mHasLanguage(kdbMetricLookupName("CountDeclMethodFriend"), KDB_LANG_CS));

  KdbMetric** list = nullptr;
  // The comparison uses a set, so the order of the project list does not matter.
  int n = kdb_mListProject(KDB_LANG_PLM, &list);
  std::set<std::string> names;
  for (int i = 0; i < n; ++i) names.insert(kdbMetricName(list[i]));
  EXPECT_EQ(names, (std::set<std::string>{"CountDeclFile", "CountLine", "CountLineBlank",
                                          "CountLineCode", "CountLineComment", "CountDeclModule",
                                          "CountStmtDecl", "CountStmtExe", "CountStmt",
                                          "RatioCommentToCode"}));

  // Stored metrics of a class apply to the kinds of that class; kind-text
  // definitions to the kinds of the text.
  n = kdb_mListKind("c function", &list);
  names.clear();
  for (int i = 0; i < n; ++i) names.insert(kdbMetricName(list[i]));
  EXPECT_TRUE(names.count("Cyclomatic"));
  EXPECT_TRUE(names.count("CountInput"));
  // MaxInheritanceTree applies to classes, not to C functions.
  EXPECT_FALSE(names.count("MaxInheritanceTree"));
  // A kind text with an unknown word gives no definition.
  EXPECT_EQ(kdb_mKindDef(kdbMetricLookupName("Cyclomatic"), "nosuchword"), nullptr);
  EXPECT_NE(kdb_mKindDef(kdbMetricLookupName("CountDeclMethodPublished"), "pascal class"),
            nullptr);
}

}  // namespace
