// Entities merged from the files of a real database: written through the
// analysis writer, stored in an analysis pass, linked, and loaded again
// after the database is reopened.
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_name.h"
#include "kdb/write/kdb_raw.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"
#include "lexer_support.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// C kinds used below.
constexpr int kCodeFile = 260, kHeaderFile = 267, kFunction = 263, kFunctionStatic = 266;
constexpr int kUnresolvedFunction = 358, kParameter = 277, kGlobalObject = 273;
constexpr int kCall = 519, kCallby = 520, kDeclare = 527, kDefine = 533, kDefinein = 534;
constexpr int kC = 5;   // dialect: C++

// The database fixture of the lexer tests: an empty C++ database on disk,
// opened with its file records loaded.
class EntityTest : public lexertest::DbTest {
protected:
    // f.h declares f; a.c defines f and main, and main calls f.
    void WriteProgram() {
        ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
        KdbWEntity* h = kdbWriteFileBegin(Path("f.h").c_str(), nullptr, kHeaderFile, kC, nullptr);
        KdbWEntity* decl = kdbWriteEntity("f", "f", nullptr, "int", kUnresolvedFunction, nullptr);
        kdbWriteReference(h, decl, kDeclare, 1, 4, nullptr, 0);
        EXPECT_EQ(kdbWriteFileEnd(), 0);

        KdbWEntity* a = kdbWriteFileBegin(Path("a.c").c_str(), nullptr, kCodeFile, kC, nullptr);
        KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", kFunction, nullptr);
        KdbWEntity* n = kdbWriteEntity("n", "n", nullptr, "int", kParameter, f);
        KdbWEntity* main = kdbWriteEntity("main", "main", nullptr, "int", kFunction, nullptr);
        kdbWriteReference(a, f, kDefine, 2, 4, nullptr, 0);
        kdbWriteReference(f, n, kDefine, 2, 10, nullptr, 0);
        kdbWriteReference(a, main, kDefine, 4, 4, nullptr, 0);
        kdbWriteReference(main, f, kCall, 5, 3, nullptr, 0);
        kdbWriteFreetext(f, 1, "mail@host @@ end");
        EXPECT_EQ(kdbWriteFileEnd(), 0);
        ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
    }

    // The merged program as seen after the link.
    void CheckProgram() {
        KdbEntity* f = Find("f", kFunction);
        KdbEntity* main = Find("main", kFunction);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(Find("f", kUnresolvedFunction), nullptr) << "declaration merged";
        ASSERT_EQ(f->records.size(), 2u);
        EXPECT_EQ(f->records[0]->file->name, Path("a.c")) << "definition is primary";
        EXPECT_EQ(f->records[1]->file->name, Path("f.h"));
        EXPECT_EQ(kdb_elListLookup(f->id), f);

        // The call is listed from both sides with inverse kinds.
        KdbReference** refs = nullptr;
        int count = 0;
        kdb_eRefs(main, &refs, &count);
        bool calls = false;
        for (int i = 0; i < count; i++)
            if (refs[i]->kind == kCall && refs[i]->entity == f && refs[i]->line == 5 &&
                refs[i]->column == 3 && refs[i]->scope == main)
                calls = true;
        EXPECT_TRUE(calls);
        EXPECT_EQ(refs[count], nullptr);
        kdb_eReferenceListFree(refs);

        kdb_eRefs(f, &refs, &count);
        int callby = 0, definein = 0, declarein = 0;
        for (int i = 0; i < count; i++) {
            if (refs[i]->kind == kCallby && refs[i]->entity == main)
                callby++;
            if (refs[i]->kind == kDefinein)
                definein++;
            if (refs[i]->kind == kdbKindInverse(kDeclare))
                declarein++;
        }
        EXPECT_EQ(callby, 1);
        EXPECT_EQ(definein, 1);
        EXPECT_EQ(declarein, 1) << "the header's reference is listed too";
        kdb_eReferenceListFree(refs);

        // The unique name leads back to the entity.
        const std::string unique = kdb_eUniquename(f);
        EXPECT_EQ(unique, "cf@file=" + Path("a.c"));
        EXPECT_EQ(kdb_eLookupUniquename(unique.c_str()), f);
        EXPECT_EQ(kdb_eLookupUniquename(kdb_eUniquename(main)), main);

        // Location, parameters and free text.
        KdbEntity* file = nullptr;
        int line = 0, column = 0;
        EXPECT_EQ(entityDefinein(f, &file, &line, &column), 0);
        EXPECT_EQ(kdb_eName(file), std::string("a.c"));
        EXPECT_EQ(line, 2);
        const char* params = nullptr;
        EXPECT_EQ(kdb_eParameters(f, &params, "names"), 1);
        EXPECT_STREQ(params, "int n");
        EXPECT_STREQ(kdb_eEntityFreetext(f, 1), "mail@host @@ end") << "comes back as written";
        EXPECT_EQ(kdb_eEntityFreetext(f, 2), nullptr);
    }
};

