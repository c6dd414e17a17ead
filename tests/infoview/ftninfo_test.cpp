// The Fortran information view over a small database written through the
// analysis writer: type texts, argument lists, the recursive and pointer
// notes of calls.
#include "infoview/ftninfo.h"

#include <gtest/gtest.h>

#include "infoview/lang_db.h"

namespace {

class FtnInfoView : public LangViewTest {
protected:
    static constexpr int kDialectFortran90 = 8;
    void SetUp() override {
        Write("Fortran", kDialectFortran90,
              {{"f.f90",
                "File",
                false,
                {
                    {"prog", "prog", "Main Program", nullptr, nullptr},
                    {"sub0", "sub0", "Subroutine", nullptr, nullptr},
                    {"f2", "f2", "Function", "INTEGER", nullptr},
                    {"f2.a", "a", "Dummy Argument", "integer", "f2"},
                    {"f2.b", "b", "Dummy Argument", "REAL (implicit)", "f2"},
                    {"point", "point", "Derived Type", nullptr, nullptr},
                    {"v", "v", "Variable", "TYPE(Point), save", "prog"},
                    {"w", "w", "Variable", "REAL (implicit)", "prog"},
                    {"u", "u", "Variable", nullptr, "prog"},
                },
                {
                    {"f.f90", "prog", "Define", 1},  {"f.f90", "sub0", "Define", 20},
                    {"f.f90", "f2", "Define", 30},   {"f2", "f2.a", "Define", 30},
                    {"f2", "f2.b", "Define", 30},    {"f.f90", "point", "Define", 40},
                    {"prog", "v", "Define", 2},      {"v", "point", "Typed", 2},
                    {"prog", "w", "Define", 3},      {"prog", "u", "Define", 4},
                    {"prog", "sub0", "Call", 5},     {"prog", "f2", "Call", 6},
                    {"f2", "f2", "Call", 31},        {"f2", "sub0", "Call Ptr", 32},
                    {"w", "w", "Use", 7},
                }}});
    }
};

TEST_F(FtnInfoView, SectionsOfTheFixture) {
    Check({
        {"prog", "Ftn Title", false, "Main Program [prog]\n"},
        // Type texts without " (implicit)"; the type entity's name found
        // without regard to case and shown as the entity spells it.
        {"w", "Ftn Type", false, "Type: REAL\n"},
        {"v", "Ftn Type", false, "Type: TYPE([point]), save\n"},
        {"u", "Ftn Type", false, "Type: unknown\n"},
        // Arguments: a subprogram without any shows "none", a program
        // nothing.
        {"sub0", "Ftn Arguments", false, "Arguments\n  none\n"},
        {"prog", "Ftn Arguments", false, ""},
        {"f2", "Ftn Arguments", false, "Arguments\n  [a]: integer\n  [b]: REAL\n"},
        {"prog", "Ftn Variables", false, "Variables\n  [u]\n  [v]: TYPE([point]), save\n  [w]: REAL\n"},
        // Only calls are marked recursive; a call through a pointer is
        // noted.
        {"f2", "Ftn Calls", false, "Calls\n  [f2]  recursive\n  [sub0]  pointer\n"},
        {"w", "Ftn References", false,
         "References\n  Define [prog]  [f.f90](3)\n  Use [w]  [f.f90](7)\n"},
    });
}

TEST_F(FtnInfoView, ReturnTypeAndContainerHaveNoSectionOfTheirOwn) {
    const std::string view = Show("f2", nullptr);
    EXPECT_NE(view.find("\nDefined in: [f.f90]\nReturn Type: INTEGER\n"), std::string::npos) << view;
}

TEST_F(FtnInfoView, ParametersOfCallsOnlyWhenThereAreArguments) {
    infoSectionSetOptionDefault("Ftn Calls", "Parameter", 1);
    const std::string tree = Show("prog", "Ftn Calls");
    infoSectionSetOptionDefault("Ftn Calls", "Parameter", 0);
    EXPECT_EQ(tree, "Calls\n  [f2](integer,REAL)\n  [sub0]\n");
}

TEST_F(FtnInfoView, EveryEntityUnfoldsIntoAFiniteTree) {
    EXPECT_NE(WalkEveryView().find("Arguments"), std::string::npos);
}

}  // namespace
