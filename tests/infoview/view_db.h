// A C++ database for view tests: made in a temporary directory, written
// through the analysis writer by the test and left open and current until
// the test ends.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "infoview/infoview.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"

class ViewDbTest : public ::testing::Test {
protected:
    static constexpr int kDialectCpp = 5;

    // Creates the database of the dialect (language code: 5 C++, 6 C#, 8
    // Fortran 90, 10 Java, 11 Jovial, 13 PL/M) and runs write
    // (kdbWriteFileBegin ... kdbWriteFileEnd of each file) inside one update
    // of its file records.
    void CreateDb(const std::function<void()>& write, int dialect = kDialectCpp) {
        langInstall();
        kdb_kInit();
        infoRegisterViews();
        char tmpl[] = "/tmp/infoview.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const std::string db = dir_ + "/p.kdc";
        ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), kdb_fDataVersionOfLanguage(LanguageBit(dialect)), dialect),
                  0);
        ASSERT_EQ(kdb_dbOpen(db.c_str(), 0, 0), 0);
        KdbFdb* fdb = kdb_dbCurrentState()->fdb;
        ASSERT_EQ(kdb_fDbLoadEntities(fdb), 0);
        ASSERT_EQ(kdb_fUpdateBegin(fdb), 0);
        write();
        ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);
    }
    // The language bit of a dialect (language code).
    static int LanguageBit(int dialect) {
        static const int kBits[] = {0, 1, 1, 1, 2, 2, 4, 8, 8, 8, 16, 32, 64, 128};
        return dialect > 0 && dialect < 14 ? kBits[dialect] : 0;
    }
    void TearDown() override {
        if (KdbDb* db = kdb_dbCurrent()) {
            kdb_fDbClose(db->current->fdb);
            kdb_dbClose(db);
        }
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // The entity of that long name, else of that short name.
    static KdbEntity* Find(const std::string& name) {
        KdbEntity** all = nullptr;
        int count = 0;
        kdb_elList(&all, &count);
        for (auto* get : {kdbEntityLongname, kdbEntityName})
            for (int i = 0; i < count; ++i)
                if (const char* text = get(all[i]); text && name == text) return all[i];
        return nullptr;
    }
    std::string dir_;
};
