// A real database in a temporary directory with source files on disk, for
// the tests of the stored-file lexer, comment association and computed
// metrics.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <strings.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"
#include "util/memory/mem.h"

namespace lexertest {

// The id of an entity or reference kind by its long name.
inline int Kind(const char* longName) {
    // Searches the entity kinds first and then the reference kinds, comparing long names without
    // regard to case. Each list call fills a fresh id array, and that array is freed before the
    // next list call or the return.
    for (int (*list)(int**) : {kdb_kListEntity, kdb_kListReference}) {
        int* ids = nullptr;
        const int count = list(&ids);
        int found = 0;
        // The scan stops at the first match. A kind id of 0 reads as not found, which is why 0 is
        // also the failure result.
        for (int i = 0; i < count && !found; ++i)
            if (strcasecmp(kdbKindLongname(ids[i]), longName) == 0)
                found = ids[i];
        memFree(ids, "Kind");
        if (found)
            return found;
    }
    // When neither list has the name, a non-fatal failure is recorded and 0 is returned, so the
    // calling test keeps running with kind 0.
    ADD_FAILURE() << "no kind " << longName;
    return 0;
}

class DbTest : public ::testing::Test {
protected:
    // Languages and kinds are installed before the database is created. mkdtemp rewrites the X's
    // of tmpl in place, so tmpl then names the directory it created.
    void SetUp() override {
        langInstall();
        kdb_kInit();
        char tmpl[] = "/tmp/kwlexer.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        db_ = dir_ + "/p.kdc";
        // Creation must succeed before Open, which opens this database and loads its entities.
        ASSERT_EQ(kdb_sDbCreateSL(db_.c_str(), 0x130049, 5), 0);
        Open();
    }
    // Lexing is switched off before closing, and then the whole temporary directory is removed
    // with its files.
    void TearDown() override {
        kdbWriteSetLexing(0);
        Close();
        std::filesystem::remove_all(dir_);
    }
    void Open() {
        ASSERT_EQ(kdb_dbOpen(db_.c_str(), 0, 0), 0);
        // fdb_ is taken from the current state of the database just opened. Its entities are
        // loaded so that Find can list them.
        fdb_ = kdb_dbCurrentState()->fdb;
        ASSERT_EQ(kdb_fDbLoadEntities(fdb_), 0);
    }
    void Close() {
        // Does nothing when no database is current, but always clears fdb_. This lets Reopen call
        // it unconditionally.
        if (KdbDb* db = kdb_dbCurrent()) {
            kdb_fDbClose(db->current->fdb);
            kdb_dbClose(db);
        }
        fdb_ = nullptr;
    }
    void Reopen() {
        Close();
        Open();
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    // The text is written in binary mode, so CR LF pairs reach the disk unchanged. The stream is a
    // temporary, so it is flushed and closed at the end of the statement, before the path is
    // returned.
    std::string Source(const char* name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // Writes of entities, references and metrics go between Begin and End. Find sees them only
    // after End.
    void Begin() { ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0); }
    void End() { ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0); }

    // Linear, case-sensitive search over every entity name. Kind 0 accepts any kind, the first
    // match wins, and null means none was found.
    KdbEntity* Find(const char* name, int kind = 0) {
        KdbEntity** all = nullptr;
        int count = 0;
        kdb_elList(&all, &count);
        for (int i = 0; i < count; i++)
            if (std::strcmp(kdb_eName(all[i]), name) == 0 && (!kind || kdb_eKind(all[i]) == kind))
                return all[i];
        return nullptr;
    }

    std::string dir_, db_;
    KdbFdb* fdb_ = nullptr;
};

}  // namespace lexertest
