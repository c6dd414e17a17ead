// The PL/M information view over a small database written through the
// analysis writer: each case prints one section of an entity's view as the
// information-browser command prints it.
#include "infoview/plminfo.h"

#include <gtest/gtest.h>

#include "infoview/lang_db.h"

namespace {

class PlmInfoView : public LangViewTest {
protected:
    static constexpr int kDialectPlm = 13;
    void SetUp() override {
        Write("Plm", kDialectPlm,
              {{"m.plm",
                "File",
                false,
                {
                    {"EMPTY", "EMPTY", "Module", nullptr, nullptr},
                    {"MOD", "MOD", "Module", nullptr, nullptr},
                    {"MOD.WORK", "WORK", "Untyped Procedure", nullptr, "MOD"},
                    {"MOD.WORK.N", "N", "Parameter", "WORD", "MOD.WORK"},
                    {"MOD.API", "API", "Untyped Public Procedure", nullptr, "MOD"},
                    {"MOD.COUNT", "COUNT", "Variable", "BYTE = 5", "MOD"},
                    {"MOD.DONE", "DONE", "Label", nullptr, "MOD"},
                    {"MOD.REC", "REC", "Variable", "STRUCTURE", "MOD"},
                    {"MOD.REC.F", "F", "Member Variable", "BYTE", "MOD.REC"},
                    {"MOD.INC", "INC", "Macro", "COUNT  +\n  1", "MOD"},
                    {"MOD.BLANK", "BLANK", "Variable", "   ", "MOD"},
                },
                {
                    {"m.plm", "EMPTY", "Declare", 1},    {"m.plm", "MOD", "Declare", 10},
                    {"MOD", "MOD.WORK", "Declare", 11},  {"MOD.WORK", "MOD.WORK.N", "Declare", 11},
                    {"MOD", "MOD.API", "Declare Public", 12},
                    {"MOD", "MOD.COUNT", "Declare", 13}, {"MOD", "MOD.DONE", "Declare", 14},
                    {"MOD", "MOD.REC", "Declare", 15},   {"MOD.REC", "MOD.REC.F", "Declare", 15},
                    {"MOD.REC.F", "MOD.REC", "Declare", 16},
                    {"MOD", "MOD.INC", "Declare", 17},   {"MOD.INC", "MOD.COUNT", "Use", 17},
                    {"MOD", "MOD.BLANK", "Declare", 18},
                    {"MOD.WORK", "MOD.WORK", "Call", 20}, {"MOD.API", "MOD.WORK", "Call", 21},
                    {"MOD.REC", "MOD.REC", "Set", 22},   {"MOD.REC", "MOD.REC", "Use", 23},
                }}});
    }
};

TEST_F(PlmInfoView, SectionsOfTheFixture) {
    Check({
        // A module's lists are always shown; an empty one holds "none".
        {"EMPTY", "Plm Module Local", false,
         "Local\n  Procedures\n    none\n  Variables\n    none\n  Labels\n    none\n"
         "  Macros\n    none\n"},
        {"EMPTY", "Plm Module Public", false,
         "Public\n  Procedures\n    none\n  Variables\n    none\n  Labels\n    none\n"},
        {"MOD", "Plm Module Local", false,
         "Local\n  Procedures\n    [WORK]\n  Variables\n    [COUNT]\n    [REC]\n    [BLANK]\n"
         "  Labels\n    [DONE]\n  Macros\n    [INC]\n"},
        {"MOD", "Plm Module Public", false,
         "Public\n  Procedures\n    [API]\n  Variables\n    none\n  Labels\n    none\n"},
        // Type texts are cut at '='; a text of blanks keeps its first one.
        {"MOD.COUNT", "Plm Type", false, "Type: BYTE\n"},
        {"MOD.BLANK", "Plm Type", false, "Type:  \n"},
        {"MOD.COUNT", "Plm Title", false, "Variable [COUNT]\n"},
        {"MOD.COUNT", "Plm Fullname", false, "Fullname: [MOD.COUNT]\n"},
        {"MOD.COUNT", "Plm Declared In", false, "Declared in: [MOD]\n"},
        {"MOD.COUNT", "Plm Defined In", false, ""},
        // Parameters are always shown.
        {"MOD.WORK", "Plm Parameters", false, "Parameters\n  [N]\n"},
        {"MOD.API", "Plm Parameters", false, "Parameters\n  none\n"},
        // A procedure calling itself; its caller unfolds into the mark.
        {"MOD.WORK", "Plm Calls", true, "Calls\n  [WORK]  recursive\n"},
        {"MOD.API", "Plm Calls", true, "Calls\n  [WORK]\n    [WORK]  recursive\n"},
        // Members unfold into members; a member repeating its container is
        // marked.
        {"MOD.REC", "Plm Members", true, "Members\n  [F]\n    [REC]  recursive\n"},
        // A "setby" entry is never marked, a "useby" one is.
        {"MOD.REC", "Plm References", false,
         "References\n"
         "  Declare [MOD]  [m.plm](15)\n"
         "  Declare [F]  [m.plm](16)\n"
         "  Set [REC]  [m.plm](22)\n"
         "  Use [REC]  [m.plm](23)  recursive\n"},
        // A definition names the entities it uses.
        {"MOD.INC", "Plm Defined As", false, "Defined As: \n  [COUNT]  +\n  1\n"},
        {"m.plm", "Plm Declared In", false, ""},
    });
}

TEST_F(PlmInfoView, EveryEntityUnfoldsIntoAFiniteTree) {
    EXPECT_NE(WalkEveryView().find("Local"), std::string::npos);
}

}  // namespace
