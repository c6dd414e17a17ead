/*
 * Keeps, per open store, an index from absolute file name to the STOREDFILE blocks holding its
 * copies, one entry per snapshot id taken from each block's extra word. OnDbOpened builds it from
 * the block heads, registers it under the store and makes it current; OnDbSwitched and OnDbClosed
 * move or drop that pointer. Store, Delete and ForgetSnapshot change blocks and index together,
 * writes inside a write-begin/end bracket, while queries answer from the index alone.
 */
#include "kdb/objects/kdb_storedfile.h"

#include <map>
#include <memory>

#include "kdb/model/kdb_db.h"
#include "kdb/store/kdb_payload.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/store/kdb_store.h"
#include "util/system/dbc.h"
#include "util/system/fil.h"

namespace Kdb {

namespace {

// Written as the first payload byte; Read and OnDbOpened pass over any block whose first byte
// differs.
constexpr int kVersion = 1;

// One copy of a file: its block, the type byte and timestamp from the block head, and the snapshot
// id from the block's extra word.
struct StoredFileEntry {
  KdbBlock* block;
  int type;
  int timestamp;
  int snapshot;
};

// files is a std::map, so List yields sorted names; Store and OnDbOpened overwrite an entry of the
// same snapshot, so each vector holds a snapshot id at most once.
struct StoredFileIndex {
  KdbStore* store = nullptr;
  std::map<std::string, std::vector<StoredFileEntry>> files;

