// Declaration events driven as the parser and the preprocessor drive them,
// written into a real database and read back.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/decl.h"
#include "cfront/declarations/declctx.h"
#include "cfront/declarations/declev.h"
#include "cfront/declarations/declfile.h"
#include "cfront/declarations/declref.h"
#include "cfront/declarations/declsink.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declwrite.h"
#include "cfront/parser/met.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/write/kdb_raw.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"
#include "util/memory/mem.h"

namespace {

// Parameter-signature text for the declaration calls, allocated with memString under the tag
// "test".
char* S(const char* text) { return memString(text, "test"); }

// A one-token identifier list; kind CTOK_IDENTIFIER unless given.
Id* Name(const char* text, CDeclFile* file, int line, int column, int kind = CTOK_IDENTIFIER) {
  // id_Alloc appends a token to the list that id points to; starting from nullptr gives a
  // one-token list. Tests extend such lists with further id_Alloc calls on the same pointer.
  Id* id = nullptr;
  id_Alloc(text, kind, line, column, file, &id);
  return id;
}

// Creates a real database in a fresh temporary directory, opens it, loads its entities and sets up
// the declaration modules, then begins a file update. TearDown undoes these steps in reverse and
// removes the directory.
class DeclEventsDb : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language and kind tables are set up before the database is created.
    langInstall();
    kdb_kInit();
    char tmpl[] = "/tmp/declev.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ + "/p.kdc";
    ASSERT_EQ(kdb_sDbCreateSL(db_.c_str(), 0x130049, 5), 0);
    ASSERT_EQ(kdb_dbOpen(db_.c_str(), 0, 0), 0);
    fdb_ = kdb_dbCurrentState()->fdb;
    ASSERT_EQ(kdb_fDbLoadEntities(fdb_), 0);
    metReset();
    decl_init();
    declInstallSinks(1);
    // The update stays open until EndPass, and tests call EndPass before reading any entity back.
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
  }
  void TearDown() override {
    decl_reset();
    declInstallSinks(0);
    metReset();
    // The file records are closed before the database that holds them.
    if (KdbDb* db = kdb_dbCurrent()) {
      kdb_fDbClose(db->current->fdb);
      kdb_dbClose(db);
    }
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  void EndPass() { ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0); }

  // A linear scan over every entity, returning the first one whose name and numeric kind both
  // match, or nullptr.
  KdbEntity* Find(const char* name, int kind) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    for (int i = 0; i < count; i++)
      if (std::strcmp(kdb_eName(all[i]), name) == 0 && kdb_eKind(all[i]) == kind) return all[i];
    return nullptr;
  }
  // The references of an entity of one kind: "other name@file:line".
  std::vector<std::string> Refs(KdbEntity* e, int kind) {
    std::vector<std::string> out;
    KdbReference** refs = nullptr;
    int count = 0;
    kdb_eRefs(e, &refs, &count);
    for (int i = 0; i < count; i++)
      if (refs[i]->kind == kind)
        out.push_back(std::string(kdb_eName(refs[i]->entity)) + "@" + kdb_eName(refs[i]->file) + ":" +
                      std::to_string(refs[i]->line));
    kdb_eReferenceListFree(refs);
    return out;
  }

  std::string dir_, db_;
  KdbFdb* fdb_ = nullptr;
};

using Strings = std::vector<std::string>;

