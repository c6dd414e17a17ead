#include "kdb/kdb.h"

#include "kdb/objects/kdb_architecture.h"
#include "kdb/objects/kdb_bookmark.h"
#include "kdb/model/kdb_db.h"
#include "kdb/objects/kdb_depends.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kdb/store/kdb_store.h"
#include "util/system/vlthome.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

bool initialised = false;
KdbErrorCallback errorCallback = nullptr;
KdbProgressCallback progressCallback = nullptr;
KdbTimeCallback timeCallback = nullptr;
KdbLanguageCallback languageCallback = nullptr;
int (*standardLibraryAdder)(int) = nullptr;
std::vector<void (*)()> timeHandlers;
long lastPoll = -1;
// Set when the progress callback asked to stop while an analysis pass was
// open, so that the end of the pass reports the cancellation.
bool stopAsked = false;

kdbState* State() { return kdb_dbCurrentState(); }

KdbFdb* Fdb() {
    kdbState* state = State();
    return state ? state->fdb : nullptr;
}

KdbStore* Store() {
    KdbFdb* fdb = Fdb();
    return fdb ? fdb->store : nullptr;
}

bool Opened(int status) {
    return status == Kdb_Okay || status == Kdb_DBOldVersion || status == Kdb_DBUnknownVersion;
}

int ProgressHook(const char* text, float fraction) { return kdbProgress(text, fraction); }

void FreeEntities() {
    if (auto freeAll = kdb_fHooks().entitiesFreeAll)
        freeAll();
}

// Releases the current database: every state's entities and file records,
// the settings bound to it, its store once, and the open-database object.
// With broadcast, the observers and the per-database indexes hear of it.
void CloseCurrent(bool broadcast) {
    KdbDb* db = kdb_dbCurrent();
    kdbState* current = State();
    if (!db || !current || !current->fdb)
        return;
    if (broadcast) {
        Kdb::Observer::BroadcastDbClosing();
        Kdb::Depends::OnDbClosing();
        Kdb::Architecture::OnDbClosing();
    }
    KdbStore* store = db->store;
    // The entity store is kept per state and its hooks act on the current
    // state, so each view is made current (no broadcast within one file)
    // while its records go.
    const std::vector<kdbState*> states = db->states;
    for (kdbState* state : states) {
        kdb_dbStateSetCurrent(state);
        if (state->fdb) {
            FreeEntities();
            kdb_fDbFree(state->fdb);
            state->fdb = nullptr;
        }
        state->store = nullptr;
        state->relnamePrefix = -1;
    }
    kdb_dbStateSetCurrent(current);
    if (kdb_pDbStore() == store)
        kdb_pDbUnbind();
    kdb_sDbClose(store);
    db->store = nullptr;
    if (broadcast) {
        Kdb::Observer::BroadcastDbClosed();
        Kdb::StoredFile::OnDbClosed();
        Kdb::Snapshot::OnDbClosed();
    }
    // Nothing stays current afterwards, even when another database is open
    // alongside: db was the current one.
    kdb_dbClose(db);
}

// True when a database that keeps its settings in a block has none.
bool SettingsMissing(KdbStore* store) {
    switch (kdbProjectStoreFormat(store)) {
    case KdbFormat_Single:
        return !kdbProjectBlockExists(store, KDB_BLOCK_PROJECT);
    case KdbFormat_Multi:
        return !kdbProjectBlockExists(store, KDB_BLOCK_PROJECT2);
    default:
        return false;
    }
}

