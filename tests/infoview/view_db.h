// A C++ database for view tests: made in a temporary directory, written
// through the analysis writer by the test and left open and current until
// the test ends.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/store/kdb_store.h"
#include "kdb/write/kdb_writer.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_proj.h"

// A source file of a fixture: its entities (each known by its long name),
// the references between them and free texts.
struct FixtureEnt {
    const char* longname;  // also the key of the entity in the fixture, as is
                           // the short name when no other entity has it
    const char* name;
    int kind;
    const char* type;
    const char* parent;
};
struct FixtureRef {
    const char* from;
    const char* to;
    int kind;
    int line;
};
struct FixtureText {
    const char* entity;
    int option;
    const char* text;
};
struct FixtureFile {
    const char* name;
    int kind;
    std::vector<FixtureEnt> entities;
    std::vector<FixtureRef> refs;
    std::vector<FixtureText> texts;
};

class ViewDbTest : public ::testing::Test {
protected:
    static constexpr int kDialectCpp = 5;

    // Creates the database of the dialect (language code: 5 C++, 6 C#, 8
    // Fortran 90, 10 Java, 11 Jovial, 13 PL/M, ...) and runs
    // write (kdbWriteFileBegin ... kdbWriteFileEnd of each file) inside one
    // update of its file records; version 0 is the language's data version.
    void CreateDb(const std::function<void()>& write, int dialect = kDialectCpp, int version = 0) {
        langInstall();
        kdb_kInit();
        infoRegisterViews();
        char tmpl[] = "/tmp/infoview.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const std::string db = dir_ + "/p.kdc";
        if (version == 0) version = kdb_fDataVersionOfLanguage(LanguageBit(dialect));
        ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), version, dialect), 0);
        ASSERT_EQ(langProjDbOpen(db.c_str()), 0);  // with its project settings
        KdbFdb* fdb = kdb_dbCurrentState()->fdb;
        ASSERT_EQ(kdb_fDbLoadEntities(fdb), 0);
        ASSERT_EQ(kdb_fUpdateBegin(fdb), 0);
        write();
        ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);
    }
    // Creates the database with the files written in the dialect.
    void CreateDb(const std::vector<FixtureFile>& files, int dialect, int version) {
        CreateDb(
            [&] {
                for (const FixtureFile& file : files) {
                    const std::string path = dir_ + "/" + file.name;
                    std::map<std::string, KdbWEntity*> handles;
                    handles[file.name] =
                        kdbWriteFileBegin(path.c_str(), nullptr, file.kind, dialect, nullptr);
                    // Known by the long name, and by the short name when
                    // no other entity of the file has it.
                    for (const FixtureEnt& e : file.entities) {
                        handles[e.longname] =
                            kdbWriteEntity(e.name, e.longname, nullptr, e.type, e.kind,
                                           e.parent ? handles.at(e.parent) : nullptr);
                        handles.emplace(e.name, handles[e.longname]);
                    }
                    for (const FixtureRef& r : file.refs)
                        kdbWriteReference(handles.at(r.from), handles.at(r.to), r.kind, r.line, 1,
                                          nullptr, 0);
                    for (const FixtureText& t : file.texts)
                        kdbWriteFreetext(handles.at(t.entity), t.option, t.text);
                    ASSERT_EQ(kdbWriteFileEnd(), 0);
                }
            },
            dialect, version);
    }
    // The language bit of a dialect (language code).
    static int LanguageBit(int dialect) {
        static const int kBits[] = {0, 1, 1, 1, 2, 2, 4, 8, 8, 8, 16, 32, 64, 128};
        return dialect > 0 && dialect < 14 ? kBits[dialect] : 0;
    }
    void TearDown() override {
        if (kdb_dbCurrent()) langProjDbClose();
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
    // The printed tree of one section (by key) of the entity's view, or of
    // the whole view without a key; "" when the view lacks the section.
    static std::string Show(const std::string& entity, const char* key, bool full = false) {
        KdbEntity* e = Find(entity);
        EXPECT_NE(e, nullptr) << entity;
        InfoView* view = infoView(e);
        EXPECT_NE(view, nullptr) << entity;
        std::string text;
        InfoField** sections = nullptr;
        const int n = infoViewSections(view, &sections);
        for (int i = 0; i < n; ++i)
            if (!key || std::string(key) == infoFieldSectionName(sections[i]))
                infoWalkFields(&sections[i], 1, 0, full, &text);
        infoViewDestroy(view);
        return text;
    }
    std::string dir_;
};