// The header declares f and g, and main.c defines f, which calls g and an undeclared name. After
// the pass, the header's declaration of f is merged into main.c's definition, while g stays an
// unresolved function referenced from both files.
TEST_F(DeclEventsDb, HeaderDeclarationsAndMainFileDefinition) {
  // h.h:  1 int f(int a);  2 void g(void);
  // main.c: 1 #include "h.h"  3 int f(int a) {  4 g();  5 }
  CDeclFile* m = decl_fileBegin(Path("main.c").c_str(), nullptr, 6, 0);
  ASSERT_NE(m, nullptr);
  // The include reference returns the header's file entity, which decl_fileBeginInclude then opens
  // as nested inside main.c.
  CDeclEntity* hFile = declmodel::decl_refInclude(Path("h.h").c_str(), 1, 10, m, 0, 0);
  ASSERT_NE(hFile, nullptr);
  CDeclFile* h = decl_fileBeginInclude(hFile, Path("h.h").c_str(), nullptr, m, 2, 1);
  ASSERT_NE(h, nullptr);
  // The signature text pairs a type and a name with ";" and separates parameters with ","; "int;a"
  // is one int parameter named a.
  decl_functionDeclare(Name("f", h, 1, 5), Name("int", h, 1, 1, CTOK_INT), S("int;a"), 0, 0, 0, nullptr);
  decl_functionDeclare(Name("g", h, 2, 6), Name("void", h, 2, 1, CTOK_VOID), S("void"), 0, 0, 0, nullptr);
  decl_fileEndInclude();

  CDeclEntity* f = declEntityFunctionBegin(Name("f", m, 3, 5), Name("int", m, 3, 1, CTOK_INT), S("int;a"), 0, 0, 0,
                                           nullptr, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->flags & DFLAG_UNRESOLVED);
  declEntityParameter(Name("a", m, 3, 11), Name("int", m, 3, 7, CTOK_INT), nullptr);
  declRefId(DREF_CALL, 0, Name("g", m, 4, 3), nullptr, 0, 1);
  // A call to a name that was never declared is still recorded; the database check below finds it
  // as an unknown function.
  declRefId(DREF_CALL, 0, Name("nowhere", m, 4, 9), nullptr, 0, 1);
  decl_functionEnd(5, 1);
  // decl_fileFinish returns 0 after main.c and its include are written without error.
  EXPECT_EQ(decl_fileFinish(), 0);
  EndPass();

  KdbEntity* fe = Find("f", 263);  // C Function
  ASSERT_NE(fe, nullptr) << "defined in main.c";
  EXPECT_EQ(Find("f", 358), nullptr) << "the header's declaration is merged into it";
  EXPECT_EQ(Refs(fe, 534), Strings{"main.c@main.c:3"});                                  // C Definein
  // kdbKindInverse reverses the header's declare kind, so the reference can be read from the
  // function's side.
  EXPECT_EQ(Refs(fe, kdbKindInverse(527)), Strings{"h.h@h.h:1"});                        // C Declarein
  EXPECT_EQ(Refs(fe, 519), (Strings{"g@main.c:4", "nowhere@main.c:4"}));                // C Call
  EXPECT_EQ(Refs(fe, 534).size(), 1u);
  EXPECT_EQ(Refs(fe, 533), Strings{"a@main.c:3"}) << "f defines its parameter";          // C Define

  KdbEntity* ge = Find("g", 358);  // C Unresolved Function
  ASSERT_NE(ge, nullptr);
  EXPECT_EQ(Refs(ge, 520), Strings{"f@main.c:4"});                                       // C Callby
  EXPECT_EQ(Refs(ge, kdbKindInverse(527)), Strings{"h.h@h.h:2"});
  EXPECT_NE(Find("nowhere", 329), nullptr) << "a call of an undeclared name: C Unknown Function";

  KdbEntity* mainFile = Find("main.c", 260);  // C Code File
  ASSERT_NE(mainFile, nullptr);
  EXPECT_EQ(Refs(mainFile, 559), Strings{"h.h@main.c:1"});                               // C Include
  EXPECT_NE(Find("h.h", 267), nullptr) << "C Header File";
}

