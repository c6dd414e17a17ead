// Declaration model: unique parts and type texts, long names, lookup and
// creation of entities, name rings, macro expansion texts, traces.
#include <gtest/gtest.h>

#include <string>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/decl.h"
#include "cfront/declarations/declfile.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declname.h"
#include "cfront/parser/id.h"
#include "cfront/parser/met.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

// A null text stays null so the optional type and parameter arguments can be passed straight
// through; any other text is copied with the "test" tag.
char* S(const char* text) { return text ? memString(text, "test") : nullptr; }

// Turns a returned string into a std::string and frees it with the same "test" tag. A null result
// becomes "<null>", which is why the expected texts use that word where there is no name.
std::string str(char* owned) {
  std::string s = owned ? owned : "<null>";
  memFree(owned, "test");
  return s;
}

class DeclModel : public ::testing::Test {
 protected:
  // Resetting met before decl_init, and again after decl_reset in TearDown, gives each test an
  // empty model in the same order every time.
  void SetUp() override {
    metReset();
    decl_init();
  }
  void TearDown() override {
    decl_reset();
    metReset();
  }
  CDeclFile* Begin(const char* path, int cpp) { return decl_fileBegin(path, nullptr, 100, cpp); }

  // A definition in the innermost file.
  CDeclEntity* Define(int kind, CDeclEntity* scope, const char* name, const char* type = nullptr,
                      const char* params = nullptr, unsigned flags = 0) {
    return decl_entityCreate(kind, flags, scope, S(name), S(type), S(params), DREF_DEFINITION, 1, 1, decl_fileTop(),
                             nullptr);
  }
  CDeclEntity* Declare(int kind, CDeclEntity* scope, const char* name, const char* type = nullptr,
                       const char* params = nullptr, unsigned flags = DFLAG_UNRESOLVED) {
    // Declarations start with DFLAG_UNRESOLVED by default. A later definition with the same
    // parameter types clears it, as PrototypeAndDefinitionAreOneEntity checks.
    return decl_entityCreate(kind, flags, scope, S(name), S(type), S(params), DREF_DECLARATION, 1, 1,
                             decl_fileTop(), nullptr);
  }
};

// One row of the unique-part table: parameter text as comma-separated "type;name" pairs, whether
// the file is C++, the entity flags, the declared type, and the expected text.
struct ExtnameCase {
  const char* params;
  int cpp;
  unsigned flags;
  const char* type;
  const char* expected;
};

TEST_F(DeclModel, UniquePartsOfFunctions) {
  // Worked rows: "int;a,char *;b" in C++ drops the names and the space before '*' to give
  // "(int,char*)", while in C or with DFLAG_NO_SIGNATURE there is no unique part. "long int"
  // shrinks to "long", an array becomes a pointer, "void" and "" give "()", "struct" is dropped,
  // '=' default markers go, and DFLAG_CONST appends "const". The unnamed namespace prefixes '#',
  // which is the whole part when there are no parameters.
  const ExtnameCase cases[] = {
      {"int;a,char *;b", 1, 0, "int", "(int,char*)"},
      {"int;a,char *;b", 0, 0, "int", "<null>"},
      {"int;a,char *;b", 1, DFLAG_NO_SIGNATURE, "int", "<null>"},
      {"const int", 1, 0, "int", "(int)"},
      {"int", 1, 0, "int", "(int)"},
      {"const char *", 1, 0, "int", "(const char*)"},
      {"unsigned", 1, 0, "int", "(unsigned)"},
      {"long int", 1, 0, "int", "(long)"},
      {"long double", 1, 0, "int", "(long double)"},
      {"int[10]", 1, 0, "int", "(int*)"},
      {"void", 1, 0, "int", "()"},
      {"", 1, 0, "int", "()"},
      {"struct S *", 1, 0, "int", "(S*)"},
      {"int;a=,char;c=", 1, 0, "int", "(int,char)"},
      {"int", 1, DFLAG_CONST, "int", "(int)const"},
      {"int", 1, DFLAG_UNNAMED_NAMESPACE, "int", "#(int)"},
      {nullptr, 1, DFLAG_UNNAMED_NAMESPACE, "int", "#"},
      {nullptr, 1, 0, "int", "<null>"},
      {"signed short int", 1, 0, "int", "(short)"},
      {"unsigned char", 1, 0, "int", "(unsigned char)"},
      {"register double", 1, 0, "int", "(double)"},
  };
  CDeclFile* cppFile = Begin("/src/a.cpp", 1);
  for (const ExtnameCase& c : cases) {
    // The C++ rows share cppFile. The C rows use a local CDeclFile whose isCpp is cleared.
    CDeclFile* file = c.cpp ? cppFile : nullptr;
    CDeclFile cFile;
    cFile.isCpp = 0;
    if (!c.cpp) file = &cFile;
    // The parameter text goes into the failure message so that a failing row can be told apart
    // from the others.
    EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, file, c.params, nullptr, c.flags, c.type)), c.expected)
        << (c.params ? c.params : "(none)");
  }
}

