// Open databases and the current database.
//
// An open database file (KdbDb) holds its block store and one or more
// database states (kdbState): the state of the live contents and, while a
// snapshot is read, one state per snapshot view. Every public database
// operation acts on the current state; there is one current KdbDb and one
// current kdbState per process.
#pragma once

#include <string>
#include <vector>

struct KdbStore;
struct KdbFdb;
struct kdbState;

struct KdbDb {
    explicit KdbDb(KdbStore* store);

    KdbStore* store = nullptr;
    kdbState* current = nullptr;          // state last made current for this file
    std::vector<kdbState*> states;        // creation order; owns nothing inside them
};

// One view of an open database. What it points to is released by its owners
// before the state is freed.
struct kdbState {
    KdbDb* db = nullptr;
    KdbStore* store = nullptr;
    KdbFdb* fdb = nullptr;
    std::string name;                     // the store's path
    int relnamePrefix = -1;               // cached prefix of relative file names; -1: none
};

// Opens the store, makes a KdbDb for it current (without broadcast) and makes
// its first state. Returns the store's status, or the status of loading the
// file records: 0, 5 (old version) or 6 (unknown version) leave the database
// open and current. Any other status (a corrupt file) closes it again and
// leaves the previously current database current.
int kdb_dbOpen(const char* path, int readOnly, int requireV3);

// Makes a state for the database with a new file database, makes it current
// and returns the status of loading the file records.
int kdb_dbStateNew(KdbDb* db);
void kdb_dbStateSetCurrent(kdbState* state);
// Makes db current without broadcast; true when that changed anything.
bool kdb_dbSelect(KdbDb* db);
// kdb_dbSelect, and DbSwitched to the observers when it changed anything.
void kdb_dbSetCurrent(KdbDb* db);
KdbDb* kdb_dbCurrent();
kdbState* kdb_dbCurrentState();
KdbStore* kdb_dbStore(KdbDb* db);
kdbState* kdb_dbState(KdbDb* db);
void kdb_dbStateFree(kdbState* state);
// Releases db with all its states (the store is closed by the caller's file
// database close beforehand). The database current before stays current
// unless it was db.
void kdb_dbClose(KdbDb* db);
