// A small Ada database for the report tests, written through the analysis
// writer: two project files (one below "src"), a file of the library
// "Standard", a package with a generic and its instance, an operator named
// "<", objects and references at the identifiers' positions, file metrics,
// the stored text on disk and an inactive range; in main.adb a recursive
// procedure, a procedure called from two places, a loop, an enumeration
// literal, a renaming object and a type text of 64 characters, handling a
// predefined exception of a second "Standard" file. A main unit Prog (spec
// u.ads, body u.adb) with with and use clauses that are and are not needed,
// a withed package that declares a task, a renamed package, a unit ProgX
// whose name begins with Prog's, calls that reach and do not reach from
// Prog, unary and binary operators, unused objects and types, and the
// metrics of Prog. The reports run into a
// site directory of the test's own temporary directory; a host records the
// run's messages.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_proj.h"
#include "publish/adareport/ada_report.h"
#include "publish/adareport/ada_report_shared.h"
#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"
#include "util/fil_tempdir.h"

namespace ada_report_test {

// Ada kinds of the fixture.
enum Kind {
  // Codes passed to kdbWriteFileBegin and kdbWriteEntity as entity kinds, and to kdbWriteReference
  // as reference kinds; they must equal the codes the database uses.
  AdaFile = 0x101B,
  GenericProcedure = 0x1025,
  Object = 0x1029,
  Package = 0x102C,
  Procedure = 0x102F,
  Function = 0x101D,
  Declare = 0x2014,
  Call = 0x2007,
  Instance = 0x2038,
  Use = 0x2063,
  Exception = 0x1017,
  EnumerationType = 0x1054,
  EnumerationLiteral = 0x1016,
  LoopObject = 0x1028,
  DeclareBody = 0x2015,
  Dot = 0x202A,
  Handle = 0x2034,
  Raise = 0x2045,
  Rename = 0x204B,
  ProcedureExternal = 0x1030,
  UnresolvedExternalProcedure = 0x1063,
  Task = 0x103E,
  Type = 0x1046,
  Parameter = 0x102E,
  FunctionOperator = 0x101F,
  DeclareSpec = 0x201C,
  Typed = 0x2059,
  UsePackage = 0x2065,
  UsePackageNeeded = 0x2067,
  UsePackageAccess = 0x2069,
  WithSpec = 0x2077,
  WithBody = 0x2075,
  WithAccess = 0x2079,
  WithNeededBody = 0x207B,
};

// a.adb: line 3 holds a tab in column 3, lines 5-6 are inactive, line 7
// holds a string literal that spans two lines.
inline const char* const kSourceA =
    "package body Pkg is\n"
    "   Count : Integer := 0;\n"
    "  \tprocedure Run is begin Count := 1; end Run;\n"
    "   procedure Gen_Run is new Gen;\n"
    "   -- inactive 1\n"
    "   -- inactive 2\n"
    "   S : String := \"ab\n"
    "cd\";\n"
    "end Pkg;\n";
// References in createDb give 1-based line and column positions in this text. For example, Walk's
// self-call at 10,28 is the W after "   for Scan in 1 .. N loop ", and Scan at 10,8 is the S after
// the first "for ".
inline const char* const kSourceB =
    "with Pkg;\n"
    "procedure Main is\n"
    "begin\n"
    "   Pkg.Run;\n"
    "end Main;\n"
    "procedure Log is begin null; end Log;\n"
    "procedure Step is begin Log; end Step;\n"
    "procedure Walk (N : Integer) is\n"
    "begin\n"
    "   for Scan in 1 .. N loop Walk (N - 1); end loop;\n"
    "   Step;\n"
    "exception\n"
    "   when Constraint_Error => Log;\n"
    "end Walk;\n"
    "procedure Driver is begin Step; Walk (3); end Driver;\n"
    "type Color is (Red, Green);\n"
    "Total : Integer renames Pkg.Count;\n"
    "Table : Table_Type;\n";
// The type text of Table: 64 characters.
inline const char* const kLongType = "array (Positive range 1 .. 100) of Standard.Integer'Base ; -- 64";

// u.ads, u.adb and lib.ads: the main unit Prog and the units it withs.
inline const char* const kSourceUSpec =
    "with Pkg;\n"
    "procedure Prog;\n";
inline const char* const kSourceUBody =
    "with Tasks; with Util; with Ren; with Gone;\n"
    "use Pkg; use Util;\n"
    "procedure Prog is\n"
    "   X : Integer;\n"
    "   procedure Helper is begin Util.Go; end Helper;\n"
    "   procedure Orphan is begin Leaf; end Orphan;\n"
    "   procedure Leaf is begin null; end Leaf;\n"
    "   function \"-\" (R : T) return T;  function \"+\" (L, R : T) return T;\n"
    "   type Unused_T is new Integer;  type Used_T is new Integer;  Y : Used_T;\n"
    "begin Helper; Y := 1; end Prog;\n";
inline const char* const kSourceLib =
    "package Tasks is\n"
    "   task Worker;\n"
    "end Tasks;\n"
    "package Util is\n"
    "   procedure Go;\n"
    "end Util;\n"
    "package Ren renames Util;\n"
    "with Pkg; procedure ProgX is begin Pkg.Run; end ProgX;\n"
    "package Gone is end Gone;\n";

// One recorded host callback. code is 19 for line, 20 for section and 21 for file. count and
// fraction are kept as passed, and file records them as 0.
struct Message {
  int code;
  std::string text;
  int count;
  float fraction;
};

class AdaReportDb : public ::testing::Test {
 protected:
  TempDir dir;
  std::string site;
  std::map<std::string, KdbEntity*> entities;  // by long name
  // Static so the static callbacks can append to it; each SetUp clears it.
  static inline std::vector<Message> messages;
  // A negative value never stops the run; n ≥ 0 stops the report at the (n+1)-th section that has
  // text.
  static inline int stopAtSection = -1;

