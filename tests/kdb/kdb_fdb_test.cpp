// File records: storing analysed files in an analysis pass, loading them at
// open, decoding and linking their records, and the macro expansions stored
// with them.
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_macro.h"
#include "kdb/store/kdb_store.h"
#include "kdb/kdb_test_support.h"
#include "kdb/kdb_wfile_builder.h"
#include "kdb/test_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using kdbtest::FileBuilder;

// What the merged-entity and progress hooks were told.
struct HookLog {
    // Record names in the order the link hook saw them; a null name is logged as "".
    std::vector<std::string> linked;
    // Records linked and not yet removed or freed.
    std::set<const KdbFEntity*> live;
    int removed = 0;
    std::vector<float> progress;
    // With stopAt = n, the nth progress call returns 1.
    int stopAt = -1;   // progress call that asks to stop
};
// Global so the hook lambdas, which capture nothing, can reach it.
HookLog hookLog;

// A non-null marker that linked records point at. The test only compares it and never dereferences
// it.
KdbEntity* const kMerged = reinterpret_cast<KdbEntity*>(0x10);

// Kinds of the small test tables.
constexpr int kCodeFile = 260;
constexpr int kFunction = 257;
constexpr int kObject = 262;
constexpr int kCall = 513, kCallby = 514, kUse = 515, kUseby = 516;

// Resets the log and installs hooks that track link, remove, free-all and progress calls.
void InstallHooks() {
    hookLog = HookLog();
    KdbFdbHooks hooks;
    hooks.entitiesFreeAll = [] { hookLog.live.clear(); };
    hooks.entityLink = [](KdbFEntity* record) {
        record->entity = kMerged;
        hookLog.linked.push_back(record->name ? record->name : "");
        hookLog.live.insert(record);
    };
    hooks.entityRemove = [](KdbFEntity* record, KdbEntity*) {
        hookLog.removed++;
        hookLog.live.erase(record);
    };
    hooks.progress = [](const char*, float fraction) {
        hookLog.progress.push_back(fraction);
        // With stopAt = 2 the second call returns 1 and the others return 0.
        return static_cast<int>(hookLog.progress.size()) == hookLog.stopAt ? 1 : 0;
    };
    kdb_fSetHooks(hooks);
}

class KdbFdbTest : public kdbtest::TempDirTest {
protected:
    void SetUp() override {
        kdbtest::TempDirTest::SetUp();
        // The test tables are installed and the hooks set before the database is created or
        // opened.
        testtables::install();
        InstallHooks();
        db_ = path("p.kdc");
        ASSERT_EQ(kdb_sDbCreateSL(db_.c_str(), 0x130049, 5), 0);
    }
    void TearDown() override {
        CloseDb();
        // Default hooks are restored so later tests do not call into hookLog.
        kdb_fSetHooks(KdbFdbHooks());
        kdbtest::TempDirTest::TearDown();
    }

    int OpenDb() {
        int status = kdb_dbOpen(db_.c_str(), 0, 0);
        // Caches the current state's file database, or null when the open left nothing current.
        fdb_ = kdb_dbCurrent() ? kdb_dbCurrentState()->fdb : nullptr;
        return status;
    }
    void CloseDb() {
        if (KdbDb* db = kdb_dbCurrent()) {
            // The file database is closed before the database that holds its state.
            kdb_fDbClose(db->current->fdb);
            kdb_dbClose(db);
        }
        fdb_ = nullptr;
    }

    // A C source file: its own entity, a function with a parameter, and a
    // macro expansion.
    static void FillSource(FileBuilder& b, const char* fn) {
        // The file's own entity uses the path as both name and long name. The parameter n is made
        // a child of the function.
        KdbWEntity& file = b.Entity(b.file.path.c_str(), b.file.path.c_str(), kCodeFile);
        KdbWEntity& f = b.Entity(fn, fn, kFunction, nullptr, nullptr, "int");
        KdbWEntity& p = b.Entity("n", "n", kObject, &f);
        // The two trailing numbers of each reference end up in relation bits. The function
        // collects 64 from this reference and 8 from the next, which the decode test checks as
        // 64|8.
        b.Reference(file, f, kCall, kCallby, 4, 5, 32, 64);
        b.Reference(f, p, kUse, kUseby, 4, 12, 8, 16);
        // With {10, 20, 30, 40}, a metric's value is ten times its 1-based slot.
        f.metrics = {10, 20, 30, 40};
        f.linkname = std::string("_") + fn;
        b.file.inactive = {{10, 12}};
        b.file.macros = macroExpAdd(nullptr, "LIMIT", "100", 6, 8);
        b.file.macros = macroExpAdd(b.file.macros, "LIMIT", "100", 6, 30);
        b.file.macros = macroExpAdd(b.file.macros, "NOTHING", nullptr, 7, 1);
    }

