// Unique names per language, the C name markers and their shortening, the
// writer's shortening of long unique parts, display case and simple names.
// Records are linked in memory, without a database file.
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_name.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_names.h"
#include "lang/lang_profiles.h"
#include "util/text/md5.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// The first kind of a filter that is neither unknown nor unresolved.
int KindOf(const char* filter) {
    KdbKindList* list = kdbKindListParse(filter);
    int found = 0;
    // A null list skips the loop, so a filter that does not parse gives 0, the value the callers
    // read as "no kind" (see the ASSERT_TRUE in the language loop).
    for (int i = 0; list && i < list->count && !found; i++)
        if (!kdb_kIsUnknown(list->ids[i]) && !kdb_kIsUnresolved(list->ids[i]))
            found = list->ids[i];
    // The list is freed only after the loop; the kind is a plain int, so it stays valid after the
    // free.
    kdbKindListFree(list);
    return found;
}

// Builds records in memory and links them straight into the entity index, so each test sees
// entities, rings and unique names without any database file.
class Names : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any test parses a kind filter through KindOf.
    static void SetUpTestSuite() {
        langInstall();
        kdb_kInit();
    }
    // Each test starts from an empty index with loading begun, so the records it links are the
    // only entities present.
    void SetUp() override {
        kdb_eFreeAll();
        kdb_eLoadBegin();
    }
    // Runs before the fixture's deques are destroyed, so the entities are freed while the records
    // they were linked from still exist.
    void TearDown() override { kdb_eFreeAll(); }

    // Files live in a deque because emplace_back keeps earlier elements in place, and records keep
    // pointers to their file.
    KdbFile* File(const char* abs) {
        KdbFile& file = files_.emplace_back();
        file.absName = abs;
        return &file;
    }
    // The record is filled from the arguments and linked at once; the optional unique part, parent
    // and type stay null unless given.
    KdbFEntity* Record(KdbFile* file, int kind, const char* name, const char* longname,
                       const char* unique = nullptr, KdbFEntity* parent = nullptr,
                       const char* type = nullptr) {
        KdbFEntity& r = records_.emplace_back();
        r.file = file;
        r.kind = kind;
        r.name = name;
        r.longname = longname;
        r.uniquename = unique;
        r.parent = parent;
        r.type = type;
        // The first record made for a file becomes its own record, so tests create the file record
        // before anything else in that file.
        if (!file->own)
            file->own = &r;
        // Linking comes last, after every field is set, because it reads the record to build or
        // find its entity.
        kdb_eLink(&r);
        return &r;
    }

    std::deque<KdbFile> files_;
    // Deque storage keeps each record at a fixed address while more are added, which file->own and
    // the parent pointers of later records need.
    std::deque<KdbFEntity> records_;
};