TEST_F(DeclModel, StaticFunctionsCarryTheirFile) {
  CDeclFile* f = Begin("/src/a.cpp", 1);
  CDeclEntity* file = f->fileEntity;
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->longname, "/src/a.cpp");
  // A standalone "static" word, before or after "int", appends '@' and the file entity's long
  // name. "statics" does not match, so the word must stand alone.
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, f, "int", file, 0, "static int")), "(int)@/src/a.cpp");
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, f, "int", file, 0, "int static")), "(int)@/src/a.cpp");
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, f, "int", file, 0, "int")), "(int)");
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, f, "int", file, 0, "statics")), "(int)");
}

TEST_F(DeclModel, UnnamedEntitiesAndLocalsAreCounted) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* a = Define(DECL_STRUCT, file, "A");
  // A null or empty name becomes the scope's name, '@' and a counter that grows with each call:
  // A@1, then A@2.
  EXPECT_EQ(str(decl_extname(nullptr, DECL_STRUCT, decl_fileTop(), nullptr, a, 0, nullptr)), "A@1");
  EXPECT_EQ(str(decl_extname("", DECL_STRUCT, decl_fileTop(), nullptr, a, 0, nullptr)), "A@2");

  CDeclEntity* f = Define(DECL_FUNCTION, file, "f", "int", "int;n");
  ASSERT_STREQ(f->uniquePart, "(int)");
  // A local takes the enclosing function's name, its unique part and its own counter. So i and j
  // in f(int) become f(int)@1 and f(int)@2, with the counting starting again at 1 for f.
  EXPECT_EQ(str(decl_extname("i", DECL_LOCAL_VARIABLE, decl_fileTop(), nullptr, f, 0, "int")), "f(int)@1");
  EXPECT_EQ(str(decl_extname("j", DECL_LOCAL_VARIABLE, decl_fileTop(), nullptr, f, 0, "int")), "f(int)@2");
}

TEST_F(DeclModel, TypedefsExpandInSignatures) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  Define(DECL_TYPEDEF, file, "T", "unsigned long");
  Define(DECL_TYPEDEF, file, "U", "T");
  Define(DECL_CLASS, file, "C");
  // A typedef that names itself expands once and then stays.
  Define(DECL_TYPEDEF, file, "R", "R *");
  // T expands to "unsigned long", and U expands through T while keeping its '*'. A class name
  // stays as it is, with const moved after it: "C const&". R expands once to "R*".
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, decl_fileTop(), "T;x", file, 0, "int")), "(unsigned long)");
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, decl_fileTop(), "U *", file, 0, "int")), "(unsigned long*)");
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, decl_fileTop(), "const C &", file, 0, "int")), "(C const&)");
  EXPECT_EQ(str(decl_extname("f", DECL_FUNCTION, decl_fileTop(), "R", file, 0, "int")), "(R*)");
}

TEST_F(DeclModel, LongNames) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* n = Declare(DECL_NAMESPACE, file, "N", nullptr, nullptr, 0);
  CDeclEntity* c = Define(DECL_CLASS, n, "C");
  CDeclEntity* m = Define(DECL_MEMBER, c, "m", "int", nullptr, DFLAG_MEMBER | DFLAG_PUBLIC);
  // Long names join the scope names with "::" from the namespace down; the file scope adds
  // nothing.
  EXPECT_EQ(str(decl_longname(m)), "N::C::m");
  EXPECT_EQ(str(decl_longname(c)), "N::C");
  CDeclEntity* e = Define(DECL_ENUM, file, "E");
  CDeclEntity* red = Define(DECL_ENUMERATOR, e, "red");
  // An enumerator gets no long name, and neither does the file entity itself.
  EXPECT_EQ(str(decl_longname(red)), "<null>");
  EXPECT_EQ(decl_longname(file), nullptr);
}

