#include "kenc/kenc_db.h"

#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/store/kdb_status.h"

int kencDbPurge() {
  if (!kdbDbFdb()) return Kdb_Okay;
  int status = kdbAnalyzeBegin();
  if (status != Kdb_Okay) return status;
  // The pass's start may have switched to the latest snapshot's records.
  KdbFdb* fdb = kdbDbFdb();
  // Deleting changes the list, so collect first.
  std::vector<KdbFile*> files;
  for (KdbFile& file : fdb->files) files.push_back(&file);
  for (KdbFile* file : files) {
    int deleted = kdb_fFileDelete(file);
    if (deleted != Kdb_Okay && status == Kdb_Okay) status = deleted;
  }
  int ended = kdbAnalyzeEnd();
  return status != Kdb_Okay ? status : ended;
}