  StoredFileEntry* find(const std::string& name, int snapshot) {
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    for (auto& e : it->second)
      if (e.snapshot == snapshot) return &e;
    return nullptr;
  }
};

// One index per store, so switching between open databases keeps each store's copies; the map is
// allocated with new and never deleted.
std::map<KdbStore*, std::unique_ptr<StoredFileIndex>>& indexes() {
  static auto* map = new std::map<KdbStore*, std::unique_ptr<StoredFileIndex>>();
  return *map;
}

// The index of the current database's store, or null; every query and change goes through it.
StoredFileIndex* current = nullptr;

Snapshot currentSnapshot() {
  Snapshot s;
  Snapshot::Current(s);
  return s;
}

bool isAbsolute(const std::string& name) { return filNameAbs(name.c_str()) != 0; }

bool requireOpen() {
  Snapshot s = currentSnapshot();
  DBC_REQUIRE(s.IsValid(), "no open db");
  return s.IsValid() && current;
}

bool requireWritable() {
  bool writable = current && !kdb_sDbCheckReadonly(current->store);
  DBC_REQUIRE(writable, "db is readonly");
  return writable;
}

bool requireAbsolute(const std::string& name) {
  DBC_REQUIRE(isAbsolute(name), "filename is not absolute");
  return isAbsolute(name);
}

// The fields of a STOREDFILE payload before the content; false when they do
// not fit.
struct Head {
  int version, timestamp, type;
  std::string name;
};

// Leaves the cursor at the content field; Ok is false when any field ran past the payload.
bool readHead(kdbpayload::Cursor& in, Head& h) {
  h.version = in.Byte();
  h.timestamp = static_cast<int>(in.Int());
  h.type = in.Byte();
  h.name = in.Text();
  return in.Ok();
}

}  // namespace

void StoredFile::Store(const std::string& name, const std::string& content, int timestamp) {
  if (!requireOpen() || !requireWritable() || !requireAbsolute(name)) return;
  KdbStore* store = current->store;
  std::string payload;
  kdbpayload::PutByte(payload, kVersion);
  kdbpayload::PutInt(payload, static_cast<uint32_t>(timestamp));
  kdbpayload::PutByte(payload, TypeFull);
  kdbpayload::PutText(payload, name);
  kdbPackedTextWrite(payload, content);
  // A failed write-begin or block creation returns without touching the index, and Store reports
  // nothing.
  if (kdb_sDbWriteBegin(store) != Kdb_Okay) return;
  KdbBlock* block = kdb_sBlockCreate(store, payload.data(), static_cast<int>(payload.size()), Kdbs_StoredFile);
  if (!block) {
    kdb_sDbWriteEnd(store);
    return;
  }
  // The snapshot id comes from the extra word the store gave the new block.
  int snapshot = kdb_sBlockExtra(block);
  // Storing the same name again in one snapshot frees the old block and overwrites its entry.
  if (StoredFileEntry* e = current->find(name, snapshot)) {
    kdb_sBlockFree(e->block);
    *e = {block, TypeFull, timestamp, snapshot};
  } else {
    current->files[name].push_back({block, TypeFull, timestamp, snapshot});
  }
  kdb_sDbWriteEnd(store);
}

int StoredFile::Read(const std::string& name, std::string& text) { return Read(name, text, currentSnapshot()); }

int StoredFile::Read(const std::string& name, std::string& text, const Snapshot& snapshot) {
  DBC_REQUIRE(snapshot.IsValid(), "invalid snapshot");
  // An invalid snapshot, a relative name or no index give 1 with text untouched.
  if (!snapshot.IsValid() || !requireAbsolute(name) || !current) return 1;
  StoredFileEntry* e = current->find(name, snapshot.Id());
  // Delete and Patch entries count as no copy.
  if (!e || e->type != TypeFull) return 1;
  std::string payload;
  text.clear();
  // From here the result is 0 even when the payload cannot be read or decoded; text is then empty.
  if (!kdbpayload::Read(e->block, payload)) return 0;
  kdbpayload::Cursor in(payload);
  Head h;
  if (!readHead(in, h) || h.version != kVersion || h.type == TypeDelete) return 0;
  text = in.Packed();  // a damaged field reads as empty
  return 0;
}

bool StoredFile::Exists(const std::string& name) {
  if (!requireOpen()) return false;
  return Exists(name, currentSnapshot());
}

// An entry of any type counts as existing.
bool StoredFile::Exists(const std::string& name, const Snapshot& snapshot) {
  DBC_REQUIRE(snapshot.IsValid(), "invalid snapshot");
  if (!snapshot.IsValid() || !requireAbsolute(name) || !current) return false;
  return current->find(name, snapshot.Id()) != nullptr;
}

int StoredFile::Timestamp(const std::string& name, int& timestamp) {
  timestamp = 0;
  if (!requireOpen() || !requireAbsolute(name)) return 1;
  StoredFileEntry* e = current->find(name, currentSnapshot().Id());
  if (!e) return 1;
  timestamp = e->timestamp;
  return 0;
}

void StoredFile::Delete(const std::string& name) {
  if (!requireOpen() || !requireWritable() || !requireAbsolute(name)) return;
  int snapshot = currentSnapshot().Id();
  auto it = current->files.find(name);
  if (it == current->files.end()) return;
  auto& list = it->second;
  // Only the current snapshot's entry goes; when write-begin fails, block and entry both remain.
  for (auto e = list.begin(); e != list.end(); ++e) {
    if (e->snapshot != snapshot) continue;
    if (kdb_sDbWriteBegin(current->store) != Kdb_Okay) return;
    kdb_sBlockFree(e->block);
    kdb_sDbWriteEnd(current->store);
    // The name's vector may be left empty; find and List then pass over it.
    list.erase(e);
    return;
  }
}

void StoredFile::List(std::vector<std::string>& names) {
  names.clear();
  if (!requireOpen()) return;
  int snapshot = currentSnapshot().Id();
  for (const auto& [name, list] : current->files)
    for (const auto& e : list)
      if (e.snapshot == snapshot) {
        names.push_back(name);
        break;
      }
}

// A null or non-STOREDFILE block, or a head that does not decode, gives empty name and type and 0.
int StoredFile::BlockInfo(KdbBlock* block, std::string& name, std::string& type, int& timestamp) {
  DBC_REQUIRE(block != 0, "block is null");
  DBC_REQUIRE(kdb_sBlockKind(block) == Kdbs_StoredFile, "block is not Kdbs_StoredFile");
  name.clear();
  type.clear();
  timestamp = 0;
  std::string payload;
  if (!block || kdb_sBlockKind(block) != Kdbs_StoredFile || !kdbpayload::Read(block, payload)) return 0;
  kdbpayload::Cursor in(payload);
  Head h;
  if (!readHead(in, h)) return 0;
  static const char* const names[] = {"Delete", "Full", "Patch"};
  name = h.name;
  // A type byte of 1 gives "Full", a byte of 7 gives "unknown".
  type = h.type >= 0 && h.type <= 2 ? names[h.type] : "unknown";
  timestamp = h.timestamp;
  return timestamp;
}

void StoredFile::ForgetSnapshot(int id) {
  if (!current) return;
  for (auto it = current->files.begin(); it != current->files.end();) {
    auto& list = it->second;
    // Entries leave the index only; their blocks are not freed here.
    std::erase_if(list, [id](const StoredFileEntry& e) { return e.snapshot == id; });
    it = list.empty() ? current->files.erase(it) : std::next(it);
  }
}

void StoredFile::OnDbOpened() {
  DBC_REQUIRE(currentSnapshot().IsValid(), "no open db");
  KdbDb* db = kdb_dbCurrent();
  if (!db) return;
  auto index = std::make_unique<StoredFileIndex>();
  index->store = kdb_dbStore(db);
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(index->store, &blocks, &count);
  std::vector<KdbBlock*> found;
  for (int i = 0; i < count; ++i)
    if (kdb_sBlockKind(blocks[i]) == Kdbs_StoredFile) found.push_back(blocks[i]);
  // Only the head of each payload is read: the name ends 10 + N bytes in.
  for (KdbBlock* block : found) {
    int size = kdb_sBlockSize(block);
    // The first ten bytes are version (1), timestamp (4), type (1) and the 4-byte name length; a
    // shorter block is skipped.
    if (size < 10) continue;
    const unsigned char* p = kdb_sBlockRead(block, 0, 10);
    if (!p || p[0] != kVersion) continue;
    int timestamp = static_cast<int>(kdb_sDecodeInt(p + 1, 4));
    int type = p[5];
    std::string name = kdbpayload::TextAt(block, 6);
    if (name.empty()) continue;
    int snapshot = kdb_sBlockExtra(block);
    // When two blocks share name and snapshot, the later one in the store's list wins.
    if (StoredFileEntry* e = index->find(name, snapshot))
      *e = {block, type, timestamp, snapshot};
    else
      index->files[name].push_back({block, type, timestamp, snapshot});
  }
  // current is taken before the move; the unique_ptr moves but the index object does not, so the
  // pointer stays valid. A previous index for the same store is replaced.
  current = index.get();
  indexes()[index->store] = std::move(index);
}

void StoredFile::OnDbSwitched() {
  KdbDb* db = kdb_dbCurrent();
  auto it = db ? indexes().find(kdb_dbStore(db)) : indexes().end();
  // No database, or a store never opened through OnDbOpened, leaves current null.
  current = it == indexes().end() ? nullptr : it->second.get();
}

void StoredFile::OnDbClosed() {
  if (!current) return;
  // Destroys the index; the blocks stay in the file.
  indexes().erase(current->store);
  current = nullptr;
}

}  // namespace Kdb