TEST_F(DeclModel, PrototypeAndDefinitionAreOneEntity) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* proto = Declare(DECL_FUNCTION, file, "f", "int", "int;a");
  ASSERT_NE(proto, nullptr);
  EXPECT_TRUE(proto->flags & DFLAG_UNRESOLVED);
  // The same parameter types find the prototype despite the different parameter name, and the
  // definition clears its unresolved flag.
  CDeclEntity* def = Define(DECL_FUNCTION, file, "f", "int", "int;b");
  EXPECT_EQ(def, proto);
  EXPECT_FALSE(def->flags & DFLAG_UNRESOLVED);
  EXPECT_STREQ(def->uniquePart, "(int)");
  // A second definition and another overload are entities of their own.
  CDeclEntity* again = Define(DECL_FUNCTION, file, "f", "int", "int;c");
  EXPECT_NE(again, proto);
  CDeclEntity* other = Define(DECL_FUNCTION, file, "f", "int", "char;c");
  EXPECT_NE(other, proto);
  // With a null scope, the lookup tells the overloads apart by the unique part "(char)".
  EXPECT_EQ(decl_entityLookup(nullptr, nullptr, "f", "(char)", DECL_FUNCTION, 0), other);
  // Declaration and definition references from the file.
  int declarations = 0, definitions = 0;
  // Of the file's references to proto, exactly one is the declaration from Declare and one is the
  // definition from the first Define. The second definition points to its own entity.
  for (const CDeclRef* r : decl_fileTop()->references) {
    if (r->to != proto) continue;
    declarations += r->kind == DREF_DECLARATION;
    definitions += r->kind == DREF_DEFINITION;
  }
  EXPECT_EQ(declarations, 1);
  EXPECT_EQ(definitions, 1);
}

TEST_F(DeclModel, ClassForwardDeclarationLinksToDefinition) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* fwd = Declare(DECL_CLASS, file, "K");
  CDeclEntity* def = Define(DECL_CLASS, file, "K");
  ASSERT_NE(fwd, def);
  EXPECT_EQ(fwd->link, def);
  // The forward declaration stays a separate entity whose link points to the definition, and only
  // the definition is checked as persistent.
  EXPECT_TRUE(def->persistent);
  Define(DECL_MEMBER, def, "x", "int", nullptr, DFLAG_MEMBER | DFLAG_PUBLIC);
  // The definition comes first in its name's ring; lookups reach its members
  // through the declaration too.
  EXPECT_EQ(decl_entityLookup(nullptr, nullptr, "K", nullptr, DECL_CLASS, 0), def);
  CDeclEntity* x = decl_memberLookup("x", 0, nullptr, fwd, 0, nullptr);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->parent, def);
  // A later declaration links to the definition and is not entered.
  CDeclEntity* fwd2 = Declare(DECL_CLASS, file, "K");
  EXPECT_EQ(fwd2->link, def);
}

TEST_F(DeclModel, LookupPrefersKnownEntities) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* n = Declare(DECL_NAMESPACE, file, "N", nullptr, nullptr, 0);
  // decl_entityAlloc makes an entity in N that is marked unknown and unresolved, without going
  // through decl_entityCreate's reference step.
  CDeclEntity* unknown = decl_entityAlloc(DECL_VARIABLE, DFLAG_UNKNOWN | DFLAG_UNRESOLVED, n, nullptr, S("x"),
                                          nullptr, decl_fileTop(), nullptr);
  EXPECT_EQ(decl_entityLookup(n, nullptr, "x", nullptr, DECL_VARIABLE, 0), unknown) << "only the unknown one";
  CDeclEntity* known = Define(DECL_VARIABLE, file, "x", "int");
  ASSERT_NE(known, unknown);
  // The defined x sits at file scope, yet a lookup from N now returns it over the unknown x inside
  // N. This holds whether the kind is given or 0.
  EXPECT_EQ(decl_entityLookup(n, nullptr, "x", nullptr, DECL_VARIABLE, 0), known);
  EXPECT_EQ(decl_entityLookup(n, nullptr, "x", nullptr, 0, 0), known);
}

