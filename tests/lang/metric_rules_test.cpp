// Computed metrics over entities and references written into a real
// database: class lines, averages, cohesion, inheritance with cycles,
// coupling and project counts.
#include "kdb/model/kdb_metric.h"
#include "lang/metrics/lang_metrics.h"

#include "lexer_support.h"

namespace {

using lexertest::Kind;

// The metric is looked up by name and then evaluated for the entity.
double Value(KdbEntity* entity, const char* metric) {
    return kdbEntityMetricValue(entity, kdbMetricLookupName(metric));
}

class MetricRulesTest : public lexertest::DbTest {
protected:
    KdbWEntity* file_ = nullptr;

    // Opens a write batch and the record of m.cpp. No source is written to disk, only database
    // records.
    void BeginFile() {
        Begin();
        file_ = kdbWriteFileBegin(Path("m.cpp").c_str(), nullptr, Kind("C Code File"), 5, nullptr);
    }
    void EndFile() {
        ASSERT_EQ(kdbWriteFileEnd(), 0);
        End();
    }
    KdbWEntity* Class(const char* name) {
        KdbWEntity* c = kdbWriteEntity(name, name, nullptr, nullptr, Kind("C Class Type"), nullptr);
        kdbWriteReference(file_, c, Kind("C Define"), 1, 0, nullptr, 0);
        return c;
    }
    KdbWEntity* Member(KdbWEntity* cls, const char* name, const char* kind) {
        KdbWEntity* m = kdbWriteEntity(name, name, nullptr, "int", Kind(kind), cls);
        kdbWriteReference(cls, m, Kind("C Define"), 2, 0, nullptr, 0);
        return m;
    }
    void Metric(KdbWEntity* entity, const char* metric, int value) {
        kdbWriteMetric(entity, kdbMetricLookupName(metric), value);
    }
};

TEST_F(MetricRulesTest, ClassLinesAndAveragesOverMembers) {
    BeginFile();
    KdbWEntity* c = Class("C");
    KdbWEntity* f = Member(c, "f", "C Public Member Function");
    KdbWEntity* g = Member(c, "g", "C Public Member Function");
    Metric(c, "CountLine", 3);
    Metric(f, "CountLine", 10);
    Metric(g, "CountLine", 5);
    Metric(f, "CountStmtExe", 4);
    Metric(g, "CountStmtExe", 1);
    Metric(f, "Cyclomatic", 2);
    Metric(g, "Cyclomatic", 5);
    // A second file record with nothing in it, used below for the average over zero functions.
    KdbWEntity* empty = kdbWriteFileBegin(Path("e.c").c_str(), nullptr, Kind("C Code File"), 5, nullptr);
    (void)empty;
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    EndFile();

    KdbEntity* cls = Find("C");
    ASSERT_NE(cls, nullptr);
    // 18 is 3 + 10 + 5: the class's own lines plus each member's.
    EXPECT_EQ(Value(cls, "CountLine"), 18);
    // 4 + 1 gives 5. The class itself has no stored value here.
    EXPECT_EQ(Value(cls, "CountStmtExe"), 5) << "members only";
    // The average is (2 + 5) / 2, the maximum 5 and the sum 7.
    EXPECT_DOUBLE_EQ(Value(cls, "AvgCyclomatic"), 3.5);
    EXPECT_EQ(Value(cls, "MaxCyclomatic"), 5);
    EXPECT_EQ(Value(cls, "SumCyclomatic"), 7);
    EXPECT_EQ(Value(cls, "CountDeclMethod"), 2);
    // A file without functions averages to 0.
    EXPECT_EQ(Value(Find("e.c"), "AvgCyclomatic"), 0);
}

TEST_F(MetricRulesTest, LackOfCohesion) {
    BeginFile();
    KdbWEntity* c = Class("C");
    KdbWEntity* x = Member(c, "x", "C Public Member Object");
    KdbWEntity* y = Member(c, "y", "C Public Member Object");
    KdbWEntity* f = Member(c, "f", "C Public Member Function");
    KdbWEntity* g = Member(c, "g", "C Public Member Function");
    // f reaches both x and y, but g reaches only x. That makes 3 of the 4 method-member pairs
    // used, so the lack of cohesion is 25 percent.
    kdbWriteReference(f, x, Kind("C Use"), 3, 0, nullptr, 0);
    kdbWriteReference(f, y, Kind("C Set"), 3, 4, nullptr, 0);
    kdbWriteReference(g, x, Kind("C Use"), 4, 0, nullptr, 0);
    KdbWEntity* d = Class("D");
    Member(d, "h", "C Public Member Function");
    EndFile();

    EXPECT_DOUBLE_EQ(Value(Find("C"), "PercentLackOfCohesion"), 25.0);
    // D has one method and no data members, which gives 0.
    EXPECT_EQ(Value(Find("D"), "PercentLackOfCohesion"), 0) << "no data members";
    EXPECT_EQ(Value(Find("C"), "CountDeclInstanceVariable"), 2);
}

TEST_F(MetricRulesTest, InheritanceCyclesEnd) {
    BeginFile();
    KdbWEntity* a = Class("A");
    KdbWEntity* b = Class("B");
    KdbWEntity* c = Class("Cself");
    KdbWEntity* leaf = Class("Leaf");
    // A and B are each other's base, Cself is its own base, and Leaf derives from A.
    kdbWriteReference(a, b, Kind("C Public Base"), 5, 0, nullptr, 0);
    kdbWriteReference(b, a, Kind("C Public Base"), 6, 0, nullptr, 0);
    kdbWriteReference(c, c, Kind("C Public Base"), 7, 0, nullptr, 0);
    kdbWriteReference(leaf, a, Kind("C Public Base"), 8, 0, nullptr, 0);
    Member(a, "fa", "C Public Member Function");
    Member(b, "fb", "C Public Member Function");
    KdbWEntity* use = Member(leaf, "u", "C Public Member Function");
    KdbWEntity* other = Class("Other");
    kdbWriteReference(use, other, Kind("C Use"), 9, 0, nullptr, 0);
    kdbWriteReference(use, b, Kind("C Use"), 9, 4, nullptr, 0);
    EndFile();

    // Depth stops at a class already on the path. A reaches B only, giving 1, Leaf reaches A and
    // then B, giving 2, and Cself gives 0.
    EXPECT_EQ(Value(Find("A"), "MaxInheritanceTree"), 1);
    EXPECT_EQ(Value(Find("Leaf"), "MaxInheritanceTree"), 2);
    EXPECT_EQ(Value(Find("Cself"), "MaxInheritanceTree"), 0);
    // Inherited methods count. A has fa and fb, and Leaf has u, fa and fb.
    EXPECT_EQ(Value(Find("A"), "CountDeclMethodAll"), 2);
    EXPECT_EQ(Value(Find("Leaf"), "CountDeclMethodAll"), 3);
    // u uses Other and B. B is an ancestor of Leaf, so only Other counts as coupled.
    EXPECT_EQ(Value(Find("Leaf"), "CountClassCoupled"), 1) << "bases are not coupling";
    EXPECT_EQ(Value(Find("A"), "CountClassBase"), 1);
    // A's one base is B, and its derived classes are B and Leaf.
    EXPECT_EQ(Value(Find("A"), "CountClassDerived"), 2);
}

TEST_F(MetricRulesTest, ProjectCountsAndStatements) {
    BeginFile();
    KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", Kind("C Function"), nullptr);
    kdbWriteReference(file_, f, Kind("C Define"), 1, 4, nullptr, 0);
    Metric(f, "CountStmtDecl", 2);
    Metric(f, "CountStmtEmpty", 1);
    Metric(f, "CountStmtExe", 4);
    Metric(f, "CountLineComment", 3);
    Class("K");
    EndFile();

    // In the project, f is the only function and K the only class.
    EXPECT_EQ(kdb_mValueProject(kdbMetricLookupName("CountDeclFunction"), nullptr), 1);
    EXPECT_EQ(kdb_mValueProject(kdbMetricLookupName("CountDeclClass"), nullptr), 1);
    // CountStmt is 2 + 1 + 4, the declaration, empty and executable statements.
    EXPECT_EQ(Value(Find("f"), "CountStmt"), 7);
    EXPECT_EQ(Value(Find("f"), "CountLineComment"), 3) << "associated comments not counted";
}

}  // namespace