    // Stores files in one analysis pass.
    void Store(std::vector<std::pair<std::string, std::string>> files) {
        // kdb_fFileStore succeeds only between kdb_fUpdateBegin and kdb_fUpdateEnd; the test below
        // checks that it is refused outside a pass.
        ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
        for (auto& [name, fn] : files) {
            FileBuilder b(2, name);
            FillSource(b, fn.c_str());
            EXPECT_EQ(kdb_fFileStore(fdb_, b.file), 0);
        }
        EXPECT_EQ(kdb_fUpdateEnd(fdb_), 0);
    }

    std::string db_;
    KdbFdb* fdb_ = nullptr;
};

TEST_F(KdbFdbTest, StoredFilesAreLoadedAtTheNextOpen) {
    ASSERT_EQ(OpenDb(), 0);
    // One name is relative and one is absolute. After the reopen the relative one resolves to the
    // same directory that path() uses.
    Store({{"src/a.c", "alpha"}, {path("lib/b.c"), "beta"}});
    EXPECT_EQ(kdb_fDbCount(fdb_), 2);
    CloseDb();

    ASSERT_EQ(OpenDb(), 0);
    ASSERT_EQ(kdb_fDbCount(fdb_), 2);
    KdbFile* a = kdb_fFileLookup(fdb_, "src/a.c");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(kdb_fFileAbsName(a)), path("src/a.c"));
    EXPECT_EQ(kdb_fFileLookupAbs(fdb_, path("src/a.c").c_str()), a);
    // kdb_fFileLookupName matches on the bare file name. A name matching no file gives null.
    EXPECT_EQ(kdb_fFileLookupName(fdb_, "b.c"), kdb_fFileLookup(fdb_, path("lib/b.c").c_str()));
    EXPECT_EQ(kdb_fFileLookupName(fdb_, "c.c"), nullptr);
    EXPECT_EQ(kdb_fFileModTime(a), 1700000000u);
    EXPECT_EQ(kdb_fFileAnalysisTime(a), 1700000100u);
    EXPECT_FALSE(kdb_fFileIsSystem(a));
    EXPECT_FALSE(a->decoded) << "opening reads only the headers";
}

