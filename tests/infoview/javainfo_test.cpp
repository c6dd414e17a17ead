// The Java information view over a small database written through the
// analysis writer: dynamic calls, override chains, references located in
// system files, members by access and the forced name sort of Couples.
#include "infoview/javainfo.h"

#include <gtest/gtest.h>

#include "infoview/lang_db.h"

namespace {

class JavaInfoView : public LangViewTest {
protected:
    static constexpr int kDialectJava = 10;
    void SetUp() override {
        Write("Java", kDialectJava,
              {{"App.java",
                "File",
                false,
                {
                    {"Shape", "Shape", "Interface Type Public", nullptr, nullptr},
                    {"Shape.area", "area", "Abstract Method Public Member", "double", "Shape"},
                    {"Circle", "Circle", "Class Type Public Member", nullptr, nullptr},
                    {"Circle.area", "area", "Method Public Member", "double", "Circle"},
                    {"Square", "Square", "Class Type Public Member", nullptr, nullptr},
                    {"Square.area", "area", "Method Public Member", "double", "Square"},
                    {"Tri", "Tri", "Class Type Public Member", nullptr, nullptr},
                    {"Tri.area", "area", "Method Public Member", "double", "Tri"},
                    {"Main", "Main", "Class Type Public Member", nullptr, nullptr},
                    {"Main.Main", "Main", "Method Constructor Member Public", nullptr, "Main"},
                    {"Main.run", "run", "Method Public Member", "void", "Main"},
                    {"Main.add", "add", "Method Public Member", "int", "Main"},
                    {"Main.add.x", "x", "Parameter", "int", "Main.add"},
                    {"Main.count", "count", "Variable Private Member", "int = 5 \t", "Main"},
                    {"Zeta", "Zeta", "Class Type Public Member", nullptr, nullptr},
                    {"Alpha", "Alpha", "Class Type Public Member", nullptr, nullptr},
                    {"Loop", "Loop", "Class Type Public Member", nullptr, nullptr},
                    {"Loop.a", "a", "Method Public Member", "void", "Loop"},
                    {"Loop.b", "b", "Method Public Member", "void", "Loop"},
                },
                {
                    {"App.java", "Shape", "Define", 1},   {"Shape", "Shape.area", "Define", 2},
                    {"App.java", "Circle", "Define", 3},  {"Circle", "Circle.area", "Define", 4},
                    {"App.java", "Square", "Define", 5},  {"Square", "Square.area", "Define", 6},
                    {"App.java", "Tri", "Define", 7},     {"Tri", "Tri.area", "Define", 8},
                    {"Circle.area", "Shape.area", "Override", 4},
                    {"Square.area", "Shape.area", "Override", 6},
                    {"Tri.area", "Shape.area", "Override", 8},
                    {"App.java", "Main", "Define", 20},   {"Main", "Main.Main", "Define", 21},
                    {"Main", "Main.run", "Define", 22},   {"Main", "Main.add", "Define", 23},
                    {"Main.add", "Main.add.x", "Define", 23},
                    {"Main", "Main.count", "Define", 24},
                    {"Main.run", "Shape.area", "Call", 30},
                    {"Main.run", "Main.add", "Call Nondynamic", 31},
                    {"Main", "Zeta", "Couple", 35},       {"Main", "Alpha", "Couple", 36},
                    {"App.java", "Loop", "Define", 40},   {"Loop", "Loop.a", "Define", 41},
                    {"Loop", "Loop.b", "Define", 42},     {"Loop.a", "Loop.b", "Override", 41},
                    {"Loop.b", "Loop.a", "Override", 42},
                    {"Main.run", "Loop.a", "Call Nondynamic", 45},
                }},
               {"Lib.java",
                "File",
                true,
                {
                    {"Lib", "Lib", "Class Type Public Member", nullptr, nullptr},
                    {"Lib.helper", "helper", "Method Public Member", "void", "Lib"},
                    {"Main.run", "run", "Method Public Member", "void", nullptr},
                },
                {
                    {"Lib.java", "Lib", "Define", 1},
                    {"Lib", "Lib.helper", "Define", 2},
                    {"Lib.helper", "Main.run", "Call", 3},
                }}});
    }
};

// The call to Shape.area is listed as "dynamic [area]" after the two nondynamic calls. The call
// from Lib.helper, located in the system file, appears in Calls and Called By but not in
// References.
TEST_F(JavaInfoView, SectionsOfTheFixture) {
    Check({
        // A call of a method that others override is dynamic: it unfolds
        // into the overriders and the call itself.
        {"Main.run", "Java Calls", false,
         "Calls\n  [Loop.a]\n  [Main.add]\n  dynamic [area]\n"},
        // A reference located in a system file shows in every list but
        // References.
        {"Lib.helper", "Java Calls", false, "Calls\n  [Main.run]\n"},
        {"Main.run", "Java Called By", false, "Called By\n  [Lib.helper]\n"},
        {"Main.run", "Java References", false,
         "References\n  Define [Main]  [App.java](22)\n"},
        // Couples has no Sort option and is sorted by name.
        {"Main", "Java Couples", false, "Couples\n  [Alpha]\n  [Zeta]\n"},
        // Parameters, always shown; types cut at '='.
        {"Main.run", "Java Parameters", false, "Parameters\n  none\n"},
        {"Main.add", "Java Parameters", false, "Parameters\n  int [x]\n"},
        {"Main.count", "Java Type", false, "Type: int\n"},
        {"Main.add", "Java Return Type", false, "Return Type: int\n"},
        {"Main.Main", "Java Return Type", false, ""},
        {"Main.run", "Java Title", false, "Method [Main.run]\n"},
        {"Main.run", "Java Defined In", false, "Defined in: [Main]\n"},
        // Members by access with the methods' and variables' simple names.
        {"Main", "Java Members", false,
         "Members\n"
         "  Public\n    Methods\n      [add]\n      [Main]\n      [run]\n"
         "  Private\n    Variables\n      int [count]\n"},
        {"Shape.area", "Java Overridden By", false,
         "Overridden By\n  [Circle.area]\n  [Square.area]\n  [Tri.area]\n"},
        {"Circle.area", "Java Overrides", false, "Overrides\n  [Shape.area]\n"},
        // Override chains that loop end at the first method met again.
        {"Loop.a", "Java Overrides", false, "Overrides\n  [Loop.a]  recursive\n  [Loop.b]\n"},
        {"Loop.a", "Java Overridden By", false,
         "Overridden By\n  [Loop.a]  recursive\n  [Loop.b]\n"},
    });
}

TEST_F(JavaInfoView, DynamicCallUnfoldsIntoTheOverridersAtThePlaceOfTheCall) {
    infoSectionSetOptionDefaultText("Java Calls", "Reference", "Full");
    infoSectionSetOptionDefault("Java Calls", "Fullname", 1);
    const std::string tree = Show("Main.run", "Java Calls", true);
    infoSectionSetOptionDefaultText("Java Calls", "Reference", "Simple");
    infoSectionSetOptionDefault("Java Calls", "Fullname", 0);
    EXPECT_EQ(tree,
              "Calls\n"
              "  [Loop.a]  [App.java](45)\n"
              "  [Main.add]  [App.java](31)\n"
              "  dynamic [area]\n"
              "    [Circle.area]  [App.java](30)  dynamic\n"
              "    [Shape.area]  [App.java](30)  dynamic\n"
              "    [Square.area]  [App.java](30)  dynamic\n"
              "    [Tri.area]  [App.java](30)  dynamic\n");
}

TEST_F(JavaInfoView, LoopingOverrideChainsGiveAFiniteView) {
    // Callers are gathered along the override chain, which loops here.
    const std::string tree = Show("Loop.a", nullptr, true);
    EXPECT_NE(tree.find("Called By\n  [Main.run]\n    [Lib.helper]\n"), std::string::npos) << tree;
}

// Only Lib.java, written with the system flag set, counts as a system file. A non-file entity and
// a null entity both give 0. App.java is looked up by its path under dir_, while Lib.java is
// looked up by its name alone.
TEST_F(JavaInfoView, OnlyFileRecordsOfSystemBlocksAreSystemFiles) {
    EXPECT_EQ(kdbFileIsSystem(Find("Lib.java")), 1);
    EXPECT_EQ(kdbFileIsSystem(Find(dir_ + "/App.java")), 0);
    EXPECT_EQ(kdbFileIsSystem(Find("Main")), 0) << "not a file";
    EXPECT_EQ(kdbFileIsSystem(nullptr), 0);
}

// Walking every entity's view must end, including through the looping override chain. It must also
// show the dynamic call node at least once.
TEST_F(JavaInfoView, EveryEntityUnfoldsIntoAFiniteTree) {
    EXPECT_NE(WalkEveryView().find("dynamic [area]"), std::string::npos);
}

}  // namespace
