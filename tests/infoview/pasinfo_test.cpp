// The Pascal information view over small Pascal databases written through
// the analysis writer: the two sets of sections of the "Language" setting,
// virtual calls, type texts, and databases whose chains loop.
#include "infoview/pasinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infoview/view_db.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_info.h"
#include "lang/proj/lang_pas_proj.h"

namespace pas_view_test {

// Passed as the database's dialect and, through ViewDbTest's file writer, as every file's dialect,
// so the files and the database agree.
constexpr int kDialectPascal = 12;
// The data version is given outright through kdbDataVersionSingle, so CreateDb skips its own
// lookup; the bit matches LanguageBit(12), which reads kBits[12] = 64.
constexpr int kPascalBit = 64;

// Pascal kinds of the fixtures.
enum Kind {
    // Kind ids are handed to the writer as they stand, unlike LangViewTest, which looks kinds up
    // by long name; the entity kinds come first.
    FieldPrivate = 0x4002F, FieldProtected = 0x40030, FieldPublic = 0x40031, PascalFile = 0x4003D,
    ProcedurePublicVirtual = 0x40080, ProcedureGlobal = 0x4009A, TypeGlobal = 0x400CB,
    RecordGlobal = 0x400CC, ClassGlobal = 0x400A8, InterfaceGlobal = 0x400BF,
    VariableGlobal = 0x400E1, Unit = 0x4002B,
    // Reference kinds: each FixtureRef below names one of these.
    CallVirtual = 0x80003, Define = 0x8000F, Derivefrom = 0x80012, Implement = 0x80019,
    Inherit = 0x8001D, Override = 0x80027, Typed = 0x8002D,
};

// Entities are listed parents first, because the writer looks each parent up among the handles
// made so far and std::map::at throws on one not yet written. References name entities by short
// name where it is unique in the file. The three Paint methods share a short name, and ViewDbTest
// binds that name only to the first one written, so they are named by long name. The type texts
// "TOuter = record" and "Integer  \t= 5" feed the cases on cutting a type at '='.
std::vector<FixtureFile> fixture() {
    return {
        {"u.pas",
         PascalFile,
         {
             {"U", "U", Unit, nullptr, nullptr},
             // Records nested through a field's type, and a type naming one.
             {"U.TInner", "TInner", RecordGlobal, nullptr, "U"},
             {"U.TInner.a", "a", FieldPublic, "Integer", "U.TInner"},
             {"U.TOuter", "TOuter", RecordGlobal, nullptr, "U"},
             {"U.TOuter.inner", "inner", FieldPublic, "TInner", "U.TOuter"},
             {"U.TAlias", "TAlias", TypeGlobal, "TOuter = record", "U"},
             // Classes: a base with a protected field, a derived class with
             // its own members, and an interface.
             {"U.IShape", "IShape", InterfaceGlobal, nullptr, "U"},
             {"U.TBase", "TBase", ClassGlobal, nullptr, "U"},
             {"U.TBase.fName", "fName", FieldProtected, "string", "U.TBase"},
             {"U.TBase.Paint", "Paint", ProcedurePublicVirtual, nullptr, "U.TBase"},
             {"U.TChild", "TChild", ClassGlobal, nullptr, "U"},
             {"U.TChild.fColor", "fColor", FieldPrivate, "Integer", "U.TChild"},
             {"U.TChild.Paint", "Paint", ProcedurePublicVirtual, nullptr, "U.TChild"},
             {"U.TOther", "TOther", ClassGlobal, nullptr, "U"},
             {"U.TOther.Paint", "Paint", ProcedurePublicVirtual, nullptr, "U.TOther"},
             {"U.Draw", "Draw", ProcedureGlobal, nullptr, "U"},
             {"U.Count", "Count", VariableGlobal, "Integer  \t= 5", "U"},
         },
         {
             {"U", "TInner", Define, 1},         {"TInner", "a", Define, 2},
             {"U", "TOuter", Define, 3},         {"TOuter", "inner", Define, 4},
             {"inner", "TInner", Typed, 4},      {"U", "TAlias", Define, 5},
             {"TAlias", "TOuter", Typed, 5},     {"U", "IShape", Define, 6},
             {"U", "TBase", Define, 7},          {"TBase", "fName", Define, 8},
             {"TBase", "U.TBase.Paint", Define, 9},
             {"U", "TChild", Define, 10},        {"TChild", "fColor", Define, 11},
             {"TChild", "U.TChild.Paint", Define, 12},
             {"TChild", "TBase", Derivefrom, 10},
             {"TChild", "IShape", Implement, 10},
             {"TChild", "TBase", Inherit, 10},
             {"U", "TOther", Define, 13},        {"TOther", "U.TOther.Paint", Define, 14},
             {"TOther", "TBase", Derivefrom, 13},
             {"U.TChild.Paint", "U.TBase.Paint", Override, 12},
             {"U.TOther.Paint", "U.TBase.Paint", Override, 14},
             {"U", "Draw", Define, 20},          {"Draw", "U.TBase.Paint", CallVirtual, 21},
             {"U", "Count", Define, 22},
         },
         {}},
    };
}

// Each test gets a fresh database in its own temporary directory; ViewDbTest's TearDown closes it
// and removes the directory.
class PasInfoView : public ViewDbTest {
protected:
    // Built before each test, so every case reads the fixture as written, not a database changed
    // by an earlier test.
    void SetUp() override { CreateDb(fixture(), kDialectPascal, kdbDataVersionSingle(kPascalBit)); }
    // The section with the "Language" setting given.
    static std::string showIn(int language, const std::string& entity, const char* key) {
        // A nonzero return means the value was refused; the check is not fatal, so the tree is
        // still taken and compared.
        EXPECT_EQ(pasProjSetLanguage(language), 0);
        // Fully unfolded, so nested records and ancestor groups appear in the tree.
        const std::string tree = Show(entity, key, true);
        // Set back to 2, the default the first test checks, whatever the comparison gives, so the
        // next case and later tests start from it.
        pasProjSetLanguage(2);
        return tree;
    }
};

// One expected tree per language, entity and section; language 0 falls in neither set of sections.
struct Case {
    int language;
    const char* entity;
    const char* section;
    const char* tree;
};

TEST_F(PasInfoView, TheLanguageSettingChoosesTheSections) {
    // Read before any case sets the value.
    EXPECT_EQ(pasProjGetLanguage(), 2) << "the default";
    // An empty tree means the view has no section of that key for that language, since Show
    // returns "" then.
    const Case cases[] = {
        // Language 1: Inherits, and Fields unfolding into nested records
        // through the type's "typed" chain.
        {1, "U.TChild", "Pascal Inherits", "Inherits\n  [TBase]\n"},
        {1, "U.TChild", "Pascal Extends", ""},
        {1, "U.TAlias", "Pascal Fields", "Fields\n  [inner]: [TInner]\n    [a]: Integer\n"},
        {1, "U.TChild", "Pascal Members", ""},
        // Language 2: Extends, Implements and Members with the ancestor's
        // visibility groups nested.
        {2, "U.TChild", "Pascal Inherits", ""},
        {2, "U.TChild", "Pascal Extends", "Extends\n  [TBase]\n"},
        {2, "U.TChild", "Pascal Implements", "Implements\n  [IShape]\n"},
        {2, "U.TChild", "Pascal Members",
         "Members\n"
         "  Public\n    Methods\n      [Paint]\n"
         "  Private\n    Fields\n      [fColor]: Integer\n"
         "  [TBase]\n"
         "    Public\n      Methods\n        [Paint]\n"
         "    Protected\n      Fields\n        [fName]: string\n"},
        {2, "U.TAlias", "Pascal Fields", ""},
        // Neither set for another value.
        {0, "U.TChild", "Pascal Extends", ""},
        {0, "U.TChild", "Pascal Inherits", ""},
        {0, "U.TAlias", "Pascal Fields", ""},
        // A type text ends before its first '=' and its trailing blanks.
        {2, "U.Count", "Pascal Type", "Type: Integer\n"},
        {2, "U.TAlias", "Pascal Type", "Type: [TOuter]\n"},
        {2, "U.Draw", "Pascal Parameters", "Parameters\n  none\n"},
        {2, "U.TBase.Paint", "Pascal Overridden By",
         "Overridden By\n  [U.TChild.Paint]\n  [U.TOther.Paint]\n"},
    };
    // Each call sets the language and then sets 2 back, so the cases do not depend on their order.
    for (const Case& c : cases)
        EXPECT_EQ(showIn(c.language, c.entity, c.section), c.tree)
            << c.language << " " << c.entity << " " << c.section;
}

TEST_F(PasInfoView, VirtualCallUnfoldsIntoTheOverridersAndTheCalledMethod) {
    // Without full, the call is shown folded, so the overriders do not appear.
    EXPECT_EQ(Show("U.Draw", "Pascal Calls"), "Calls\n  virtual [Paint]\n");
    // With Fullname on, the unfolded entries print long names, which tells the three Paint methods
    // apart; the section's own entry keeps the short name.
    infoSectionSetOptionDefault("Pascal Calls", "Fullname", 1);
    const std::string tree = Show("U.Draw", "Pascal Calls", true);
    // Set back to 0 at once, before the comparison, so no later Show in this process prints long
    // names.
    infoSectionSetOptionDefault("Pascal Calls", "Fullname", 0);
    EXPECT_EQ(tree,
              "Calls\n"
              "  virtual [Paint]\n"
              "    [U.TBase.Paint]  virtual\n"
              "    [U.TChild.Paint]  virtual\n"
              "    [U.TOther.Paint]  virtual\n");
    // The overrider counts the virtual calls of the method it overrides.
    EXPECT_EQ(Show("U.TChild.Paint", "Pascal Called By"), "Called By\n  [Draw]  virtual\n");
}

// Chains that loop: classes deriving from each other, methods overriding
// each other and types typed by each other.
std::vector<FixtureFile> loops() {
    // Every chain loops both ways: TA and TB derive from each other, each M overrides the other,
    // and TC and TD are typed by each other. Run calls L.TA.M virtually. The two M methods share a
    // short name, so references name them by long name.
    return {{"l.pas",
             PascalFile,
             {
                 {"L", "L", Unit, nullptr, nullptr},
                 {"L.TA", "TA", ClassGlobal, nullptr, "L"},
                 {"L.TA.x", "x", FieldPublic, "Integer", "L.TA"},
                 {"L.TA.M", "M", ProcedurePublicVirtual, nullptr, "L.TA"},
                 {"L.TB", "TB", ClassGlobal, nullptr, "L"},
                 {"L.TB.y", "y", FieldPublic, "Integer", "L.TB"},
                 {"L.TB.M", "M", ProcedurePublicVirtual, nullptr, "L.TB"},
                 {"L.TC", "TC", TypeGlobal, "TD", "L"},
                 {"L.TD", "TD", TypeGlobal, "TC", "L"},
                 {"L.TD.z", "z", FieldPublic, "Integer", "L.TD"},
                 {"L.Run", "Run", ProcedureGlobal, nullptr, "L"},
             },
             {
                 {"TA", "x", Define, 1},
                 {"TB", "y", Define, 2},
                 {"TA", "L.TA.M", Define, 1},
                 {"TB", "L.TB.M", Define, 2},
                 {"TA", "TB", Derivefrom, 1},
                 {"TB", "TA", Derivefrom, 2},
                 {"L.TA.M", "L.TB.M", Override, 3},
                 {"L.TB.M", "L.TA.M", Override, 4},
                 {"Run", "L.TA.M", CallVirtual, 5},
                 {"TC", "TD", Typed, 6},
                 {"TD", "TC", Typed, 7},
                 {"TD", "z", Define, 8},
             },
             {}}};
}

// Same setup as PasInfoView, but over the looping file.
class PasLoops : public ViewDbTest {
protected:
    void SetUp() override { CreateDb(loops(), kDialectPascal, kdbDataVersionSingle(kPascalBit)); }
};

TEST_F(PasLoops, LoopingChainsGiveFiniteViews) {
    // TB's group appears once inside TA's members and is not unfolded back into TA, although TB
    // derives from TA.
    EXPECT_EQ(Show("L.TA", "Pascal Members", true),
              "Members\n"
              "  Public\n    Methods\n      [M]\n    Fields\n      [x]: Integer\n"
              "  [TB]\n"
              "    Public\n      Methods\n        [M]\n      Fields\n        [y]: Integer\n");
    // Each M overrides the other, yet Run is listed once for each, with no repeat from the cycle.
    EXPECT_EQ(Show("L.TA.M", "Pascal Called By"), "Called By\n  [Run]  virtual\n");
    EXPECT_EQ(Show("L.TB.M", "Pascal Called By"), "Called By\n  [Run]  virtual\n");
    // Language 1 brings the Fields section, which follows the typed chain.
    EXPECT_EQ(pasProjSetLanguage(1), 0);
    // The whole view is taken without a key, because the Fields text is searched for inside it.
    const std::string fields = Show("L.TC", nullptr, true);
    // Back to the default 2 for the checks that follow.
    pasProjSetLanguage(2);
    // The "typed" chain of TC ends at TD, whose fields are listed.
    EXPECT_NE(fields.find("Fields\n  [z]: Integer\n"), std::string::npos) << fields;
    // Every entity's fully unfolded view has some text; the test ending at all shows that none of
    // the walks runs forever.
    for (const char* name : {"L.TA", "L.TB", "L.TA.M", "L.TB.M", "L.TC", "L.TD", "L.Run"})
        EXPECT_FALSE(Show(name, nullptr, true).empty()) << name;
}

}  // namespace pas_view_test
