// Parser: small source texts through the real lexer and token stream, with
// a sink that records the declaration and reference events in order.
#include "cfront/parser/pars.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/declev.h"
#include "cfront/parser/lex.h"
#include "cfront/parser/met.h"
#include "cfront/parser/scan.h"
#include "fake_pp.h"
#include "lang/metrics/cgraph.h"
#include "util/memory/mem.h"

namespace {

// Copies the text that idText hands back into a std::string before releasing the buffer with
// memFree, so the result outlives the buffer. A null text becomes the empty string.
std::string text(const Id* id) {
  char* t = idText(id);
  std::string s = t ? t : "";
  memFree(t, "test");
  return s;
}

// Turns a DREF_* kind into the word that begins each reference event. These words are the prefixes
// that only() and refs() filter on, so renaming one changes what the tests match. Kinds not listed
// here print as "?".
const char* refName(int kind) {
  switch (kind) {
    case DREF_CALL:
      return "Call";
    case DREF_CAST:
      return "Cast";
    case DREF_CATCH:
      return "Catch";
    case DREF_DECLARATION:
      return "Declaration";
    case DREF_DEFINITION:
      return "Definition";
    case DREF_FRIEND:
      return "Friend";
    case DREF_INIT:
      return "Init";
    case DREF_MODIFY:
      return "Modify";
    case DREF_RETURN:
      return "Return";
    case DREF_SET:
      return "Set";
    case DREF_USE:
      return "Use";
    case DREF_PUBLIC_BASE:
      return "PublicBase";
    case DREF_PRIVATE_BASE:
      return "PrivateBase";
    case DREF_VIRTUAL_PUBLIC_BASE:
      return "VirtualPublicBase";
    default:
      return "?";
  }
}

// Records events as short texts; every named thing becomes an entity whose
// address maps back to its name.
class Recorder : public DeclEvents {
 public:
  // Every event in the order the parser raised it, as one short text each. The tests compare
  // slices of this log.
  std::vector<std::string> log;
  // Names that the lookup callbacks report as known. Tests fill these before parsing, and
  // decl_classBegin adds each named class it sees.
  std::set<std::string> types, classes;
  // Name to value text, answered by decl_entityValueLookup. In EnumValues, K maps to "2", so G = K
  // * 2 is recorded as 4.
  std::map<std::string, std::string> values;
  // Counts of the statement metric callbacks. They are never cleared by log.clear().
  int stmtExe = 0, stmtEmpty = 0, stmtDecl = 0;

  // Stores the name in the deque and hands back its address as an opaque entity handle. Deque
  // push_back keeps earlier elements in place, so earlier handles stay valid. Every call adds a
  // new element, so two handles for the same name have different addresses.
  CDeclEntity* entity(const std::string& name) {
    names.push_back(name);
    return reinterpret_cast<CDeclEntity*>(&names.back());
  }
  // Reverses the cast made by entity(). A null handle prints as "-", as in "Use type T from -".
  static std::string nameOf(CDeclEntity* e) { return e ? *reinterpret_cast<std::string*>(e) : "-"; }
  void add(const std::string& s) { log.push_back(s); }
  // The events whose text begins with one of the prefixes.
  std::vector<std::string> only(std::initializer_list<const char*> prefixes) const {
    // Keeps log order. The break stops one event from being copied twice when several prefixes
    // match it, for example "Class" and "ClassBegin".
    std::vector<std::string> v;
    for (const std::string& s : log)
      for (const char* p : prefixes)
        if (s.rfind(p, 0) == 0) {
          v.push_back(s);
          break;
        }
    return v;
  }

  // Builds "what name[ : type]rest", logs it and frees both Ids, so the recorder releases every
  // name and type handed to it here. The name text is read before idFree, and the returned handle
  // is named after it.
  CDeclEntity* take(const char* what, Id* name, Id* type, const std::string& rest = "") {
    const std::string n = text(name);
    std::string s = std::string(what) + " " + n;
    if (type) s += " : " + text(type);
    add(s + rest);
    idFree(&name);
    idFree(&type);
    return entity(n);
  }