// The common open procedure.
int Open(const char* path, bool load, int nameCase, bool readOnly, bool requireV3,
         bool alongside, KdbDb** out) {
    if (out)
        *out = nullptr;
    kdbInit();
    if (!alongside && kdb_dbCurrent())
        return Kdb_DBAlreadyOpen;
    if (!path || !*path)
        return Kdb_DBUnableOpen;
    int status = kdb_dbOpen(path, readOnly ? 1 : 0, requireV3 ? 1 : 0);
    if (!Opened(status))
        return status;
    KdbDb* db = kdb_dbCurrent();
    kdbState* state = State();
    state->relnamePrefix = -1;

    // Settings that do not read whole are damage, and so is a file that had
    // a settings block and has none now (cut short at a block boundary):
    // opening it would show an empty project that the next save writes over
    // the real one, and the next analysis would drop every file's records.
    kdb_pDbBind(db->store, path);
    if (kdb_pDbLoad() != Kdb_Okay || (kdb_sDbSettingsMark(db->store) && SettingsMissing(db->store))) {
        CloseCurrent(false);
        return Kdb_DBCorrupt;
    }

    if (kdb_sDbIsSingleLanguage(db->store)) {
        const int language = kdbLanguageFromDialect(kdb_sDbLanguage(db->store));
        const KdbNamingProfile* naming = kdb_eNaming(language);
        if (naming && naming->displayCaseInit)
            naming->displayCaseInit(nameCase);
    }

    if (load && status == Kdb_Okay) {
        const int loaded = kdb_fDbLoadEntities(state->fdb);
        if (loaded != Kdb_Okay) {
            CloseCurrent(false);
            return loaded;
        }
    } else if (load) {
        state->fdb->loadWhenCurrent = true;
    }
    Kdb::Snapshot::OnDbOpened();
    Kdb::StoredFile::OnDbOpened();
    Kdb::Depends::OnDbOpened();
    Kdb::Observer::BroadcastDbOpened();
    if (out)
        *out = db;
    return status;
}

// Runs f with the entity index kept up to date while file records go.
template <typename F>
int WithRecordsChanging(KdbFdb* fdb, F f) {
    const bool relink = fdb->entitiesLoaded && !fdb->updating;
    const auto& hooks = kdb_fHooks();
    if (relink && hooks.entitiesLoadBegin)
        hooks.entitiesLoadBegin();
    const int status = f();
    if (relink && hooks.entitiesLoadEnd)
        hooks.entitiesLoadEnd();
    return status;
}

}  // namespace

// ---------------------------------------------------------------------------
// Statuses, languages, versions

const char* kdbStatusName(int status) {
    static const char* const kNames[] = {
        "Okay",           "DBAlreadyOpen",     "DBBusy",          "DBChanged",
        "DBCorrupt",      "DBOldVersion",      "DBUnknownVersion", "DBUnableCreate",
        "DBUnableDelete", "DBUnableModify",    "DBUnableOpen",    "DBUnableWrite",
        "DemoAnotherDBOpen", "DemoInvalid",    "DrawNoFont",      "DrawNoImage",
        "DrawTooBig",     "DrawUnableCreateFile", "DrawUnsupportedFile", "LexerFileModified",
        "LexerFileUnreadable", "LexerUnsupportedLanguage"};
    static const char* const kLater[] = {"ReportUnableCreate", "ReportUnableDelete",
                                         "ReportUnableWrite",  "UserAbort",
                                         "WrongProduct"};
    if (status >= 0 && status <= 21)
        return kNames[status];
    if (status >= 30 && status <= 34)
        return kLater[status - 30];
    static std::string unknown;
    unknown = "Unknown error #" + std::to_string(status);
    return unknown.c_str();
}

int kdbLanguageFromDialect(int dialect) {
    static const int kBits[] = {0, 1, 1, 1, 2, 2, 4, 8, 8, 8, 16, 32, 64, 128};
    return dialect >= 1 && dialect <= 13 ? kBits[dialect] : 0;
}

int kdbDataVersionSingle(int languageBits) {
    if (languageBits == 0)
        languageBits = kdbDbLanguage();
    return static_cast<int>(kdb_fDataVersionOfLanguage(languageBits));
}

int kdbDataVersion3() { return static_cast<int>(kKdbDataVersion3); }
int kdbDataVersionMulti() { return static_cast<int>(kKdbDataVersionMulti); }
const char* kdbBuildNumber() { return "410"; }

