// The C/C++ information view over small databases written through the
// analysis writer: each case prints one section of an entity's view as the
// information-browser command prints it, and compares the tree.
#include "infoview/cinfo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/view_db.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"

namespace {

// C kinds of the fixtures.
enum Kind {
    // Entity kinds come before reference kinds. The numbers go straight to kdbWriteEntity and
    // kdbWriteReference, so the kind texts in the kind tests later match only if these numbers are
    // the C++ dialect's own.
    Class = 259, CodeFile = 260, Enum = 261, Enumerator = 262, Function = 263, HeaderFile = 267,
    Macro = 269, MacroFunctional = 270, GlobalObject = 273, Parameter = 277, PrivateObject = 288,
    ProtectedObject = 303, PublicVirtualFunction = 316, PublicObject = 318, Typedef = 324,
    UnresolvedFunction = 358,
    Call = 519, CallVirtual = 521, Declare = 527, Define = 533, Overrides = 567,
    PrivateBase = 569, PublicBase = 573, Typed = 581, UseMacrodefine = 587,
};

// A parent must come earlier in its file's list than its children, because its handle is looked up
// with at(), which throws for a key not yet written.
struct Ent {
    const char* longname;  // also the key of the entity in the fixture
    const char* name;
    int kind;
    // Type text; the macros of the fixture carry their definition here, which Defined As prints.
    const char* type;
    const char* parent;
};
// from and to are keys into the same file's handles, the file's own name included, so a reference
// cannot cross files. line is the number that References and Full reference output show, as in
// (5).
struct Ref {
    const char* from;
    const char* to;
    int kind;
    int line;
};
// option selects which stored text the entity gets. In the fixture, 2 holds an enumerator's value,
// 4 a parameter text, and 1 the exception list that an empty text makes none. For example,
// "int;a,char *;b" on ext prints as "int a" and "char *b".
struct FreeText {
    const char* entity;
    int option;
    const char* text;
};
struct SourceFile {
    const char* name;
    int kind;
    std::vector<Ent> entities;
    std::vector<Ref> refs;
    std::vector<FreeText> texts;
};

// Eighty characters, so Defined As must cut it: the first 56 are kept and " ..." is added.
const std::string kLongMacro =
    "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij";

// One translation unit and one header with every construct of the cases.
std::vector<SourceFile> fixture() {
    return {
        {"a.cpp",
         CodeFile,
         {
             {"walk", "walk", Function, "void", nullptr},
             {"step", "step", Function, "void", nullptr},
             {"Base", "Base", Class, nullptr, nullptr},
             {"Base::draw", "draw", PublicVirtualFunction, "void", "Base"},
             {"A", "A", Class, nullptr, nullptr},
             {"A::draw", "draw", PublicVirtualFunction, "void", "A"},
             {"B", "B", Class, nullptr, nullptr},
             {"B::draw", "draw", PublicVirtualFunction, "void", "B"},
             {"render", "render", Function, "void", nullptr},
             {"P", "P", Class, nullptr, nullptr},
             {"P::pub", "pub", PublicObject, "int", "P"},
             {"P::prot", "prot", ProtectedObject, "int", "P"},
             {"P::priv", "priv", PrivateObject, "int", "P"},
             {"Q", "Q", Class, nullptr, nullptr},
             {"Q::own", "own", PublicObject, "long", "Q"},
             {"Top", "Top", Class, nullptr, nullptr},
             {"Top::t", "t", PublicObject, "int", "Top"},
             {"L", "L", Class, nullptr, nullptr},
             {"R", "R", Class, nullptr, nullptr},
             {"D", "D", Class, nullptr, nullptr},
             {"limit", "limit", GlobalObject, "const int", nullptr},
             {"count", "count", GlobalObject, "int", nullptr},
             {"Color", "Color", Enum, nullptr, nullptr},
             {"RED", "RED", Enumerator, nullptr, "Color"},
             {"GREEN", "GREEN", Enumerator, nullptr, "Color"},
             {"ColorT", "ColorT", Typedef, "Color", nullptr},
             {"add", "add", Function, "int", nullptr},
             {"add::x", "x", Parameter, "int", "add"},
             {"add::y", "y", Parameter, "const char *", "add"},
             {"ext", "ext", UnresolvedFunction, "int", nullptr},
             {"noargs", "noargs", UnresolvedFunction, "int", nullptr},
             {"safe", "safe", Function, "void", nullptr},
         },
         {
             {"a.cpp", "walk", Define, 3},       {"walk", "walk", Call, 4},
             {"walk", "step", Call, 5},          {"walk", "step", Call, 5},
             {"a.cpp", "step", Define, 8},       {"step", "walk", Call, 9},
             {"a.cpp", "Base", Define, 20},      {"Base", "Base::draw", Define, 21},
             {"a.cpp", "A", Define, 22},         {"A", "A::draw", Define, 23},
             {"a.cpp", "B", Define, 24},         {"B", "B::draw", Define, 25},
             {"A", "Base", PublicBase, 22},      {"B", "Base", PublicBase, 24},
             {"A::draw", "Base::draw", Overrides, 23},
             {"B::draw", "Base::draw", Overrides, 25},
             {"a.cpp", "render", Define, 39},    {"render", "Base::draw", CallVirtual, 40},
             {"a.cpp", "P", Define, 50},         {"P", "P::pub", Define, 51},
             {"P", "P::prot", Define, 52},       {"P", "P::priv", Define, 53},
             {"a.cpp", "Q", Define, 55},         {"Q", "P", PrivateBase, 55},
             {"Q", "Q::own", Define, 56},
             {"a.cpp", "Top", Define, 60},       {"Top", "Top::t", Define, 61},
             {"a.cpp", "L", Define, 62},         {"L", "Top", PublicBase, 62},
             {"a.cpp", "R", Define, 63},         {"R", "Top", PublicBase, 63},
             {"a.cpp", "D", Define, 64},         {"D", "L", PublicBase, 64},
             {"D", "R", PublicBase, 64},
             {"a.cpp", "limit", Define, 70},     {"a.cpp", "count", Define, 71},
             {"a.cpp", "Color", Define, 80},     {"Color", "RED", Define, 80},
             {"Color", "GREEN", Define, 80},     {"a.cpp", "ColorT", Define, 81},
             {"ColorT", "Color", Typed, 81},
             {"a.cpp", "add", Define, 90},       {"add", "add::x", Define, 90},
             {"add", "add::y", Define, 90},
             {"a.cpp", "ext", Declare, 91},      {"a.cpp", "noargs", Declare, 92},
             {"a.cpp", "safe", Define, 93},
         },
         {
             {"RED", 2, "1"},
             {"GREEN", 2, "2"},
             {"ext", 4, "int;a,char *;b"},
             {"noargs", 4, "void"},
             {"safe", 1, ""},
         }},
        {"h.h",
         HeaderFile,
         {
             {"ONE", "ONE", Macro, "1", nullptr},
             {"TRIPLE", "TRIPLE", Macro, "first(ONE)\nsecond\n    third", nullptr},
             {"LONG", "LONG", Macro, kLongMacro.c_str(), nullptr},
             {"MAX", "MAX", MacroFunctional, "((a)>(b)?(a):(b))", nullptr},
         },
         {
             {"h.h", "ONE", Define, 1},
             {"h.h", "TRIPLE", Define, 2},
             {"TRIPLE", "ONE", UseMacrodefine, 2},
             {"h.h", "LONG", Define, 5},
             {"h.h", "MAX", Define, 6},
         },
         {{"MAX", 4, "a,b"}}},
    };
}

class CInfoView : public ViewDbTest {
protected:
    void SetUp() override {
        // CreateDb runs this writer once. Each file is begun under the test's dir_ and closed by
        // kdbWriteFileEnd, and its handles map lives only for that file.
        CreateDb([this] {
            for (const SourceFile& file : fixture()) {
                const std::string path = dir_ + "/" + file.name;
                std::map<std::string, KdbWEntity*> handles;
                // The file's handle is keyed by its bare name, so references from "a.cpp" resolve
                // even though the stored path is the full one.
                handles[file.name] =
                    kdbWriteFileBegin(path.c_str(), nullptr, file.kind, kDialectCpp, nullptr);
                for (const Ent& e : file.entities)
                    handles[e.longname] =
                        kdbWriteEntity(e.name, e.longname, nullptr, e.type, e.kind,
                                       e.parent ? handles.at(e.parent) : nullptr);
                // Every reference is written at column 1; only its line reaches the printed trees.
                for (const Ref& r : file.refs)
                    kdbWriteReference(handles.at(r.from), handles.at(r.to), r.kind, r.line, 1,
                                      nullptr, 0);
                for (const FreeText& t : file.texts)
                    kdbWriteFreetext(handles.at(t.entity), t.option, t.text);
                // Being inside a lambda, a failing ASSERT returns only from the lambda, so the
                // later files are not written and the cases then fail on missing entities.
                ASSERT_EQ(kdbWriteFileEnd(), 0);
            }
        });
    }
    static KdbEntity* find(const std::string& name) { return Find(name); }
    // The printed tree of one section (by key) of the entity's view, or of
    // the whole view without a key; "" when the view lacks the section.
    static std::string show(const std::string& entity, const char* key, bool full = false) {
        KdbEntity* e = find(entity);
        EXPECT_NE(e, nullptr) << entity;
        InfoView* view = infoView(e);
        EXPECT_NE(view, nullptr) << entity;
        std::string text;
        InfoField** sections = nullptr;
        // n counts the view's top-level sections. Without a key every section is walked in order,
        // and with a key only the ones whose name matches it exactly.
        const int n = infoViewSections(view, &sections);
        for (int i = 0; i < n; ++i)
            if (!key || std::string(key) == infoFieldSectionName(sections[i]))
                infoWalkFields(&sections[i], 1, 0, full, &text);
        // The view is destroyed only after the walk has copied everything into text, since
        // sections come from it.
        infoViewDestroy(view);
        return text;
    }
};

struct Case {
    const char* entity;
    const char* section;
    bool full;
    const char* tree;
};

TEST_F(CInfoView, SectionsOfTheFixture) {
    const Case cases[] = {
        // A function calling itself is marked and cannot be unfolded; a
        // cycle of two is marked at the second level.
        {"walk", "C++ Calls", true, "Calls\n  [step]\n    [walk]  recursive\n  [walk]  recursive\n"},
        {"walk", "C++ Title", false, "Function [walk]\n"},
        // Members, own and inherited. A private base passes its public and
        // protected members on as private and keeps its private ones.
        {"Q", "C++ Members", true,
         "Members\n"
         "  Public\n    Objects\n      long [own]\n"
         "  Private\n    Objects\n      base classes\n        [P]\n"
         "          int [prot]\n          int [pub]\n"},
        // A diamond lists the shared base once, through its first path.
        {"D", "C++ Members", true,
         "Members\n  Public\n    Objects\n      base classes\n        [Top]\n          int [t]\n"},
        // Constants and variables of a file are told by their type text.
        {"a.cpp", "C++ Global", false,
         "Global\n  Constants\n    const int [limit]\n  Variables\n    int [count]\n"
         "  Functions\n    [add]\n    [draw]\n    [draw]\n    [draw]\n    [render]\n    [safe]\n"
         "    [step]\n    [walk]\n"},
        // Definitions: one field per line, names of macros linked; a long
        // one-line definition cut to 56 characters and " ...".
        {"TRIPLE", "C++ Defined As", false,
         "Defined As: \n  first([ONE])\n  second\n  third\n"},
        {"LONG", "C++ Defined As", false,
         "Defined As: abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdef ...\n"},
        {"ONE", "C++ Defined As", false, "Defined As: 1\n"},
        // Enumerators with their values, also through a typedef.
        {"Color", "C++ Enumerators", false, "Enumerators\n  [GREEN]  = 2\n  [RED]  = 1\n"},
        {"ColorT", "C++ Enumerators", false, "Enumerators\n  [GREEN]  = 2\n  [RED]  = 1\n"},
        // Parameters: entities with their types, an unresolved function's
        // stored text, "void", a functional macro's names.
        {"add", "C++ Parameters", false, "Parameters\n  int [x]\n  const char *[y]\n"},
        {"ext", "C++ Parameters", false, "Parameters\n  int a\n  char *b\n"},
        {"noargs", "C++ Parameters", false, "Parameters\n  none\n"},
        {"MAX", "C++ Parameters", false, "Parameters\n  a\n  b\n"},
        {"MAX", "C++ Title", false, "Macro [MAX]()\n"},
        {"ONE", "C++ Parameters", false, ""},
        {"safe", "C++ Exceptions Allowed", false, "Exceptions Allowed: none\n"},
        // Callers through the overridden function are callers too.
        {"A::draw", "C++ Called By", false, "Called By\n  [render]  virtual\n"},
        {"Base::draw", "C++ Overridden By", false,
         "Overridden By\n  [A::draw]\n  [B::draw]\n"},
        {"A::draw", "C++ Overrides", false, "Overrides\n  [Base::draw]\n"},
    };
    // The message names the entity and section, because one failing row does not stop the loop.
    for (const Case& c : cases)
        EXPECT_EQ(show(c.entity, c.section, c.full), c.tree) << c.entity << " " << c.section;
}

TEST_F(CInfoView, VirtualCallUnfoldsIntoOverridersAtThePlaceOfTheCall) {
    EXPECT_EQ(show("render", "C++ Calls"), "Calls\n  virtual [draw]\n");
    // The section's defaults are global. They are set back to Simple and 0 before comparing, so a
    // failed comparison cannot leave them changed for later tests.
    infoSectionSetOptionDefaultText("C++ Calls", "Reference", "Full");
    infoSectionSetOptionDefault("C++ Calls", "Fullname", 1);
    const std::string tree = show("render", "C++ Calls", true);
    infoSectionSetOptionDefaultText("C++ Calls", "Reference", "Simple");
    infoSectionSetOptionDefault("C++ Calls", "Fullname", 0);
    EXPECT_EQ(tree,
              "Calls\n"
              "  virtual [draw]\n"
              "    [A::draw]  [a.cpp](40)  virtual\n"
              "    [B::draw]  [a.cpp](40)  virtual\n"
              "    [Base::draw]  [a.cpp](40)  virtual\n");
}

TEST_F(CInfoView, ReferencesThatCompareEqualAreAllShown) {
    // walk calls step twice from the same place; References lists by file
    // and line with every reference kept.
    EXPECT_EQ(show("step", "C++ References"),
              "References\n"
              "  Call [walk]  [a.cpp](5)\n"
              "  Call [walk]  [a.cpp](5)\n"
              "  Define [a.cpp]  [a.cpp](8)\n");
}

TEST_F(CInfoView, FullnameOfAFileFollowsThePublishingMode) {
    KdbEntity* file = find(dir_ + "/a.cpp");
    ASSERT_NE(file, nullptr);
    // In the default mode 0, the Fullname section shows the file's full path.
    EXPECT_EQ(kdbPublishingMode(), 0);
    EXPECT_EQ(show(dir_ + "/a.cpp", "C++ Fullname"), "Fullname: [" + dir_ + "/a.cpp]\n");
    // In publishing mode 1 the name comes from kdbEntityRelname. When that equals the short name
    // "a.cpp" the section prints nothing, which is why the expected text is chosen from relative.
    kdbSetPublishingMode(1);
    const std::string published = show(dir_ + "/a.cpp", "C++ Fullname");
    kdbSetPublishingMode(0);
    const std::string relative = kdbEntityRelname(file);
    EXPECT_EQ(published, relative == "a.cpp" ? "" : "Fullname: [" + relative + "]\n");
}

TEST_F(CInfoView, KindTestsOfEntitiesAndReferences) {
    KdbEntity* walk = find("walk");
    EXPECT_TRUE(kdbEntityIsKind(walk, "c function"));
    EXPECT_FALSE(kdbEntityIsKind(walk, "c object"));
    EXPECT_FALSE(kdbEntityIsKind(walk, "no such words")) << "a text naming no kind is false";
    EXPECT_FALSE(kdbEntityIsKind(nullptr, "c function"));
    KdbReference** refs = nullptr;
    // The list comes back owned by the caller and must be given to kdbListReferenceFree.
    ASSERT_EQ(kdbEntityReferences(walk, "call", nullptr, 1, &refs), 2);
    // The first reference is a plain Call, which the text with ~virtual accepts, while callby, the
    // reverse direction, does not match it.
    EXPECT_TRUE(kdbReferenceIsKind(refs[0], "c call ~virtual"));
    EXPECT_FALSE(kdbReferenceIsKind(refs[0], "callby"));
    kdbListReferenceFree(refs);
}

// The text is cut at the first '=' and trailing blanks and tabs before it are dropped. "word  \t=
// 3" gives "word", but an all-blank prefix keeps one space, while a bare "=" and a null text both
// give "".
TEST(InfoViewCommon, TypeTextsCutAtTheFirstEquals) {
    const std::pair<const char*, const char*> cases[] = {
        {"INTEGER range 1..10 := 5", "INTEGER range 1..10 :"},
        {"word  \t= 3", "word"},
        {"plain", "plain"},
        {"   = x", " "},
        {"=", ""},
    };
    // Each pair is the input and its expected cut, and the input is printed on failure.
    for (const auto& [text, cut] : cases) EXPECT_EQ(infoTypeTextCut(text), cut) << text;
    EXPECT_EQ(infoTypeTextCut(nullptr), "");
}

}  // namespace
