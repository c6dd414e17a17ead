// Metric definitions, classes and values, over a small in-memory entity
// store installed through the metric access hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/test_tables.h"

namespace {

// One stored record of an entity: a kind number plus metric values, where values[i] holds the
// metric at slot i+1 of that kind's class; a vector shorter than the class simply has no value for
// the later slots.
struct Record {
  int kind;
  std::vector<int> values;
};

// Records are read in order, and the first one's kind is the entity's kind; standard is reported
// through the last hook, and the project test expects a standard file to count toward no total
// (CountLine 150 = 100 + 50, not 1150).
struct Entity {
  std::vector<Record> records;
  bool standard = false;
};

// Reinterpret casts in both directions; each hook turns a handle straight back into the Entity it
// came from, so only pointers made by handle() may reach the hooks.
KdbEntity* handle(Entity* e) { return reinterpret_cast<KdbEntity*>(e); }
Entity* entity(KdbEntity* e) { return reinterpret_cast<Entity*>(e); }

// Project-wide state for the hooks: the language asked for project queries, the files summed for
// whole-project values, and named sets for set-scoped queries.
struct Store {
  int language = KDB_LANG_C;
  std::vector<Entity*> files;
  std::map<std::string, std::vector<Entity*>> collections;
};
Store gStore;

// Aggregate order must match the fields of KdbMetricAccess: entity kind (0 with no records),
// entity language (always C), record count, kind of record r, values of record r with their count,
// project language, files of a set (all files when the set is null), and the standard flag.
const KdbMetricAccess kAccess = {
    [](KdbEntity* e) { return entity(e)->records.empty() ? 0 : entity(e)->records[0].kind; },
    [](KdbEntity*) -> int { return KDB_LANG_C; },
    [](KdbEntity* e) { return static_cast<int>(entity(e)->records.size()); },
    [](KdbEntity* e, int r) { return entity(e)->records[r].kind; },
    [](KdbEntity* e, int r, int* count) {
      // A reference, not a copy, so the returned data pointer stays valid while the Entity lives;
      // every test keeps its entities alive across its queries.
      const std::vector<int>& v = entity(e)->records[r].values;
      *count = static_cast<int>(v.size());
      return v.data();
    },
    []() -> int { return gStore.language; },
    [](const char* set) {
      std::vector<KdbEntity*> out;
      // operator[] adds an empty set for an unknown name, so a query on "no such set" sees no
      // files and sums to 0.
      const std::vector<Entity*>& files = set ? gStore.collections[set] : gStore.files;
      for (Entity* f : files) out.push_back(handle(f));
      return out;
    },
    [](KdbEntity* e) { return entity(e)->standard ? 1 : 0; },
};

KdbMetric* metric(const char* name) { return kdbMetricLookupName(name); }

class MetricValues : public ::testing::Test {
 protected:
  // Tables are installed before the hooks are set, and the store is reset last, so each test
  // starts with language C, no files and no sets.
  void SetUp() override {
    testtables::install();
    kdb_mAccessSet(&kAccess);
    gStore = Store{};
  }
  void TearDown() override { kdb_mAccessSet(nullptr); }
};

TEST_F(MetricValues, ClassSlotsFollowAscendingIndex) {
  // Added as Cyclomatic (36), CountLineComment (27), CountLine (22), CountLineCode (24).
  KdbMetric** metrics = nullptr;
  int n = 0;
  // The class is read back by ascending metric index, with a null after the last slot: CountLine
  // 22, CountLineCode 24, CountLineComment 27, Cyclomatic 36.
  kdb_mClassMetrics(testtables::gFunctions, &metrics, &n);
  ASSERT_EQ(n, 4);
  EXPECT_STREQ(kdbMetricName(metrics[0]), "CountLine");
  EXPECT_STREQ(kdbMetricName(metrics[1]), "CountLineCode");
  EXPECT_STREQ(kdbMetricName(metrics[2]), "CountLineComment");
  EXPECT_STREQ(kdbMetricName(metrics[3]), "Cyclomatic");
  EXPECT_EQ(metrics[4], nullptr);

  // Metrics added out of order still get slots by ascending index: 44 then 43 gives 43 slot 1 and
  // 44 slot 2, with lowest and highest tracking the index range.
  KdbMetricClass* c = kdb_mClassCreate(KDB_LANG_PLM, "Trial");
  kdb_mClassAddMetric(kdbMetricByIndex(44), c, nullptr);
  kdb_mClassAddMetric(kdbMetricByIndex(43), c, nullptr);
  kdb_mClassAddMetric(kdbMetricByIndex(43), c, nullptr);  // again: no new slot
  EXPECT_EQ(kdb_mClassSize(c), 2);
  EXPECT_EQ(kdb_mClassPosition(c, kdbMetricByIndex(43)), 1);
  EXPECT_EQ(kdb_mClassPosition(c, kdbMetricByIndex(44)), 2);
  EXPECT_EQ(c->lowest, 43);
  EXPECT_EQ(c->highest, 44);
  // A metric without an index cannot be stored.
  KdbMetric* plain = kdb_mDefine("TrialMetric", KDB_METRIC_INTEGER, 0, "Trial.", nullptr);
  // An index of 0 leaves the class unchanged, and position 0 is the answer for any metric the
  // class lacks.
  kdb_mClassAddMetric(plain, c, nullptr);
  EXPECT_EQ(kdb_mClassSize(c), 2);
  EXPECT_EQ(kdb_mClassPosition(c, plain), 0);
  // Name lookup ignores case but also needs the language the class was created for.
  EXPECT_EQ(kdb_mClassFind(KDB_LANG_PLM, "TRIAL"), c);
  EXPECT_EQ(kdb_mClassFind(KDB_LANG_C, "Trial"), nullptr);
}

TEST_F(MetricValues, FirstDefinitionOfANameStands) {
  KdbMetric* line = metric("CountLine");
  // Lookup ignores case; a second definition under an existing name returns the first metric with
  // index, type and description unchanged.
  EXPECT_EQ(kdb_mDefine("countline", KDB_METRIC_REAL, 0, "Other.", nullptr), line);
  EXPECT_EQ(kdb_mIndex(line), 22);
  EXPECT_EQ(kdbMetricType(line), KDB_METRIC_INTEGER);
  EXPECT_STREQ(kdbMetricDescription(line), "Number of all lines. [aka NL]");
  EXPECT_EQ(metric("NoSuchMetric"), nullptr);
  EXPECT_EQ(metric(nullptr), nullptr);
}

TEST_F(MetricValues, StoredValuesSumOverRecords) {
  // CountLine, CountLineCode, CountLineComment, Cyclomatic by slot.
  Entity f{{{257, {10, 8, 4, 3}}, {258, {5, 2, 1, 1}}, {259, {100, 100, 100, 100}}}};
  // Only the kind 257 and 258 records count: CountLine 10 + 5 = 15, Cyclomatic 3 + 1 = 4; the kind
  // 259 record's 100s add nothing.
  EXPECT_EQ(kdbEntityMetricValue(handle(&f), metric("CountLine")), 15);
  EXPECT_EQ(kdbEntityMetricValue(handle(&f), metric("Cyclomatic")), 4);
  // CountPath has no definition for this entity's kind, so it reads 0 and is reported undefined.
  EXPECT_EQ(kdbEntityMetricValue(handle(&f), metric("CountPath")), 0);  // not defined here
  EXPECT_TRUE(kdbMetricDefined(metric("CountLine"), handle(&f)));
  EXPECT_FALSE(kdbMetricDefined(metric("CountPath"), handle(&f)));

  // Ratio of comment to code lines: 5 / 10.
  EXPECT_DOUBLE_EQ(kdbEntityMetricValue(handle(&f), metric("RatioCommentToCode")), 0.5);
  // With 0 code lines the ratio is 0 rather than a division by zero.
  Entity noCode{{{257, {3, 0, 2, 1}}}};
  EXPECT_EQ(kdbEntityMetricValue(handle(&noCode), metric("RatioCommentToCode")), 0);
  // A record shorter than its class stores nothing for the missing slots.
  Entity shortRecord{{{257, {7}}}};
  // A one-value record fills only slot 1: CountLine gets 7, and Cyclomatic's slot 4 is absent and
  // reads 0.
  EXPECT_EQ(kdbEntityMetricValue(handle(&shortRecord), metric("Cyclomatic")), 0);
  EXPECT_EQ(kdbEntityMetricValue(handle(&shortRecord), metric("CountLine")), 7);
}

TEST_F(MetricValues, NewestDefinitionIsConsultedFirst) {
  Entity f{{{258, {1, 1, 1, 9}}}};
  EXPECT_EQ(kdbEntityMetricValue(handle(&f), metric("Cyclomatic")), 9);
  kdb_mAddFunction(metric("Cyclomatic"), KDB_LANG_C, "c function static",
                   [](const char*, KdbEntity*, KdbMetric*) { return 42.0; });
  EXPECT_EQ(kdbEntityMetricValue(handle(&f), metric("Cyclomatic")), 42);
  Entity g{{{257, {1, 1, 1, 9}}}};
  EXPECT_EQ(kdbEntityMetricValue(handle(&g), metric("Cyclomatic")), 9);
  // The exact filter text finds the head of defs, i.e. the newest definition; the older "~static"
  // definition is still found.
  EXPECT_EQ(kdb_mKindDef(metric("Cyclomatic"), "c function static"),
            metric("Cyclomatic")->defs);
  EXPECT_NE(kdb_mKindDef(metric("Cyclomatic"), "c function ~static"), nullptr);
  EXPECT_EQ(kdb_mKindDef(metric("Cyclomatic"), "c macro"), nullptr);
  EXPECT_EQ(kdb_mKindDef(metric("Cyclomatic"), "c class"), nullptr);
}

TEST_F(MetricValues, ProjectValuesSumOverFiles) {
  Entity code{{{260, {100, 80, 20}}}};
  Entity header{{{261, {50, 40, 20}}}};
  // Flagged standard, so its 1000s must not appear in any project value below.
  Entity standard{{{261, {1000, 1000, 1000}}}, true};
  gStore.files = {&code, &header, &standard};
  gStore.collections["headers"] = {&header};

  EXPECT_EQ(kdbDbMetricValue(metric("CountDeclFile")), 2);
  EXPECT_EQ(kdbDbMetricValue(metric("CountDeclFileCode")), 1);
  EXPECT_EQ(kdbDbMetricValue(metric("CountDeclFileHeader")), 1);
  EXPECT_EQ(kdbDbMetricValue(metric("CountLine")), 150);
  // Sums over the two counted files: comment 20 + 20 = 40 over code 80 + 40 = 120.
  EXPECT_DOUBLE_EQ(kdbDbMetricValue(metric("RatioCommentToCode")), 40.0 / 120.0);
  EXPECT_EQ(kdb_mValueProject(metric("CountLine"), "headers"), 50);
  // A null entity with a set name gives the set's project value.
  EXPECT_EQ(kdb_mEntityValue(nullptr, metric("CountDeclFile"), "headers"), 1);
  EXPECT_EQ(kdb_mValueProject(metric("CountLine"), "no such set"), 0);
  EXPECT_EQ(kdbDbMetricValue(metric("Cyclomatic")), 0);  // no project definition

  // Language 0 stands for the store's project language: true under C, false once it is switched to
  // Ada.
  EXPECT_TRUE(kdbMetricDefinedLanguage(metric("CountLine"), 0));
  gStore.language = KDB_LANG_ADA;  // no project definitions for this language
  EXPECT_EQ(kdbDbMetricValue(metric("CountLine")), 0);
  EXPECT_FALSE(kdbMetricDefinedLanguage(metric("CountLine"), 0));
}

TEST_F(MetricValues, TextsPrintIntegersAsIntegers) {
  Entity f{{{257, {123, 40, 10, 123456}}}};
  // Integer metrics print with no fraction; the ratio prints 10 / 40 as 0.25.
  EXPECT_STREQ(kdbEntityMetricText(handle(&f), metric("CountLine")), "123");
  EXPECT_STREQ(kdbEntityMetricText(handle(&f), metric("Cyclomatic")), "123456");
  EXPECT_STREQ(kdbEntityMetricText(handle(&f), metric("RatioCommentToCode")), "0.25");
  // With this one file the project texts equal the entity texts.
  gStore.files = {&f};
  EXPECT_STREQ(kdbDbMetricText(metric("CountLine")), "123");
  EXPECT_STREQ(kdbDbMetricText(metric("RatioCommentToCode")), "0.25");
}

TEST_F(MetricValues, Listings) {
  Entity f{{{257, {1, 1, 1, 1}}}};
  KdbMetric** list = nullptr;
  // Returns the count and a null-terminated list of the metrics defined for the entity's kind.
  int n = kdb_mListEntity(handle(&f), &list, 0);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(kdbMetricName(list[i]));
  EXPECT_EQ(names, (std::vector<std::string>{"CountLine", "CountLineCode", "CountLineComment",
                                             "Cyclomatic", "RatioCommentToCode"}));
  EXPECT_EQ(list[n], nullptr);

  // Seven project metrics for C and none for Ada.
  n = kdb_mListProject(KDB_LANG_C, &list);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(kdbMetricListProject(KDB_LANG_ADA, &list), 0);

  const char* wanted[] = {"cyclomatic", "nosuch", "CountLine"};
  // Unknown names are dropped; the rest keep request order and come back under their defined
  // spelling.
  n = kdb_mLookupNames(wanted, 3, &list);
  ASSERT_EQ(n, 2);
  const char** out = kdb_mNames(list, n);
  EXPECT_STREQ(out[0], "Cyclomatic");
  EXPECT_STREQ(out[1], "CountLine");
  EXPECT_EQ(out[2], nullptr);
}

TEST_F(MetricValues, NullsAreSafe) {
  EXPECT_EQ(kdbEntityMetricValue(nullptr, nullptr), 0);
  EXPECT_EQ(kdbMetricName(nullptr), nullptr);
  EXPECT_EQ(kdb_mClassSize(nullptr), 0);
  EXPECT_EQ(kdb_mClassPosition(nullptr, metric("CountLine")), 0);
  // Non-null junk pointer and a nonzero count, so the test sees that a null class overwrites both
  // outputs.
  KdbMetric** metrics = reinterpret_cast<KdbMetric**>(1);
  int n = 5;
  kdb_mClassMetrics(nullptr, &metrics, &n);
  EXPECT_EQ(metrics, nullptr);
  EXPECT_EQ(n, 0);
  // With no hooks set, even an entity holding data reads 0.
  kdb_mAccessSet(nullptr);
  Entity f{{{257, {1, 1, 1, 1}}}};
  EXPECT_EQ(kdbEntityMetricValue(handle(&f), metric("CountLine")), 0);
}

}  // namespace