// ---------------------------------------------------------------------------
// Initialisation

void kdbInit() {
    vlthomeGet();
    // The public path always reports through kdbError and kdbProgress; the
    // store's default report would only print.
    kdb_sSetReport(kdbError);
    KdbFdbHooks hooks = kdb_fHooks();
    if (hooks.progress != ProgressHook) {
        hooks.progress = ProgressHook;
        kdb_fSetHooks(hooks);
    }
    if (initialised)
        return;
    initialised = true;
    bookmarkInit();
    kdb_kInit();
    kdb_sDebugInit();
}

// ---------------------------------------------------------------------------
// Opening, closing, creating

int kdbDbOpen(const char* path) { return Open(path, true, 0, false, false, false, nullptr); }

int kdbDbOpenAnalyze(const char* path, KdbDb** db) {
    return Open(path, false, 0, false, false, true, db);
}

int kdbDbOpenNameCase(const char* path, int nameCase, KdbDb** db) {
    return Open(path, true, nameCase, false, false, true, db);
}

int kdbDbOpenDisplay(const char* path, int displayMode, KdbDb** db) {
    return Open(path, true, displayMode, false, false, false, db);
}

int kdbDbOpenVersion3(const char* path, KdbDb** db) {
    return Open(path, true, 0, false, true, true, db);
}

int kdbDbOpenReadonly(const char* path, KdbDb** db) {
    return Open(path, true, 0, true, false, true, db);
}

void kdbDbClose() { CloseCurrent(true); }

int kdbDbCreate(const char* path, int dialect) {
    if (!path || !*path)
        return Kdb_DBUnableCreate;
    const int version = static_cast<int>(kdb_fDataVersionOfLanguage(kdbLanguageFromDialect(dialect)));
    return kdb_sDbCreateSL(path, version, dialect);
}

int kdbDbCreateVersion3(const char* path) {
    if (!path || !*path)
        return Kdb_DBUnableCreate;
    return kdb_sDbCreateV3(path, kdbDataVersion3());
}

int kdbDbCreateMultiLanguage(const char* path, int languageBits, int applyDefaults) {
    if (!path || !*path)
        return Kdb_DBUnableCreate;
    int status = kdb_sDbCreateML(path, kdbDataVersionMulti(), languageBits);
    if (status != Kdb_Okay)
        return status;
    status = kdbDbOpen(path);
    if (status != Kdb_Okay)
        return status;
    if (!applyDefaults)
        return Kdb_Okay;
    if (!Kdb::Project::Current())
        Kdb::Project::Read();
    Kdb::Project::SetDefaults(languageBits);
    Kdb::Observer::BroadcastProjectWriting();
    const int written = Kdb::Project::Write();
    Kdb::Observer::BroadcastProjectWritten();
    return written == Kdb::Project::WriteLocked ? Kdb_DBUnableWrite : Kdb_Okay;
}

// ---------------------------------------------------------------------------
// State of the current database

int kdbDbIsOpen() { return Fdb() ? 1 : 0; }

const char* kdbDbName() {
    kdbState* state = State();
    return state && state->fdb ? state->name.c_str() : nullptr;
}

KdbFdb* kdbDbFdb() { return Fdb(); }
KdbStore* kdbDbStore() { return Store(); }
int kdbDbLastTime() { return kdb_fDbLastTime(Fdb()); }
int kdbDbCheckReadonly() { return kdb_sDbCheckReadonly(Store()); }
int kdbDbIsAnalyzing() { return kdb_fDbIsUpdating(Fdb()); }
int kdbDbIsVersion3() { return kdb_sDbIsV3(Store()); }
int kdbDbIsMultiLanguage() { return kdb_sDbIsMultiLanguage(Store()); }
int kdbDbIsSingleLanguage() { return kdb_sDbIsSingleLanguage(Store()); }