// The ranges 10-12 and 13-15 touch, so they merge into 10-15, while 20-22 stays separate; that
// leaves two ranges. The file was begun with 30 lines, and the global object's destructor is
// called implicitly on that last line.
TEST_F(DeclEventsDb, InactiveRangesAreMergedAndFileScopeDestructorsCalledAtTheEnd) {
  // a.cpp, 30 lines: class D { D(); ~D(); };  D d;  and two inactive ranges.
  CDeclFile* a = decl_fileBegin(Path("a.cpp").c_str(), nullptr, 30, 1);
  CDeclEntity* d = decl_classBegin(1, Name("D", a, 1, 7), 0);
  ASSERT_NE(d, nullptr);
  decl_contextSetAccess(3);
  // Empty signatures with no return type. The name equal to the class makes a constructor, and the
  // "~" form makes a destructor.
  CDeclEntity* ctor = decl_functionDeclare(Name("D", a, 2, 3), nullptr, S(""), 0, 0, 0, nullptr);
  CDeclEntity* dtor = decl_functionDeclare(Name("~D", a, 3, 3), nullptr, S(""), 0, 0, 0, nullptr);
  ASSERT_NE(ctor, nullptr);
  ASSERT_NE(dtor, nullptr);
  EXPECT_TRUE(ctor->flags & DFLAG_CONSTRUCTOR);
  EXPECT_TRUE(dtor->flags & DFLAG_DESTRUCTOR);
  decl_classEnd(4, 1);
  // A variable whose type token names the class gets that class entity as its type.
  CDeclEntity* obj = decl_variable(Name("d", a, 5, 3), Name("D", a, 5, 1), nullptr, DREF_DEFINITION, nullptr);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->type, d);
  declRefConstructor(Name("D", a, 5, 3), nullptr);
  decl_inactiveLines(10, 12, a);
  decl_inactiveLines(13, 15, a);
  decl_inactiveLines(20, 22, a);
  // Ranges are merged in memory as they arrive, before the file is finished.
  ASSERT_EQ(a->inactiveRanges.size(), 2u);
  EXPECT_EQ(decl_fileFinish(), 0);
  EndPass();

  KdbFile* file = kdb_fFileLookup(fdb_, Path("a.cpp").c_str());
  ASSERT_NE(file, nullptr);
  std::vector<KdbWRange> ranges;
  // Reads the ranges back from the database to show the merge survived the write.
  kdb_rInactive(file, ranges);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].first, 10);
  EXPECT_EQ(ranges[0].second, 15);
  EXPECT_EQ(ranges[1].first, 20);
  EXPECT_EQ(ranges[1].second, 22);

  KdbEntity* fileEntity = Find("a.cpp", 260);
  ASSERT_NE(fileEntity, nullptr);
  EXPECT_EQ(Refs(fileEntity, 523), Strings{"~D@a.cpp:30"}) << "C Implicit Call on the last line";
  EXPECT_NE(Find("~D", 401), nullptr) << "C Unresolved Public Member Function";
  EXPECT_EQ(Refs(Find("d", 273), 581), Strings{"D@a.cpp:5"}) << "C Object Global, C Typed";
}

// Checks the in-memory model with no database. TearDown also clears the include-cache and
// special-member switches that some tests turn on, so they do not carry over.
class DeclEventModel : public ::testing::Test {
 protected:
  void SetUp() override {
    metReset();
    decl_init();
    declInstallSinks(1);
  }
  void TearDown() override {
    decl_reset();
    decl_setCacheInclude(0);
    decl_setCreateSpecialMembers(0);
    declInstallSinks(0);
    metReset();
  }
  // Counts references of one kind, limited to one target when one is given; each bool comparison
  // adds 0 or 1.
  int Count(CDeclFile* f, int kind, const CDeclEntity* to = nullptr) {
    int n = 0;
    for (const CDeclRef* r : f->references) n += r->kind == kind && (!to || r->to == to);
    return n;
  }
};

