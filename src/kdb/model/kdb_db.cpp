/*
 * Keeps one current database and one current state for the whole process in two file-local
 * pointers, and updates them as databases are opened, states are made and freed, and databases are
 * closed. kdb_dbSelect only moves the pointers. kdb_dbSetCurrent also tells the snapshot set, the
 * stored-file index and the observers. kdb_dbOpen selects the new database before kdb_dbStateNew,
 * so the first state becomes current on that database. Each KdbDb owns its states through its
 * states vector; kdb_dbClose frees them one at a time.
 */
#include "kdb/model/kdb_db.h"

#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kdb/store/kdb_store.h"
#include "util/system/dbc.h"

#include <algorithm>

namespace {

KdbDb* currentDb = nullptr;
kdbState* currentState = nullptr;

}  // namespace

KdbDb::KdbDb(KdbStore* sdb) : store(sdb) {
    DBC_REQUIRE(sdb != 0, "sdb is 0");
}

int kdb_dbOpen(const char* path, int readOnly, int requireV3) {
    KdbStore* store = nullptr;
    int status = kdb_sDbOpen(path, &store, readOnly, requireV3);
    if (status != Kdb_Okay)
        return status;
    KdbDb* previous = currentDb;
    KdbDb* db = new KdbDb(store);
    kdb_dbSelect(db);
    status = kdb_dbStateNew(db);
    // Old and unknown versions still leave a usable database, so only the other non-zero statuses
    // undo the open.
    if (status == Kdb_Okay || status == Kdb_DBOldVersion || status == Kdb_DBUnknownVersion)
        return status;
    // The file records do not hold together: nothing of this open stays.
    kdb_fDbClose(db->current ? db->current->fdb : nullptr);
    kdb_dbClose(db);
    // kdb_dbClose has already cleared the selection because db was current; this puts the earlier
    // database back without a broadcast.
    kdb_dbSelect(previous);
    return status;
}

int kdb_dbStateNew(KdbDb* db) {
    DBC_REQUIRE(db != 0, "db is null");
    if (!db)
        return Kdb_Okay;
    kdbState* state = new kdbState();
    state->db = db;
    state->store = db->store;
    state->fdb = kdb_fDbAllocate(db->store);
    const char* path = kdb_sDbPath(db->store);
    state->name = path ? path : "";
    db->states.push_back(state);
    // The state is made current before its records load, so anything that asks for the current
    // state during the load gets this one.
    kdb_dbStateSetCurrent(state);
    return kdb_fDbLoad(state->fdb);
}

void kdb_dbStateSetCurrent(kdbState* state) {
    if (state && state == currentState)
        return;
    if (!state) {
        kdb_dbSetCurrent(nullptr);
        return;
    }
    // When the database changes, its remembered state is set first so that the selection inside
    // kdb_dbSetCurrent picks this state before the observers are told.
    if (!currentState || currentState->db != state->db) {
        state->db->current = state;
        kdb_dbSetCurrent(state->db);
    }
    currentDb->current = state;
    currentState = state;
}

bool kdb_dbSelect(KdbDb* db) {
    if (db == currentDb)
        return false;
    currentDb = db;
    // The current state always follows the selected database's remembered state, or becomes null
    // with it.
    currentState = db ? db->current : nullptr;
    return true;
}

void kdb_dbSetCurrent(KdbDb* db) {
    if (!kdb_dbSelect(db))
        return;
    // The snapshot set and the stored-file index follow the database before
    // the observers hear of the switch.
    Kdb::Snapshot::OnDbSwitched();
    Kdb::StoredFile::OnDbSwitched();
    Kdb::Observer::BroadcastDbSwitched();
}

KdbDb* kdb_dbCurrent() {
    return currentDb;
}

kdbState* kdb_dbCurrentState() {
    return currentState;
}

KdbStore* kdb_dbStore(KdbDb* db) {
    DBC_REQUIRE(db != 0, "db is null");
    return db ? db->store : nullptr;
}

kdbState* kdb_dbState(KdbDb* db) {
    DBC_REQUIRE(db != 0, "db is null");
    return db ? db->current : nullptr;
}

void kdb_dbStateFree(kdbState* context) {
    DBC_REQUIRE(context != 0, "context is null");
    if (!context)
        return;
    KdbDb* db = context->db;
    if (db->current == context) {
        // Only the current view of the current database is current
        // process-wide; another database's current view just goes.
        if (currentState == context || currentDb == db)
            kdb_dbStateSetCurrent(nullptr);
        db->current = nullptr;
    }
    // Erase-remove takes the state out of the vector wherever it sits, not only at the front.
    db->states.erase(std::remove(db->states.begin(), db->states.end(), context), db->states.end());
    delete context;
}

void kdb_dbClose(KdbDb* db) {
    DBC_REQUIRE(db != 0, "db is 0");
    if (!db)
        return;
    KdbDb* remembered = currentDb;
    // Selecting db first makes the next select a real change: if db was current, selecting null
    // clears both pointers; otherwise the remembered database is reselected and its state
    // recomputed, all without broadcast.
    kdb_dbSelect(db);
    kdb_dbSelect(remembered == db ? nullptr : remembered);
    // With db->current cleared, the loop below frees each state without touching the process-wide
    // current state; each free erases the front, so the loop ends.
    db->current = nullptr;
    while (!db->states.empty())
        kdb_dbStateFree(db->states.front());
    delete db;
}
