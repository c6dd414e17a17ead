// The Jovial information view over a small database written through the
// analysis writer: Like chains, parameters, compool declarations and the
// one-line definitions of macros.
#include "infoview/jovinfo.h"

#include <gtest/gtest.h>

#include "infoview/lang_db.h"

namespace {

class JovInfoView : public LangViewTest {
protected:
    static constexpr int kDialectJovial = 11;
    void SetUp() override {
        Write("Jovial", kDialectJovial,
              {{"j.jov",
                "File",
                false,
                {
                    {"T1", "T1", "Local Variable Table", nullptr, nullptr},
                    {"T2", "T2", "Local Variable Table", nullptr, nullptr},
                    {"T3", "T3", "Local Variable Table", nullptr, nullptr},
                    {"L1", "L1", "Local Variable Table", nullptr, nullptr},
                    {"L2", "L2", "Local Variable Table", nullptr, nullptr},
                    {"S", "S", "Local Procedure Subroutine", nullptr, nullptr},
                    {"S.A", "A", "Parameter In", "S 16", "S"},
                    {"S0", "S0", "Local Procedure Subroutine", nullptr, nullptr},
                    {"V", "V", "Local Variable Item", "U 8 = 0", nullptr},
                    {"M", "M", "Local Macro", "ALPHA\n     +   BETA", nullptr},
                    {"M2", "M2", "Local Macro",
                     "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX      XXXXXXXXX", nullptr},
                    {"CP", "CP", "Compool Module", nullptr, nullptr},
                    {"CP.K", "K", "External Constant Variable Item", "F = 3", "CP"},
                    {"CP.ES", "ES", "External Procedure Subroutine", nullptr, "CP"},
                    {"CP.ES2", "ES2", "External Procedure Subroutine", nullptr, "CP"},
                },
                {
                    {"T1", "T2", "Like", 1},       {"T2", "T3", "Like", 2},
                    {"L1", "L2", "Like", 3},       {"L2", "L1", "Like", 4},
                    {"j.jov", "S", "Define", 5},   {"S", "S.A", "Define", 5},
                    {"S", "S", "Call", 6},         {"j.jov", "S0", "Define", 7},
                    {"j.jov", "V", "Define", 8},   {"V", "V", "Set", 9},
                    {"V", "V", "Use", 10},         {"j.jov", "CP", "Define", 11},
                    {"CP", "CP.K", "Declare", 12}, {"CP", "CP.ES", "Define", 13},
                    {"CP", "CP.ES2", "Declare", 14},
                }}});
    }
};

TEST_F(JovInfoView, SectionsOfTheFixture) {
    Check({
        // A table declared like a table declared like a third unfolds
        // through both Like entries.
        {"T1", "Jovial Contents", false, "Contents\n  Like [T2]\n    Like [T3]\n"},
        {"T3", "Jovial Contents", false, ""},
        // A Like chain returning to an entity on the path ends there.
        {"L1", "Jovial Contents", true, "Contents\n  Like [L2]\n    Like [L1]\n"},
        // Parameters: input ones with "none" for Output; none at all.
        {"S", "Jovial Parameters", false,
         "Parameters\n  Input\n    [A] S 16\n  Output\n    none\n"},
        {"S0", "Jovial Parameters", false, "Parameters\n  none\n"},
        {"S", "Jovial Calls", false, "Calls\n  [S]  recursive\n"},
        {"V", "Jovial Type", false, "Type: U 8\n"},
        // A "setby" entry is never marked recursive, a "useby" one is.
        {"V", "Jovial References", false,
         "References\n"
         "  Define [j.jov]  [j.jov](8)\n"
         "  Set [V]  [j.jov](9)\n"
         "  Use [V]  [j.jov](10)  recursive\n"},
        // Definitions on one line, cut to 36 characters and " ..." past 40.
        {"M", "Jovial Defined As", false, "Defined As: ALPHA + BETA\n"},
        {"M2", "Jovial Defined As", false,
         "Defined As: XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX ...\n"},
        // A compool lists its declared subroutines and its declared or
        // defined constants; a file that defines it shows them under
        // External (a constant item is a variable item too).
        {"CP", "Jovial External Subroutines", false, "Subroutines\n  [ES2]\n"},
        {"CP", "Jovial External Constants", false, "Constants\n  [K] F\n"},
        {"j.jov", "Jovial External", false,
         "External\n  Subroutines\n    [ES2]\n  Constants\n    [K] F\n  Variables\n    [K] F\n"},
        {"CP", "Jovial Metrics", false, ""},
    });
}

TEST_F(JovInfoView, EveryEntityUnfoldsIntoAFiniteTree) {
    EXPECT_NE(WalkEveryView().find("Like [L1]"), std::string::npos);
}

}  // namespace
