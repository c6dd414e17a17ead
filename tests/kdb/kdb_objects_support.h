// A real version-3 database opened through the open-database layer, with
// the per-database objects set up and torn down in the order the open and
// close paths run them.
#pragma once

#include <string>
#include <vector>

#include "kdb/objects/kdb_architecture.h"
#include "kdb/model/kdb_db.h"
#include "kdb/objects/kdb_depends.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kdb/store/kdb_store.h"
#include "kdb_test_support.h"
#include "util/system/dbc.h"

namespace kdbtest {

class ObjectsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    file_ = path("db.kdc");
    ASSERT_EQ(kdb_sDbCreateV3(file_.c_str(), 19), Kdb_Okay);
    Open();
  }
  void TearDown() override {
    if (db_) Close();
    dbcSetFailureCallback(nullptr);
    TempDirTest::TearDown();
  }

  void Open() {
    ASSERT_EQ(kdb_dbOpen(file_.c_str(), 0, 0), Kdb_Okay);
    db_ = kdb_dbCurrent();
    Kdb::Snapshot::OnDbOpened();
    Kdb::StoredFile::OnDbOpened();
    Kdb::Depends::OnDbOpened();
  }
  void Close() {
    Kdb::Depends::OnDbClosing();
    Kdb::Architecture::OnDbClosing();
    KdbStore* store = kdb_dbStore(db_);
    for (kdbState* state : db_->states) {
      kdb_fDbFree(state->fdb);
      state->fdb = nullptr;
    }
    kdb_sDbClose(store);
    kdb_dbClose(db_);
    db_ = nullptr;
    Kdb::StoredFile::OnDbClosed();
    Kdb::Snapshot::OnDbClosed();
  }
  void Reopen() {
    Close();
    Open();
  }
  KdbStore* store() { return kdb_dbStore(db_); }

  // In-use blocks of a kind (-1 any) with the given extra word (any: -2).
  std::vector<KdbBlock*> Blocks(int kind, int extra = -2) {
    std::vector<KdbBlock*> out;
    if (extra == -2)
      kdb_sBlockCollectAll(store(), out, kind);
    else
      kdb_sBlockCollectExtra(store(), out, kind, extra);
    return out;
  }

  // Contract failures are recorded instead of ending the test program.
  static std::vector<std::string>& Failures() {
    static std::vector<std::string> f;
    return f;
  }
  static void RecordFailures() {
    Failures().clear();
    dbcSetFailureCallback([](int, const char* text, int, const char*, const char*) { Failures().push_back(text); });
  }
  static bool Failed(const std::string& message) {
    for (const auto& f : Failures())
      if (f.find(message) != std::string::npos) return true;
    return false;
  }

  std::string file_;
  KdbDb* db_ = nullptr;
};

}  // namespace kdbtest
