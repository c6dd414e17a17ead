#include "kenc/kenc_db.h"

#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/kdb_db.h"
#include "kdb/kdb_fdb.h"
#include "kdb/kdb_kind.h"
#include "kdb/kdb_project.h"
#include "kdb/kdb_snapshot.h"
#include "kdb/kdb_status.h"
#include "kdb/kdb_store.h"
#include "lang/lang_profiles.h"

namespace {

// The kind tables and language profiles, once per process, before the first
// database is touched.
void installOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  langInstall();
  kdb_kInit();
}

KdbFdb* currentFdb() {
  kdbState* state = kdb_dbCurrentState();
  return state ? state->fdb : nullptr;
}

}  // namespace

int kencDbCreate(const char* path, int dialect) {
  installOnce();
  if (!path || !*path) return Kdb_DBUnableCreate;
  int status = kdb_fDbCreateSL(path, static_cast<int>(kdb_fDataVersionOfLanguage(2)), dialect);
  return status == Kdb_Okay ? Kdb_Okay : Kdb_DBUnableCreate;
}

int kencDbOpenAnalyze(const char* path) {
  installOnce();
  if (!path) return Kdb_DBUnableOpen;
  int status = kdb_dbOpen(path, 0, 0);
  if (status != Kdb_Okay && status != Kdb_DBOldVersion && status != Kdb_DBUnknownVersion)
    return status;
  Kdb::Snapshot::OnDbOpened();
  kdb_pDbBind(kdb_dbStore(kdb_dbCurrent()), path);
  int settings = kdb_pDbLoad();
  if (settings != Kdb_Okay) {
    kencDbClose();
    return settings;
  }
  return status;
}

int kencDbIsOpen() { return kdb_dbCurrent() ? 1 : 0; }

void kencDbClose() {
  KdbDb* db = kdb_dbCurrent();
  if (!db) return;
  kdb_pDbUnbind();
  // The merged entities go first, then the file records of every view
  // (the live one and those of snapshots), then the store.
  if (kdb_fHooks().entitiesFreeAll) kdb_fHooks().entitiesFreeAll();
  KdbStore* store = kdb_dbStore(db);
  for (kdbState* state : db->states) {
    kdb_fDbFree(state->fdb);
    state->fdb = nullptr;
  }
  kdb_sDbClose(store);
  kdb_dbClose(db);
  Kdb::Snapshot::OnDbClosed();
}

int kencDbAnalyzeBegin() { return kdb_fUpdateBegin(currentFdb()); }

int kencDbAnalyzeEnd() { return kdb_fUpdateEnd(currentFdb()); }

int kencDbPurge() {
  KdbFdb* fdb = currentFdb();
  if (!fdb) return Kdb_Okay;
  int status = kencDbAnalyzeBegin();
  if (status != Kdb_Okay) return status;
  // Deleting changes the list, so collect first.
  std::vector<KdbFile*> files;
  for (KdbFile& file : fdb->files) files.push_back(&file);
  for (KdbFile* file : files) {
    int deleted = kdb_fFileDelete(file);
    if (deleted != Kdb_Okay && status == Kdb_Okay) status = deleted;
  }
  int ended = kencDbAnalyzeEnd();
  return status != Kdb_Okay ? status : ended;
}

// The database's own status names, so kenc and every other reader print the
// same text (including the report and cancel statuses above 21).
const char* kencStatusName(int status) { return kdbStatusName(status); }

void kencSetUniqueNameHashing(int /*on*/) {
  // The file records keep unique names whole: there is nothing to switch.
}