  CDeclEntity* decl_classDeclare(int key, Id* name, int isFriend) override {
    // The key is logged as the raw number the parser passes.
    return take("ClassDeclare", name, nullptr, " key=" + std::to_string(key) + (isFriend ? " friend" : ""));
  }
  CDeclEntity* decl_classBegin(int key, Id* name, int) override {
    // The name must be read here, because take() frees it. An unnamed class is not added to
    // classes and logs as "ClassBegin  key=2", with two spaces.
    const std::string n = text(name);
    if (!n.empty()) classes.insert(n);
    return take("ClassBegin", name, nullptr, " key=" + std::to_string(key));
  }
  void decl_classEnd(int, int) override { add("ClassEnd"); }
  CDeclEntity* decl_enumDeclare(Id* name) override { return take("EnumDeclare", name, nullptr); }
  CDeclEntity* decl_enumBegin(Id* name) override { return take("EnumBegin", name, nullptr); }
  void decl_enumEnd(int, int) override { add("EnumEnd"); }
  // A null value is printed as "(none)". EnumValues shows this when an enumerator follows one
  // whose value is only text.
  CDeclEntity* decl_enumerator(Id* name, const char* value) override {
    return take("Enumerator", name, nullptr, std::string(" = ") + (value ? value : "(none)"));
  }
  void decl_namespaceBegin(Id* name) override { take("NamespaceBegin", name, nullptr); }
  void decl_namespaceEnd(int, int) override { add("NamespaceEnd"); }
  // The parameter text buffer belongs to the recorder once it is copied, so it is freed here. The
  // flags add words to the event, and noSig shows as " C" in the extern "C" test.
  CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* params, int isConst, int pure, int noSig,
                                    const Id* exc) override {
    std::string rest = std::string(" (") + params + ")";
    if (isConst) rest += " const";
    if (pure) rest += " pure";
    if (noSig) rest += " C";
    if (exc) rest += " throw";
    memFree(params, "test");
    return take("FunctionDeclare", name, type, rest);
  }
  // Same record as a prototype but logged as FunctionBegin. Only the const and C flags appear in
  // the text.
  CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* params, int isConst, int, int noSig,
                                       const Id*, int) override {
    std::string rest = std::string(" (") + params + ")";
    if (isConst) rest += " const";
    if (noSig) rest += " C";
    memFree(params, "test");
    return take("FunctionBegin", name, type, rest);
  }
  void decl_functionEnd(int, int) override { add("FunctionEnd"); }
  CDeclEntity* declEntityParameter(Id* name, Id* type, const char* def) override {
    return take("Parameter", name, type, def ? std::string(" = ") + def : "");
  }
  // The tag handle is printed by name. For an unnamed struct its name is empty, which gives "tag="
  // with nothing after it.
  CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tag) override {
    return take("Typedef", name, type, tag ? " tag=" + nameOf(tag) : "");
  }
  // The ref kind says whether this is a Definition or a Declaration. A value text, if any, is
  // logged after "=".
  CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tag, int refKind, const char* value) override {
    std::string rest = std::string(" ") + refName(refKind);
    if (value) rest += std::string(" = ") + value;
    if (tag) rest += " tag=" + nameOf(tag);
    return take("Variable", name, type, rest);
  }
  void decl_contextEnterLocal() override { add("{"); }
  void decl_contextExitLocal() override { add("}"); }
  void decl_contextSetAccess(int access) override { add("Access " + std::to_string(access)); }
  // Hands back a fresh entity cast to a scope. decl_scopeResume ignores it and only logs "Resume".
  CDeclScope* decl_scopeSuspend(int, int) override {
    add("Suspend");
    return reinterpret_cast<CDeclScope*>(entity("scope"));
  }
  void decl_scopeResume(CDeclScope*) override { add("Resume"); }
  // Logs the raw node kind and any label text. Returning null means no node entity flows back to
  // the parser.
  CDeclEntity* decl_cgraphNode(int kind, const char* t) override {
    add("Node " + std::to_string(kind) + (t ? std::string(" ") + t : ""));
    return nullptr;
  }
  // Counted, not logged, so the event order stays free of statement-metric noise.
  void decl_metStmtDecl(CDeclFile*, int) override { ++stmtDecl; }
  void decl_metStmtEmpty(CDeclFile*) override { ++stmtEmpty; }
  void decl_metStmtExe(CDeclFile*) override { ++stmtExe; }
  // The through flag appears as " *", as in "Use p *" for p->f(1) and "Set p *" for *p=1.
  CDeclEntity* declRefId(int refKind, int, Id* id, CDeclEntity*, int through, int) override {
    return take(refName(refKind), id, nullptr, through ? " *" : "");
  }
  // The scope is the handle returned for the previous part of a member chain. For s.a.b this logs
  // "Set a of s" and then "Set b of a".
  CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int through) override {
    return take(refName(refKind), id, nullptr, " of " + nameOf(scope) + (through ? " *" : ""));
  }
  // The type Id is const here and is not freed. text() allocates and frees a copy each time it is
  // called.
  CDeclEntity* decl_refType(int refKind, CDeclEntity* from, const Id* type) override {
    add(std::string(refName(refKind)) + " type " + text(type) + " from " + nameOf(from));
    return entity(text(type));
  }
  CDeclEntity* declRefConstructor(Id* id, CDeclEntity*) override { return take("Constructor", id, nullptr); }
  void declRefExceptionAllow(CDeclEntity*, Id* type) override { take("Allow", type, nullptr); }
  void declRefExceptionThrow(const char* t, CDeclEntity*, int, int, CDeclFile*) override {
    add(std::string("Throw ") + t);
  }
  void decRefMemberInit(Id* id) override { take("MemberInit", id, nullptr); }
  void decl_refDestructorCall(CDeclEntity* e, int, int, CDeclFile*) override {
    add("Destructor " + nameOf(e));
  }
  CDeclEntity* decl_refByName(int refKind, int, const char* name, int line, int, CDeclFile*, int) override {
    add(std::string(refName(refKind)) + " " + name + " line " + std::to_string(line));
    return entity(name);
  }
  // Only the name and the column are kept. InactiveChains checks the column that the fake reader
  // derives from the token index.
  void decl_delayInactive(const char* name, int, int column, CDeclFile*) override {
    add(std::string("Inactive ") + name + " col " + std::to_string(column));
  }
  // Names of either set count as types. When this returns null, the parser must decide on its own,
  // as with "A B;" where A is unknown.
  CDeclEntity* decl_typeLookupFull(const char* t) override {
    return types.count(t) || classes.count(t) ? entity(t) : nullptr;
  }
  CDeclEntity* decl_classLookupFull(const char* t) override { return classes.count(t) ? entity(t) : nullptr; }
  // Returns a pointer into the map's string. It stays valid while that entry is neither erased nor
  // reassigned.
  const char* decl_entityValueLookup(const char* name) override {
    auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  }

 private:
  // Backing store for every entity and scope handle. It grows for the whole test and is never
  // cleared.
  std::deque<std::string> names;
};

