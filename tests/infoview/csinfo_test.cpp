// The C# information view over a small database written through the
// analysis writer: members by access, type tokens and full names.
#include "infoview/csinfo.h"

#include <gtest/gtest.h>

#include "infoview/lang_db.h"
#include "kdb/kdb.h"

namespace {

class CsInfoView : public LangViewTest {
protected:
    static constexpr int kDialectCs = 6;
    void SetUp() override {
        Write("c#", kDialectCs,
              // No C# kind is an unnamed type: a C file of the database
              // holds one for the type tokens.
              {{"u.c",
                "C Code File",
                false,
                {{"anon", "anon", "C Unnamed Struct Type", nullptr, nullptr},
                 {"anon.x", "x", "C Public Member Object", nullptr, "anon"}},
                // No C# kind is an unnamed type: a C file of the database
              // holds one for the type tokens.
              {{"u.c", "anon", "C Define", 1},
                 {"anon", "anon.x", "C Define", 1},
                 {"anon.x", "anon", "C Typed", 1}},
                {},
                5},
               {"a.cs",
                "File",
                false,
                {
                    {"N", "N", "Namespace", nullptr, nullptr},
                    {"N.C", "C", "Public Type Class", nullptr, "N"},
                    {"N.C.pi", "pi", "Protected Internal Method", "void", "N.C"},
                    {"N.C.p", "p", "Protected Method", "void", "N.C"},
                    {"N.C.i", "i", "Internal Method", "void", "N.C"},
                    {"N.C.pub", "pub", "Public Method", "int[]", "N.C"},
                    {"N.C.f", "f", "Public Field", nullptr, "N.C"},
                    {"N.C.g", "g", "Public Field", "N.C", "N.C"},
                },
                {
                    {"a.cs", "N", "Define", 1},        {"N", "N.C", "Define", 2},
                    {"N.C", "N.C.pi", "Define", 3},    {"N.C", "N.C.p", "Define", 4},
                    {"N.C", "N.C.i", "Define", 5},     {"N.C", "N.C.pub", "Define", 6},
                    {"N.C", "N.C.f", "Define", 7},     {"N.C", "N.C.g", "Define", 8},
                    {"N.C.g", "N.C", "Typed", 8},
                    {"N.C.pub", "N.C.pub", "Call", 9},
                }}});
    }
};

TEST_F(CsInfoView, SectionsOfTheFixture) {
    Check({
        // A protected internal member is listed under Internal Protected
        // only.
        {"N.C", "c# Members", true,
         "Members\n"
         "  Public\n    Fields\n      int [f]\n      [N.C] [g]\n    Methods\n      [pub]\n"
         "  Protected\n    Methods\n      [p]\n"
         "  Internal\n    Methods\n      [i]\n"
         "  Internal Protected\n    Methods\n      [pi]\n"},
        {"N.C.f", "c# Type", false, "Type: int\n"},
        {"N.C.g", "c# Type", false, "Type: [N.C]\n"},
        {"N.C.pub", "c# Title", false, "Public Method [pub]\n"},
        {"N.C.pub", "c# Fullname", false, "Fullname: [N.C.pub]\n"},
        {"N.C.pub", "c# Calls", false, "Calls\n  [pub]  recursive\n"},
        {"N.C", "c# Namespace", false, "Namespace: [N]\n"},
        {"N", "c# Namespace Members", false, "Members\n  [C]\n"},
    });
}

TEST_F(CsInfoView, UnnamedTypesOfMembersWithoutTypeText) {
    // The type tokens of a member of an unnamed struct, built on a field of
    // a view of that member.
    KdbEntity* x = Find("anon.x");
    ASSERT_NE(x, nullptr);
    InfoView* view = infoView(x);
    InfoField** sections = nullptr;
    ASSERT_GT(infoViewSections(view, &sections), 0);
    std::string text;
    for (int blank : {0, 1}) {
        InfoField* field = infoField(sections[0], nullptr, nullptr);
        csinfoTokensType(field, x, blank);
        infoWalkFields(&field, 1, 0, false, &text);
        infoFieldFree(field);
    }
    infoViewDestroy(view);
    EXPECT_EQ(text, "[struct {...}]\n[struct {...}] \n");
}

TEST_F(CsInfoView, EveryEntityUnfoldsIntoAFiniteTree) {
    EXPECT_NE(WalkEveryView().find("Internal Protected"), std::string::npos);
}

}  // namespace