int kdbDbLanguage() {
    if (languageCallback)
        return languageCallback();
    KdbStore* store = Store();
    if (!store)
        return 0;
    if (kdb_sDbIsMultiLanguage(store))
        return kdb_sDbLanguageFlags(store);
    return kdbLanguageFromDialect(kdb_sDbLanguage(store));
}

int kdbDbLanguageSingle() {
    const int bits = kdbDbLanguage() & 0xFF;
    return bits != 0 && (bits & (bits - 1)) == 0 ? bits : 0;
}

int kdbDbDialect() { return Store() ? kdb_sDbLanguage(Store()) : 0; }

int kdbDbCaseSensitive() {
    switch (kdbDbLanguage()) {
    case KDB_LANG_ADA:
    case KDB_LANG_FORTRAN:
    case KDB_LANG_JOVIAL:
    case KDB_LANG_PASCAL:
    case KDB_LANG_PLM:
        return 0;
    default:
        return 1;
    }
}

int kdbDbDataVersion() { return Store() ? kdb_sDbVersion(Store()) : 0; }

const char* kdbFileLibraryName(const char* file) {
    KdbFdb* fdb = Fdb();
    if (!fdb || !file)
        return nullptr;
    KdbFile* record = kdb_fFileLookupAbs(fdb, file);
    if (!record)
        record = kdb_fFileLookup(fdb, file);
    const char* library = kdb_fFileLibrary(record);
    return library && *library ? library : nullptr;
}

// ---------------------------------------------------------------------------
// Analysis passes and maintenance

int kdbAnalyzeBegin() {
    KdbFdb* fdb = Fdb();
    if (!fdb)
        return Kdb_Okay;
    Kdb::Observer::BroadcastAnalyzeBegin();
    if (kdbState* state = State())
        state->relnamePrefix = -1;
    fdb = Fdb();
    if (!fdb)
        return Kdb_Okay;
    const int status = kdb_fUpdateBegin(fdb);
    if (status == Kdb_Okay)
        stopAsked = false;
    return status;
}

int kdbAnalyzeEnd() {
    KdbFdb* fdb = Fdb();
    if (!fdb || !fdb->updating)
        return Kdb_Okay;
    int status = kdb_fUpdateEnd(fdb);
    // A database opened at an older data version showed no analysis; the
    // pass has replaced it (the version is current now), so its entities
    // are loaded as an open loads them, and readers see what was written.
    if (status == Kdb_Okay && fdb->loadWhenCurrent && !fdb->entitiesLoaded && !kdb_sDbIsV3(fdb->store) &&
        static_cast<uint32_t>(kdb_sDbVersion(fdb->store)) == kdb_fDbExpectedVersion(fdb)) {
        fdb->loadWhenCurrent = false;
        status = kdb_fDbLoadEntities(fdb);
    }
    // Files whose records could not be written make the pass a failure.
    if (status == Kdb_Okay && !fdb->notStored.empty())
        status = Kdb_DBUnableWrite;
    if (stopAsked)
        status = Kdb_UserAbort;
    stopAsked = false;
    Kdb::Observer::BroadcastAnalyzeEnd();
    return status;
}

int kdbDbDataVersionUpdate() {
    KdbFdb* fdb = Fdb();
    if (!fdb)
        return Kdb_Okay;
    if (static_cast<uint32_t>(kdb_sDbVersion(fdb->store)) == kdb_fDbExpectedVersion(fdb))
        return Kdb_Okay;
    return kdbDbDataVersionReset();
}

int kdbDbDataVersionReset() {
    KdbFdb* fdb = Fdb();
    if (!fdb)
        return Kdb_Okay;
    int status = kdb_sDbWriteBegin(fdb->store);
    if (status != Kdb_Okay)
        return status;
    status = WithRecordsChanging(fdb, [fdb] {
        int deleted = kdb_fDbDeleteParseSnapshot(fdb);
        if (deleted != Kdb_Okay)
            return deleted;
        return kdb_sDbSetVersion(fdb->store, static_cast<int>(kdb_fDbExpectedVersion(fdb)));
    });
    const int ended = kdb_sDbWriteEnd(fdb->store);
    return status != Kdb_Okay ? status : ended;
}