TEST_F(DeclModel, UnknownNamesAreCreatedWhereTheyBelong) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* t = decl_entityLookup_FullnameType("const Foo *", file, 1, 3, 4, decl_fileTop());
  EXPECT_EQ(t, nullptr) << "an unknown typedef outside a namespace is left to the reference";
  // Since the type lookup left Foo unmade, a DREF_OFTYPE reference creates it instead. The result
  // is a typedef whose flags are exactly unknown and unresolved.
  CDeclEntity* used = decl_entityLookupCreate(file, nullptr, 0, DREF_OFTYPE, "Foo", nullptr, decl_fileTop(), 0, 1, 0);
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->kind, DECL_TYPEDEF);
  EXPECT_EQ(used->flags, DFLAG_UNKNOWN | DFLAG_UNRESOLVED);
  // The later lookup ignores the '*' and finds the same typedef.
  EXPECT_EQ(decl_entityLookup_FullnameType("Foo *", file, 0, 0, 0, nullptr), used);

  CDeclEntity* n = Declare(DECL_NAMESPACE, file, "N", nullptr, nullptr, 0);
  // Inside namespace N, the keyword "class" makes an unknown class whose parent is N.
  CDeclEntity* k = decl_entityLookup_FullnameType("class Bar", n, 1, 5, 6, decl_fileTop());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->kind, DECL_CLASS);
  EXPECT_EQ(k->parent, n);
  EXPECT_TRUE(k->flags & DFLAG_UNKNOWN);
  // A qualified name of an unknown class makes the class and its member.
  CDeclEntity* m = decl_entityLookup_FullnameType("Q::Inner", file, 1, 7, 8, decl_fileTop());
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->parent, nullptr);
  EXPECT_STREQ(m->parent->name, "Q");
  EXPECT_TRUE(m->flags & DFLAG_MEMBER);
  // The full-name type lookup finds the newly made member by its qualified text.
  EXPECT_EQ(declmodel::decl_typeLookupFull("Q::Inner"), m);
}

TEST_F(DeclModel, CyclicBasesEndTheMemberLookup) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* a = Define(DECL_CLASS, file, "A");
  CDeclEntity* b = Define(DECL_CLASS, file, "B");
  // A and B list each other as bases and A also lists itself. Member lookup must end on this
  // cycle, returning null for a missing name while still finding y through B.
  a->bases.push_back(b);
  b->bases.push_back(a);
  a->bases.push_back(a);
  CDeclEntity* y = Define(DECL_MEMBER, b, "y", "int", nullptr, DFLAG_MEMBER | DFLAG_PUBLIC);
  EXPECT_EQ(decl_memberLookup("nothing", 0, nullptr, a, 0, nullptr), nullptr);
  EXPECT_EQ(decl_memberLookup("y", 0, nullptr, a, 0, nullptr), y);
}

TEST_F(DeclModel, CStructInsideStructIsAtFileScope) {
  Begin("/src/a.c", 0);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* outer = Define(DECL_STRUCT, file, "Outer");
  // In C a struct defined inside another is entered at file scope. The file lookup finds Inner,
  // and the member lookup in Outer does not.
  CDeclEntity* inner = Define(DECL_STRUCT, outer, "Inner");
  EXPECT_EQ(decl_entityLookup(file, nullptr, "Inner", nullptr, DECL_STRUCT, 0), inner);
  EXPECT_EQ(decl_memberLookup("Inner", DECL_STRUCT, nullptr, outer, 0, nullptr), nullptr);
}