TEST_F(DeclEventModel, MembersParametersAndImplicitMembers) {
  // With special members on, ending a class creates its implicit constructor and destructor.
  decl_setCreateSpecialMembers(1);
  CDeclFile* f = decl_fileBegin("/src/m.cpp", nullptr, 40, 1);
  // class B { public: virtual void v(int) = 0; };
  CDeclEntity* b = decl_classBegin(1, Name("B", f, 1, 7), 0);
  decl_contextSetAccess(3);
  Id* vt = Name("virtual", f, 1, 20, CTOK_VIRTUAL);
  // Appends "void" after "virtual", making a two-token return type.
  id_Alloc("void", CTOK_VOID, 1, 28, f, &vt);
  CDeclEntity* v = decl_functionDeclare(Name("v", f, 1, 33), vt, S("int"), 0, 1, 0, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->flags & DFLAG_VIRTUAL);
  // Declaring a pure virtual function makes the class abstract.
  EXPECT_TRUE(b->flags & DFLAG_ABSTRACT);
  decl_classEnd(2, 1);
  EXPECT_NE(declmodel::decl_getConstructor(b), nullptr) << "implicit default constructor";
  // The exact flag word is the one the kind-table test maps to "C Unresolved Public Member
  // Function Implicit".
  EXPECT_EQ(declmodel::decl_getConstructor(b)->flags, 0xA0Fu);

  // class C : public B { int n; static int s; void v(int); };
  CDeclEntity* c = decl_classBegin(1, Name("C", f, 3, 7), 0);
  // A base reference made inside the class adds B to C's bases.
  declRefId(DREF_PUBLIC_BASE, 0, Name("B", f, 3, 18), nullptr, 0, 1);
  ASSERT_EQ(c->bases.size(), 1u);
  CDeclEntity* n = decl_variable(Name("n", f, 4, 7), Name("int", f, 4, 3, CTOK_INT), nullptr, DREF_DEFINITION, nullptr);
  EXPECT_EQ(n->kind, DECL_MEMBER);
  // With no access set in this class, the member is private.
  EXPECT_EQ(n->flags & DFLAG_ACCESS, static_cast<unsigned>(DFLAG_PRIVATE));
  Id* st = Name("static", f, 5, 3, CTOK_STATIC);
  id_Alloc("int", CTOK_INT, 5, 10, f, &st);
  CDeclEntity* s = decl_variable(Name("s", f, 5, 14), st, nullptr, DREF_DEFINITION, nullptr);
  EXPECT_TRUE(s->flags & DFLAG_UNRESOLVED) << "a static data member in its class is declared";
  CDeclEntity* cv = decl_functionDeclare(Name("v", f, 6, 8), Name("void", f, 6, 3, CTOK_VOID), S("int"), 0, 0, 0,
                                         nullptr);
  // A same-named function in a derived class becomes virtual and records one override of the base
  // function.
  EXPECT_TRUE(cv->flags & DFLAG_VIRTUAL) << "overrides the base's virtual function";
  EXPECT_EQ(Count(f, DREF_OVERRIDES, v), 1);
  decl_classEnd(7, 1);

  // void C::v(int x) { ... }  merges into the member declared in the class.
  Id* q = Name("C", f, 8, 6);
  id_Alloc(nullptr, CTOK_COLONCOLON, 8, 7, f, &q);
  id_Alloc("v", CTOK_IDENTIFIER, 8, 9, f, &q);
  CDeclEntity* def = declEntityFunctionBegin(q, Name("void", f, 8, 1, CTOK_VOID), S("int;x"), 0, 0, 0, nullptr, 0);
  // The out-of-class definition returns the member declared in the class and clears its unresolved
  // flag.
  EXPECT_EQ(def, cv);
  EXPECT_FALSE(def->flags & DFLAG_UNRESOLVED);
  // A local object of a class with a destructor is destroyed at the block end.
  decl_contextEnterLocal();
  CDeclEntity* local = decl_variable(Name("tmp", f, 9, 7), Name("C", f, 9, 5), nullptr, DREF_DEFINITION, nullptr);
  EXPECT_EQ(local->kind, DECL_LOCAL_VARIABLE);
  declRefConstructor(Name("C", f, 9, 5), nullptr);
  // Leaving the local block adds one implicit call to C's destructor, which exists only because
  // special members are on.
  declmodel::decl_contextExit(10, 3);
  EXPECT_EQ(Count(f, DREF_CALL_IMPLICIT, declmodel::decl_getDestructor(c)), 1);
  decl_functionEnd(11, 1);

  // int h(int a, int b = 1, int c = 2);
  CDeclEntity* h = declEntityFunctionBegin(Name("h", f, 12, 5), Name("int", f, 12, 1, CTOK_INT),
                                           S("int;a,int;b=,int;c="), 0, 0, 0, nullptr, 0);
  ASSERT_NE(h, nullptr);
  for (const char* p : {"a", "b", "c"}) declEntityParameter(Name(p, f, 12, 9), Name("int", f, 12, 7, CTOK_INT), nullptr);
  decl_functionEnd(12, 40);
  ASSERT_EQ(h->parameterList.size(), 3u);
  EXPECT_EQ(h->parameterList[0]->kind, DECL_PARAMETER);
  EXPECT_EQ(h->parameterList[1]->kind, DECL_PARAMETER_OPTIONAL);
  EXPECT_EQ(h->parameterList[2]->kind, DECL_PARAMETER_OPTIONAL);
  // f(void) has no parameters.
  CDeclEntity* k = declEntityFunctionBegin(Name("k", f, 13, 5), Name("int", f, 13, 1, CTOK_INT), S("void"), 0, 0, 0,
                                           nullptr, 0);
  // A lone void parameter creates no entity and returns nullptr.
  EXPECT_EQ(declEntityParameter(nullptr, Name("void", f, 13, 7, CTOK_VOID), nullptr), nullptr);
  decl_functionEnd(13, 20);
  EXPECT_TRUE(k->parameterList.empty());
  EXPECT_EQ(decl_fileFinish(), 0);
}