// Runs the parser with the recorder as its event sink. SetUp installs the sink only after parser,
// lexer and scanner are initialised, and TearDown removes it before resetting them, so no event
// reaches a recorder that is going away.
class Pars : public ::testing::Test {
 protected:
  Recorder rec;
  void SetUp() override {
    parsSetUp();
    lexInit();
    scanInit();
    declEventsSet(&rec);
  }
  void TearDown() override {
    declEventsSet(nullptr);
    scanReset();
    lexReset();
    parsClear();
    fakepp::stop();
  }
  // Each call feeds fresh source to the fake preprocessor and resets scanner and lexer. It sets
  // the language mode in both lexer and parser, so the two agree on C or C++, and then parses one
  // whole translation unit.
  void parse(const std::string& source, bool cplusplus = true) {
    fakepp::feed(source);
    scanReset();
    lexReset();
    lexSetCplusplus(cplusplus ? 1 : 0);
    parsSetCplusplus(cplusplus ? 1 : 0);
    pars_translationUnit();
  }
  // Wraps statements in a function fn so they are parsed as a body. Line numbers in events are
  // therefore one higher than in the statement text.
  void body(const std::string& statements, bool cplusplus = true) {
    parse("void fn() {\n" + statements + "\n}\n", cplusplus);
  }
  // Only reference events. Declarations, Init, Definition, class and node events are left out.
  std::vector<std::string> refs() {
    return rec.only({"Use", "Set", "Modify", "Call", "Return", "Destructor", "Throw"});
  }
};

using V = std::vector<std::string>;