int kdbDbSetLanguages(int languageBits) {
    KdbStore* store = Store();
    if (!store)
        return Kdb_Okay;
    const int status = kdb_sDbWriteBegin(store);
    if (status != Kdb_Okay)
        return status;
    kdb_sDbSetLanguageFlags(store, languageBits);
    kdb_sDbWriteEnd(store);
    return Kdb_Okay;
}

void kdbSetStandardLibraryAdder(int (*adder)(int)) { standardLibraryAdder = adder; }

int kdbDbAddStandardLibraries(int languageBits) {
    if (!Fdb() || !standardLibraryAdder)
        return Kdb_Okay;
    if (!standardLibraryAdder(languageBits & (KDB_LANG_ADA | KDB_LANG_CS | KDB_LANG_JAVA)))
        return Kdb_Okay;
    Kdb::Observer::BroadcastProjectWriting();
    const int written = kdb_pDbSave();
    Kdb::Observer::BroadcastProjectWritten();
    return written == 5 || written == Kdb_DBUnableModify ? Kdb_DBUnableWrite : Kdb_Okay;
}

void kdbDbPreload() {
    KdbFdb* fdb = Fdb();
    if (!fdb)
        return;
    kdb_elListTouch();
    kdb_fDbTouch(fdb);
}

void kdbSetHome(const char* home) { vlthomeSet(home); }

// ---------------------------------------------------------------------------
// Callbacks and reporters

void kdbSetErrorCallback(KdbErrorCallback callback) { errorCallback = callback; }
void kdbSetProgressCallback(KdbProgressCallback callback) { progressCallback = callback; }
void kdbSetTimeCallback(KdbTimeCallback callback) { timeCallback = callback; }
void kdbSetLanguageCallback(KdbLanguageCallback callback) { languageCallback = callback; }

int kdbTimeCheck() {
    const long now = static_cast<long>(std::time(nullptr));
    if (now == lastPoll)
        return 0;
    lastPoll = now;
    if (!timeCallback || !timeCallback(now))
        return 0;
    // A handler may register or remove handlers; walk a copy.
    const std::vector<void (*)()> handlers = timeHandlers;
    for (auto handler : handlers)
        handler();
    return 1;
}

void kdbTimeHandler(void (*handler)(), int add) {
    if (!handler)
        return;
    auto at = std::find(timeHandlers.begin(), timeHandlers.end(), handler);
    if (add && at == timeHandlers.end())
        timeHandlers.push_back(handler);
    else if (!add && at != timeHandlers.end())
        timeHandlers.erase(at);
}

void kdbError(int kind, int retryable, int attempt, int offset, int size) {
    // The store turns every failure into a status of its own, so the report
    // never ends the process: the caller sees the status.
    if (errorCallback) {
        errorCallback(kind, retryable);
        return;
    }
    kdb_sPrintReport(kind, retryable, attempt, offset, size);
}

int kdbProgress(const char* text, float fraction) {
    if (!progressCallback)
        return 0;
    Kdb::Snapshot remembered;
    Kdb::Snapshot::Current(remembered);
    KdbDb* db = kdb_dbCurrent();
    const int answer = progressCallback(text, fraction);
    // A host that looked at another snapshot or database from inside the
    // callback gets the loader's view back.
    if (db && remembered.IsValid() && remembered.Db() == db) {
        Kdb::Snapshot now;
        Kdb::Snapshot::Current(now);
        if (!now.IsValid() || now != remembered)
            remembered.MakeCurrent();
    }
    if (answer && kdbDbIsAnalyzing())
        stopAsked = true;
    return answer;
}

namespace {
int publishingMode = 0;
}  // namespace

int kdbPublishingMode() { return publishingMode; }

void kdbSetPublishingMode(int on) { publishingMode = on ? 1 : 0; }
