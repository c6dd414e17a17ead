// The Ada information view over small Ada databases written through the
// analysis writer: generics and instances, renaming chains, dispatching
// calls, tasks and their entries, recursion, full names and type texts, and
// databases whose derivation and overriding chains loop.
#include "infoview/adainfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infoview/view_db.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_info.h"

namespace ada_view_test {

constexpr int kDialectAda = 2;

// Ada kinds of the fixtures.
enum Kind {
    AdaFile = 0x101B, Entry = 0x1014, GenericProcedure = 0x1025, Object = 0x1029,
    ObjectLocal = 0x102B, Package = 0x102C, Parameter = 0x102E, Procedure = 0x102F,
    TaggedType = 0x103A, Task = 0x103E, Type = 0x1046, TypeRecord = 0x105B, Component = 0x100B,
    Call = 0x2007, CallDispatch = 0x200F, Declare = 0x2014, Instance = 0x2038,
    Override = 0x2042, Rename = 0x204B, Set = 0x2053, Typed = 0x2059, Use = 0x2063,
    Derivefrom = 0x2060,
};

// A type text of 130 characters.
const std::string kLongType = "array (1 .. 9) of " + std::string(112, 'x');

std::vector<FixtureFile> fixture() {
    return {
        {"a.adb",
         AdaFile,
         {
             {"Pkg", "Pkg", Package, nullptr, nullptr},
             // A generic with two instances, one of them called.
             {"Pkg.Gen", "Gen", GenericProcedure, nullptr, "Pkg"},
             {"Pkg.Inst1", "Inst1", Procedure, nullptr, "Pkg"},
             {"Pkg.Inst2", "Inst2", Procedure, nullptr, "Pkg"},
             {"Pkg.Main", "Main", Procedure, nullptr, "Pkg"},
             {"Pkg.Other", "Other", Procedure, nullptr, "Pkg"},
             {"Pkg.Helper", "Helper", Procedure, nullptr, "Pkg"},
             // A chain of renamings: Ren2 renames Ren1 renames Target.
             {"Pkg.Target", "Target", Procedure, nullptr, "Pkg"},
             {"Pkg.Ren1", "Ren1", Procedure, nullptr, "Pkg"},
             {"Pkg.Ren2", "Ren2", Procedure, nullptr, "Pkg"},
             {"Pkg.Log", "Log", Procedure, nullptr, "Pkg"},
             // A primitive operation with two overriders, called by dispatch.
             {"Pkg.Shape", "Shape", TaggedType, nullptr, "Pkg"},
             {"Pkg.Draw", "Draw", Procedure, nullptr, "Pkg"},
             {"Pkg.Circle_Draw", "Circle_Draw", Procedure, nullptr, "Pkg"},
             {"Pkg.Square_Draw", "Square_Draw", Procedure, nullptr, "Pkg"},
             {"Pkg.Render", "Render", Procedure, nullptr, "Pkg"},
             // A task whose entry is called, also by a caller of the task.
             {"Pkg.Worker", "Worker", Task, nullptr, "Pkg"},
             {"Pkg.Worker.Start", "Start", Entry, nullptr, "Pkg.Worker"},
             {"Pkg.Boss", "Boss", Procedure, nullptr, "Pkg"},
             {"Pkg.Client", "Client", Procedure, nullptr, "Pkg"},
             {"Pkg.Loop_It", "Loop_It", Procedure, nullptr, "Pkg"},
             // Types, objects and a type text naming them.
             {"Pkg.Vector", "Vector", Type, "array (1 .. 3) of Integer", "Pkg"},
             {"Pkg.V", "V", Object, "Pkg.Vector", "Pkg"},
             {"Pkg.Counter", "Counter", Object, "Integer", "Pkg"},
             {"Pkg.Loop_It.Tmp", "Tmp", ObjectLocal, "Integer", "Pkg.Loop_It"},
             {"Pkg.Long", "Long", Object, kLongType.c_str(), "Pkg"},
             {"Pkg.Log.Msg", "Msg", Parameter, "String", "Pkg.Log"},
             {"Pkg.Point", "Point", TypeRecord, nullptr, "Pkg"},
             {"Pkg.Point.X", "X", Component, "Integer", "Pkg.Point"},
             {"Pkg.Point3", "Point3", TypeRecord, nullptr, "Pkg"},
             {"Pkg.Point3.Z", "Z", Component, "Integer", "Pkg.Point3"},
         },
         {
             {"a.adb", "Pkg", Declare, 1},
             {"Pkg", "Gen", Declare, 2},          {"Pkg", "Inst1", Declare, 3},
             {"Pkg", "Inst2", Declare, 4},        {"Gen", "Inst1", Instance, 3},
             {"Gen", "Inst2", Instance, 4},       {"Main", "Inst1", Call, 10},
             {"Other", "Gen", Call, 11},          {"Gen", "Helper", Call, 12},
             {"Ren1", "Target", Rename, 20},      {"Ren2", "Ren1", Rename, 21},
             {"Target", "Log", Call, 22},         {"Main", "Ren2", Call, 23},
             {"Circle_Draw", "Draw", Override, 30},
             {"Square_Draw", "Draw", Override, 31},
             {"Render", "Draw", CallDispatch, 32},
             {"Worker", "Start", Declare, 40},    {"Boss", "Worker", Call, 41},
             {"Boss", "Start", Call, 42},         {"Client", "Start", Call, 43},
             {"Loop_It", "Loop_It", Call, 50},    {"Loop_It", "Counter", Set, 51},
             {"Loop_It", "Tmp", Use, 52},         {"Loop_It", "Tmp", Declare, 53},
             {"Pkg", "Vector", Declare, 60},      {"Pkg", "V", Declare, 61},
             {"V", "Vector", Typed, 61},          {"Pkg", "Counter", Declare, 62},
             {"Log", "Msg", Declare, 63},         {"Pkg", "Shape", Declare, 64},
             {"Pkg", "Point", Declare, 65},       {"Point", "X", Declare, 65},
             {"Pkg", "Point3", Declare, 66},      {"Point3", "Z", Declare, 66},
             {"Point3", "Point", Derivefrom, 66},
         },
         {}},
    };
}

class AdaInfoView : public ViewDbTest {
protected:
    void SetUp() override { CreateDb(fixture(), kDialectAda, kdbDataVersionSingle(1)); }
    // Runs the printing with the section's option default changed.
    static std::string showWith(const std::string& entity, const char* key, const char* option,
                                const char* choice) {
        const char* before = nullptr;
        infoSectionOptionDefaultText(key, option, &before);
        const std::string old = before ? before : "";
        infoSectionSetOptionDefaultText(key, option, choice);
        const std::string tree = Show(entity, key, true);
        infoSectionSetOptionDefaultText(key, option, old.c_str());
        return tree;
    }
};

struct Case {
    const char* entity;
    const char* section;
    const char* tree;
};

TEST_F(AdaInfoView, GenericsRenamingsTasksAndRecursion) {
    const Case cases[] = {
        // A generic lists only its called instantiations, each unfolding
        // into its callers; its own caller is not listed.
        {"Pkg.Gen", "Ada Called By", "Called By\n  instantiation [Inst1]\n    [Main]\n"},
        // An instance calls what its generic calls.
        {"Pkg.Inst1", "Ada Calls", "Calls\n  [Helper]\n"},
        {"Pkg.Inst1", "Ada Instantiated From", "Instantiated From: [Pkg].[Gen]\n"},
        // A renaming calls what the end of its chain calls.
        {"Pkg.Ren2", "Ada Calls", "Calls\n  [Log]\n"},
        {"Pkg.Ren2", "Ada Renames", "Renames: [Pkg.Ren1]\n"},
        // The callers of the task's entry count, each caller once.
        {"Pkg.Worker", "Ada Called By", "Called By\n  [Boss]\n  [Client]\n"},
        {"Pkg.Worker", "Ada Entries", "Entries\n  [Start]\n"},
        // A self call is recursive in Calls, not in References.
        {"Pkg.Loop_It", "Ada Calls", "Calls\n  [Loop_It]  recursive\n"},
        {"Pkg.Loop_It", "Ada References",
         "References\n  Call [Loop_It]  [a.adb] (50)\n"},
        // The task's own local objects are not globals it uses.
        {"Pkg.Loop_It", "Ada Global Objects Used", "Global Objects Used\n  [Counter]\n"},
        // An instance's entry unfolds into its generic's calls; a renaming
        // entry notes what it renames and unfolds into the target's calls.
        {"Pkg.Main", "Ada Calls",
         "Calls\n  [Inst1]  instantiation\n    [Helper]\n  [Ren2] renames [Target]\n    [Log]\n"},
        {"Pkg.Log", "Ada Parameters", "Parameters\n  [Msg]: String\n"},
        {"Pkg.Helper", "Ada Parameters", "Parameters\n  none\n"},
        {"Pkg.Main", "Ada Title", "Procedure [Main]\n"},
        {"Pkg.Worker.Start", "Ada Fullname", "Fullname: [Pkg].[Worker].[Start]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(c.entity, c.section, true), c.tree) << c.entity << " " << c.section;
}

TEST_F(AdaInfoView, DispatchingCallUnfoldsIntoEveryOverriderAndTheCalledOne) {
    EXPECT_EQ(Show("Pkg.Render", "Ada Calls"), "Calls\n  dispatch [Draw]\n");
    EXPECT_EQ(showWith("Pkg.Render", "Ada Calls", "Reference", "Full"),
              "Calls\n"
              "  dispatch [Draw]\n"
              "    [Circle_Draw]  [a.adb] (32)  dispatch\n"
              "    [Draw]  [a.adb] (32)  dispatch\n"
              "    [Square_Draw]  [a.adb] (32)  dispatch\n");
    // The overrider is reached by the dispatching call of the overridden one.
    EXPECT_EQ(Show("Pkg.Circle_Draw", "Ada Called By"), "Called By\n  [Render]  dispatch\n");
    EXPECT_EQ(Show("Pkg.Draw", "Ada Overridden By"),
              "Overridden By\n  [Circle_Draw]\n  [Square_Draw]\n");
}

TEST_F(AdaInfoView, AllRenamesIsTheSameFromEveryMemberOfTheChain) {
    const std::string tree = Show("Pkg.Target", "Ada References (All Renames)", true);
    EXPECT_EQ(tree,
              "References (All Renames)\n"
              "  [Ren1]\n    Rename [Ren2]  [a.adb] (21) renames [Target]\n"
              "  [Ren2]\n    Call [Main]  [a.adb] (23)\n"
              "  [Target]\n    Rename [Ren1]  [a.adb] (20) renames [Target]\n");
    EXPECT_EQ(Show("Pkg.Ren1", "Ada References (All Renames)", true), tree);
    EXPECT_EQ(Show("Pkg.Ren2", "Ada References (All Renames)", true), tree);
    EXPECT_EQ(Show("Pkg.Log", "Ada References (All Renames)"), "") << "no renamings";
}

TEST_F(AdaInfoView, FullNamesAndTypeTextsLinkTheirParts) {
    // Pkg.Vector links the package and the type.
    EXPECT_EQ(Show("Pkg.V", "Ada Type"), "Type: [Pkg].[Vector]\n");
    EXPECT_EQ(Show("Pkg.Vector", "Ada Type"), "Type: array (1 .. 3) of Integer\n");
    EXPECT_EQ(Show("Pkg.Long", "Ada Type"), "Type: " + kLongType.substr(0, 97) + "...\n");
    const std::string global = Show("Pkg", "Ada Global", true);
    EXPECT_NE(global.find("  Types\n    [Point]\n      [X]: Integer\n"), std::string::npos)
        << global;
    EXPECT_NE(global.find("    [Shape]  (tagged)\n"), std::string::npos) << global;
    EXPECT_NE(global.find("  Objects\n    [Counter]: Integer\n"), std::string::npos) << global;
    // A derived record shows the components of its parents.
    EXPECT_EQ(Show("Pkg.Point3", "Ada Components", true),
              "Components\n  [Z]: Integer\n  Parents\n    [Point]\n      [X]: Integer\n");

    KdbEntity* vector = Find("Pkg.Vector");
    EXPECT_TRUE(adainfoCheckFullname(vector, "Pkg.Vector"));
    EXPECT_TRUE(adainfoCheckFullname(vector, "vector"));
    EXPECT_TRUE(adainfoCheckFullname(vector, "Pkg.Pkg.Vector")) << "a part matches again";
    EXPECT_FALSE(adainfoCheckFullname(vector, "Other.Vector"));
    EXPECT_FALSE(adainfoCheckFullname(vector, ""));
    EXPECT_FALSE(adainfoCheckFullname(nullptr, "Vector"));
    EXPECT_EQ(adainfoParseFullname("A..B"), (std::vector<std::string>{"A", "", "B"}));
}

// Chains that loop: a type derived from itself through another, and
// subprograms overriding each other.
std::vector<FixtureFile> loops() {
    return {{"l.adb",
             AdaFile,
             {
                 {"L", "L", Package, nullptr, nullptr},
                 {"L.A", "A", TypeRecord, nullptr, "L"},
                 {"L.A.CA", "CA", Component, "Integer", "L.A"},
                 {"L.B", "B", TypeRecord, nullptr, "L"},
                 {"L.B.CB", "CB", Component, "Integer", "L.B"},
                 {"L.P", "P", Procedure, nullptr, "L"},
                 {"L.Q", "Q", Procedure, nullptr, "L"},
                 {"L.R", "R", Procedure, nullptr, "L"},
                 {"L.X", "X", Procedure, nullptr, "L"},
                 {"L.Y", "Y", Procedure, nullptr, "L"},
             },
             {
                 {"A", "CA", Declare, 1},
                 {"B", "CB", Declare, 2},
                 {"A", "B", Derivefrom, 3},
                 {"B", "A", Derivefrom, 4},
                 {"P", "Q", Override, 5},
                 {"Q", "P", Override, 6},
                 {"R", "P", CallDispatch, 7},
                 {"X", "Y", Rename, 8},
                 {"Y", "X", Rename, 9},
             },
             {}}};
}

class AdaLoops : public ViewDbTest {
protected:
    void SetUp() override { CreateDb(loops(), kDialectAda, kdbDataVersionSingle(1)); }
};

TEST_F(AdaLoops, LoopingChainsGiveFiniteViews) {
    EXPECT_EQ(Show("L.A", "Ada Components", true),
              "Components\n  [CA]: Integer\n  Parents\n    [B]\n      [CB]: Integer\n");
    EXPECT_EQ(Show("L.P", "Ada Overridden By"), "Overridden By\n  [Q]\n");
    EXPECT_EQ(Show("L.P", "Ada Overrides"), "Overrides\n  [Q]\n");
    const std::string calls = Show("L.R", "Ada Calls", true);
    EXPECT_EQ(calls, "Calls\n  dispatch [P]\n    [P]  dispatch\n    [Q]  dispatch\n");
    EXPECT_EQ(Show("L.X", "Ada References (All Renames)"), "") << "the chain comes back";
    EXPECT_EQ(adainfoRenamedEntity(Find("L.X")), Find("L.Y"));
    // Every section of every entity, unfolded as far as it goes.
    for (const char* name : {"L.A", "L.B", "L.P", "L.Q", "L.R", "L.X", "L.Y"})
        EXPECT_FALSE(Show(name, nullptr, true).empty()) << name;
}

}  // namespace ada_view_test