TEST_F(KdbFdbTest, DecodedRecordsCarryNamesParentsReferencesAndLinkNames) {
    ASSERT_EQ(OpenDb(), 0);
    Store({{"src/a.c", "alpha"}});
    CloseDb();
    ASSERT_EQ(OpenDb(), 0);
    KdbFile* file = kdb_fFileLookup(fdb_, "src/a.c");
    // Names, parents and references become available only after this decode.
    ASSERT_EQ(kdb_fFileDecode(file), 0);
    ASSERT_EQ(file->entities.size(), 3u);
    KdbFEntity* own = &file->entities[0];
    KdbFEntity* fn = &file->entities[1];
    KdbFEntity* param = &file->entities[2];
    EXPECT_EQ(file->own, own);
    EXPECT_EQ(std::string(kdb_fFEntityLongname(own)), path("src/a.c")) << "file kinds get the absolute name";
    EXPECT_STREQ(kdb_fFEntityName(fn), "alpha");
    EXPECT_STREQ(kdb_fFEntityType(fn), "int");
    EXPECT_EQ(kdb_fFEntityParent(param), fn);
    // The index is the record's position in file->entities.
    EXPECT_EQ(kdb_fFEntityIndex(param), 2);
    EXPECT_STREQ(kdb_fFEntityLinkname(fn), "_alpha");
    // A record without a link name gives null, not empty text.
    EXPECT_EQ(kdb_fFEntityLinkname(param), nullptr);
    EXPECT_EQ(kdb_rEntityRelationBits(fn), 64u | 8u);

    std::vector<KdbFReference> refs;
    ASSERT_EQ(kdb_fFileReferences(fn, refs), 2);
    // The function sees the call from the file as callby pointing at the file's own record.
    EXPECT_EQ(refs[0].kind, kCallby);
    EXPECT_EQ(refs[0].entity, own);
    EXPECT_EQ(refs[1].kind, kUse);
    EXPECT_EQ(refs[1].entity, param);
    EXPECT_EQ(refs[1].scope, fn);
    EXPECT_EQ(refs[1].column, 12);

    EXPECT_EQ(kdb_fFileAllReferences(own, refs, 4, -1), 4);
    EXPECT_EQ(kdb_fFileAllReferences(own, refs, 4, 12), 2);
    EXPECT_EQ(kdb_fFileAllReferences(fn, refs, -1, -1), 0) << "only for the file's own record";

    KdbMetricClass* functions = nullptr;
    ASSERT_TRUE(kdb_kMetricClass(kFunction, &functions));
    KdbMetric* countLine = kdbMetricLookupName("CountLine");
    ASSERT_NE(countLine, nullptr);
    // Where CountLine sits within the function kind's metric class. With the metrics above, its
    // value must be 10 times this slot.
    const int slot = functions->positions[countLine->index];
    ASSERT_GT(slot, 0);
    EXPECT_EQ(kdb_fFEntityMetric(fn, countLine), 10 * slot);
    EXPECT_EQ(kdb_fFEntityMetric(param, countLine), 0) << "its kind has no metric class";
    EXPECT_EQ(kdb_fFEntityMetric(own, kdbMetricLookupName("Cyclomatic")), 0) << "not in the class";

    EXPECT_FALSE(kdb_fFileLineIsActive(file, 11));
    EXPECT_TRUE(kdb_fFileLineIsActive(file, 13));
}

TEST_F(KdbFdbTest, EntityLookupWithinAFile) {
    ASSERT_EQ(OpenDb(), 0);
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    FileBuilder b(2, "src/Main.c");
    KdbWEntity& own = b.Entity("Main", "src/Main.c", kCodeFile);
    KdbWEntity& x1 = b.Entity("x", "x", kFunction);
    KdbWEntity& x2 = b.Entity("x", "ns::x", kObject);
    b.Reference(own, x1, kCall, kCallby, 3, 1);
    b.Reference(own, x2, kUse, kUseby, 9, 1);
    ASSERT_EQ(kdb_fFileStore(fdb_, b.file), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
    KdbFile* file = kdb_fFileLookup(fdb_, "src/Main.c");
    ASSERT_EQ(kdb_fFileDecode(file), 0);
    // Each record stands for a merged entity of its own here.
    KdbEntity* merged[3];
    // The records are given the distinct pointers 0x100, 0x110 and 0x120, so each lookup shows
    // which record answered.
    for (int i = 0; i < 3; ++i) {
        merged[i] = reinterpret_cast<KdbEntity*>(0x100 + 0x10 * i);
        file->entities[i].entity = merged[i];
    }
    KdbFEntity* own_ = file->own;

    // The same answers are expected before and after kdb_fFileNameTable is built. The table stays
    // built for the rest of the test.
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "with the name table" : "by walking the records");
        if (table)
            kdb_fFileNameTable(file);
        EXPECT_EQ(kdb_fFileEntityLookup("x", own_, 0, 0, nullptr), merged[1]) << "first candidate";
        // C names compare exactly; the table also tries the lower-cased name.
        EXPECT_EQ(kdb_fFileEntityLookup("X", own_, 0, 0, nullptr), table ? merged[1] : nullptr);
        // Several candidates and a line: only references that tie a lexeme
        // count, and the test tables have none.
        EXPECT_EQ(kdb_fFileEntityLookup("x", own_, 9, 1, nullptr), nullptr);
    }
    EXPECT_EQ(kdb_fFileEntityLookup("main", own_, 0, 0, nullptr), merged[0])
        << "a file's lower-cased name is a second key";
    // The table's answer for a name is kept per file: asked again, in either
    // order and after a miss, the answers stay the same.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(kdb_fFileEntityLookup("y", own_, 0, 0, nullptr), nullptr) << round;
        EXPECT_EQ(kdb_fFileEntityLookup("X", own_, 0, 0, nullptr), merged[1]) << round;
        EXPECT_EQ(kdb_fFileEntityLookup("Main", own_, 0, 0, nullptr), merged[0]) << round;
        EXPECT_EQ(kdb_fFileEntityLookup("x", own_, 0, 0, nullptr), merged[1]) << round;
    }
    EXPECT_EQ(kdb_fFileEntityLookup("ns::x", own_, 0, 0, nullptr), merged[2])
        << "qualified names are matched against the records";
}