// "Use N" comes first because the array bound is reported while the declarator is read, before any
// Variable event. One declaration with three declarators counts as one declaration statement.
TEST_F(Pars, ObjectDeclarations) {
  parse("int a = 3, b[N][2], *c;", false);
  EXPECT_EQ(rec.only({"Variable", "Init", "Use"}),
            (V{"Use N", "Variable a : int Definition = 3", "Init a", "Variable b : int [N][2] Definition",
               "Variable c : int * Definition"}));
  EXPECT_EQ(rec.stmtDecl, 1);
}

TEST_F(Pars, SpecifiersAndDeclaratorTypes) {
  // size_t becomes a known type name. A stays unknown, yet "A B;" must still give a variable B of
  // type A.
  rec.types = {"size_t"};
  parse(
      "const char *const name = \"x\"; size_t size; unsigned long count; A B; int (*fp)(int); "
      "char *argv[];",
      false);
  EXPECT_EQ(rec.only({"Variable"}),
            (V{"Variable name : const char *const Definition = \"x\"", "Variable size : size_t Definition",
               "Variable count : unsigned long Definition", "Variable B : A Definition",
               "Variable fp : int (*) () Definition", "Variable argv : char *[] Definition"}));
}

// The parameter text joins type and name with ";" and marks a default with "=" but not its value.
// Unnamed parameters give the type alone, and prototypes raise no Parameter events.
TEST_F(Pars, PrototypesAndParameterTexts) {
  parse("int f(int a, char *b = 0); void g(int, char); void h(...); void k(void);");
  EXPECT_EQ(rec.only({"FunctionDeclare", "Parameter"}),
            (V{"FunctionDeclare f : int (int;a,char *;b=)", "FunctionDeclare g : void (int,char)",
               "FunctionDeclare h : void (...)", "FunctionDeclare k : void (void)"}));
}

// The parameter types come from the declarations between the head and the body. Each parameter is
// followed by a Definition event carrying its declaration's line.
TEST_F(Pars, KnrDefinition) {
  parse("int f(a, b)\nint a;\nchar *b;\n{ return a; }\n", false);
  EXPECT_EQ(rec.only({"FunctionBegin", "Parameter", "Definition", "Return", "FunctionEnd"}),
            (V{"FunctionBegin f : int (int;a,char *;b)", "Parameter a : int", "Definition a line 2",
               "Parameter b : char *", "Definition b line 3", "Return a", "FunctionEnd"}));
}

// A prototype followed by words the parser does not know (attributes, asm
// labels, macros it never saw) is no K&R head: the declarations after it
// keep their own meaning.
TEST_F(Pars, PrototypesFollowedByUnknownWordsAreNoKnrHeads) {
  // Each head must give exactly one f1 prototype and leave the g variable and the f definition
  // after it untouched.
  const char* const heads[] = {
      "int f1(void) ATTR;",
      "int f1(int a) __attribute__((noreturn));",
      "int f1(char *s) __asm__(\"f1_alias\");",
      "int f1(int) ATTR ATTR2;",
      "int f1(size_t) ATTR;",                        // a type name the parser does not know
      "int f1(a, b) ATTR(1);",                       // an identifier list, but no declarations
      "int f1(n) EXPORT int g0;",                    // declares no parameter
      "int f1() ATTR;",
      "extern int f1(const char *, ...) PRINTF(1, 2);",
  };
  for (const char* head : heads) {
    // Clearing only the log keeps types, classes and handles from earlier cases, which these heads
    // do not depend on.
    rec.log.clear();
    parse(std::string(head) + "\nint g = 0;\nint f(int x) { return x; }\n", false);
    const std::vector<std::string> events = rec.only({"Variable g", "FunctionBegin", "Parameter"});
    EXPECT_EQ(events, (V{"Variable g : int Definition = 0", "FunctionBegin f : int (int;x)", "Parameter x : int"}))
        << head;
    EXPECT_EQ(rec.only({"FunctionDeclare f1"}).size(), 1u) << head;
  }
}