TEST_F(EntityTest, DeclarationAndDefinitionMergeAcrossFiles) {
    WriteProgram();
    CheckProgram();
    // The same entities come back from the stored blocks after a reopen.
    Close();
    Open();
    CheckProgram();
}

TEST_F(EntityTest, ReanalysedFileReplacesItsRecords) {
    WriteProgram();
    KdbEntity* f = Find("f", kFunction);
    ASSERT_NE(f, nullptr);
    // a.c analysed again without f: only the header's declaration is left.
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    kdbWriteFileBegin(Path("a.c").c_str(), nullptr, kCodeFile, kC, nullptr);
    kdbWriteEntity("main", "main", nullptr, "int", kFunction, nullptr);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
    EXPECT_EQ(Find("f", kFunction), nullptr);
    KdbEntity* decl = Find("f", kUnresolvedFunction);
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->records.size(), 1u);
    KdbEntity** all = nullptr;
    int count = 0;
    kdb_elList(&all, &count);
    for (int i = 0; i < count; i++)
        EXPECT_EQ(all[i]->id, i + 1) << "ids stay dense after removal";
    EXPECT_EQ(all[count], nullptr);
}

TEST_F(EntityTest, WriterChecksAndLimits) {
    // Nothing is written without a file in progress.
    EXPECT_EQ(kdbWriteEntity("x", "x", nullptr, nullptr, kFunction, nullptr), nullptr);
    EXPECT_EQ(kdb_wCurrent(), nullptr);

    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    KdbWEntity* a = kdbWriteFileBegin(Path("a.c").c_str(), nullptr, kCodeFile, kC, nullptr);
    KdbWContext* outer = kdb_wCurrent();
    ASSERT_NE(outer, nullptr);
    KdbWEntity* g1 = kdbWriteEntity("g", "g", nullptr, nullptr, kGlobalObject, nullptr);
    KdbWEntity* g2 = kdbWriteEntity("g", "g", "a-unique-part-of-20", nullptr, kGlobalObject, nullptr);
    EXPECT_EQ(g1->name, g2->name) << "one string, stored once";
    // C unique parts are kept whole, however long.
    EXPECT_STREQ(outer->file.strings.Lookup(g2->uniquename), "a-unique-part-of-20");
    kdbWriteReference(a, g1, kDefine, 3, 1, nullptr, 0);
    EXPECT_EQ(a->references.size(), 1u);
    EXPECT_EQ(g1->references.size(), 1u);
    EXPECT_EQ(g1->references[0].kind, kDefinein);
    kdbWriteMacroExpansion("BIG", std::string(1001, 'x').c_str(), 7, 1);

    // An include analysed on the way ends first; the outer file goes on.
    kdbWriteFileBegin(Path("inc.h").c_str(), nullptr, kHeaderFile, kC, nullptr);
    EXPECT_NE(kdb_wCurrent(), outer);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
    EXPECT_EQ(kdb_wCurrent(), outer);
    KdbWEntity* late = kdbWriteEntity("late", "late", nullptr, nullptr, kFunctionStatic, nullptr);
    EXPECT_EQ(late->index, 3);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
    EXPECT_EQ(kdb_wCurrent(), nullptr);
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);

    KdbFile* file = kdb_fFileLookupAbs(fdb_, Path("a.c").c_str());
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes;
    const uint8_t* section = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(kdb_rMacroSection(file, &section, &size));
    const std::string stored(reinterpret_cast<const char*>(section), size);
    EXPECT_NE(stored.find(std::string(997, 'x') + "..."), std::string::npos);
    EXPECT_EQ(stored.find(std::string(998, 'x')), std::string::npos);

    // Outside an analysis pass a file is encoded but not stored.
    kdbWriteFileBegin(Path("b.c").c_str(), nullptr, kCodeFile, kC, nullptr);
    EXPECT_EQ(kdbWriteFileEnd(), Kdb_DBUnableModify);
    EXPECT_EQ(kdb_fFileLookupAbs(fdb_, Path("b.c").c_str()), nullptr);
}

}  // namespace