TEST_F(Names, UniqueNameLeadsBackToTheEntityInEveryLanguage) {
    struct Lang {
        char letter;
        // The letter is the expected first character of every unique name built for this language.
        const char *file, *routine, *parameter;
    };
    const Lang langs[] = {
        {'a', "ada file", "ada procedure", "ada parameter"},
        {'c', "c code file", "c function ~static ~member", "c parameter ~unnamed"},
        {'s', "c# file", "c# method", "c# parameter"},
        {'f', "fortran file", "fortran subroutine", "fortran dummy argument"},
        {'j', "java file", "java method", "java parameter"},
        {'v', "jovial file", "jovial subroutine", "jovial parameter in"},
        {'p', "pascal file", "pascal procedure", "pascal parameter value"},
        {'l', "plm file", "plm procedure", "plm parameter"},
    };
    // Each language gets a fresh index, because the freeAll and loadBegin pair at the loop's end
    // clears the previous language's entities.
    for (const Lang& lang : langs) {
        SCOPED_TRACE(lang.file);
        const int fileKind = KindOf(lang.file), routineKind = KindOf(lang.routine),
                  parameterKind = KindOf(lang.parameter);
        // KindOf returns 0 when a filter names no known kind, so this stops the language before
        // any record is built.
        ASSERT_TRUE(fileKind && routineKind && parameterKind);
        KdbFile* file = File("/src/unit.x");
        KdbFEntity* own = Record(file, fileKind, "unit.x", "/src/unit.x");
        KdbFEntity* run = Record(file, routineKind, "Run", "Pkg.Run", "U1");
        KdbFEntity* plain = Record(file, routineKind, "Go", "Pkg.Go");
        // The parameter's name holds an '@', the character the built unique names use as a marker,
        // so the round trip must survive it inside a name.
        KdbFEntity* param = Record(file, parameterKind, "a@b", "Pkg.Run.a@b", nullptr, run, "int");
        for (KdbFEntity* record : {own, run, plain, param}) {
            ASSERT_NE(record->entity, nullptr);
            const char* unique = kdb_eUniquename(record->entity);
            ASSERT_NE(unique, nullptr) << record->name;
            EXPECT_EQ(unique[0], lang.letter);
            // The lookup gets a copy of the text, so the match cannot rest on the returned pointer
            // itself.
            const std::string text = unique;
            EXPECT_EQ(kdb_eLookupUniquename(text.c_str()), record->entity) << text;
        }
        kdb_eFreeAll();
        kdb_eLoadBegin();
    }
    // A leading letter that belongs to no language and an empty string both find nothing.
    EXPECT_EQ(kdb_eLookupUniquename("zwhatever"), nullptr);
    EXPECT_EQ(kdb_eLookupUniquename(""), nullptr);
}

TEST_F(Names, BuiltUniqueNames) {
    KdbFile* file = File("/src/m.pas");
    KdbFEntity* proc = Record(file, KindOf("pascal procedure"), "Run", "M.Run", "X1");
    KdbFEntity* param = Record(file, KindOf("pascal parameter value"), "A", "M.Run.A", nullptr, proc);
    // Worked example: the name "A" becomes "a", "@L" joins the long name lower-cased ("m.run.a"),
    // and "@P" joins the parent's unique part "X1", which keeps its case.
    EXPECT_STREQ(pasEntityUniqueName(param), "a@Lm.run.a@PX1");
    KdbFEntity* bare = Record(file, KindOf("pascal procedure"), "Go", "M.Go");
    KdbFEntity* param2 = Record(file, KindOf("pascal parameter value"), "B", "M.Go.B", nullptr, bare);
    EXPECT_STREQ(pasEntityUniqueName(param2), "b@Lm.go.b") << "no @P without the parent's part";
    // Jovial keeps the case and doubles every '@' of the name and long name: "I@J" becomes "I@@J".
    KdbFEntity* sub = Record(file, KindOf("jovial subroutine"), "S", "S");
    KdbFEntity* in = Record(file, KindOf("jovial parameter in"), "I@J", "S.I@J", nullptr, sub);
    EXPECT_STREQ(jovEntityUniqueName(in), "I@@J@LS.I@@J@P") << "bare @P, '@' doubled";
    // The file record's part is empty before "@L", so only its path follows the marker.
    EXPECT_STREQ(ftnEntityUniqueName(Record(file, KindOf("fortran file"), "F.f", "/src/F.f")),
                 "@L/src/F.f");
    // Ada keeps its resolve name lower-cased; Java keeps the case.
    KdbFEntity* ada = Record(file, KindOf("ada procedure"), "Run", "Pkg.Run", "U1");
    KdbFEntity* java = Record(file, KindOf("java method"), "Run", "Pkg.Run", "U1");
    EXPECT_STREQ(adaEntityUniqueName(ada), "pkg.run@u1");
    EXPECT_STREQ(javaEntityUniqueName(java), "Pkg.Run@U1");
}

