// Matching entity records across files: the C/C++ pairing steps and the
// name rule of the other languages, as tables over records in memory.
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "lang/lang_match.h"
#include "lang/lang_profiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// C kinds.
enum {
    // These kind ids are used as plain numbers; records take them with no lookup by name.
    CodeFile = 260, HeaderFile = 267, UnknownHeader = 328, UnresolvedHeader = 362,
    Function = 263, FunctionStatic = 266, UnresolvedFunction = 358, UnresolvedFunctionStatic = 361,
    UnknownFunction = 329, ObjectGlobalStatic = 274, UnresolvedObjectGlobalStatic = 365,
    UnknownObject = 334, PublicMemberFunction = 313, PublicMemberClass = 308, UnknownClass = 326,
    Namespace = 272, Typedef = 324, Macro = 269, MacroProject = 271,
};

// One row: n and e are the two records passed to cEntitiesMatch, in that order. Expected 0 means
// no match. In these rows, 1 appears where n is the defined side and e the unresolved or unknown
// one, and 2 appears in the reverse case and wherever both sides are alike.
struct Case {
    const char* what;
    int nKind, eKind;
    const char *nUnique, *eUnique;
    bool sameFile;
    // The e file kind is declared before the n file kind, so rows list the kind of e's file first.
    // In "static function meets unknown function of a header", for example, e's file is the
    // header.
    int eFileKind, nFileKind;   // kinds of the files' own records
    int expected;
    // Long names default to "f" and types to null. Only the rows that need them override these.
    const char *nLong = "f", *eLong = "f";
    const char *nType = nullptr, *eType = nullptr;
};

// Each row reads: n kind, e kind, n and e unique names, whether both share a file, e's and n's
// file kinds, and the expected result. The "#AB" rows match only when both records are in one
// file.
const Case kCases[] = {
    {"hashed names of different files", UnresolvedFunction, Function, "#AB", "#AB", false, CodeFile, CodeFile, 0},
    {"hashed names of one file", UnresolvedFunction, Function, "#AB", "#AB", true, CodeFile, CodeFile, 2},
    {"static function meets its unresolved form", FunctionStatic, UnresolvedFunctionStatic, nullptr, nullptr, false, CodeFile, CodeFile, 1},
    {"unresolved static function meets the definition", UnresolvedFunctionStatic, FunctionStatic, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"static object meets its unresolved form", ObjectGlobalStatic, UnresolvedObjectGlobalStatic, nullptr, nullptr, false, CodeFile, CodeFile, 1},
    {"unresolved static object meets the definition", UnresolvedObjectGlobalStatic, ObjectGlobalStatic, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"static function meets unknown function of a header", FunctionStatic, UnknownFunction, nullptr, nullptr, false, HeaderFile, CodeFile, 1},
    {"static function meets unknown function of a source", FunctionStatic, UnknownFunction, nullptr, nullptr, false, CodeFile, CodeFile, 0},
    {"unknown function of a header meets static function", UnknownFunction, FunctionStatic, nullptr, nullptr, false, CodeFile, HeaderFile, 2},
    {"unknown object meets a function", UnknownObject, Function, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"function meets an unknown object", Function, UnknownObject, nullptr, nullptr, false, CodeFile, CodeFile, 1},
    {"unknown object meets unresolved function", UnknownObject, UnresolvedFunction, nullptr, nullptr, false, CodeFile, CodeFile, 0},
    {"global function meets static function", Function, FunctionStatic, nullptr, nullptr, false, CodeFile, CodeFile, 0},
    {"member function meets non-member", PublicMemberFunction, UnresolvedFunction, nullptr, nullptr, false, CodeFile, CodeFile, 0},
    {"member class meets unknown class", UnknownClass, PublicMemberClass, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"different long names", UnresolvedFunction, Function, nullptr, nullptr, false, CodeFile, CodeFile, 0, "f", "g"},
    {"typedefs of different types", Typedef, Typedef, nullptr, nullptr, false, CodeFile, CodeFile, 0, "t", "t", "int", "long"},
    {"typedefs of one type", Typedef, Typedef, nullptr, nullptr, false, CodeFile, CodeFile, 2, "t", "t", "int", "int"},
    {"namespaces", Namespace, Namespace, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"two definitions stay apart", Function, Function, nullptr, nullptr, false, CodeFile, CodeFile, 0},
    {"source macros", Macro, Macro, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"project macro and source macro", MacroProject, Macro, nullptr, nullptr, false, CodeFile, CodeFile, 0},
    {"header files", HeaderFile, HeaderFile, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"unknown without part", UnknownFunction, Function, nullptr, "x", false, CodeFile, CodeFile, 2},
    {"unknown with other part", UnknownFunction, Function, "y", "x", false, CodeFile, CodeFile, 0},
    {"definition meets unknown", Function, UnknownFunction, "x", nullptr, false, CodeFile, CodeFile, 1},
    {"declaration meets definition", UnresolvedFunction, Function, nullptr, nullptr, false, CodeFile, CodeFile, 2},
    {"declaration with part meets bare definition", UnresolvedFunction, Function, "x", nullptr, false, CodeFile, CodeFile, 2},
    {"declarations with different parts", UnresolvedFunction, UnresolvedFunction, "x", nullptr, false, CodeFile, CodeFile, 0},
    {"declarations with other parts", UnresolvedFunction, Function, "x", "y", false, CodeFile, CodeFile, 0},
    {"definition meets declaration", Function, UnresolvedFunction, nullptr, nullptr, false, CodeFile, CodeFile, 1},
    {"bare definition meets declaration with part", Function, UnresolvedFunction, nullptr, "x", false, CodeFile, CodeFile, 1},
    {"definition with part meets other declaration", Function, UnresolvedFunction, "x", "y", false, CodeFile, CodeFile, 0},
};

