#include "kdb/store/kdb_blob.h"

#include <vector>

#include "kdb/model/kdb_db.h"
#include "kdb/store/kdb_payload.h"
#include "kdb/store/kdb_store.h"
#include "util/system/dbc.h"

namespace Kdb {

namespace {

constexpr int kVersion = 1;

KdbStore* currentStore() {
  kdbState* state = kdb_dbCurrentState();
  KdbStore* sdb = state ? state->store : nullptr;
  DBC_REQUIRE(sdb != 0, "no current database");
  return sdb;
}

// Every blob of the kind in file order; more than one only occurs in a file
// written by an interrupted or older save.
std::vector<KdbBlock*> findAll(KdbStore* store, int kind) {
  std::vector<KdbBlock*> blocks, found;
  kdb_sBlockCollectGlobal(store, blocks, Kdbs_Blob);
  for (KdbBlock* block : blocks)
    if (Blob::BlockKind(block) == (kind & 0xFF)) found.push_back(block);
  return found;
}

// The newest blob of the kind: the last one in file order.
KdbBlock* find(KdbStore* store, int kind) {
  std::vector<KdbBlock*> found = findAll(store, kind);
  return found.empty() ? nullptr : found.back();
}

}  // namespace

int Blob::Save(KdbStore* store, int kind, const std::string& text) {
  if (!store) return Kdb_DBUnableModify;
  std::string payload;
  kdbpayload::PutByte(payload, kVersion);
  kdbpayload::PutByte(payload, kind);
  kdbPackedTextWrite(payload, text);
  int status = kdb_sDbWriteBegin(store);
  if (status != Kdb_Okay) return status;
  // The new block is written before the old one is freed, so a failed write
  // keeps the old text.
  std::vector<KdbBlock*> old = findAll(store, kind);
  if (!kdb_sBlockCreateExtra(store, payload.data(), static_cast<int>(payload.size()), Kdbs_Blob, -1)) {
    status = kdb_sDbLastStatus(store);
    kdb_sDbWriteEnd(store);
    return status != Kdb_Okay ? status : Kdb_DBUnableWrite;
  }
  for (KdbBlock* block : old) kdb_sBlockFree(block);
  return kdb_sDbWriteEnd(store);
}

bool Blob::Read(KdbStore* store, int kind, std::string& text) {
  text.clear();
  KdbBlock* block = store ? find(store, kind) : nullptr;
  std::string payload;
  if (!block || !kdbpayload::Read(block, payload)) return false;
  kdbpayload::Cursor in(payload);
  in.Byte();  // version: not examined
  in.Byte();
  std::string value = in.Packed();
  if (!in.Ok()) return false;
  // An empty text from a non-empty stated length is a stream that failed to
  // inflate.
  if (value.empty() && payload.size() >= 7 && payload[2] == 1 &&
      kdb_sDecodeInt(reinterpret_cast<const unsigned char*>(payload.data()) + 3, 4) != 0)
    return false;
  text = std::move(value);
  return true;
}

int Blob::Delete(KdbStore* store, int kind) {
  std::vector<KdbBlock*> blocks = store ? findAll(store, kind) : std::vector<KdbBlock*>{};
  if (blocks.empty()) return Kdb_Okay;
  int status = kdb_sDbWriteBegin(store);
  if (status != Kdb_Okay) return status;
  for (KdbBlock* block : blocks) kdb_sBlockFree(block);
  return kdb_sDbWriteEnd(store);
}

void Blob::Save(int kind, const std::string& text) { Save(currentStore(), kind, text); }
bool Blob::Read(int kind, std::string& text) { return Read(currentStore(), kind, text); }
void Blob::Delete(int kind) { Delete(currentStore(), kind); }

int Blob::BlockKind(KdbBlock* block) {
  DBC_REQUIRE(block != 0 && kdb_sBlockKind(block) == Kdbs_Blob, "block is not Blob");
  if (!block || kdb_sBlockKind(block) != Kdbs_Blob || kdb_sBlockSize(block) < 2) return -1;
  const unsigned char* head = kdb_sBlockRead(block, 0, 2);
  return head ? head[1] : -1;
}

const char* Blob::KindName(int kind) {
  switch (kind) {
    case ChangeReportConfigurations:
      return "ChangeReportConfigurations";
    case INISettings:
      return "INISettings";
    default:
      return "INVALID";
  }
}

}  // namespace Kdb