TEST_F(Names, CMarkersAndHashing) {
    KdbFile* file = File("/src/a.c");
    // Kept apart because it is the parent of the "p" case below.
    KdbFEntity* fn = Record(file, 263, "f", "f");
    struct Case {
        KdbFEntity* record;
        const char* expected;
    };
    // The marker after '@' depends on the kind number, on a unique part ("@E") and on a type
    // ("@Y"); a parent adds "@P" and the parent's own text.
    const Case cases[] = {
        {Record(file, 260, "a.c", "/src/a.c"), "/src/a.c"},
        {fn, "f"},                                                    // plain
        {Record(file, 263, "g", "g", "u"), "g@Eu@X"},
        {Record(file, 266, "s", "s"), "s@X"},
        {Record(file, 259, "K", "K"), "K@T"},
        {Record(file, 272, "N", "N"), "N@N"},
        {Record(file, 274, "v", "v"), "v@O"},
        {Record(file, 273, "w", "w"), "w"},                           // plain global object
        {Record(file, 269, "M", "M", nullptr, nullptr, "1"), "M@M@Y1"},
        {Record(file, 324, "T", "T", nullptr, nullptr, "int"), "T@T@Yint"},
        {Record(file, 277, "p", "p", nullptr, fn), "p@O@Pf"},
        {Record(file, 266, "abcdefghijklmno", "abcdefghijklmno"), "abcdefghijklmno@X"},  // 17
    };
    // The last case is 17 characters with its marker and is still returned whole.
    for (const Case& c : cases)
        EXPECT_STREQ(cEntityResolvename(c.record), c.expected) << c.record->name;
    // 18 characters and not plain: '#' and 16 digits of the digest.
    KdbFEntity* longer = Record(file, 266, "abcdefghijklmnop", "abcdefghijklmnop");
    // md5Hex with 8 gives 16 hex digits, so the shortened text is 17 characters, one less than the
    // 18 of the full text.
    EXPECT_EQ(std::string(cEntityResolvename(longer)), "#" + md5Hex("abcdefghijklmnop@X", 8));
    // A plain name is never shortened.
    KdbFEntity* plainLong = Record(file, 263, "a_very_long_global_function", "a_very_long_global_function");
    EXPECT_STREQ(cEntityResolvename(plainLong), "a_very_long_global_function");
    // With hashing switched off the full 18 characters come back for the same record.
    cEntitySetNameHashing(0);
    EXPECT_STREQ(cEntityResolvename(longer), "abcdefghijklmnop@X");
    // Switched back on, so later tests see the hashing this test found active.
    cEntitySetNameHashing(1);
}

TEST_F(Names, GlobalFunctionsOfTwoFilesAndMain) {
    KdbFile* a = File("/src/a.c");
    KdbFile* b = File("/src/b.c");
    Record(a, 260, "a.c", "/src/a.c");
    Record(b, 260, "b.c", "/src/b.c");
    KdbFEntity* ga = Record(a, 263, "g", "g");
    KdbFEntity* gb = Record(b, 263, "g", "g");
    // Two files defining the same name give two entities, not one shared entity.
    ASSERT_NE(ga->entity, gb->entity) << "two definitions stay apart";
    EXPECT_EQ(ga->entity->ring, gb->entity) << "sharing one ring";
    EXPECT_EQ(kdb_etTableLookup("g"), ga->entity) << "the table points at the first";
    const std::string ua = kdb_eUniquename(ga->entity), ub = kdb_eUniquename(gb->entity);
    // The unique name of the global function carries its file, which keeps the two definitions
    // apart.
    EXPECT_EQ(ua, "cg@file=/src/a.c");
    EXPECT_EQ(kdb_eLookupUniquename(ua.c_str()), ga->entity);
    EXPECT_EQ(kdb_eLookupUniquename(ub.c_str()), gb->entity);
    KdbEntity** overloads = nullptr;
    // Each definition counts the other members of its ring as overloads: one here.
    ASSERT_EQ(kdb_eOverloads(ga->entity, &overloads), 1);
    EXPECT_EQ(overloads[0], gb->entity);

    KdbFEntity* ma = Record(a, 263, "main", "main");
    Record(b, 263, "main", "main");
    // Both files define main as well, yet main reports no overloads.
    EXPECT_EQ(kdb_eOverloads(ma->entity, &overloads), 0) << "main never overloads";

    // Removing the first of the ring moves the table to the next member.
    KdbEntity* second = gb->entity;
    // After removal the second entity is the only member left, so its ring points to itself and it
    // has no overloads.
    kdb_eFEntityRemove(ga, ga->entity);
    EXPECT_EQ(kdb_etTableLookup("g"), second);
    EXPECT_EQ(second->ring, second);
    EXPECT_EQ(kdb_eOverloads(second, &overloads), 0);
}