TEST_F(DeclModel, HeaderEntitiesRecordTheirFile) {
  CDeclFile* main = Begin("/src/a.cpp", 1);
  // An include reference creates a file entity named by the last part of the path, with the full
  // path as its long name.
  CDeclEntity* inc = decl_entityLookupCreate(main->fileEntity, nullptr, 0, DREF_INCLUDE, "/src/h.h", nullptr, main, 0,
                                             1, 0);
  ASSERT_NE(inc, nullptr);
  EXPECT_EQ(inc->kind, DECL_FILE);
  EXPECT_STREQ(inc->name, "h.h");
  EXPECT_STREQ(inc->longname, "/src/h.h");
  // Entering the include makes the header the innermost file, so Define records g there with
  // inMainFile set to 0.
  CDeclFile* header = decl_fileBeginInclude(inc, "/src/h.h", nullptr, main, 10, 1);
  ASSERT_NE(header, nullptr);
  CDeclEntity* g = Define(DECL_VARIABLE, inc, "g", "int");
  EXPECT_EQ(g->inMainFile, 0);
  EXPECT_EQ(g->headerFile, header);
  // decl_fileTop only reads the innermost file; the header stays innermost for the next Define.
  decl_fileTop();
  CDeclEntity* local = Define(DECL_VARIABLE, main->fileEntity, "h", "int");
  EXPECT_EQ(local->headerFile, header) << "made while the header is innermost";
  EXPECT_EQ(inc->headerFile, nullptr) << "a file entity in the global names has no header";
  // Ids grow by one per entity.
  EXPECT_EQ(local->id, g->id + 1);
}

TEST_F(DeclModel, QualifiedIdentifiersDecode) {
  CDeclFile* f = Begin("/src/a.cpp", 1);
  CDeclEntity* file = f->fileEntity;
  CDeclEntity* n = Declare(DECL_NAMESPACE, file, "N", nullptr, nullptr, 0);
  Id* id = nullptr;
  id_Alloc("N", CTOK_IDENTIFIER, 4, 2, f, &id);
  id_Alloc(nullptr, CTOK_COLONCOLON, 4, 3, f, &id);
  id_Alloc("g", CTOK_IDENTIFIER, 4, 5, f, &id);
  char* name = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0, global = 1;
  CDeclFile* where = nullptr;
  // Decoding yields the last name, N as the qualifier, and the position and file of the token g.
  // It clears global and appends a DREF_NAME reference from f to N.
  decl_idDecode(id, nullptr, &name, &qualifier, &line, &column, &where, &global);
  EXPECT_EQ(str(name), "g");
  EXPECT_EQ(qualifier, n);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(column, 5);
  EXPECT_EQ(where, f);
  EXPECT_EQ(global, 0);
  const CDeclRef* last = f->references.back();
  EXPECT_EQ(last->kind, DREF_NAME);
  EXPECT_EQ(last->to, n);

  // "::h" is global; an operator name is taken whole.
  id = nullptr;
  id_Alloc(nullptr, CTOK_COLONCOLON, 5, 1, f, &id);
  id_Alloc("h", CTOK_IDENTIFIER, 5, 3, f, &id);
  // The qualifier and position out-parameters may be null; only the name and the global flag are
  // asked for here.
  decl_idDecode(id, nullptr, &name, nullptr, nullptr, nullptr, nullptr, &global);
  EXPECT_EQ(str(name), "h");
  EXPECT_EQ(global, 1);
  id = nullptr;
  id_Alloc("operator", CTOK_OPERATOR, 6, 1, f, &id);
  id_Alloc(nullptr, CTOK_PLUS, 6, 9, f, &id);
  decl_idDecode(id, nullptr, &name, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The operator keyword and its symbol are joined with no space between them.
  EXPECT_EQ(str(name), "operator+");
  // An unknown qualifier becomes an unknown class.
  id = nullptr;
  id_Alloc("Z", CTOK_IDENTIFIER, 7, 1, f, &id);
  id_Alloc(nullptr, CTOK_COLONCOLON, 7, 2, f, &id);
  id_Alloc("k", CTOK_IDENTIFIER, 7, 4, f, &id);
  decl_idDecode(id, nullptr, &name, &qualifier, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(str(name), "k");
  ASSERT_NE(qualifier, nullptr);
  EXPECT_EQ(qualifier->kind, DECL_CLASS);
  // The qualifier's flags are exactly unknown and unresolved, with no other bits set.
  EXPECT_EQ(qualifier->flags, DFLAG_UNKNOWN | DFLAG_UNRESOLVED);
}

TEST_F(DeclModel, ValueLookupFollowsQualifiers) {
  Begin("/src/a.cpp", 1);
  CDeclEntity* file = decl_fileTop()->fileEntity;
  CDeclEntity* c = Define(DECL_CLASS, file, "C");
  // The last argument is the value text, returned as given by the value lookup: "16" for C::size
  // and "8" for limit.
  decl_entityCreate(DECL_MEMBER, DFLAG_MEMBER | DFLAG_PUBLIC, c, S("size"), S("const int"), nullptr,
                    DREF_DEFINITION, 2, 1, decl_fileTop(), "16");
  decl_entityCreate(DECL_VARIABLE, 0, file, S("limit"), S("int"), nullptr, DREF_DEFINITION, 3, 1, decl_fileTop(),
                    "8");
  EXPECT_STREQ(declmodel::decl_entityValueLookup("C::size"), "16");
  // A leading "::" names the file scope, and an unknown member gives null.
  EXPECT_STREQ(declmodel::decl_entityValueLookup("::limit"), "8");
  EXPECT_EQ(declmodel::decl_entityValueLookup("C::none"), nullptr);
}

TEST_F(DeclModel, MacroExpansionTextsAreNormalised) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a  \t b\n\n  c", "a b\nc"},
      {"x = ' '  +  1", "x = ' ' + 1"},
      {"s(\"a  b\")  ;", "s(\"a  b\") ;"},
      {"end \n", "end \n"},
      {"'unterminated  x", "'unterminated  x"},
  };
  for (const auto& c : cases) {
    // Construction collapses runs of spaces and tabs to one space and drops blank lines and
    // indentation after a newline. Quoted text keeps its spaces, a trailing " \n" stays, and after
    // an unclosed quote the rest is left unchanged.
    DeclMacroExpansion m("M", c.text, 1, 2);
    EXPECT_STREQ(m.text, c.expected) << c.text;
  }
}