// 0 means equal and 1 means different. Case is ignored with 1 and 64 and respected with 2.
TEST(KdbNameCompareTest, LanguageRules) {
    EXPECT_EQ(kdbNameCompare("Name", "NAME", 1), 0);
    EXPECT_EQ(kdbNameCompare("Name", "NAME", 64), 0);
    EXPECT_EQ(kdbNameCompare("Name", "NAME", 2), 1);
    EXPECT_EQ(kdbNameCompare("Name", "Name", 16), 0);
    EXPECT_EQ(kdbNameCompare("Name", "Name", 3), 1) << "no language: never equal";
}

TEST_F(KdbFdbTest, MacroExpansionsAreStoredWithTheirFile) {
    ASSERT_EQ(OpenDb(), 0);
    Store({{"src/a.c", "alpha"}});
    KdbFile* file = kdb_fFileLookup(fdb_, "src/a.c");

    MacroExpItem* items = nullptr;
    // Returns the count, with the items in the order they were added.
    ASSERT_EQ(macroExpListFile(file, &items), 3);
    EXPECT_STREQ(items[0].name, "LIMIT");
    EXPECT_STREQ(items[0].text, "100");
    EXPECT_EQ(items[1].column, 30);
    EXPECT_STREQ(items[2].name, "NOTHING");
    EXPECT_EQ(items[2].text, nullptr);

    struct Case {
        const char* name;
        int line, column;
        int found;
        const char* text;
    };
    const Case cases[] = {
        {"LIMIT", 6, 10, 1, "100"},     // inside the name at column 8
        {"LIMIT", 6, 25, 1, "100"},     // nearer the second use
        {"LIMIT", 5, 8, 0, nullptr},    // another line is never chosen
        {"NOTHING", 7, 1, 1, nullptr},  // found, without text
        {"OTHER", 6, 8, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.line) + ":" + std::to_string(c.column));
        // Filled in advance so that a lookup which finds nothing, or finds no text, is seen to
        // write null.
        const char* text = "unset";
        EXPECT_EQ(macroExpLookupFile(file, c.name, c.line, c.column, &text), c.found);
        if (c.text)
            EXPECT_STREQ(text, c.text);
        else
            EXPECT_EQ(text, nullptr);
    }
}

TEST_F(KdbFdbTest, LinkingDecodesEveryFileAndReportsProgress) {
    ASSERT_EQ(OpenDb(), 0);
    Store({{"src/a.c", "alpha"}, {"src/b.c", "beta"}});
    CloseDb();
    ASSERT_EQ(OpenDb(), 0);
    // The log is reset after the open, so only the calls made by the load are counted.
    InstallHooks();
    hookLog.stopAt = 2;
    EXPECT_EQ(kdb_fDbLoadEntities(fdb_), Kdb_UserAbort);
    EXPECT_EQ(hookLog.linked.size(), 3u) << "the first file only";
    // The second progress call, at 0.5, asks to stop. The load then returns Kdb_UserAbort with
    // only the first file's three records linked, yet the 1.0 and -1.0 calls are still made.
    EXPECT_EQ(hookLog.progress, (std::vector<float>{0.0f, 0.5f, 1.0f, -1.0f}));

    hookLog.stopAt = -1;
    hookLog.progress.clear();
    // Linking picks up only the file left undone, which is why progress reports a single step.
    EXPECT_EQ(kdb_fDbLink(fdb_), 0);
    EXPECT_EQ(hookLog.linked.size(), 6u) << "the rest is linked by the next link";
    EXPECT_EQ(hookLog.progress, (std::vector<float>{0.0f, 1.0f, -1.0f}));
    // With every file linked, a further link adds nothing.
    EXPECT_EQ(kdb_fDbLink(fdb_), 0);
    EXPECT_EQ(hookLog.linked.size(), 6u);
}