TEST_F(DeclEventModel, ReferenceKindsAndDuplicates) {
  CDeclFile* f = decl_fileBegin("/src/r.cpp", nullptr, 20, 1);
  Id* pt = Name("int", f, 1, 1, CTOK_INT);
  id_Alloc(nullptr, CTOK_STAR, 1, 5, f, &pt);
  CDeclEntity* p = decl_variable(Name("p", f, 1, 6), pt, nullptr, DREF_DEFINITION, nullptr);
  CDeclEntity* x = decl_variable(Name("x", f, 2, 5), Name("int", f, 2, 1, CTOK_INT), nullptr, DREF_DEFINITION, nullptr);
  CDeclEntity* fn = declEntityFunctionBegin(Name("fn", f, 3, 6), Name("void", f, 3, 1, CTOK_VOID), S("void"), 0, 0, 0,
                                            nullptr, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pointerForm, 2);
  // Setting through the pointer p is recorded as a deref set.
  declRefId(DREF_SET, 0, Name("p", f, 4, 4), nullptr, 1, 1);
  // Setting x is counted among x's uses, giving 5:3, 8:3 and 8:7 for three. The repeated 8:3 is
  // dropped as a duplicate.
  declRefId(DREF_SET, 0, Name("x", f, 5, 3), nullptr, 1, 1);
  // Calling an object records a deref use, and using the function fn records a function use.
  declRefId(DREF_CALL, 0, Name("p", f, 6, 3), nullptr, 0, 1);
  declRefId(DREF_USE, 0, Name("fn", f, 7, 10), nullptr, 0, 1);
  declRefId(DREF_USE, 0, Name("x", f, 8, 3), nullptr, 0, 1);
  declRefId(DREF_USE, 0, Name("x", f, 8, 3), nullptr, 0, 1);
  declRefId(DREF_USE, 0, Name("x", f, 8, 7), nullptr, 0, 1);
  EXPECT_EQ(Count(f, DREF_DEREF_SET, p), 1);
  EXPECT_EQ(Count(f, DREF_USE, x), 3) << "through a plain object a Set is a Use; a duplicate is dropped";
  EXPECT_EQ(Count(f, DREF_DEREF_USE, p), 1) << "calling an object";
  EXPECT_EQ(Count(f, DREF_USE_FUNCTION, fn), 1);
  // With duplicate saving on, the repeated 8:7 use is kept, making four.
  decl_setSaveDuplRefs(1);
  declRefId(DREF_USE, 0, Name("x", f, 8, 7), nullptr, 0, 1);
  EXPECT_EQ(Count(f, DREF_USE, x), 4);
  decl_setSaveDuplRefs(0);
  decl_functionEnd(9, 1);
  EXPECT_EQ(decl_fileFinish(), 0);
}