TEST_F(DeclModel, TracesNameUnnamedEntities) {
  Begin("/src/a.cpp", 1);
  // With both decl trace flags on, creating an unnamed struct prints one line with "[unnamed]" and
  // its id. The flags are switched off before any assertion, so an early ASSERT return cannot
  // leave tracing on.
  debugFlagSet("decl", "entity", "on");
  debugFlagSet("decl", "handle", "on");
  testing::internal::CaptureStdout();
  CDeclEntity* s = Define(DECL_STRUCT, decl_fileTop()->fileEntity, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("decl", "entity", "off");
  debugFlagSet("decl", "handle", "off");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(out, "Decl: Entity Struct '[unnamed]'[" + std::to_string(s->id) + "]\n");
  // Each set flag's word is written followed by a space, in a fixed order. DFLAG_UNRESOLVED adds
  // no word to this output.
  EXPECT_STREQ(decl_flagsText(DFLAG_UNKNOWN | DFLAG_UNRESOLVED | DFLAG_MEMBER | DFLAG_PROTECTED | DFLAG_PURE |
                              DFLAG_ABSTRACT | DFLAG_INTERRUPT),
               "Unknown Member Protected Pure Abstract Interrupt ");
  EXPECT_STREQ(decl_kindName(DREF_VIRTUAL_PUBLIC_BASE), "VirtualPublicBase");
  // DREF_END has an empty name, while other kinds read as CamelCase words.
  EXPECT_STREQ(decl_kindName(DREF_END), "");
  EXPECT_STREQ(decl_kindName(DECL_PARAMETER_OPTIONAL), "ParameterOptional");
}

}  // namespace

// The visited set of a lookup keeps every entry across the change from its
// short list to its hash set.
TEST(DeclVisitedSet, KeepsEntriesPastTheShortList) {
  // Forty cells push the set past its short list. Each pointer is inserted twice to show that a
  // duplicate still counts once, and all earlier entries are rechecked after every insert.
  DeclVisited visited;
  int cells[40] = {};
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(visited.count(&cells[i]), 0u) << i;
    visited.insert(&cells[i]);
    visited.insert(&cells[i]);
    for (int j = 0; j <= i; ++j) ASSERT_EQ(visited.count(&cells[j]), 1u) << i << ' ' << j;
  }
}