TEST_F(KdbFdbTest, StoringAFileAgainReplacesItsRecordAndEntities) {
    ASSERT_EQ(OpenDb(), 0);
    Store({{"src/a.c", "alpha"}, {"src/b.c", "beta"}});
    ASSERT_EQ(kdb_fDbLoadEntities(fdb_), 0);
    // Three records per file are linked by the load.
    EXPECT_EQ(hookLog.live.size(), 6u);

    Store({{"src/a.c", "gamma"}});
    EXPECT_EQ(kdb_fDbCount(fdb_), 2);
    // Storing src/a.c again removes its three old records and keeps the file count at 2.
    EXPECT_EQ(hookLog.removed, 3) << "the old record's entities leave";
    EXPECT_EQ(hookLog.live.size(), 6u) << "the new record is linked at the pass's end";
    KdbFile* a = kdb_fFileLookup(fdb_, "src/a.c");
    // The new record is already decoded and carries the new function name.
    ASSERT_TRUE(a->decoded);
    EXPECT_STREQ(a->entities[1].name, "gamma");
    CloseDb();

    ASSERT_EQ(OpenDb(), 0);
    EXPECT_EQ(kdb_fDbCount(fdb_), 2);
    KdbBlock** blocks = nullptr;
    int count = 0;
    // After the reopen only two blocks remain, so the replaced record's block was freed.
    kdb_sBlockList(fdb_->store, &blocks, &count);
    EXPECT_EQ(count, 2) << "the old block was given back";
}

TEST_F(KdbFdbTest, UpdatesHappenOnlyInsideAnAnalysisPass) {
    ASSERT_EQ(OpenDb(), 0);
    FileBuilder b(2, "src/a.c");
    FillSource(b, "alpha");
    // Storing outside a pass returns Kdb_DBUnableModify and adds nothing.
    EXPECT_EQ(kdb_fFileStore(fdb_, b.file), Kdb_DBUnableModify);
    EXPECT_EQ(kdb_fDbCount(fdb_), 0);
    Store({{"src/a.c", "alpha"}});
    // Deleting outside a pass is refused too.
    EXPECT_EQ(kdb_fFileDelete(kdb_fFileLookup(fdb_, "src/a.c")), Kdb_DBUnableModify);
    EXPECT_EQ(kdb_fDbCount(fdb_), 1);

    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    // Inside a pass the mod time can be changed without storing the file again, and the change
    // survives a reopen.
    EXPECT_EQ(kdb_fFileSetModTime(kdb_fFileLookup(fdb_, "src/a.c"), 0), 0);
    EXPECT_EQ(kdb_fUpdateEnd(fdb_), 0);
    CloseDb();
    ASSERT_EQ(OpenDb(), 0);
    EXPECT_EQ(kdb_fFileModTime(kdb_fFileLookup(fdb_, "src/a.c")), 0u) << "rewritten in place";
}