TEST_F(DeclEventModel, DelaysResolveWhenTheParserPassesThem) {
  CDeclFile* f = decl_fileBegin("/src/d.c", nullptr, 20, 0);
  declmodel::decl_macroDefine("M", nullptr, "1", 1, 1, 9, f);
  // struct S { struct T *p; }; struct T { int x; }; struct S s;
  decl_classBegin(2, Name("S", f, 2, 8), 0);
  Id* pt = Name("struct", f, 2, 12, CTOK_STRUCT);
  id_Alloc("T", CTOK_IDENTIFIER, 2, 19, f, &pt);
  id_Alloc(nullptr, CTOK_STAR, 2, 21, f, &pt);
  decl_variable(Name("p", f, 2, 22), pt, nullptr, DREF_DEFINITION, nullptr);
  decl_classEnd(2, 25);
  decl_classBegin(2, Name("T", f, 3, 8), 0);
  decl_variable(Name("x", f, 3, 16), Name("int", f, 3, 12, CTOK_INT), nullptr, DREF_DEFINITION, nullptr);
  decl_classEnd(3, 20);
  Id* st = Name("struct", f, 4, 1, CTOK_STRUCT);
  id_Alloc("S", CTOK_IDENTIFIER, 4, 8, f, &st);
  CDeclEntity* s = decl_variable(Name("s", f, 4, 10), st, nullptr, DREF_DEFINITION, nullptr);
  ASSERT_NE(s, nullptr);

  CDeclEntity* fn = declEntityFunctionBegin(Name("g", f, 5, 6), Name("void", f, 5, 1, CTOK_VOID), S("void"), 0, 0, 1,
                                            nullptr, 0);
  // The delayed expansion is attributed to the function that is open when it resolves.
  declmodel::decl_delayMacro(DREF_MACRO_EXPAND, "M", 6, 5, f, 1, 0, nullptr, 0);
  decl_delayInactive("s.p->x", 8, 3, f);
  EXPECT_EQ(f->delays.size(), 2u);
  declRefId(DREF_USE, 0, Name("s", f, 6, 1), nullptr, 0, 1);
  EXPECT_EQ(f->delays.size(), 2u) << "not reached yet";
  declRefId(DREF_USE, 0, Name("s", f, 7, 1), nullptr, 0, 1);
  ASSERT_EQ(f->delays.size(), 1u);
  CDeclEntity* m = decl_entityLookup(nullptr, nullptr, "M", nullptr, DECL_MACRO, 0);
  ASSERT_NE(m, nullptr);
  int expand = 0;
  for (const CDeclRef* r : f->references)
    if (r->kind == DREF_MACRO_EXPAND && r->to == m) expand += r->from == fn && r->line == 6;
  EXPECT_EQ(expand, 1) << "attributed to the function";
  decl_functionEnd(9, 1);
  std::vector<std::pair<std::string, int>> inactive;
  for (const CDeclRef* r : f->references)
    if (r->kind == DREF_INACTIVE) inactive.emplace_back(r->to->name, r->column);
  const std::vector<std::pair<std::string, int>> expected{{"s", 3}, {"p", 5}, {"x", 8}};
  EXPECT_EQ(inactive, expected);
  EXPECT_EQ(decl_fileFinish(), 0);
}