// Each case lists prefixes of the Parameter events it expects, in order. The last one expects
// none, and "int after;" must still parse in every case.
TEST_F(Pars, KnrDefinitionsOfEveryForm) {
  struct Case {
    const char* text;
    V parameters;
  };
  const Case cases[] = {
      {"int f(a, b) { return a; }", {"Parameter a", "Parameter b"}},
      {"int f(a, b) int a, b; { return a; }", {"Parameter a : int", "Parameter b : int"}},
      {"int f(a, b) register a; char *b; { return a; }", {"Parameter a : register", "Parameter b : char *"}},
      {"int f(cb, n) int (*cb)(); unsigned n; { return n; }",
       {"Parameter cb : int (*) ()", "Parameter n : unsigned"}},
      {"static int f(path) const char *path; { return 0; }", {"Parameter path : const char *"}},
      {"int f(a) int a; ATTR int g; { return 0; }", {}},  // a wrong guess loses this head only
  };
  for (const Case& c : cases) {
    rec.log.clear();
    parse(std::string(c.text) + "\nint after;\n", false);
    // The count is checked apart from the loop, so a missing or extra parameter fails even where
    // the prefixes that are there match.
    EXPECT_EQ(rec.only({"Parameter"}).size(), c.parameters.size()) << c.text;
    V parameters = rec.only({"Parameter"});
    for (size_t i = 0; i < parameters.size() && i < c.parameters.size(); ++i)
      EXPECT_EQ(parameters[i].rfind(c.parameters[i], 0), 0u) << c.text << ": " << parameters[i];
    EXPECT_EQ(rec.only({"Variable after"}), (V{"Variable after : int Definition"})) << c.text;
  }
}

// Inside the linkage block, "int a;" is only a Declaration. Both functions carry the C flag,
// whether in the block or in the single-declaration form.
TEST_F(Pars, LinkageBlock) {
  parse("extern \"C\" { int a; void f(void); }\nextern \"C\" int g(int x);");
  EXPECT_EQ(rec.only({"Variable", "FunctionDeclare"}),
            (V{"Variable a : int Declaration", "FunctionDeclare f : void (void) C",
               "FunctionDeclare g : int (int;x) C"}));
}

// The struct has no name, so ClassBegin and both tag= texts are empty. PS's type is written
// through the typedef name S.
TEST_F(Pars, TypedefOfUnnamedStruct) {
  parse("typedef struct { int i; } S, *PS;", false);
  EXPECT_EQ(rec.only({"ClassBegin", "Variable", "ClassEnd", "Typedef"}),
            (V{"ClassBegin  key=2", "Variable i : int Definition", "ClassEnd",
               "Typedef S tag=", "Typedef PS : S * tag="}));
}

// The body of f is held back: Suspend follows its FunctionBegin and the next members are parsed
// first. Both bodies are then read at the class end between Resume and FunctionEnd, so the call to
// g comes after g's declaration. The unknown word EXPORT before the name is skipped.
TEST_F(Pars, ClassBodiesAreParsedAfterTheClass) {
  parse(
      "class EXPORT Name : public Base {\n"
      " int f() { return g(); }\n"
      " int g();\n"
      "public:\n"
      " Name(int a) : base(a) { }\n"
      "};\n");
  EXPECT_EQ(rec.only({"Class", "PublicBase", "FunctionBegin", "FunctionDeclare", "Suspend", "Resume", "Call",
                      "Return", "FunctionEnd", "Access", "MemberInit", "Use"}),
            (V{"ClassBegin Name key=1", "PublicBase Base", "FunctionBegin f : int ()", "Suspend",
               "FunctionDeclare g : int ()", "Access 3", "FunctionBegin Name (int;a)", "Suspend", "Resume",
               "Call g", "FunctionEnd", "Resume", "MemberInit base", "Use a", "FunctionEnd", "ClassEnd"}));
}

// Values count on from the last number, so C is 6. X is unknown, so D keeps its text, and F after
// it gets none. K is looked up as 2, so G is 4 and H is 5.
TEST_F(Pars, EnumValues) {
  rec.values["K"] = "2";
  parse("enum E { A, B = 5, C, D = X + 1, F, G = K * 2, H };");
  EXPECT_EQ(rec.only({"Enum"}), (V{"EnumBegin E", "Enumerator A = 0", "Enumerator B = 5", "Enumerator C = 6",
                                   "Enumerator D = X+1", "Enumerator F = (none)", "Enumerator G = 4",
                                   "Enumerator H = 5", "EnumEnd"}));
}