  void SetUp() override {
    messages.clear();
    stopAtSection = -1;
    // The language and database setup runs before createDb, which opens and writes the database
    // through them.
    langInstall();
    kdb_kInit();
    site = dir / "site";
    createDb();
    // Static, so the host's address stays valid after SetUp returns; it is built once from the
    // three static callbacks.
    static const AdaReportHost host{line, section, file};
    ada_reportSetHost(&host);
    ada_report_InitOnce();
    ada_reportSelect(0, nullptr);
    // Every report row gets null ops, so no row keeps ops set by an earlier test.
    for (int row = 0; row < adarep::kReportRows; ++row) adarep::setReportOps(row, nullptr, nullptr);
    ada_reportSetDate(1);
    ada_reportSetFullnames(0);
    ada_reportSetFullFilenames(0);
  }
  void TearDown() override {
    // Report state is reset before the host is cleared. The database is closed only when one is
    // current, because SetUp can end before it opens.
    ada_report_Reset();
    ada_reportSetHost(nullptr);
    if (kdb_dbCurrent()) langProjDbClose();
  }

  static int line(const char* text, int count, float fraction) {
    // A null text is recorded as an empty string; returning 0 lets the report go on.
    messages.push_back({19, text ? text : "", count, fraction});
    return 0;
  }
  static int section(const char* text, int count, float fraction) {
    messages.push_back({20, text ? text : "", count, fraction});
    // The counter is decremented only for sections with text. With stopAtSection at 1, the first
    // such section leaves it at 0 and the second stops the report and leaves it at -1.
    if (stopAtSection >= 0 && text && stopAtSection-- == 0) ada_reportStop();
    return 0;
  }
  static int file(const char* path) {
    messages.push_back({21, path ? path : "", 0, 0});
    return 0;
  }

