// The analyzer modules of one analysis pass, from the preprocessor to the
// declaration writer, for tests and fuzz targets that drive a whole
// analysis into a database that is already open.
#pragma once

#include "cfront/decl.h"
#include "cfront/declsink.h"
#include "cfront/incl.h"
#include "cfront/lex.h"
#include "cfront/macro.h"
#include "cfront/met.h"
#include "cfront/pars.h"
#include "cfront/pp.h"
#include "cfront/scan.h"
#include "kdb/kdb_db.h"
#include "kdb/kdb_fdb.h"

namespace analysis {

// Before the files of the pass are read.
inline void startModules() {
  metReset();
  decl_init();
  declInstallSinks(1);
  parsSetUp();
  inclReset();
  lexInit();
  macroInit();
  ppInit();
  scanInit();
}

// After the pass: every module back to its empty state.
inline void finishModules() {
  ppFinish();
  scanFinish();
  macroFinish();
  lexFinish();
  inclFinish();
  parsFinish();
  decl_reset();
  declInstallSinks(0);
  metReset();
}

// Closes the current database with its file records.
inline void closeDatabase() {
  if (KdbDb* db = kdb_dbCurrent()) {
    kdb_fDbClose(db->current->fdb);
    kdb_dbClose(db);
  }
}

}  // namespace analysis
