// Open databases, their states, and the observers of database events.
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/store/kdb_store.h"
#include "kdb/kdb_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every event with the database current at the time.
struct Recorder : Kdb::Observer {
    std::string name;
    std::vector<std::string>* log;
    // The log vector is shared between observers and is not owned by them, so several Recorders
    // write into one sequence.
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    // Each entry reads "name:event", which lets one log show the order across observers.
    void Note(const char* event) { log->push_back(name + ":" + event); }
    void DbClosed() override { Note("DbClosed"); }
    void DbOpened() override { Note("DbOpened"); }
    void DbSwitched() override { Note("DbSwitched"); }
    void ProjectWritten() override { Note("ProjectWritten"); }
    void AnalyzeEnd() override { Note("AnalyzeEnd"); }
    void DbClosing() override { Note("DbClosing"); }
    void ProjectWriting() override { Note("ProjectWriting"); }
    void AnalyzeBegin() override { Note("AnalyzeBegin"); }
};

// Keeps every database it opens in open_ so that TearDown can close whatever a test leaves open.
class KdbDbTest : public kdbtest::TempDirTest {
protected:
    // Creates a C/C++ database with the given data version and opens it.
    KdbDb* Open(const std::string& name, int version = 0x130049, int* status = nullptr) {
        const std::string file = path(name);
        // The file is made with kdb_sDbCreateSL and then opened with kdb_dbOpen. A nonzero status
        // is given back only when the caller asks for it.
        EXPECT_EQ(kdb_sDbCreateSL(file.c_str(), version, 5), 0);
        int result = kdb_dbOpen(file.c_str(), 0, 0);
        if (status)
            *status = result;
        else
            EXPECT_EQ(result, 0);
        // A database that opens with a nonzero status can still be current. It is kept here so it
        // is closed later.
        if (kdb_dbCurrent())
            open_.push_back(kdb_dbCurrent());
        return kdb_dbCurrent();
    }

    // The public close: the file database and the store, then the objects.
    void Close(KdbDb* db) {
        // The states are reached through db, so their file databases are closed before
        // kdb_dbClose.
        for (kdbState* state : db->states)
            kdb_fDbClose(state->fdb);
        kdb_dbClose(db);
        // Removed from open_ so that TearDown does not close it a second time.
        open_.erase(std::remove(open_.begin(), open_.end(), db), open_.end());
    }

    void TearDown() override {
        // Close erases the entry it closes, so this loop ends once every database is closed.
        while (!open_.empty())
            Close(open_.back());
        kdbtest::TempDirTest::TearDown();
    }

    std::vector<KdbDb*> open_;
};

// The observer is registered before the open, yet it hears nothing, not even DbSwitched.
TEST_F(KdbDbTest, OpenMakesTheDatabaseAndItsStateCurrent) {
    std::vector<std::string> log;
    Recorder observer("o", &log);
    KdbDb* db = Open("a.kdc");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->states.size(), 1u);
    kdbState* state = db->states.front();
    EXPECT_EQ(kdb_dbCurrentState(), state);
    EXPECT_EQ(kdb_dbState(db), state);
    EXPECT_EQ(kdb_dbStore(db), state->store);
    // The state takes its name from the store's path.
    EXPECT_EQ(state->name, kdb_sDbPath(db->store));
    EXPECT_EQ(kdb_fDbCount(state->fdb), 0);
    EXPECT_TRUE(log.empty()) << "opening broadcasts nothing by itself";
}

TEST_F(KdbDbTest, DataVersionDecidesTheOpenStatus) {
    struct Case {
        int version;
        int status;
    };
    // 0x130048, one below the default version, gives status 5, and 0x13004A, one above it, gives
    // 6. The database is left open and current in both cases.
    for (Case c : {Case{0x130048, 5}, Case{0x13004A, 6}}) {
        int status = -1;
        KdbDb* db = Open("v" + std::to_string(c.version) + ".kdc", c.version, &status);
        EXPECT_EQ(status, c.status);
        ASSERT_NE(db, nullptr) << "the database stays open";
        EXPECT_EQ(kdb_fDbCount(db->current->fdb), 0);
        Close(db);
        // Closing the only open database leaves nothing current.
        EXPECT_EQ(kdb_dbCurrent(), nullptr);
    }
}

TEST_F(KdbDbTest, FailedOpenKeepsThePreviousDatabaseCurrent) {
    KdbDb* first = Open("a.kdc");
    // A missing file returns Kdb_DBUnableOpen without disturbing the current database.
    EXPECT_EQ(kdb_dbOpen(path("missing.kdc").c_str(), 0, 0), Kdb_DBUnableOpen);
    EXPECT_EQ(kdb_dbCurrent(), first);
}

TEST_F(KdbDbTest, SwitchingBroadcastsOnlyARealChange) {
    std::vector<std::string> log;
    Recorder observer("o", &log);
    KdbDb* a = Open("a.kdc");
    KdbDb* b = Open("b.kdc");
    // The second Open makes b current without a broadcast.
    EXPECT_EQ(kdb_dbCurrent(), b);
    EXPECT_TRUE(log.empty());

    // Setting the state that is already current broadcasts nothing.
    kdb_dbStateSetCurrent(b->current);   // already current
    EXPECT_TRUE(log.empty());
    // Moving to a's state changes both the current database and the current state, and is heard
    // once as DbSwitched.
    kdb_dbStateSetCurrent(a->current);
    EXPECT_EQ(kdb_dbCurrent(), a);
    EXPECT_EQ(kdb_dbCurrentState(), a->current);
    EXPECT_EQ(log, std::vector<std::string>{"o:DbSwitched"});
    log.clear();
    // kdb_dbSetCurrent on the database that is already current is silent too.
    kdb_dbSetCurrent(a);
    EXPECT_TRUE(log.empty());
}