  KdbEntity* find(const std::string& longname) {
    KdbEntity** all = nullptr;
    int count = 0;
    // Scans every entity in the database and returns the first whose long name matches exactly, or
    // nullptr.
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; ++i)
      if (const char* name = kdbEntityLongname(all[i]); name && longname == name) return all[i];
    return nullptr;
  }
  // A file entity by its short name.
  KdbEntity* fileNamed(const std::string& name) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; ++i)
      if (kdbEntityIsFile(all[i]) && kdbEntityName(all[i]) && name == kdbEntityName(all[i])) return all[i];
    return nullptr;
  }

  static std::string read(const std::string& path) {
    // Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string page(const std::string& name) const { return read(site + "/" + name); }
  // Both helpers take names relative to the site directory under the test's temporary directory.
  bool exists(const std::string& name) const { return std::filesystem::exists(site + "/" + name); }

 private:
  // All writes happen between kdb_fUpdateBegin and kdb_fUpdateEnd, and each file's entities and
  // references go between its own kdbWriteFileBegin and kdbWriteFileEnd. Each file writes its own
  // records of the entities it mentions, so Pkg and Pkg.Run are written in several files.
  void createDb() {
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "std");
    const std::string a = dir.write("src/a.adb", kSourceA);
    const std::string b = dir.write("main.adb", kSourceB);
    const std::string s = dir.write("std/standard.ads", "package Standard is\nend Standard;\n");
    const std::string x = dir.write("std/except.ads",
                                      "Constraint_Error : exception;\nProgram_Error : exception;\n-- Walk\n");
    const std::string db = dir / "p.kdc";
    ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), kdb_fDataVersionOfLanguage(1), 2), 0);
    ASSERT_EQ(langProjDbOpen(db.c_str()), 0);
    KdbFdb* fdb = kdb_dbCurrentState()->fdb;
    ASSERT_EQ(kdb_fDbLoadEntities(fdb), 0);
    ASSERT_EQ(kdb_fUpdateBegin(fdb), 0);
    // Can be null; the line counts are then not written for any file or unit.
    KdbMetric* lines = kdbMetricLookupName("CountLine");

    // Predefined exceptions: Program_Error is raised inside "Standard" only;
    // Constraint_Error is raised there too and handled by the project's Walk
    // (an unresolved record that joins Walk's entity of main.adb).
    KdbWEntity* fx = kdbWriteFileBegin(x.c_str(), nullptr, AdaFile, 2, "Standard");
    KdbWEntity* constraintError = kdbWriteEntity("Constraint_Error", "Constraint_Error", "Constraint_Error",
                                                 nullptr, Exception, nullptr);
    KdbWEntity* programError =
        kdbWriteEntity("Program_Error", "Program_Error", "Program_Error", nullptr, Exception, nullptr);
    kdbWriteReference(fx, constraintError, Declare, 1, 1, nullptr, 0);
    kdbWriteReference(fx, programError, Declare, 2, 1, nullptr, 0);
    // Both Raise references come from the file entity itself, not from a subprogram.
    kdbWriteReference(fx, programError, Raise, 2, 1, nullptr, 0);
    kdbWriteReference(fx, constraintError, Raise, 1, 1, nullptr, 0);
    KdbWEntity* walkHandler =
        kdbWriteEntity("Walk", "Walk", "Walk", nullptr, UnresolvedExternalProcedure, nullptr);
    kdbWriteReference(walkHandler, constraintError, Handle, 3, 4, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);

    KdbWEntity* fa = kdbWriteFileBegin(a.c_str(), nullptr, AdaFile, 2, nullptr);
    KdbWEntity* pkg = kdbWriteEntity("Pkg", "Pkg", "Pkg", nullptr, Package, nullptr);
    KdbWEntity* count = kdbWriteEntity("Count", "Pkg.Count", "Pkg.Count", "Integer", Object, pkg);
    KdbWEntity* run = kdbWriteEntity("Run", "Pkg.Run", "Pkg.Run", nullptr, Procedure, pkg);
    KdbWEntity* gen = kdbWriteEntity("Gen", "Pkg.Gen", "Pkg.Gen", nullptr, GenericProcedure, pkg);
    KdbWEntity* genRun = kdbWriteEntity("Gen_Run", "Pkg.Gen_Run", "Pkg.Gen_Run", nullptr, Procedure, pkg);
    KdbWEntity* less = kdbWriteEntity("<", "Pkg.\"<\"", "Pkg.<", "Boolean", Function, pkg);
    kdbWriteReference(fa, pkg, Declare, 1, 13, nullptr, 0);
    kdbWriteReference(pkg, count, Declare, 2, 3, nullptr, 0);
    kdbWriteReference(pkg, run, Declare, 3, 13, nullptr, 0);
    kdbWriteReference(run, count, Use, 3, 27, nullptr, 0);
    kdbWriteReference(pkg, genRun, Declare, 4, 13, nullptr, 0);
    kdbWriteReference(pkg, gen, Declare, 4, 28, nullptr, 0);
    kdbWriteReference(gen, genRun, Instance, 4, 28, nullptr, 0);
    kdbWriteReference(pkg, less, Declare, 7, 3, nullptr, 0);
    kdbWriteReference(pkg, less, DeclareBody, 7, 3, nullptr, 0);
    kdbWriteInactive(5, 6);
    // kSourceA has 9 lines.
    if (lines) kdbWriteMetric(fa, lines, 9);
    ASSERT_EQ(kdbWriteFileEnd(), 0);

    KdbWEntity* fb = kdbWriteFileBegin(b.c_str(), nullptr, AdaFile, 2, nullptr);
    KdbWEntity* main = kdbWriteEntity("Main", "Main", "Main", nullptr, Procedure, nullptr);
    KdbWEntity* pkgB = kdbWriteEntity("Pkg", "Pkg", "Pkg", nullptr, Package, nullptr);
    KdbWEntity* runB = kdbWriteEntity("Run", "Pkg.Run", "Pkg.Run", nullptr, Procedure, pkgB);
    kdbWriteReference(fb, main, Declare, 2, 10, nullptr, 0);
    kdbWriteReference(main, runB, Call, 4, 7, nullptr, 0);
    kdbWriteReference(main, pkgB, Dot, 4, 4, nullptr, 0);
    // Walk calls itself; Step is called from Driver and from Walk.
    KdbWEntity* log = kdbWriteEntity("Log", "Log", "Log", nullptr, Procedure, nullptr);
    KdbWEntity* step = kdbWriteEntity("Step", "Step", "Step", nullptr, Procedure, nullptr);
    // Walk is written here with kind ProcedureExternal; the handler record in except.ads carries
    // the same name with kind UnresolvedExternalProcedure.
    KdbWEntity* walk = kdbWriteEntity("Walk", "Walk", "Walk", nullptr, ProcedureExternal, nullptr);
    KdbWEntity* scan = kdbWriteEntity("Scan", "Walk.Scan", "Walk.Scan", "Integer", LoopObject, walk);
    KdbWEntity* driver = kdbWriteEntity("Driver", "Driver", "Driver", nullptr, Procedure, nullptr);
    kdbWriteReference(fb, log, DeclareBody, 6, 11, nullptr, 0);
    kdbWriteReference(fb, step, DeclareBody, 7, 11, nullptr, 0);
    kdbWriteReference(step, log, Call, 7, 25, nullptr, 0);
    kdbWriteReference(fb, walk, DeclareBody, 8, 11, nullptr, 0);
    kdbWriteReference(walk, scan, Declare, 10, 8, nullptr, 0);
    // A reference from Walk to Walk itself makes the recursive call.
    kdbWriteReference(walk, walk, Call, 10, 28, nullptr, 0);
    kdbWriteReference(walk, step, Call, 11, 4, nullptr, 0);
    kdbWriteReference(walk, log, Call, 13, 29, nullptr, 0);
    kdbWriteReference(fb, driver, DeclareBody, 15, 11, nullptr, 0);
    kdbWriteReference(driver, step, Call, 15, 27, nullptr, 0);
    kdbWriteReference(driver, walk, Call, 15, 33, nullptr, 0);
    // Driver's reference to Log is a Use, not a Call, so Log's callers here are only Step and
    // Walk.
    kdbWriteReference(driver, log, Use, 15, 27, nullptr, 0);
    // An enumeration type, an object renaming Pkg.Count, a long type text.
    KdbWEntity* color = kdbWriteEntity("Color", "Color", "Color", nullptr, EnumerationType, nullptr);
    KdbWEntity* red = kdbWriteEntity("Red", "Red", "Red", "Color", EnumerationLiteral, nullptr);
    KdbWEntity* countB = kdbWriteEntity("Count", "Pkg.Count", "Pkg.Count", "Integer", Object, pkgB);
    KdbWEntity* total = kdbWriteEntity("Total", "Total", "Total", "Integer", Object, nullptr);
    // The type text is kLongType, 64 characters long.
    KdbWEntity* table = kdbWriteEntity("Table", "Table", "Table", kLongType, Object, nullptr);
    kdbWriteReference(fb, color, Declare, 16, 6, nullptr, 0);
    kdbWriteReference(color, red, Declare, 16, 16, nullptr, 0);
    kdbWriteReference(fb, total, Declare, 17, 1, nullptr, 0);
    // The renamed object is this file's own Pkg.Count record, written under pkgB.
    kdbWriteReference(total, countB, Rename, 17, 29, nullptr, 0);
    kdbWriteReference(fb, table, Declare, 18, 1, nullptr, 0);
    if (lines) kdbWriteMetric(fb, lines, 5);
    ASSERT_EQ(kdbWriteFileEnd(), 0);

    // Runs inside the same update, before the empty Standard file is written and the update ends.
    createUnits(lines);

    // standard.ads is written with no entities, only as a second file of the library "Standard";
    // kdbWriteFileBegin's result is not kept.
    kdbWriteFileBegin(s.c_str(), nullptr, AdaFile, 2, "Standard");
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);
  }

  void createUnits(KdbMetric* lines) {
    const std::string lib = dir.write("lib.ads", kSourceLib);
    const std::string spec = dir.write("u.ads", kSourceUSpec);
    const std::string body = dir.write("u.adb", kSourceUBody);

    // lib.ads declares Tasks with its task, Util with Go, Ren renaming Util, Gone, and ProgX
    // together with its own records of Pkg and Pkg.Run.
    KdbWEntity* fl = kdbWriteFileBegin(lib.c_str(), nullptr, AdaFile, 2, nullptr);
    KdbWEntity* tasks = kdbWriteEntity("Tasks", "Tasks", "Tasks", nullptr, Package, nullptr);
    KdbWEntity* worker = kdbWriteEntity("Worker", "Tasks.Worker", "Tasks.Worker", nullptr, Task, tasks);
    KdbWEntity* util = kdbWriteEntity("Util", "Util", "Util", nullptr, Package, nullptr);
    KdbWEntity* go = kdbWriteEntity("Go", "Util.Go", "Util.Go", nullptr, Procedure, util);
    KdbWEntity* ren = kdbWriteEntity("Ren", "Ren", "Ren", nullptr, Package, nullptr);
    KdbWEntity* progX = kdbWriteEntity("ProgX", "ProgX", "ProgX", nullptr, Procedure, nullptr);
    KdbWEntity* gone = kdbWriteEntity("Gone", "Gone", "Gone", nullptr, Package, nullptr);
    KdbWEntity* pkgL = kdbWriteEntity("Pkg", "Pkg", "Pkg", nullptr, Package, nullptr);
    KdbWEntity* runL = kdbWriteEntity("Run", "Pkg.Run", "Pkg.Run", nullptr, Procedure, pkgL);
    kdbWriteReference(fl, tasks, Declare, 1, 9, nullptr, 0);
    kdbWriteReference(tasks, worker, Declare, 2, 9, nullptr, 0);
    kdbWriteReference(fl, util, Declare, 4, 9, nullptr, 0);
    kdbWriteReference(util, go, Declare, 5, 14, nullptr, 0);
    kdbWriteReference(fl, ren, Declare, 7, 9, nullptr, 0);
    kdbWriteReference(ren, util, Rename, 7, 21, nullptr, 0);
    kdbWriteReference(fl, progX, Declare, 8, 21, nullptr, 0);
    kdbWriteReference(fl, gone, Declare, 9, 9, nullptr, 0);
    // ProgX withs Pkg and uses it: a use by ProgX, not by Prog.
    kdbWriteReference(progX, pkgL, WithSpec, 8, 6, nullptr, 0);
    kdbWriteReference(progX, pkgL, WithAccess, 8, 37, nullptr, 0);
    kdbWriteReference(progX, runL, Call, 8, 41, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);

    KdbWEntity* fs = kdbWriteFileBegin(spec.c_str(), nullptr, AdaFile, 2, nullptr);
    KdbWEntity* progS = kdbWriteEntity("Prog", "Prog", "Prog", nullptr, Procedure, nullptr);
    KdbWEntity* pkgS = kdbWriteEntity("Pkg", "Pkg", "Pkg", nullptr, Package, nullptr);
    // The spec declares Prog with DeclareSpec and withs Pkg; the body file declares it again with
    // DeclareBody.
    kdbWriteReference(fs, progS, DeclareSpec, 2, 11, nullptr, 0);
    kdbWriteReference(progS, pkgS, WithSpec, 1, 6, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);

    KdbWEntity* fb = kdbWriteFileBegin(body.c_str(), nullptr, AdaFile, 2, nullptr);
    KdbWEntity* prog = kdbWriteEntity("Prog", "Prog", "Prog", nullptr, Procedure, nullptr);
    KdbWEntity* pkg = kdbWriteEntity("Pkg", "Pkg", "Pkg", nullptr, Package, nullptr);
    KdbWEntity* tasksB = kdbWriteEntity("Tasks", "Tasks", "Tasks", nullptr, Package, nullptr);
    KdbWEntity* utilB = kdbWriteEntity("Util", "Util", "Util", nullptr, Package, nullptr);
    KdbWEntity* goB = kdbWriteEntity("Go", "Util.Go", "Util.Go", nullptr, Procedure, utilB);
    KdbWEntity* renB = kdbWriteEntity("Ren", "Ren", "Ren", nullptr, Package, nullptr);
    KdbWEntity* goneB = kdbWriteEntity("Gone", "Gone", "Gone", nullptr, Package, nullptr);
    KdbWEntity* x = kdbWriteEntity("X", "Prog.X", "Prog.X", "Integer", Object, prog);
    KdbWEntity* helper = kdbWriteEntity("Helper", "Prog.Helper", "Prog.Helper", nullptr, Procedure, prog);
    KdbWEntity* orphan = kdbWriteEntity("Orphan", "Prog.Orphan", "Prog.Orphan", nullptr, Procedure, prog);
    KdbWEntity* leaf = kdbWriteEntity("Leaf", "Prog.Leaf", "Prog.Leaf", nullptr, Procedure, prog);
    // Only "-" gets a parameter entity, R; "+" is declared with no parameter records.
    KdbWEntity* minus = kdbWriteEntity("-", "Prog.\"-\"", "Prog.-", "T", FunctionOperator, prog);
    KdbWEntity* r = kdbWriteEntity("R", "Prog.\"-\".R", "Prog.-.R", "T", Parameter, minus);
    KdbWEntity* plus = kdbWriteEntity("+", "Prog.\"+\"", "Prog.+", "T", FunctionOperator, prog);
    KdbWEntity* unusedT = kdbWriteEntity("Unused_T", "Prog.Unused_T", "Prog.Unused_T", nullptr, Type, prog);
    KdbWEntity* usedT = kdbWriteEntity("Used_T", "Prog.Used_T", "Prog.Used_T", nullptr, Type, prog);
    KdbWEntity* y = kdbWriteEntity("Y", "Prog.Y", "Prog.Y", "Used_T", Object, prog);
    kdbWriteReference(fb, prog, DeclareBody, 3, 11, nullptr, 0);
    // Not needed: Tasks (declares a task), Gone; needed: Util (accessed
    // from the nested Helper), Ren (a renaming of Util).
    kdbWriteReference(prog, tasksB, WithBody, 1, 6, nullptr, 0);
    kdbWriteReference(prog, utilB, WithBody, 1, 18, nullptr, 0);
    kdbWriteReference(prog, renB, WithBody, 1, 29, nullptr, 0);
    kdbWriteReference(prog, goneB, WithBody, 1, 39, nullptr, 0);
    kdbWriteReference(prog, pkg, WithNeededBody, 1, 1, nullptr, 0);
    // Both the with and the use of Util are reached only through Helper's access at 5,30, a nested
    // procedure, not through Prog itself.
    kdbWriteReference(helper, utilB, WithAccess, 5, 30, nullptr, 0);
    // use Pkg is not needed, use Util is.
    kdbWriteReference(prog, pkg, UsePackage, 2, 5, nullptr, 0);
    kdbWriteReference(prog, utilB, UsePackage, 2, 14, nullptr, 0);
    kdbWriteReference(helper, utilB, UsePackageAccess, 5, 30, nullptr, 0);
    kdbWriteReference(prog, x, Declare, 4, 4, nullptr, 0);
    kdbWriteReference(prog, helper, Declare, 5, 14, nullptr, 0);
    kdbWriteReference(prog, orphan, Declare, 6, 14, nullptr, 0);
    kdbWriteReference(prog, leaf, Declare, 7, 14, nullptr, 0);
    kdbWriteReference(prog, minus, Declare, 8, 13, nullptr, 0);
    kdbWriteReference(minus, r, Declare, 8, 18, nullptr, 0);
    kdbWriteReference(prog, plus, Declare, 8, 53, nullptr, 0);
    kdbWriteReference(prog, unusedT, Declare, 9, 9, nullptr, 0);
    kdbWriteReference(prog, usedT, Declare, 9, 40, nullptr, 0);
    // Y gets a Typed reference to Used_T and a Use from Prog. X and Unused_T get only their
    // Declare, which leaves them unused.
    kdbWriteReference(prog, y, Declare, 9, 71, nullptr, 0);
    kdbWriteReference(y, usedT, Typed, 9, 75, nullptr, 0);
    kdbWriteReference(helper, goB, Call, 5, 35, nullptr, 0);
    // Orphan calls Leaf, but nothing calls Orphan. Prog reaches only Helper and, through it,
    // Util.Go.
    kdbWriteReference(orphan, leaf, Call, 6, 30, nullptr, 0);
    kdbWriteReference(prog, helper, Call, 10, 7, nullptr, 0);
    kdbWriteReference(prog, y, Use, 10, 15, nullptr, 0);
    const struct {
      const char* metric;
      int value;
    } metrics[] = {{"Cyclomatic", 3},    {"CyclomaticModified", 2}, {"Essential", 1},
                   {"MaxNesting", 1},    {"CountPath", 4},          {"CountLineCode", 6},
                   {"CountLineComment", 3}, {"CountStmtExe", 2},    {"CountStmtDecl", 5}};
    // A metric whose name lookup fails is skipped without error, so only the metrics the database
    // knows are written for Prog.
    for (const auto& m : metrics)
      if (KdbMetric* metric = kdbMetricLookupName(m.metric)) kdbWriteMetric(prog, metric, m.value);
    // Prog's line count, 8, is written only when CountLine was found.
    if (lines) kdbWriteMetric(prog, lines, 8);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
  }
};

}  // namespace ada_report_test