TEST_F(DeclEventModel, IncludeCacheKeepsHeadersAcrossUnits) {
  // With the include cache on, a header's entities survive into later units, and after each unit
  // they are flagged as declared but unresolved.
  decl_setCacheInclude(1);
  CDeclFile* a = decl_fileBegin("/src/a.cpp", nullptr, 5, 1);
  CDeclEntity* hFile = declmodel::decl_refInclude("/src/h.h", 1, 10, a, 0, 0);
  CDeclFile* h = decl_fileBeginInclude(hFile, "/src/h.h", nullptr, a, 3, 1);
  CDeclEntity* k = decl_classBegin(1, Name("K", h, 1, 7), 0);
  decl_classEnd(1, 12);
  decl_fileEndInclude();
  const unsigned long firstId = k->id;
  EXPECT_EQ(decl_fileFinish(), 0);
  EXPECT_TRUE(k->flags & DFLAG_UNRESOLVED) << "seen as declared by later units";

  CDeclFile* b = decl_fileBegin("/src/b.cpp", nullptr, 5, 1);
  declmodel::decl_refInclude("/src/h.h", 1, 10, b, 0, 0);
  // decl_fileCached returns 0 for a header already analysed and 1 for one not yet seen.
  EXPECT_EQ(decl_fileCached("/src/h.h"), 0) << "analysed before: not read again";
  EXPECT_EQ(decl_fileCached("/src/other.h"), 1);
  EXPECT_EQ(declmodel::decl_classLookupFull("K"), k) << "its declarations are still visible";
  CDeclEntity* later = decl_variable(Name("v", b, 2, 3), Name("K", b, 2, 1), nullptr, DREF_DEFINITION, nullptr);
  // Entity ids keep growing across units instead of starting again.
  EXPECT_GT(later->id, firstId);
  EXPECT_EQ(later->type, k);
  EXPECT_EQ(decl_fileFinish(), 0);
}

TEST_F(DeclEventModel, WithoutTheCacheNothingSurvivesButIdsGrow) {
  CDeclFile* a = decl_fileBegin("/src/a.c", nullptr, 5, 0);
  CDeclEntity* x = decl_variable(Name("x", a, 1, 5), Name("int", a, 1, 1, CTOK_INT), nullptr, DREF_DEFINITION, nullptr);
  const unsigned long firstId = x->id;
  EXPECT_EQ(decl_fileFinish(), 0);
  CDeclFile* b = decl_fileBegin("/src/b.c", nullptr, 5, 0);
  // Without the cache, the previous unit's entities can no longer be found, yet new ids still
  // increase.
  EXPECT_EQ(decl_entityLookup(nullptr, nullptr, "x", nullptr, 0, 0), nullptr);
  CDeclEntity* y = decl_variable(Name("y", b, 1, 5), Name("int", b, 1, 1, CTOK_INT), nullptr, DREF_DEFINITION, nullptr);
  EXPECT_GT(y->id, firstId);
  EXPECT_EQ(decl_fileFinish(), 0);
}

TEST_F(DeclEventModel, TypedefOfStructByLanguage) {
  CDeclFile* cpp = decl_fileBegin("/src/t.cpp", nullptr, 5, 1);
  Id* t = Name("struct", cpp, 1, 9, CTOK_STRUCT);
  id_Alloc("S", CTOK_IDENTIFIER, 1, 16, cpp, &t);
  // In C++, typedef of struct S named S gives the struct itself rather than a Typedef.
  CDeclEntity* e = decl_typedef(Name("S", cpp, 1, 18), t, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, DECL_STRUCT) << "C++: declares struct S, no Typedef";
  EXPECT_EQ(decl_fileFinish(), 0);

  CDeclFile* c = decl_fileBegin("/src/t.c", nullptr, 5, 0);
  decl_classBegin(2, Name("S", c, 1, 8), 0);
  decl_classEnd(1, 12);
  t = Name("struct", c, 2, 9, CTOK_STRUCT);
  id_Alloc("S", CTOK_IDENTIFIER, 2, 16, c, &t);
  // In C, the same typedef is a Typedef whose type points to the struct.
  e = decl_typedef(Name("S", c, 2, 18), t, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, DECL_TYPEDEF);
  ASSERT_NE(e->type, nullptr);
  EXPECT_EQ(e->type->kind, DECL_STRUCT);
  EXPECT_EQ(decl_fileFinish(), 0);
}