TEST_F(KdbDbTest, SecondStateOfOneDatabaseSwitchesWithoutBroadcast) {
    std::vector<std::string> log;
    KdbDb* db = Open("a.kdc");
    kdbState* live = db->current;
    Recorder observer("o", &log);
    // kdb_dbStateNew returns 0 and makes the new state current at once.
    EXPECT_EQ(kdb_dbStateNew(db), 0);
    kdbState* view = db->current;
    EXPECT_NE(view, live);
    EXPECT_EQ(kdb_dbCurrentState(), view);
    // Moving between two states of one database is not broadcast.
    kdb_dbStateSetCurrent(live);
    EXPECT_EQ(kdb_dbCurrentState(), live);
    EXPECT_TRUE(log.empty());
    kdb_fDbFree(view->fdb);   // shares the store with the live state
    kdb_dbStateFree(view);
    // The freed state was not current, so the live one stays current.
    EXPECT_EQ(kdb_dbCurrentState(), live);
}

TEST_F(KdbDbTest, FreeingTheCurrentStateLeavesNothingCurrent) {
    std::vector<std::string> log;
    KdbDb* db = Open("a.kdc");
    Recorder observer("o", &log);
    kdbState* state = db->current;
    KdbFdb* fdb = state->fdb;
    // Freeing the current state clears the current database, the current state and db->current,
    // and it is heard as one DbSwitched.
    kdb_dbStateFree(state);
    EXPECT_EQ(kdb_dbCurrent(), nullptr);
    EXPECT_EQ(kdb_dbCurrentState(), nullptr);
    EXPECT_EQ(db->current, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"o:DbSwitched"});
    kdb_fDbClose(fdb);
    kdb_dbClose(db);
    // The database was closed by hand, so open_ is emptied to keep TearDown from closing it again.
    open_.clear();
}

TEST_F(KdbDbTest, ClosingAnotherDatabaseKeepsTheCurrentOne) {
    KdbDb* a = Open("a.kdc");
    KdbDb* b = Open("b.kdc");
    ASSERT_EQ(kdb_dbCurrent(), b);
    // Closing a database that is not current leaves b and its state current.
    Close(a);
    EXPECT_EQ(kdb_dbCurrent(), b);
    EXPECT_EQ(kdb_dbCurrentState(), b->current);
    Close(b);
    EXPECT_EQ(kdb_dbCurrent(), nullptr);
}

TEST_F(KdbDbTest, ObserversHearEveryEventInRegistrationOrder) {
    std::vector<std::string> log;
    Recorder first("1", &log);
    KdbDb* a = Open("a.kdc");
    Kdb::Observer::BroadcastDbOpened();
    Recorder second("2", &log);   // registered after the open: no DbOpened
    Open("b.kdc");
    // The switch back to a is heard by both observers, first "1" and then "2".
    kdb_dbSetCurrent(a);
    Kdb::Observer::BroadcastAnalyzeBegin();
    Kdb::Observer::BroadcastAnalyzeEnd();
    Kdb::Observer::BroadcastProjectWriting();
    Kdb::Observer::BroadcastProjectWritten();
    Kdb::Observer::BroadcastDbClosing();
    Kdb::Observer::BroadcastDbClosed();
    const std::vector<std::string> expected = {
        "1:DbOpened",
        "1:DbSwitched",      "2:DbSwitched",
        "1:AnalyzeBegin",    "2:AnalyzeBegin",
        "1:AnalyzeEnd",      "2:AnalyzeEnd",
        "1:ProjectWriting",  "2:ProjectWriting",
        "1:ProjectWritten",  "2:ProjectWritten",
        "1:DbClosing",       "2:DbClosing",
        "1:DbClosed",        "2:DbClosed",
    };
    EXPECT_EQ(log, expected);
}

// This passes only if destroying an observer takes it out of the broadcasts.
TEST_F(KdbDbTest, DestroyedObserverHearsNothing) {
    std::vector<std::string> log;
    {
        Recorder gone("gone", &log);
    }
    Kdb::Observer::BroadcastDbOpened();
    EXPECT_TRUE(log.empty());
}

// An observer that makes another database current does not change what the
// next observer sees.
struct Switcher : Kdb::Observer {
    KdbDb* target;
    explicit Switcher(KdbDb* t) : target(t) {}
    // Makes another database current while DbClosed is being broadcast.
    void DbClosed() override { kdb_dbSetCurrent(target); }
};

struct Witness : Kdb::Observer {
    KdbDb* seen = nullptr;
    // Records which database is current when its own turn comes.
    void DbClosed() override { seen = kdb_dbCurrent(); }
};

// The observers are registered in the order switcher, witness, recorder, and closing is current
// because it was opened last. The witness still sees closing, so the switch is undone before the
// next observer is called.
TEST_F(KdbDbTest, ScopedBroadcastRestoresTheCurrentDatabase) {
    KdbDb* other = Open("other.kdc");
    KdbDb* closing = Open("closing.kdc");
    std::vector<std::string> log;
    Switcher switcher(other);
    Witness witness;
    Recorder recorder("r", &log);
    Kdb::Observer::BroadcastDbClosed();
    EXPECT_EQ(witness.seen, closing);
    EXPECT_EQ(kdb_dbCurrent(), closing);
    EXPECT_EQ(kdb_dbCurrentState(), closing->current);
    // The switch away and back are both heard.
    EXPECT_EQ(log, (std::vector<std::string>{"r:DbSwitched", "r:DbSwitched", "r:DbClosed"}));
}

}  // namespace