// With X known as a class, "X x(1, 2)" is an object with a Constructor and an Init event. "X f(int
// a)" has a typed parameter, so it is a prototype, and "X d" still reports a Constructor.
TEST_F(Pars, ConstructorStyleObjects) {
  rec.classes = {"X"};
  parse("X x(1, 2); X f(int a); X d;");
  EXPECT_EQ(rec.only({"Constructor", "Variable", "Init", "FunctionDeclare"}),
            (V{"Constructor X", "Variable x : X Definition", "Init x", "FunctionDeclare f : X (int;a)",
               "Constructor X", "Variable d : X Definition"}));
}

// Reads come before the write they feed: in "a = b = c", c is used, then b and a are set. A
// parenthesised callee is a Use, not a Call. The cast to the known T adds no entry to these
// references.
TEST_F(Pars, ExpressionReferences) {
  struct Case {
    const char* statement;
    V refs;
  };
  const Case cases[] = {
      {"a=b+c;", {"Use b", "Use c", "Set a"}},
      {"a = b = c;", {"Use c", "Set b", "Set a"}},
      {"a += b;", {"Use b", "Modify a"}},
      {"x++;", {"Modify x"}},
      {"y = x++;", {"Use x", "Modify x", "Set y"}},
      {"p->f(1);", {"Use p *", "Call f of p"}},
      {"*p=1;", {"Set p *"}},
      {"s.a.b = 1;", {"Set s", "Set a of s", "Set b of a"}},
      {"f(x);", {"Call f", "Use x"}},
      {"(f)(x);", {"Use f", "Use x"}},
      {"return x + y;", {"Return x", "Return y"}},
      {"delete p;", {"Use p", "Destructor p"}},
      {"throw X(1);", {"Call X", "Throw X"}},
      {"q = (T *)r;", {"Use r", "Set q"}},
  };
  for (const Case& c : cases) {
    rec.log.clear();
    // Reset every round, so each statement sees T as the only known type.
    rec.types = {"T"};
    body(c.statement);
    EXPECT_EQ(refs(), c.refs) << c.statement;
  }
}

TEST_F(Pars, SizeofOfATypeAndOfAnObject) {
  rec.types = {"T"};
  body("n = sizeof(T); m = sizeof x;");
  // sizeof of a known type gives a type reference with no from entity, while sizeof of an object
  // is a plain Use.
  EXPECT_EQ(rec.only({"Use", "Set"}), (V{"Use type T from -", "Set n", "Use x", "Set m"}));
}

TEST_F(Pars, ControlFlowNodesAndCounts) {
  body(
      "if (a) b(); else if (c) d(); else e();\n"
      "switch (k) { case 1: case 2: x(); break; default: ; }\n"
      "for (int i = 0; ; ) { }\n"
      "l: goto l;\n"
      "do x(); while (y);\n");
  // One node per control construct, in source order. Both the label and the goto carry the name l.
  EXPECT_EQ(rec.only({"Node"}),
            (V{"Node 5", "Node 7", "Node 5", "Node 7", "Node 8", "Node 8", "Node 21", "Node 22", "Node 32",
               "Node 23", "Node 24", "Node 10", "Node 15", "Node 35 l", "Node 28 l", "Node 0", "Node 1"}));
  EXPECT_EQ(rec.stmtEmpty, 3);  // default: ; and the empty for condition and increment
}

TEST_F(Pars, StatementEndsAtAKeywordWithoutSemicolon) {
  // The assignment has no semicolon. It must still end at the return keyword, so both references
  // are recorded.
  body("x = 1\nreturn y;");
  EXPECT_EQ(refs(), (V{"Set x", "Return y"}));
}

TEST_F(Pars, NestingCountsElseIfOnce) {
  // The metric state is reset before and after, so nothing carries into other tests. The file and
  // function begin calls open the context the parser's nesting counts go into.
  metReset();
  metFileBegin(10, "f.c");
  metFunctionBegin(1, "fn");
  body("if (a) b(); else if (c) d(); else if (e) f(); else g();\nwhile (a) { if (b) c(); }");
  // metFunctionEnd and metFileEnd hand back values that this test frees with metValuesFree. The
  // else-if chain counts as one level, so only the if inside while reaches 2.
  MetValues* values = metFunctionEnd(3);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->value[MET_MAX_NESTING], 2);
  metValuesFree(values);
  metValuesFree(metFileEnd());
  metReset();
}

