// The Ada database writer over hand-built declarations, written into a real
// Ada project database on disk and read back from its file records: entity
// kinds, unique external parts across files, loops and blocks, metrics,
// references, and a failing database writer.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/front/cnt.h"
#include "ada/front/kdbi.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "lang/lang_profiles.h"
#include "lang/metrics/cgraph.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_proj.h"
#include "util/containers/ls.h"
#include "util/fil_tempdir.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

// A named namespace keeps the using-directive out of the test sources
// compiled after this one in the same unity group.
namespace kdbitest {
namespace {

using namespace ada;

class KdbiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Suite-wide setup: the debug variable is cleared, then the languages are installed and the
    // database layer initialized once for every test of the suite.
    unsetenv("VLT_KDB_PROJECT_DEBUG");
    langInstall();
    kdbInit();
  }
  void SetUp() override {
    // Each test gets its own home tree holding a minimal Standard package, and the home is pointed
    // at it before the project database is created and opened.
    tmp_.mkdir("home/conf/kenwise/ada/ada95");
    tmp_.write("home/conf/kenwise/ada/ada95/standard.ads", "package Standard is end Standard;\n");
    vlthomeSet((tmp_ / "home").c_str());
    db_ = tmp_ / "w.kda";
    ASSERT_EQ(adaProjCreate(db_.c_str(), 2, nullptr), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
    // The declaration tables and a store are set up, and kdbiStoreSet hands the store to the
    // writer; TearDown takes them down in reverse.
    acInit();
    al_HashInit();
    alDBOpen(0, 0, &store_);
    kdbiStoreSet(store_);
    kdbiLanguageSet(1);
    kdbiLexingSet(0);
    // Integer and Float have no parent, so the test owns them; no written file declares them, and
    // they appear in the records as Ada Unresolved.
    integer_ = make(DK_SIGNED_TYPE, nullptr, "Integer");
    float_ = make(DK_FLOAT_TYPE, nullptr, "Float");
  }
  void TearDown() override {
    // Only parentless entities are freed here; every other entity was added as a child of its
    // parent.
    for (DeclEntity* d : owned_) ac_DeclEntityFree(d, 1);
    dec_Finish();
    kdbiStoreSet(nullptr);
    alDBClose(store_);
    al_HashFree();
    ac_Finish();
    langProjDbClose();
  }

  // ---- building declarations ----

  // A declaration under its parent (a child of it, declared at the line);
  // without a parent the test owns it.
  DeclEntity* make(int kind, DeclEntity* parent, const std::string& name, int line = 1, unsigned flags = 0) {
    // A child's long name is built from its parent's; a parentless entity keeps its bare name, the
    // full temp path for a compilation.
    DeclEntity* d = ac_DeclEntityAlloc(kind, parent, memString(name.c_str(), "test"));
    d->longName = parent ? ac_LongnameBuild(parent, name.c_str()) : memString(name.c_str(), "test");
    d->flags = flags;
    d->temp->line = line;
    d->temp->column = 4;
    // The declared-in reference uses column 5, and the database shows it as column 4, as in @2:4;
    // every column written below is one less than the column of its DeclRef.
    if (parent) ac_DeclRelChildAdd(parent, ac_DeclRefAlloc(DR_DECLARED_IN, d, line, 5));
    else owned_.push_back(d);
    return d;
  }
  // The compilation is named by its full path, the same path file() looks up.
  DeclEntity* compilation(const std::string& base) { return make(DK_COMPILATION, nullptr, tmp_ / base); }
  static void relate(DeclEntity* from, int relation, DeclEntity* to, int line = 1, int column = 0) {
    // relate and reference add to different lists of the entity, and the tests below find entries
    // of both in the written references.
    ac_DeclRelationAdd(from, ac_DeclRefAlloc(relation, to, line, static_cast<std::uint16_t>(column)));
  }
  static void reference(DeclEntity* from, int relation, DeclEntity* to, int line, int column) {
    ac_DeclRelRefsAdd(from, ac_DeclRefAlloc(relation, to, line, static_cast<std::uint16_t>(column)));
  }
  // A parameter of the subprogram typed by the type.
  DeclEntity* param(DeclEntity* subprogram, const char* name, DeclEntity* type) {
    // The parameter is declared at its subprogram's line.
    DeclEntity* p = make(DK_PARAM_IN, subprogram, name, subprogram->temp->line);
    relate(p, DR_TYPED, type);
    return p;
  }
  static void metrics(DeclEntity* d, std::initializer_list<std::pair<int, int>> words) {
    // The block is zero-filled, so any word not listed reads as 0.
    d->temp->metrics = static_cast<DeclMetrics*>(memCalloc(sizeof(DeclMetrics), "test"));
    for (const auto& [word, value] : words) d->temp->metrics->words[word] = value;
  }

  // ---- writing and reading back ----

  int write(DeclEntity* root) {
    // The write is bracketed by an analysis pass; AFailingDatabaseWriterReturnsItsStatus shows
    // what happens without one.
    EXPECT_EQ(kdbAnalyzeBegin(), 0);
    // The empty list stands where UnknownEntitiesAndSideRelationsAreWritten passes its unknown
    // entities.
    int status = kdbiWriteFile(root, 1, 0, lsNew());
    kdbAnalyzeEnd();
    return status;
  }

  KdbFile* file(const std::string& base) {
    kdbState* state = kdb_dbCurrentState();
    // Without a current state or a record for the path this returns null; a found record is
    // decoded before its entities are read.
    KdbFile* f = state ? kdb_fFileLookup(state->fdb, (tmp_ / base).c_str()) : nullptr;
    if (f) kdb_fFileDecode(f);
    return f;
  }
  static std::string text(const char* s) { return s ? s : "<null>"; }
  // "long name [kind] {unique}" of every record of the file but its own.
  std::vector<std::string> records(const std::string& base) {
    std::vector<std::string> out;
    KdbFile* f = file(base);
    if (!f) return out;
    for (KdbFEntity& e : f->entities) {
      // The file's own entity is skipped, so every list starts with the first declared entity.
      if (&e == f->own) continue;
      const char* unique = kdb_fFEntityUniquename(&e);
      // An entity without a unique part gets no braces at all, while an empty unique part shows as
      // {}.
      out.push_back(text(kdb_fFEntityLongname(&e)) + " [" + text(kdbKindLongname(e.kind)) + "]" +
                    (unique ? std::string(" {") + unique + "}" : ""));
    }
    return out;
  }
  KdbFEntity* record(const std::string& base, const std::string& longName, int nth = 0) {
    KdbFile* f = file(base);
    // The null check on f sits in the loop condition as well, so a missing file yields null
    // without touching entities.
    for (KdbFEntity* e = f ? f->entities.data() : nullptr; f && e != f->entities.data() + f->entities.size(); ++e)
      if (text(kdb_fFEntityLongname(e)) == longName && nth-- == 0) return e;
    return nullptr;
  }
  std::string uniqueOf(const std::string& base, const std::string& longName, int nth = 0) {
    KdbFEntity* e = record(base, longName, nth);
    return e ? text(kdb_fFEntityUniquename(e)) : "<none>";
  }
  // "kind to @line:column" of the record's references.
  std::vector<std::string> refs(KdbFEntity* e) {
    std::vector<std::string> out;
    std::vector<KdbFReference> all;
    // The rows read kind, target long name and position, so the checks can match a whole reference
    // as one string.
    if (e) kdb_fFileReferences(e, all);
    for (const KdbFReference& r : all)
      out.push_back(text(kdbKindLongname(r.kind)) + " " + text(kdb_fFEntityLongname(r.entity)) + " @" +
                    std::to_string(r.line) + ":" + std::to_string(r.column));
    return out;
  }
  static bool has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // The metric id is found by name each time.
  static int metric(KdbFEntity* e, const char* name) { return kdb_fFEntityMetric(e, kdbMetricLookupName(name)); }

  TempDir tmp_;
  std::string db_;
  ALStore* store_ = nullptr;
  std::vector<DeclEntity*> owned_;
  DeclEntity* integer_ = nullptr;
  DeclEntity* float_ = nullptr;
};

TEST_F(KdbiTest, OverloadedProceduresGetTheirProfilesAndABodyElsewhereTheSamePart) {
  DeclEntity* spec = compilation("p.ads");
  DeclEntity* p = make(DK_PACKAGE_SPEC, spec, "P", 1, 1u << DF_LIBRARY_UNIT);
  DeclEntity* q1 = make(DK_PROCEDURE_SPEC, p, "Q", 2, 1u << DF_OVERLOADED);
  // Q is overloaded, so its unique part is its parameter profile: (integer) here, (float) for the
  // second Q.
  param(q1, "X", integer_);
  DeclEntity* q2 = make(DK_PROCEDURE_SPEC, p, "Q", 3, 1u << DF_OVERLOADED);
  param(q2, "X", float_);
  ASSERT_EQ(write(spec), 0);
  // The database keeps unique parts of more than 15 characters as a hash.
  const std::string paramUnique = uniqueOf("p.ads", "P.Q.X");
  EXPECT_EQ(records("p.ads"), (std::vector<std::string>{"P [Ada Package] {}", "P.Q [Ada Procedure] {(integer)}",
                                                        "P.Q.X [Ada Parameter] {" + paramUnique + "}",
                                                        "P.Q [Ada Procedure] {(float)}",
                                                        "P.Q.X [Ada Parameter] {" + uniqueOf("p.ads", "P.Q.X", 1) + "}",
                                                        "Integer [Ada Unresolved] {}", "Float [Ada Unresolved] {}"}));
  EXPECT_STREQ(q1->dbText, "(integer)");
  // The parameter's text carries its subprogram's profile before its own, giving
  // (integer):(integer).
  EXPECT_STREQ(q1->children->first->target->dbText, "(integer):(integer)");
  EXPECT_STREQ(q2->children->first->target->dbText, "(float):(float)");
  // The two parameters share the long name P.Q.X, but their unique parts differ because their
  // subprograms' profiles do.
  EXPECT_NE(paramUnique, uniqueOf("p.ads", "P.Q.X", 1));

  DeclEntity* body = compilation("p.adb");
  DeclEntity* pb = make(DK_PACKAGE_BODY, body, "P");
  // The body completes the spec in the other file, and qb completes q1, so the body file records
  // them under the spec's names, the hashed parameter part included.
  relate(pb, DR_COMPLETES, p);
  DeclEntity* qb = make(DK_PROCEDURE_BODY, pb, "Q", 2, 1u << DF_OVERLOADED);
  relate(qb, DR_COMPLETES, q1);
  param(qb, "X", integer_);
  ASSERT_EQ(write(body), 0);
  EXPECT_EQ(records("p.adb"), (std::vector<std::string>{"P [Ada Package] {}", "P.Q [Ada Procedure] {(integer)}",
                                                        "P.Q.X [Ada Parameter] {" + paramUnique + "}",
                                                        "Integer [Ada Unresolved] {}"}));
  // The spec of the other file is written under the names its own file
  // gave it, so that the database joins the two.
  EXPECT_TRUE(has(refs(record("p.adb", "P")), "Ada Declare Body P.Q @2:4"));
}

TEST_F(KdbiTest, APackageBodyInItsSpecsFileSharesItsEntityAndSumsTheLines) {
  DeclEntity* root = compilation("p.ada");
  DeclEntity* p = make(DK_PACKAGE_SPEC, root, "P", 1);
  // Spec and body of P both carry metric words, and the expected totals for P below are sums of
  // the two views' values.
  metrics(p, {{13, 4}, {14, 1}, {16, 3}, {21, 2}});
  DeclEntity* pb = make(DK_PACKAGE_BODY, root, "P", 6);
  relate(pb, DR_COMPLETES, p);
  metrics(pb, {{0, 1}, {13, 10}, {14, 2}, {16, 7}, {20, 5}, {21, 1}});
  DeclEntity* r = make(DK_PROCEDURE_BODY, pb, "R", 7);
  metrics(r, {{0, 2}, {3, 1}, {13, 5}});
  // R gets an owned control graph of two nodes next to its metric words, and both feed the
  // complexity metrics checked for R below.
  r->temp->cfg = new CGraph();
  r->temp->cfg->AddNode(5, nullptr, nullptr, nullptr);  // if
  r->temp->cfg->AddNode(8, nullptr, nullptr, nullptr);  // end if
  metrics(root, {{13, 16}});
  ASSERT_EQ(write(root), 0);

  // The spec and the body of P in one file make a single record P; R, local to the body, is
  // written without a unique part.
  EXPECT_EQ(records("p.ada"), (std::vector<std::string>{"P [Ada Package] {}", "P.R [Ada Procedure Local]"}));
  KdbFEntity* pe = record("p.ada", "P");
  EXPECT_EQ(metric(pe, "CountLine"), 14);
  EXPECT_EQ(metric(pe, "CountLineComment"), 3);
  EXPECT_EQ(metric(pe, "CountLineCode"), 10);
  EXPECT_EQ(metric(pe, "CountStmtDecl"), 3);
  EXPECT_EQ(metric(pe, "CountStmtExe"), 5);
  KdbFEntity* re = record("p.ada", "P.R");
  EXPECT_EQ(metric(re, "Cyclomatic"), 2);
  EXPECT_EQ(metric(re, "MaxNesting"), 1);
  EXPECT_EQ(metric(re, "CountPath"), 2);
  EXPECT_EQ(metric(re, "Essential"), 1);
  EXPECT_EQ(metric(re, "Knots"), 0);
  EXPECT_EQ(metric(re, "CountLine"), 5);
  // The file's own CountLine comes from the compilation's metric words.
  EXPECT_EQ(metric(file("p.ada")->own, "CountLine"), 16);
  // The file roots its library units; the body's declarations come from
  // the shared entity.
  EXPECT_TRUE(has(refs(file("p.ada")->own), "Ada Root P @1:4"));
  EXPECT_TRUE(has(refs(pe), "Ada Declare Body P.R @7:4"));
}

TEST_F(KdbiTest, LoopContentsHangUnderTheSubprogramAndLoopParametersCountPerFile) {
  DeclEntity* root = compilation("main.adb");
  DeclEntity* main = make(DK_PROCEDURE_BODY, root, "Main", 1);
  DeclEntity* loop = make(DK_LOOP_BLOCK, main, "Outer", 3);
  make(DK_LOOP_PARAM, loop, "I", 3);
  DeclEntity* block = make(DK_LOOP_BLOCK, loop, "B", 4);
  DeclEntity* x = make(DK_OBJECT, block, "X", 5);
  relate(x, DR_TYPED, integer_, 5, 9);
  // L2 and L3 each hold one loop parameter directly under Main.
  make(DK_LOOP_PARAM, make(DK_LOOP_BLOCK, main, "L2", 8), "J", 8);
  make(DK_LOOP_PARAM, make(DK_LOOP_BLOCK, main, "L3", 9), "K", 9);
  ASSERT_EQ(write(root), 0);
  // The loop parameters are numbered 1, 2 and 3 in the order they are written within the file.
  EXPECT_EQ(records("main.adb"),
            (std::vector<std::string>{"Main [Ada Procedure] {()}", "Main.Outer.I [Ada Loop Object Local] {1}",
                                      "Main.Outer.B.X [Ada Object Local]", "Main.L2.J [Ada Loop Object Local] {2}",
                                      "Main.L3.K [Ada Loop Object Local] {3}", "Integer [Ada Unresolved] {}"}));
  std::vector<std::string> declared = refs(record("main.adb", "Main"));
  EXPECT_TRUE(has(declared, "Ada Declare Main.Outer.B.X @5:4"));
  EXPECT_TRUE(has(declared, "Ada Declare Main.Outer.I @3:4"));
  // X's typed relation at column 9 appears as column 8.
  EXPECT_TRUE(has(refs(record("main.adb", "Main.Outer.B.X")), "Ada Typed Integer @5:8"));

  DeclEntity* other = compilation("other.adb");
  make(DK_LOOP_PARAM, make(DK_LOOP_BLOCK, make(DK_PROCEDURE_BODY, other, "Other"), "L", 2), "I", 2);
  ASSERT_EQ(write(other), 0);
  // A new file numbers its loop parameters from 1 again.
  EXPECT_TRUE(has(records("other.adb"), "Other.L.I [Ada Loop Object Local] {1}"));
}

TEST_F(KdbiTest, EntityKindsFollowTheDeclarations) {
  DeclEntity* root = compilation("k.ads");
  DeclEntity* pkg = make(DK_PACKAGE_SPEC, root, "K");
  DeclEntity* nested = make(DK_PACKAGE_BODY, pkg, "N");
  // This lambda builds a record type and hides the fixture's record lookup within this test.
  auto record = [&](DeclEntity* parent, const char* name, bool tagged) {
    DeclEntity* r = make(DK_RECORD_TYPE, parent, name, 1, tagged ? 1u << DF_TAGGED : 0);
    return r;
  };
  auto privateOf = [&](DeclEntity* full, unsigned flags) {
    // Every partial view is named T under the package, and it points to its full view.
    DeclEntity* partial = make(DK_PRIVATE_TYPE, pkg, "T", 1, flags);
    relate(partial, DR_FULL_VIEW, full);
    return partial;
  };
  DeclEntity* untagged = record(pkg, "R", false);
  DeclEntity* task = make(DK_TASK_TYPE_SPEC, pkg, "Worker");
  DeclEntity* derived = make(DK_DERIVED_TYPE, pkg, "D");
  relate(derived, DR_BASE_TYPE, untagged);
  DeclEntity* workers = make(DK_OBJECT, nested, "W");
  relate(workers, DR_TYPED, task);
  DeclEntity* unresolved = make(DK_FUNCTION_SPEC, pkg, "F", 1, 1u << DF_UNRESOLVED_EXTERNAL);
  // Each case gives a declaration, whether it is treated as global, and the expected kind; 0 is
  // expected for the enumeration literal, the implicit procedure and the loop block.
  const struct {
    DeclEntity* decl;
    int global;
    int kind;
  } cases[] = {
      {privateOf(untagged, 1u << DF_LIMITED), 1, 4190},  // Type Record Limited Private
      {privateOf(untagged, 0), 1, 4189},                 // Type Record Private
      {privateOf(task, 1u << DF_LIMITED), 1, 4165},      // Task Type Limited Private
      {privateOf(record(pkg, "Tg", true), 1u << DF_TAGGED | 1u << DF_ABSTRACT), 1, 4105},
      {privateOf(derived, 0), 1, 4189},  // the derived full view's base type
      {make(DK_PRIVATE_TYPE, pkg, "NoFull"), 1, 4185},
      {untagged, 1, 4187},
      {untagged, 0, 4188},
      {record(pkg, "Tagged", true), 0, 4155},
      {derived, 0, 4188},
      {make(DK_FUNCTION_SPEC, pkg, "\"+\""), 1, 4127},
      {make(DK_FUNCTION_SPEC, pkg, "Mod"), 0, 4128},
      {make(DK_FUNCTION_SPEC, pkg, "G", 1, 1u << DF_ABSTRACT), 1, 4097},
      {unresolved, 1, 4193},
      {make(DK_EXCEPTION, pkg, "others"), 1, 4120},
      {make(DK_EXCEPTION, pkg, "E"), 0, 4121},
      {workers, 0, 4161},  // Task Object Local
      {make(DK_COMPONENT, untagged, "C", 1, 1u << DF_IN_PRIVATE), 1, 4108},
      {make(DK_ENUM_LITERAL, pkg, "Red"), 1, 0},  // not typed by an enumeration type
      {make(DK_PROCEDURE_SPEC, pkg, "Hidden", 1, 1u << DF_IMPLICIT), 1, 0},
      {make(DK_LOOP_BLOCK, pkg, "L"), 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kdbi_KindOf(c.decl, c.global, 1, 1), c.kind) << c.decl->longName << " global " << c.global;
  // A body takes its globality from where its spec is declared.
  DeclEntity* spec = make(DK_PROCEDURE_SPEC, pkg, "S");
  DeclEntity* body = make(DK_PROCEDURE_BODY, nested, "S");
  relate(body, DR_COMPLETES, spec);
  // The body lies in the nested package and is passed as not global, yet it gets a different kind
  // from the lone body below, since its spec is declared in the package spec.
  EXPECT_EQ(kdbi_KindOf(body, 0, 1, 1), 4143);
  EXPECT_EQ(kdbi_KindOf(make(DK_PROCEDURE_BODY, nested, "Lone"), 0, 1, 1), 4145);
}

TEST_F(KdbiTest, ReferenceKindsFollowTheRelations) {
  DeclEntity* root = compilation("r.ads");
  DeclEntity* pkg = make(DK_PACKAGE_SPEC, root, "R");
  DeclEntity* body = make(DK_PROCEDURE_BODY, root, "B");
  DeclEntity* renaming = make(DK_PROCEDURE_SPEC, pkg, "Ren");
  relate(renaming, DR_RENAMES, make(DK_PROCEDURE_SPEC, pkg, "Orig"));
  DeclEntity* subtype = make(DK_SUBTYPE, pkg, "Sub");
  DeclEntity* literal = make(DK_ENUM_LITERAL, pkg, "Lit");
  DeclEntity* privateFull = make(DK_RECORD_TYPE, pkg, "PT", 1, 1u << DF_IN_PRIVATE);
  relate(privateFull, DR_PARTIAL_VIEW, make(DK_PRIVATE_TYPE, pkg, "PT"));
  DeclEntity* bodyParam = param(body, "X", integer_);
  // Each case gives the source entity, the relation, its target, the reference column and the
  // expected kind; a 0 kind is expected for the literal's typing, a call to a loop, a left operand
  // and an others exception.
  const struct {
    DeclEntity* from;
    int relation;
    DeclEntity* target;
    int column;
    int kind;
  } cases[] = {
      {body, DR_CALL, renaming, 3, 8269},            // Renamecall
      {body, DR_CALL, pkg, 3, 8199},                 // Call
      {pkg, DR_WITH, integer_, 1, 8311},             // With Spec
      {body, DR_WITH_REDUNDANT, integer_, 1, 8319},  // With Redundant Body
      {subtype, DR_DERIVE, integer_, 1, 8290},       // Subtypefrom
      {literal, DR_TYPED, integer_, 1, 0},
      {body, DR_TYPED, integer_, 0, 8283},  // Typed Implicit without a column
      {body, DR_TYPED, integer_, 4, 8281},
      {body, DR_CALL, make(DK_LOOP_BLOCK, body, "L"), 3, 0},
      {body, DR_OPERAND_LEFT, integer_, 1, 0},
      {root, DR_DECLARED_IN, pkg, 1, 8221},          // Declare Spec File
      {root, DR_DECLARED_IN, body, 1, 8214},         // Declare Body File
      {pkg, DR_DECLARED_IN, privateFull, 1, 8219},   // Declare Private
      {body, DR_DECLARED_IN, bodyParam, 1, 8213},    // a parameter as its subprogram
      {pkg, DR_DECLARED_IN, make(DK_INCOMPLETE_TYPE, pkg, "Inc"), 1, 8216},
      {pkg, DR_DECLARED_IN, make(DK_EXCEPTION, pkg, "others"), 1, 0},
      {pkg, DR_DECLARED_IN, make(DK_PROCEDURE_STUB, pkg, "Stub"), 1, 8222},
  };
  for (const auto& c : cases) {
    DeclRef ref{c.relation, c.target, 1, static_cast<std::uint16_t>(c.column), nullptr};
    EXPECT_EQ(kdbi_RefKindOf(c.from, &ref, c.target), c.kind)
        << c.from->longName << " " << c.relation << " " << c.target->longName;
  }
}

TEST_F(KdbiTest, UnknownEntitiesAndSideRelationsAreWritten) {
  DeclEntity* root = compilation("u.adb");
  DeclEntity* main = make(DK_PROCEDURE_BODY, root, "Main");
  DeclEntity* unknown = make(DK_UNKNOWN, nullptr, "Missing");
  // Missing has no parent and no file; it reaches the database only through the list of unknowns
  // handed to the writer.
  reference(main, DR_REF, unknown, 3, 7);
  // A call whose parameter linkage was recorded on the callee of another
  // file: written from the callee's entity, then dropped.
  DeclEntity* other = compilation("o.ads");
  DeclEntity* callee = make(DK_PROCEDURE_SPEC, other, "Callee");
  DeclEntity* formal = param(callee, "A", integer_);
  relate(callee, DR_LINK_PARAM, formal, 4, 12);
  relate(main, DR_LINK_PARAM_REF, callee, 4, 5);
  reference(main, DR_CALL, callee, 4, 5);
  // The same for the type of an object whose access was taken.
  DeclEntity* object = make(DK_OBJECT, callee->parent, "Obj");
  relate(object, DR_ACCESS_ATTR_TYPED, integer_, 6, 3);
  relate(main, DR_ACCESS_ATTR, object, 6, 1);
  // And for the formals of an instance's actual.
  DeclEntity* actual = make(DK_PROCEDURE_SPEC, other, "Act");
  relate(actual, DR_INSTANCE_FORMAL, make(DK_PARAM_IN, actual, "F"), 7, 3);
  relate(main, DR_INSTANCE_ACTUAL, actual, 7, 1);
  Ls* unknowns = lsNew();
  // Appending the unknown makes the writer produce a record for it in this file.
  lsInsert(unknowns, LS_LAST, unknown);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  ASSERT_EQ(kdbiWriteFile(root, 1, 0, unknowns), 0);
  kdbAnalyzeEnd();

  EXPECT_TRUE(has(records("u.adb"), "Missing [Ada Unknown] {}"));
  EXPECT_TRUE(has(refs(record("u.adb", "Main")), "Ada Ref Missing @3:6"));
  EXPECT_TRUE(has(refs(record("u.adb", "Main")), "Ada Call Callee @4:4"));
  EXPECT_TRUE(has(refs(record("u.adb", "Callee")), "Ada CallParamFormal Callee.A @4:11"));
  // After writing, the link relation is gone from the callee, so a later file will not write it
  // again.
  EXPECT_EQ(ac_DeclRefFind(callee->relations, DR_LINK_PARAM, 1), nullptr);
  EXPECT_TRUE(has(refs(record("u.adb", "Obj")), "Ada AccessAttrTyped Integer @6:2"));
  EXPECT_EQ(ac_DeclRefFind(object->relations, DR_ACCESS_ATTR_TYPED, 1), nullptr);
  // The actual's relation at column 1 shows as column 0.
  EXPECT_TRUE(has(refs(record("u.adb", "Main")), "Ada InstanceActual Act @7:0"));
  EXPECT_TRUE(has(refs(record("u.adb", "Act")), "Ada InstanceParamFormal Act.F @7:2"));
}

TEST_F(KdbiTest, TextsLinkNamesRenamedOperatorsAndSubunits) {
  DeclEntity* root = compilation("t.ads");
  DeclEntity* pkg = make(DK_PACKAGE_SPEC, root, "K");
  DeclEntity* sized = make(DK_OBJECT, pkg, "Sized", 2);
  // The size info shows up in the entity's free text.
  acDeclInfoAdd(sized, "size", "32");
  DeclEntity* imported = make(DK_PROCEDURE_SPEC, pkg, "Imp", 3);
  // The external name becomes the link name and turns the kind into Ada Procedure External.
  decExternalNameSet(imported, "c_imp");
  DeclEntity* partial = make(DK_PRIVATE_TYPE, pkg, "T", 4);
  partial->declText = memString(" private", "test");
  DeclEntity* full = make(DK_RECORD_TYPE, pkg, "T", 9, 1u << DF_IN_PRIVATE);
  // The full view's text begins with a newline and spaces, which the written type text no longer
  // carries.
  full->declText = memString("\n   record X : Integer; end record", "test");
  relate(partial, DR_FULL_VIEW, full);
  relate(full, DR_PARTIAL_VIEW, partial);
  DeclEntity* plus = make(DK_FUNCTION_SPEC, pkg, "Plus", 5);
  acDeclInfoAdd(plus, "renaming", "Standard.\"+\"");
  // The predefined operator has no parent, so the test owns it; its record carries the qualified
  // name Standard."+" although the entity's own long name is just "+".
  relate(plus, DR_RENAMES, make(DK_PREDEF_OPERATOR, nullptr, "\"+\""), 5, 30);
  ASSERT_EQ(write(root), 0);

  EXPECT_NE(std::string(text(kdb_fFEntityFreetext(record("t.ads", "K.Sized")))).find("32"), std::string::npos);
  EXPECT_EQ(text(kdb_fFEntityLinkname(record("t.ads", "K.Imp"))), "c_imp");
  EXPECT_TRUE(has(records("t.ads"), "K.Imp [Ada Procedure External] {}"));
  // The partial view is the entity; its type text is the full view's.
  EXPECT_TRUE(has(records("t.ads"), "K.T [Ada Type Record Private] {}"));
  EXPECT_EQ(text(kdb_fFEntityType(record("t.ads", "K.T"))), "record X : Integer; end record");
  // Partial and full view share one record, so there is no second K.T.
  EXPECT_EQ(record("t.ads", "K.T", 1), nullptr);
  EXPECT_TRUE(has(refs(record("t.ads", "K")), "Ada Declare Private K.T @9:4"));
  EXPECT_TRUE(has(records("t.ads"), "Standard.\"+\" [Ada Implicit] {()}"));
  EXPECT_TRUE(has(refs(record("t.ads", "K.Plus")), "Ada Rename Standard.\"+\" @5:29"));

  // A subunit names its stub in the parent's file, which declares the
  // subunit's body at the subunit's own position.
  DeclEntity* parentFile = compilation("k.adb");
  DeclEntity* stub = make(DK_PROCEDURE_STUB, make(DK_PACKAGE_BODY, parentFile, "K"), "Sub", 7);
  DeclEntity* sub = compilation("k-sub.adb");
  DeclEntity* subunit = make(DK_PROCEDURE_SUBUNIT, sub, "Sub", 2);
  // The subunit's long name is replaced with K.Sub, the stub's long name under package K; the old
  // string is freed with the tag it was made with.
  memFree(subunit->longName, "test");
  subunit->longName = memString("K.Sub", "test");
  relate(subunit, DR_SUBUNIT_STUB, stub);
  relate(subunit, DR_SEPARATE_FROM, stub, 1, 11);
  ASSERT_EQ(write(sub), 0);
  EXPECT_TRUE(has(refs(record("k-sub.adb", "K.Sub")), "Ada Separatefrom K.Sub @1:10"));
  EXPECT_TRUE(has(refs(record("k-sub.adb", "K.Sub", 1)), "Ada Declare Body K.Sub @2:3"));
  // The file does not root a subunit.
  for (const std::string& r : refs(file("k-sub.adb")->own)) EXPECT_EQ(r.find("Ada Root "), std::string::npos) << r;
}

// Writing outside an analysis pass fails when the file is stored: the
// writer returns that status and the database keeps no record of the file.
TEST_F(KdbiTest, AFailingDatabaseWriterReturnsItsStatus) {
  DeclEntity* root = compilation("f.adb");
  make(DK_PROCEDURE_BODY, root, "F");
  // Without kdbAnalyzeBegin the store fails with status 9, and the writer passes that status on.
  EXPECT_EQ(kdbiWriteFile(root, 1, 0, lsNew()), 9);
  EXPECT_EQ(file("f.adb"), nullptr);
  // The next file of a pass is written as usual.
  EXPECT_EQ(write(root), 0);
  EXPECT_TRUE(has(records("f.adb"), "F [Ada Procedure] {()}"));
  // A null root writes nothing and returns 0.
  EXPECT_EQ(kdbiWriteFile(nullptr, 1, 0, lsNew()), 0);
}

}  // namespace
}  // namespace kdbitest