TEST(DeclWrite, KindTablesNameTheCKinds) {
  langInstall();
  kdb_kInit();
  struct {
    int kind;
    unsigned flags;
    int resolved, isStatic, unnamed;
    const char* longName;
  } cases[] = {
      {DECL_FUNCTION, 0, 1, 0, 0, "C Function"},
      {DECL_FUNCTION, DFLAG_UNRESOLVED, 0, 0, 0, "C Unresolved Function"},
      {DECL_FUNCTION, DFLAG_INTERRUPT, 1, 1, 0, "C Function Interrupt Static"},
      {DECL_FUNCTION, DFLAG_MEMBER | DFLAG_PROTECTED | DFLAG_VIRTUAL | DFLAG_CONST | DFLAG_PURE, 1, 0, 0,
       "C Protected Member Const Function Virtual Pure"},
      {DECL_FUNCTION, 0xA0F, 0, 0, 0, "C Unresolved Public Member Function Implicit"},
      {DECL_CLASS, DFLAG_UNKNOWN | DFLAG_UNRESOLVED, 0, 0, 0, "C Unknown Class Type"},
      {DECL_CLASS, DFLAG_ABSTRACT, 1, 0, 0, "C Abstract Class Type"},
      {DECL_STRUCT, DFLAG_MEMBER | DFLAG_PUBLIC, 1, 0, 1, "C Unnamed Public Member Struct Type"},
      {DECL_MEMBER, DFLAG_MEMBER | DFLAG_PRIVATE, 1, 1, 0, "C Private Member Object Static"},
      {DECL_FILE, DFLAG_UNRESOLVED, 0, 0, 0, "C Unresolved Header File"},
      {DECL_VARIABLE, DFLAG_UNRESOLVED, 0, 1, 0, "C Unresolved Object Global Static"},
      {DECL_TYPEDEF, DFLAG_MEMBER | DFLAG_UNKNOWN, 0, 0, 0, "C Unknown Member Type"},
      {DECL_ENUM, 0, 1, 0, 1, "C Unnamed Enum Type"},
  };
  for (const auto& c : cases) {
    CDeclEntity e;
    e.kind = c.kind;
    e.flags = c.flags;
    // The database kind is chosen from the entity kind, its flags and the resolved, static and
    // unnamed switches. The check compares the registered long name for each combination.
    const int id = decl_dbEntityKind(&e, c.resolved, c.isStatic, c.unnamed);
    EXPECT_STREQ(kdbKindLongname(id), c.longName) << id;
  }
  CDeclEntity fn, var;
  fn.kind = DECL_FUNCTION;
  var.kind = DECL_ENUMERATOR;
  const struct {
    int kind;
    const CDeclEntity* from;
    const CDeclEntity* to;
    const char* longName;
  } refs[] = {
      {DREF_USE, &var, &fn, "C Use Ptr"},    {DREF_ASM, &var, &fn, "C Asm Call"},
      {DREF_OFTYPE, &var, &fn, "C Typed Implicit"}, {DREF_INACTIVE_INCLUDE_UNKNOWN, &var, &fn, "C Inactive Include"},
      {DREF_DEREF_RETURN, &var, &fn, "C Deref Use Return"},
  };
  for (const auto& r : refs) {
    // The initializer order is kind, from, to, line and column. The database reference kind
    // depends on the kind and on the entities at both ends.
    CDeclRef ref{r.kind, const_cast<CDeclEntity*>(r.from), const_cast<CDeclEntity*>(r.to), 1, 1};
    EXPECT_STREQ(kdbKindLongname(decl_dbRefKind(&ref)), r.longName);
  }
}

}  // namespace
