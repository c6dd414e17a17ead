// Parameter texts of subprograms, read back from real databases of Pascal
// and Ada written through the analysis writer.
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_params.h"
#include "lang/lang_profiles.h"
#include "util/memory/mem.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The kind whose long name is exactly the text.
int Kind(const char* longname) {
    // Entity kinds are searched first, then reference kinds, and the search stops at the first
    // exact match; 0 means no kind has that long name.
    int found = 0;
    for (int pass = 0; pass < 2 && !found; pass++) {
        int* ids = nullptr;
        const int count = pass == 0 ? kdb_kListEntity(&ids) : kdb_kListReference(&ids);
        for (int i = 0; i < count && !found; i++)
            if (std::strcmp(kdbKindLongname(ids[i]), longname) == 0)
                found = ids[i];
        // Each pass frees its own id list before the next pass or the return.
        memFree(ids, "test");
    }
    return found;
}

class Params : public ::testing::Test {
protected:
    // Every test gets installed languages, initialised kinds and its own temporary directory,
    // which mkdtemp creates from the XXXXXX pattern.
    void SetUp() override {
        langInstall();
        kdb_kInit();
        char tmpl[] = "/tmp/kdbpar.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // The file database is closed before the database that holds it, and only when a database is
    // open, since a test may fail before opening one.
    void TearDown() override {
        if (KdbDb* db = kdb_dbCurrent()) {
            kdb_fDbClose(db->current->fdb);
            kdb_dbClose(db);
        }
        std::filesystem::remove_all(dir_);
    }
    // Creates the database for the language's data version, opens it, loads its entities and
    // begins an update; callers must end the update with kdb_fUpdateEnd before reading entities
    // back.
    KdbFdb* Create(int dialect, int language) {
        const std::string db = dir_ + "/p.kdb";
        EXPECT_EQ(kdb_sDbCreateSL(db.c_str(), static_cast<int>(kdb_fDataVersionOfLanguage(language)),
                                  dialect), 0);
        EXPECT_EQ(kdb_dbOpen(db.c_str(), 0, 0), 0);
        KdbFdb* fdb = kdb_dbCurrentState()->fdb;
        EXPECT_EQ(kdb_fDbLoadEntities(fdb), 0);
        EXPECT_EQ(kdb_fUpdateBegin(fdb), 0);
        return fdb;
    }
    // A linear search of the whole entity list that returns the first entity with that exact name,
    // or null.
    KdbEntity* Named(const char* name) {
        KdbEntity** all = nullptr;
        int count = 0;
        kdb_elList(&all, &count);
        for (int i = 0; i < count; i++)
            if (std::strcmp(kdb_eName(all[i]), name) == 0)
                return all[i];
        return nullptr;
    }
    static std::string Text(KdbEntity* entity, const void* names) {
        const char* text = nullptr;
        // "(none)" stands for both a zero result and a null text; a non-null names argument asks
        // for parameter names as well as types.
        return kdb_eParameters(entity, &text, names) && text ? text : "(none)";
    }

    std::string dir_;
};

TEST_F(Params, PascalListsOutputParametersAfterTheColon) {
    KdbFdb* fdb = Create(12, KDB_LANG_PASCAL);
    const int define = Kind("Pascal Define");
    KdbWEntity* file = kdbWriteFileBegin((dir_ + "/m.pas").c_str(), nullptr, Kind("Pascal File"), 12, nullptr);
    KdbWEntity* fn = kdbWriteEntity("F", "M.F", nullptr, "Integer", Kind("Pascal Routine Function Global"), nullptr);
    KdbWEntity* none = kdbWriteEntity("P", "M.P", nullptr, nullptr, Kind("Pascal Routine Procedure Global"), nullptr);
    kdbWriteReference(file, fn, define, 1, 1, nullptr, 0);
    kdbWriteReference(file, none, define, 9, 1, nullptr, 0);
    struct {
        const char *name, *type, *kind;
    } params[] = {{"a", "Integer", "Pascal Parameter Value Local"},
                  {"b", "Integer", "Pascal Parameter Value Local"},
                  {"c", "Real", "Pascal Parameter Var Local"},
                  {"g", "Fn", "Pascal Parameter Function Local"}};
    // The columns rise from 10, so the parameters are defined in the order a, b, c, g.
    int column = 10;
    for (const auto& p : params) {
        KdbWEntity* e = kdbWriteEntity(p.name, p.name, nullptr, p.type, Kind(p.kind), fn);
        kdbWriteReference(fn, e, define, 1, column++, nullptr, 0);
    }
    EXPECT_EQ(kdbWriteFileEnd(), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);

    // The var parameter c goes after the colon, while value and function parameters stay before it
    // in definition order.
    EXPECT_EQ(Text(Named("F"), nullptr), "Integer,Integer,Fn: Real");
    EXPECT_EQ(Text(Named("F"), "names"), "a Integer,b Integer,g Fn: c Real");
    // A procedure without parameters still yields the bare colon.
    EXPECT_EQ(Text(Named("P"), nullptr), ":");
    EXPECT_EQ(Text(Named("a"), nullptr), "(none)") << "not a subprogram";
}

TEST_F(Params, AdaListsEachParameterOnce) {
    KdbFdb* fdb = Create(2, KDB_LANG_ADA);
    const int declare = Kind("Ada Declare");
    KdbWEntity* file = kdbWriteFileBegin((dir_ + "/p.adb").c_str(), nullptr, Kind("Ada File"), 2, nullptr);
    KdbWEntity* proc = kdbWriteEntity("Run", "Pkg.Run", nullptr, nullptr, Kind("Ada Procedure"), nullptr);
    kdbWriteReference(file, proc, declare, 1, 1, nullptr, 0);
    KdbWEntity* x = kdbWriteEntity("X", "Pkg.Run.X", nullptr, "T1", Kind("Ada Parameter"), proc);
    KdbWEntity* y = kdbWriteEntity("Y", "Pkg.Run.Y", nullptr, "T2", Kind("Ada Parameter"), proc);
    kdbWriteReference(proc, x, declare, 1, 10, nullptr, 0);
    kdbWriteReference(proc, y, declare, 1, 14, nullptr, 0);
    // A second declare reference to X must not repeat it in the list.
    kdbWriteReference(proc, x, declare, 3, 10, nullptr, 0);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);

    // Ada joins parameters with ';' and, with names, writes each as "name: type".
    EXPECT_EQ(Text(Named("Run"), nullptr), "T1;T2");
    EXPECT_EQ(Text(Named("Run"), "names"), "X: T1;Y: T2");
}

TEST(WriterContext, Accessors) {
    // Both accessors give null for a null context.
    EXPECT_EQ(wfileName(nullptr), nullptr);
    EXPECT_EQ(wfileEntityTable(nullptr), nullptr);
    KdbWEntity* own = kdbWriteFileBegin("/src/x.c", nullptr, 260, 5, nullptr);
    kdbWriteEntity("f", "f", nullptr, nullptr, 263, nullptr);
    EXPECT_STREQ(wfileName(kdb_wCurrent()), "/src/x.c");
    // The entity table of the context is the file entity returned by kdbWriteFileBegin.
    EXPECT_EQ(wfileEntityTable(kdb_wCurrent()), own);
    kdbWriteFileEnd();
}

}  // namespace