TEST_F(KdbFdbTest, OldVersionOpensWithoutFilesAndIsRestampedByAPass) {
    ASSERT_EQ(OpenDb(), 0);
    Store({{"src/a.c", "alpha"}});
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    // The store is stamped with the older 0x130040 inside a pass, so the next open sees an old
    // version.
    ASSERT_EQ(kdb_sDbSetVersion(fdb_->store, 0x130040), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
    CloseDb();

    // An old version opens with Kdb_DBOldVersion and loads no files.
    ASSERT_EQ(OpenDb(), Kdb_DBOldVersion);
    EXPECT_EQ(kdb_fDbCount(fdb_), 0);
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    // Restamping inside a pass brings the version back to 0x130049.
    EXPECT_EQ(kdb_fDbUpdateVersion(fdb_), 0);
    EXPECT_EQ(kdb_fUpdateEnd(fdb_), 0);
    EXPECT_EQ(kdb_fDbVersion(fdb_), 0x130049);
    CloseDb();

    ASSERT_EQ(OpenDb(), 0);
    EXPECT_EQ(kdb_fDbCount(fdb_), 0) << "the old analysis blocks were dropped";
}

// In a version-3 file each stored file carries its own data version, and the file stored at
// 0x130048 is also marked system.
TEST_F(KdbFdbTest, VersionThreeChecksEachFilesDataVersion) {
    db_ = path("v3.kdc");
    ASSERT_EQ(kdb_sDbCreateV3(db_.c_str(), 19), 0);
    ASSERT_EQ(OpenDb(), 0);
    ASSERT_EQ(kdb_fUpdateBegin(fdb_), 0);
    for (uint32_t version : {0x130049u, 0x130048u}) {
        FileBuilder b(2, "src/v" + std::to_string(version) + ".c");
        b.file.dataVersion = version;
        b.file.system = version == 0x130048u;
        FillSource(b, "f");
        ASSERT_EQ(kdb_fFileStore(fdb_, b.file), 0);
    }
    ASSERT_EQ(kdb_fUpdateEnd(fdb_), 0);
    CloseDb();

    EXPECT_EQ(OpenDb(), Kdb_DBOldVersion) << "an older file makes the status";
    EXPECT_EQ(kdb_fDbCount(fdb_), 2) << "and loading goes on";
    // 1245256 is 0x130048 in decimal, as std::to_string spelled it, so this is the file marked
    // system.
    EXPECT_TRUE(kdb_fFileIsSystem(kdb_fFileLookup(fdb_, "src/v1245256.c")));
    EXPECT_EQ(kdb_fDbLastTime(fdb_), 1700000100) << "the newest file's analysis time";
}

// Writes one PARSE block with the given payload straight through the store.
void WriteRawBlock(const std::string& db, const std::vector<uint8_t>& payload) {
    KdbStore* store = nullptr;
    ASSERT_EQ(kdb_sDbOpen(db.c_str(), &store, 0, 0), 0);
    ASSERT_EQ(kdb_sDbWriteBegin(store), 0);
    // Written through the store rather than through the file database, so a damaged payload
    // reaches the file unchanged.
    ASSERT_NE(kdb_sBlockCreate(store, payload.data(), static_cast<int>(payload.size()), Kdbs_Parse),
              nullptr);
    kdb_sDbWriteEnd(store);
    kdb_sDbClose(store);
}

TEST_F(KdbFdbTest, DamagedHeadersMakeTheOpenFailAsCorrupt) {
    FileBuilder b(2, "src/a.c");
    FillSource(b, "alpha");
    std::vector<uint8_t> payload;
    // Serialises the builder's file into the payload bytes that the file database would store.
    kdb_rWriteFile(b.file, payload);
    // One header byte is overwritten at an offset taken from the payload's own byte 3. Opening
    // must then fail as corrupt and leave nothing current.
    payload[payload[3] + 37] = 9;   // line width
    WriteRawBlock(db_, payload);
    EXPECT_EQ(OpenDb(), Kdb_DBCorrupt);
    EXPECT_EQ(kdb_dbCurrent(), nullptr);
}

TEST_F(KdbFdbTest, DamagedRecordsLeaveTheFileOutOfTheLink) {
    for (const char* name : {"src/a.c", "src/b.c"}) {
        FileBuilder b(2, name);
        FillSource(b, "alpha");
        std::vector<uint8_t> payload;
        kdb_rWriteFile(b.file, payload);
        if (std::strcmp(name, "src/a.c") == 0) {
            const KdbRawLayout l = kdbtest::LayoutOf(payload);
            ASSERT_GT(l.entityRecordSize, 0u);
            // Record i starts at entityOffset + i * entityRecordSize, so one record size past the
            // first record lands on record 1's parent field.
            payload[l.entityOffset + l.fieldParent + l.entityRecordSize] = 0x7F;   // parent of entity 1
        }
        WriteRawBlock(db_, payload);
    }
    // The headers are intact, so the open succeeds, and the damage shows only when the records are
    // decoded.
    ASSERT_EQ(OpenDb(), 0);
    EXPECT_EQ(kdb_fDbLoadEntities(fdb_), Kdb_DBCorrupt);
    // src/b.c, the sound file, still has its three records linked.
    EXPECT_EQ(hookLog.linked.size(), 3u) << "the sound file is linked";
    KdbFile* a = kdb_fFileLookup(fdb_, "src/a.c");
    EXPECT_TRUE(a->corrupt);
    // The damaged file is marked corrupt and keeps no own record.
    EXPECT_EQ(a->own, nullptr);
}

}  // namespace