TEST_F(Pars, NamespacesUsingAndTemplates) {
  // The namespace alias and the using lines raise none of the filtered events. The template class
  // is reported like a plain class, with T and N kept in the member's type text.
  parse(
      "namespace n { int a; }\nnamespace m = n;\nusing namespace n;\nusing n::a;\n"
      "template <class T, int N> class V { T v[N]; };\n");
  EXPECT_EQ(rec.only({"Namespace", "Variable", "ClassBegin", "ClassEnd"}),
            (V{"NamespaceBegin n", "Variable a : int Definition", "NamespaceEnd", "ClassBegin V key=1",
               "Variable v : T [N] Definition", "ClassEnd"}));
}

TEST_F(Pars, StrayTokensAreSkipped) {
  // The closers before and between the declarations are dropped, and both variables are still
  // found.
  parse(") ] } int a; ) int b;");
  EXPECT_EQ(rec.only({"Variable"}), (V{"Variable a : int Definition", "Variable b : int Definition"}));
}

// Inactive regions are read through the preprocessor's reader.
std::vector<std::string> g_inactive;
// Index of the next token that inactiveReader hands out. Tests rewind it to replay the same
// tokens.
size_t g_inactivePos = 0;
// Returns one token per call and 0 once the list runs out. The column is twice the index, so "d"
// at index 6 gets 12 and "f" at index 9 gets 18. The text points into g_inactive, which must not
// change while the parser holds it.
int inactiveReader(int* line, int* column, const char** t, int* length, CDeclFile** file) {
  if (g_inactivePos >= g_inactive.size()) return 0;
  const std::string& s = g_inactive[g_inactivePos];
  *line = 1;
  *column = static_cast<int>(g_inactivePos) * 2;
  *t = s.c_str();
  *length = static_cast<int>(s.size());
  *file = nullptr;
  ++g_inactivePos;
  if (s == ".") return CTOK_DOT;
  if (s == "->") return CTOK_ARROW;
  if (s == "(") return CTOK_LPAREN;
  if (s == ")") return CTOK_RPAREN;
  return CTOK_IDENTIFIER;
}

// The reader is rewound before the second call so it sees the same tokens again, and removed
// afterwards so later tests do not use it. The events show a member chain joined into one name at
// its first column, while the name inside parentheses and the ones after it each stand alone.
TEST_F(Pars, InactiveChains) {
  g_inactive = {"a", ".", "b", "->", "c", "(", "d", ")", "e", "f"};
  g_inactivePos = 0;
  parsSetInactiveReader(inactiveReader);
  parserInactive(1);
  g_inactivePos = 0;
  parserInactive(0);
  parsSetInactiveReader(nullptr);
  EXPECT_EQ(rec.only({"Inactive"}),
            (V{"Inactive a.b->c col 0", "Inactive d col 12", "Inactive e col 16", "Inactive f col 18"}));
}

}  // namespace

namespace {

// Inputs that once could hang, recurse without bound or leak: each parse
// must end (the sanitizers of the test build watch memory).
TEST_F(Pars, HostileInputsEnd) {
  // Twenty thousand open parentheses or braces test deep nesting without a matching close.
  const std::string deep(20000, '(');
  const std::string braces(20000, '{');
  const char* const texts[] = {
      "class A { int f() { return g(; ",  // a deferred body that never closes
      "struct S { struct T { int a; ",    // classes that never close
      "int f(a, b) int a; char *b;",      // K&R declarations without a body
      "enum E { A = , , B = (, C",        // broken enumerators
      "template < class T > > > int x;",  // stray template brackets
      "x = y ? : ; a->->b; ::::c; operator; ~; new; delete[]; throw; sizeof",
      "void f() { if ( while ( for ( ; do switch { case : default ",
      "typedef typedef struct { } ; extern \"C\" extern \"C\" {",
  };
  for (const char* t : texts) {
    // Each broken text is parsed twice: inside an unclosed C++ function, and alone in C mode.
    parse(std::string("void g() { ") + t);
    parse(t, false);
  }
  parse("int x = " + deep + ";");
  parse("void f() " + braces);
  parse("int " + deep + "x;");
  parse(std::string(5000, '*') + "p;");
  // The test passes by reaching this line, with no hang or crash on the way.
  SUCCEED();
}

}  // namespace