// Two files with their own records merged, and one record in each.
struct Records {
    // Each file has its own record, and each own record belongs to an entity that lists it. n and
    // e are the records under test.
    KdbFile files[2];
    KdbFEntity own[2];
    KdbEntity ownEntity[2];
    KdbFEntity n, e;

    // files[0] holds n, and e shares files[0] only when sameFile is set. Pointers in n, e and own
    // point into this object's own arrays, so a copy of Records would still point into the
    // original.
    Records(const Case& c) {
        const int fileKinds[2] = {c.nFileKind, c.eFileKind};
        for (int i = 0; i < 2; i++) {
            own[i].file = &files[i];
            own[i].kind = fileKinds[i];
            own[i].entity = &ownEntity[i];
            ownEntity[i].records.push_back(&own[i]);
            files[i].own = &own[i];
        }
        n = Record(&files[0], c.nKind, c.nLong, c.nUnique, c.nType);
        e = Record(&files[c.sameFile ? 0 : 1], c.eKind, c.eLong, c.eUnique, c.eType);
    }
    // name and longname get the same text, and every other field keeps its default.
    static KdbFEntity Record(KdbFile* file, int kind, const char* longname, const char* unique,
                             const char* type) {
        KdbFEntity record;
        record.file = file;
        record.kind = kind;
        record.name = longname;
        record.longname = longname;
        record.uniquename = unique;
        record.type = type;
        return record;
    }
};

class Match : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        langInstall();
        kdb_kInit();
    }
};

TEST_F(Match, CPairingSteps) {
    for (const Case& c : kCases) {
        Records r(c);
        // Fresh records are built for each row, since a match can change a record's kind, as the
        // next test shows.
        EXPECT_EQ(cEntitiesMatch(&r.n, &r.e), c.expected) << c.what;
    }
    // A null pair yields 0.
    EXPECT_EQ(cEntitiesMatch(nullptr, nullptr), 0);
}

// With the code file first, the result is 1 and n becomes a header file. In the reverse order the
// result is 2 and e becomes the header.
TEST_F(Match, CodeFileMergedWithIncludedHeaderBecomesHeader) {
    for (int unknown : {UnknownHeader, UnresolvedHeader}) {
        Case c{"", CodeFile, unknown, nullptr, nullptr, false, CodeFile, CodeFile, 1};
        Records r(c);
        EXPECT_EQ(cEntitiesMatch(&r.n, &r.e), 1);
        EXPECT_EQ(r.n.kind, HeaderFile);
        Records back(Case{"", unknown, CodeFile, nullptr, nullptr, false, CodeFile, CodeFile, 2});
        EXPECT_EQ(cEntitiesMatch(&back.n, &back.e), 2);
        EXPECT_EQ(back.e.kind, HeaderFile);
    }
}

// A global kind of a filter, resolved or not.
int KindOf(const char* filter, bool unresolved) {
    KdbKindList* list = kdbKindListParse(filter);
    int found = 0;
    for (int i = 0; list && i < list->count && !found; i++)
        if (kdb_kIsGlobal(list->ids[i]) && (kdb_kIsUnresolved(list->ids[i]) != 0) == unresolved)
            found = list->ids[i];
    kdbKindListFree(list);
    return found;
}

TEST_F(Match, NameRuleOfOtherLanguages) {
    struct Lang {
        int (*match)(KdbFEntity*, KdbFEntity*);
        const char* kinds;
        bool ignoresCase;
    };
    // C# is the only language in this table whose match respects case.
    const Lang langs[] = {
        {adaEntitiesMatch, "ada procedure", true}, {ftnEntitiesMatch, "fortran subroutine", true},
        {pasEntitiesMatch, "pascal procedure", true}, {javaEntitiesMatch, "java method", true},
        {csEntitiesMatch, "c# method", false},
    };
    for (const Lang& lang : langs) {
        const int resolved = KindOf(lang.kinds, false);
        const int unresolved = KindOf(lang.kinds, true);
        ASSERT_NE(resolved, 0) << lang.kinds;
        KdbFile file;
        // Both records lie in one file. Only the case of the long and unique names differs at
        // first.
        KdbFEntity n = Records::Record(&file, resolved, "Pkg.Run", "U1", nullptr);
        KdbFEntity e = Records::Record(&file, resolved, "pkg.run", "u1", nullptr);
        EXPECT_EQ(lang.match(&n, &e), lang.ignoresCase ? 1 : 0) << lang.kinds;
        e.longname = "Pkg.Run";
        e.uniquename = "U1";
        // With equal long and unique names, every language matches with 1.
        EXPECT_EQ(lang.match(&n, &e), 1) << lang.kinds;
        e.uniquename = nullptr;
        // A missing unique name on one side blocks the match, and so does a different unique name.
        EXPECT_EQ(lang.match(&n, &e), 0) << "no unique part: " << lang.kinds;
        e.uniquename = "U2";
        EXPECT_EQ(lang.match(&n, &e), 0) << lang.kinds;
        // Only filters that have an unresolved kind run this step, and making n unresolved turns
        // the result into 2.
        if (unresolved) {
            e.uniquename = "U1";
            n.kind = unresolved;
            EXPECT_EQ(lang.match(&n, &e), 2) << "unresolved goes last: " << lang.kinds;
        }
    }
}

}  // namespace