TEST_F(Names, IndexGrowsByAQuarter) {
    KdbFile* file = File("/src/big.c");
    // The records keep the name pointers, so the strings live in a deque whose elements never
    // move.
    std::deque<std::string> names;
    for (int i = 0; i < 999; i++) {
        const char* name = names.emplace_back("s" + std::to_string(i)).c_str();
        Record(file, 266, name, name);
    }
    // 999 records fit the first capacity of 1000.
    EXPECT_EQ(kdb_elListCapacity(), 1000);
    Record(file, 266, "s999", "s999");
    // The 1000th record grows the index by a quarter: 1000 + 1000 / 4 = 1250.
    EXPECT_EQ(kdb_elListCapacity(), 1250);
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    EXPECT_EQ(count, 1000);
    // The list is closed by a null after the last entity.
    EXPECT_EQ(all[count], nullptr);
    // Lookup ids start at 1: id 1000 is the last entry all[999], while 0 and 1001 find nothing.
    EXPECT_EQ(kdb_elListLookup(1000), all[999]);
    EXPECT_EQ(kdb_elListLookup(1001), nullptr);
    EXPECT_EQ(kdb_elListLookup(0), nullptr);
}

TEST_F(Names, WriterShortensLongUniqueParts) {
    // No database is needed to collect a file; without a pass nothing is stored.
    kdbWriteFileBegin("/src/p.adb", nullptr, KindOf("ada file"), 1, nullptr);
    KdbWContext* context = kdb_wCurrent();
    ASSERT_NE(context, nullptr);
    const int kind = KindOf("ada procedure");
    // A unique part of 15 characters is stored unchanged.
    KdbWEntity* kept = kdbWriteEntity("Run", "Pkg.Run", "ABCDEFGHIJKLMNO", nullptr, kind, nullptr);
    KdbWEntity* cut = kdbWriteEntity("Run", "Pkg.Run", "ABCDEFGHIJKLMNOP", nullptr, kind, nullptr);
    EXPECT_STREQ(context->file.strings.Lookup(kept->uniquename), "ABCDEFGHIJKLMNO");
    // At 16 characters the part becomes 16 hex digits of the lower-cased long name joined to the
    // lower-cased unique part: "pkg.run" + "abcdefghijklmnop".
    EXPECT_EQ(std::string(context->file.strings.Lookup(cut->uniquename)),
              md5Hex("pkg.runabcdefghijklmnop", 8));
    kdbWriteFileEnd();

    kdbWriteFileBegin("/src/P.java", nullptr, KindOf("java file"), 10, nullptr);
    context = kdb_wCurrent();
    KdbWEntity* java = kdbWriteEntity("m", nullptr, "ABCDEFGHIJKLMNOP", nullptr,
                                      KindOf("java method"), nullptr);
    // Java keeps the case in the hashed text, and with no long name the name "m" comes first.
    EXPECT_EQ(std::string(context->file.strings.Lookup(java->uniquename)),
              md5Hex("mABCDEFGHIJKLMNOP", 8)) << "the name stands in for a missing long name";
    kdbWriteFileEnd();
    // Ending the file leaves no current writer context.
    EXPECT_EQ(kdb_wCurrent(), nullptr);
}

