// The analyzer modules of one analysis pass, from the preprocessor to the
// declaration writer, for tests and fuzz targets that drive a whole
// analysis into a database that is already open.
#pragma once

#include "cfront/declarations/decl.h"
#include "cfront/declarations/declsink.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/parser/met.h"
#include "cfront/parser/pars.h"
#include "cfront/preprocessor/pp.h"
#include "cfront/parser/scan.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"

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