TEST_F(Names, DisplayCase) {
    const struct {
        int code;
        const char* in;
        const char* out;
    } cases[] = {
        {1, "MY_NAME.FIELD_X", "MY_NAME.FIELD_X"}, {2, "my_name", "MY_NAME"},
        {3, "MY_Name", "my_name"},                 {4, "MY_NAME.FIELD_X", "My_name.Field_x"},
        {5, "MY_NAME.FIELD_X", "My_Name.Field_X"}, {4, "(a, b)", "(A, B)"},
        {5, "abc_def", "Abc_Def"},                 {4, "abc_def", "Abc_def"},
        {9, "abc", "abc"},                         {4, "12_3", "12_3"},
    };
    // Worked examples: code 2 upper-cases, code 3 lower-cases, code 4 capitalises after '.', '('
    // and ' ' but not after '_', code 5 also after '_', while codes 1 and 9 leave the text alone
    // and digits never change.
    for (const auto& c : cases) {
        std::string text = c.in;
        adaApplyDisplayCase(c.code, text.data());
        EXPECT_EQ(text, c.out) << c.code << " " << c.in;
    }
    // A setting maps to a display case per language: 0 gives 1 for Ada but 5 for Pascal.
    EXPECT_EQ(langDisplayCaseOfSetting(KDB_LANG_ADA, 0), 1);
    EXPECT_EQ(langDisplayCaseOfSetting(KDB_LANG_ADA, 4), 5);
    EXPECT_EQ(langDisplayCaseOfSetting(KDB_LANG_PASCAL, 0), 5);
    EXPECT_EQ(langDisplayCaseOfSetting(KDB_LANG_FORTRAN, 3), 3);

    // Records are rewritten; file records never.
    ftnDisplayCaseInit(2);
    KdbFile* file = File("/src/a.f");
    // Records on the stack, never linked, are enough here: applying the display case reads and
    // rewrites only the record passed in.
    KdbFEntity own;
    own.file = file;
    own.kind = KindOf("fortran file");
    own.name = own.longname = "a.f";
    ftnEntityApplyDisplayCase(&own);
    EXPECT_STREQ(own.name, "a.f");
    KdbFEntity sub;
    sub.file = file;
    sub.kind = KindOf("fortran subroutine");
    sub.name = "run";
    sub.longname = "mod.run";
    sub.type = nullptr;
    ftnEntityApplyDisplayCase(&sub);
    EXPECT_STREQ(sub.name, "RUN");
    EXPECT_STREQ(sub.longname, "MOD.RUN");
    // After init with 0 the Fortran display case reads 1.
    ftnDisplayCaseInit(0);
    EXPECT_EQ(langDisplayCase(KDB_LANG_FORTRAN), 1);
}

TEST_F(Names, JavaSimpleNames) {
    KdbFile* file = File("/src/A.java");
    KdbFEntity* method = Record(file, KindOf("java method"), "m", "lib.pkg.Cls.m");
    KdbFEntity* param = Record(file, KindOf("java parameter"), "arg", "lib.pkg.Cls.m.arg");
    // The simple name keeps the last two dotted parts: "java.lang.String" gives "lang.String".
    EXPECT_STREQ(javaEntitySimpleName(method->entity, "java.lang.String"), "lang.String");
    EXPECT_STREQ(javaEntitySimpleName(method->entity, "lib.pkg.Cls.m"), "Cls.m");
    EXPECT_STREQ(javaEntitySimpleName(method->entity, "m"), "m");
    // A single part comes back unchanged, and a leading dot is dropped.
    EXPECT_STREQ(javaEntitySimpleName(method->entity, ".m"), "m");
    // The rule depends on the kind: the parameter keeps only its last part, while the method keeps
    // two.
    EXPECT_STREQ(kdb_eSimpleName(param->entity), "arg");
    EXPECT_STREQ(kdb_eSimpleName(method->entity), "Cls.m");
}

TEST(CNames, OperatorsConstructorsDestructors) {
    // "operator" must be followed by a symbol, with or without a space; a letter or '_' after it
    // makes an ordinary name.
    EXPECT_TRUE(cEntityIsOperatorName("operator+"));
    EXPECT_TRUE(cEntityIsOperatorName("operator +"));
    EXPECT_FALSE(cEntityIsOperatorName("operator_x"));
    EXPECT_FALSE(cEntityIsOperatorName("operatorx"));
    // A null name is simply not an operator.
    EXPECT_FALSE(cEntityIsOperatorName(nullptr));
}

}  // namespace
