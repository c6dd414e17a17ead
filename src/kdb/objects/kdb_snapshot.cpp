/*
 * Keeps, for each open database, the registry of snapshots, and hands out Snapshot handles that
 * share one Rep, so every handle of a snapshot sees its changes. OnDbOpened builds the set for the
 * current database: the latest handle (id 0) plus one regular handle per SNAPSHOT record read from
 * the store. current_db points at the set that OnDbOpened or OnDbSwitched last picked, and all the
 * static queries and changes work on it. Create writes a record and copies the live blocks under
 * the new id, Delete frees a snapshot's blocks and record, and MakeCurrent points the store and
 * the database state at a snapshot's id. SnapshotObserver objects hear these events in the order
 * they were registered.
 */
#include "kdb/objects/kdb_snapshot.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "kdb/objects/kdb_architecture.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/store/kdb_payload.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kdb/store/kdb_store.h"
#include "util/system/dbc.h"

namespace Kdb {

// State shared by every copy of a handle. id is -1 when invalid, 0 for latest and above 0 for a
// regular snapshot. block is the snapshot's SNAPSHOT record, and state is its view, which
// MakeCurrent makes on first use.
struct Snapshot::Rep {
  KdbDb* db = nullptr;
  int id = -1;
  int time = 0;
  KdbBlock* block = nullptr;
  kdbState* state = nullptr;
  std::string name;
  std::string comment;
  std::string mapping;
};

namespace {

// Written as the first byte of every SNAPSHOT payload. load skips any record whose first byte
// differs.
constexpr int kVersion = 1;

// byId and byName hold copies of the same handles, so a change to the shared Rep shows in both
// maps. Each removal or rename must update both maps.
struct SnapshotSet {
  KdbDb* db = nullptr;
  Snapshot latest;
  Snapshot current;
  std::map<int, Snapshot> byId;
  std::map<std::string, Snapshot> byName;
};

// Allocated once and never deleted, so the map is still usable while other static objects are
// destroyed.
std::map<KdbDb*, std::unique_ptr<SnapshotSet>>& sets() {
  static auto* map = new std::map<KdbDb*, std::unique_ptr<SnapshotSet>>();
  return *map;
}

// Null before any database is opened, after OnDbClosed, and after a switch to a database that has
// no set.
SnapshotSet* current_db = nullptr;

std::vector<SnapshotObserver*>& observers() {
  static auto* list = new std::vector<SnapshotObserver*>();
  return *list;
}

// Walks the list by index and reads its size again on each step, so an observer added during a
// broadcast is also called.
template <typename Call>
void notify(Call call) {
  auto& list = observers();
  for (size_t i = 0; i < list.size(); ++i) call(list[i]);
}

KdbStore* currentStore() { return current_db ? kdb_dbStore(current_db->db) : nullptr; }

bool currentReadonly() { return kdb_sDbCheckReadonly(currentStore()) != 0; }

// One past the highest id in use: with ids {1, 4} the result is 5, and with no regular snapshots
// it is 1. The caller must make sure current_db is non-null; Create and CreateHistoric do this
// through createChecks.
int newId() { return current_db->byId.empty() ? 1 : current_db->byId.rbegin()->first + 1; }

// Copies the payload of every in-use block whose extra word is `from` as a
// new block with extra word `to`, leaving out the kinds that never belong to
// a snapshot's copy (and PARSE records for a historic one).
void copyBlocks(KdbStore* store, int from, int to, bool withParse) {
  // The blocks are collected before any are created. The new blocks carry extra word `to`, so they
  // are never among those copied. When the write cannot begin, nothing is copied, and a block
  // whose payload cannot be read is skipped.
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollectExtra(store, blocks, -1, from);
  if (kdb_sDbWriteBegin(store) != Kdb_Okay) return;
  std::string payload;
  for (KdbBlock* block : blocks) {
    int kind = kdb_sBlockKind(block);
    if (kind == Kdbs_StoredFile || kind == Kdbs_Snapshot || kind == Kdbs_Depends || kind == Kdbs_Blob) continue;
    if (!withParse && (kind == Kdbs_Parse || kind == Kdbs_ParseSystem)) continue;
    if (!kdbpayload::Read(block, payload)) continue;
    kdb_sBlockCreateExtra(store, payload.data(), static_cast<int>(payload.size()), kind, to);
  }
  kdb_sDbWriteEnd(store);
}

}  // namespace

// Gives the set functions below access to the representation.
struct SnapshotSetAccess {
  static Snapshot::Rep* rep(const Snapshot& s) { return s.rep.get(); }

  // Stores the record with extra word -1, so it belongs to no snapshot's view and is not freed
  // with the snapshot's own blocks.
  static void write(const Snapshot& s) {
    DBC_REQUIRE(current_db != 0, "no open db");
    DBC_REQUIRE(!currentReadonly(), "db is readonly");
    Snapshot::Rep* r = s.rep.get();
    KdbStore* store = r && r->db ? kdb_dbStore(r->db) : nullptr;
    if (!store) return;
    std::string payload;
    kdbpayload::PutByte(payload, kVersion);
    kdbpayload::PutInt(payload, static_cast<uint32_t>(r->id));
    kdbpayload::PutInt(payload, static_cast<uint32_t>(r->time));
    kdbpayload::PutText(payload, r->name);
    kdbpayload::PutText(payload, r->comment);
    kdbPackedTextWrite(payload, r->mapping);
    // If the write cannot begin, the handle forgets its record and the store is left unchanged.
    if (kdb_sDbWriteBegin(store) != Kdb_Okay) {
      r->block = nullptr;
      return;
    }
    KdbBlock* block =
        kdb_sBlockCreateExtra(store, payload.data(), static_cast<int>(payload.size()), Kdbs_Snapshot, -1);
    // The old record goes only once the new one is written.
    if (block && r->block) kdb_sBlockFree(r->block);
    if (block) r->block = block;
    kdb_sDbWriteEnd(store);
  }

  // Rebuilds both maps from every Kdbs_Snapshot block in the store. Records are skipped when their
  // version is wrong or their fixed fields are cut short. The mapping is read after the Ok check,
  // so a bad mapping only leaves the mapping empty and the record is still kept.
  static void load(SnapshotSet& set) {
    set.byId.clear();
    set.byName.clear();
    KdbStore* store = kdb_dbStore(set.db);
    KdbBlock** blocks = nullptr;
    int count = 0;
    kdb_sBlockList(store, &blocks, &count);
    std::vector<KdbBlock*> found;
    for (int i = 0; i < count; ++i)
      if (kdb_sBlockKind(blocks[i]) == Kdbs_Snapshot) found.push_back(blocks[i]);
    std::string payload;
    for (KdbBlock* block : found) {
      if (!kdbpayload::Read(block, payload)) continue;
      kdbpayload::Cursor in(payload);
      if (in.Byte() != kVersion) continue;
      int id = static_cast<int>(in.Int());
      int time = static_cast<int>(in.Int());
      std::string name = in.Text();
      std::string comment = in.Text();
      if (!in.Ok()) continue;
      std::string mapping = in.Packed();  // an unknown packing leaves it empty
      // A damaged file could repeat an id or a name, or hold a record that
      // cannot be a regular snapshot; the first good record wins.
      if (id <= 0 || name.empty() || set.byId.count(id) || set.byName.count(name)) continue;
      // Handles built here have no state. A view is opened for one only when MakeCurrent is called
      // on it.
      Snapshot s(set.db, id, name, comment, time);
      s.rep->block = block;
      s.rep->mapping = mapping;
      set.byId[id] = s;
      set.byName[name] = s;
    }
  }

  // The handles of a database that goes away become invalid.
  static void invalidate(const Snapshot& s) {
    // Clearing the shared Rep makes every copy of this handle invalid, including the copies held
    // by callers.
    if (!s.rep) return;
    s.rep->id = -1;
    s.rep->db = nullptr;
    s.rep->state = nullptr;
    s.rep->block = nullptr;
  }
};

SnapshotObserver::SnapshotObserver() { observers().push_back(this); }

SnapshotObserver::~SnapshotObserver() {
  auto& list = observers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Snapshot::Snapshot() = default;

// Makes the latest handle, id 0, which reads through the database's current state. A null db gives
// id -1 once the DBC check has passed.
Snapshot::Snapshot(KdbDb* db) : rep(std::make_shared<Rep>()) {
  DBC_REQUIRE(db != 0, "no db specified");
  rep->db = db;
  rep->id = db ? 0 : -1;
  rep->state = db ? kdb_dbState(db) : nullptr;
}

Snapshot::Snapshot(KdbDb* db, int id, const std::string& name, const std::string& comment, int time)
    : rep(std::make_shared<Rep>()) {
  DBC_REQUIRE(db != 0, "no db specified");
  DBC_REQUIRE(id > 0, "regular snapshot id must be > 0");
  rep->db = db;
  rep->id = db && id > 0 ? id : -1;
  rep->name = name;
  rep->comment = comment;
  rep->time = time;
}

// A default-built handle has no Rep and is invalid. The latest handle, with id 0, is valid.
bool Snapshot::IsValid() const { return rep && rep->id >= 0; }
bool Snapshot::IsLatest() const { return rep && rep->id == 0; }
int Snapshot::Id() const { return rep ? rep->id : -1; }
KdbDb* Snapshot::Db() const { return rep ? rep->db : nullptr; }
kdbState* Snapshot::State() const { return rep ? rep->state : nullptr; }

void Snapshot::Name(std::string& name) const {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  name = rep ? rep->name : std::string();
}

void Snapshot::Comment(std::string& comment) const {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  comment = rep ? rep->comment : std::string();
}

void Snapshot::Mapping(std::string& mapping) const {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  mapping = rep ? rep->mapping : std::string();
}

int Snapshot::Time() const {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  return rep ? rep->time : 0;
}

// Handles are equal when db and id match, so two handles built apart for the same snapshot compare
// equal. An invalid handle is unequal to everything, itself included, so != is true for it.
bool Snapshot::operator==(const Snapshot& rhs) const {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  DBC_REQUIRE(rhs.IsValid(), "rhs snapshot is not valid");
  if (!IsValid() || !rhs.IsValid()) return false;
  return rep->db == rhs.rep->db && rep->id == rhs.rep->id;
}

bool Snapshot::IsCurrent() const {
  DBC_REQUIRE(current_db != 0, "no open db");
  return current_db && IsValid() && current_db->current.IsValid() && current_db->current == *this;
}

void Snapshot::Latest(Snapshot& out) {
  DBC_REQUIRE(current_db != 0, "no open db");
  out = current_db ? current_db->latest : Snapshot();
}

void Snapshot::Current(Snapshot& out) { out = current_db ? current_db->current : Snapshot(); }

void Snapshot::List(std::vector<Snapshot>& out) {
  DBC_REQUIRE(current_db != 0, "no open db");
  out.clear();
  if (!current_db) return;
  // byId is ordered by key, so the list comes out by ascending id. It never contains the latest
  // snapshot.
  for (const auto& [id, s] : current_db->byId) out.push_back(s);
}

void Snapshot::Lookup(Snapshot& out, const std::string& name) {
  DBC_REQUIRE(current_db != 0, "no open db");
  out = Snapshot();
  if (!current_db) return;
  auto it = current_db->byName.find(name);
  if (it != current_db->byName.end()) out = it->second;
}

void Snapshot::LookupId(Snapshot& out, int id) {
  DBC_REQUIRE(current_db != 0, "no open db");
  out = Snapshot();
  if (!current_db) return;
  auto it = current_db->byId.find(id);
  if (it != current_db->byId.end()) out = it->second;
}

namespace {

bool nameUsed(const std::string& name) { return current_db && current_db->byName.count(name) != 0; }

// The common steps of Create and CreateHistoric; false when a check failed.
bool createChecks(const std::string& name) {
  DBC_REQUIRE(current_db != 0, "no open db");
  DBC_REQUIRE(!currentReadonly(), "db is readonly");
  DBC_REQUIRE(!nameUsed(name), "name is already used");
  DBC_REQUIRE(!name.empty(), "name is empty");
  return current_db && !currentReadonly() && !nameUsed(name) && !name.empty();
}

}  // namespace

void Snapshot::Create(Snapshot& out, const std::string& name, const std::string& comment) {
  out = Snapshot();
  if (!createChecks(name)) return;
  // The time is the current seconds count from ::time, cut to int.
  Snapshot s(current_db->db, newId(), name, comment, static_cast<int>(::time(nullptr)));
  // The maps are filled, then the record is written, then the live blocks (extra word 0) are
  // copied with their PARSE records. AfterNew is heard only after the copy is done.
  current_db->byId[s.Id()] = s;
  current_db->byName[name] = s;
  SnapshotSetAccess::write(s);
  copyBlocks(currentStore(), 0, s.Id(), true);
  notify([&](SnapshotObserver* o) { o->AfterNew(s); });
  out = s;
}

// Copies from `copy`'s id rather than from the live blocks, leaves out PARSE records, takes the
// caller's time, and sends no AfterNew.
void Snapshot::CreateHistoric(Snapshot& out, int time, const Snapshot& copy, const std::string& name,
                              const std::string& comment) {
  out = Snapshot();
  DBC_REQUIRE(copy.IsValid(), "copy snapshot is not valid");
  if (!copy.IsValid() || !createChecks(name)) return;
  Snapshot s(current_db->db, newId(), name, comment, time);
  current_db->byId[s.Id()] = s;
  current_db->byName[name] = s;
  SnapshotSetAccess::write(s);
  copyBlocks(currentStore(), copy.Id(), s.Id(), false);
  out = s;
}

void Snapshot::Delete() {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  DBC_REQUIRE(!IsLatest(), "snapshot is latest");
  DBC_REQUIRE(!IsCurrent(), "snapshot is current");
  if (!IsValid() || IsLatest() || IsCurrent() || !current_db) return;
  // The caches are dropped and BeginDelete is sent while the handle is still valid, before any
  // block is freed.
  Architecture::DropCurrentSnapshot();
  StoredFile::ForgetSnapshot(rep->id);
  // Holds the Rep alive even if the observers drop every other handle.
  Snapshot self = *this;  // the observers may drop other handles
  notify([&](SnapshotObserver* o) { o->BeginDelete(self); });

  KdbStore* store = kdb_dbStore(rep->db);
  // kdb_sDbSetSnapshot gives back the id it replaces. Pointing the store at this snapshot's id
  // lets the collect find its blocks, and the old id is restored at once afterwards.
  int previous = kdb_sDbSetSnapshot(store, rep->id);
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollect(store, blocks, -1);
  if (kdb_sDbWriteBegin(store) == Kdb_Okay) {
    for (KdbBlock* block : blocks) kdb_sBlockFree(block);
    kdb_sDbWriteEnd(store);
  }
  kdb_sDbSetSnapshot(store, previous);
  // The record has extra word -1, so the collect above does not find it and it is freed on its own
  // here.
  if (rep->block && kdb_sDbWriteBegin(store) == Kdb_Okay) {
    kdb_sBlockFree(rep->block);
    kdb_sDbWriteEnd(store);
  }
  rep->block = nullptr;

  // Uses the set of the snapshot's own database when one is registered, and falls back to
  // current_db otherwise.
  SnapshotSet* set = sets().count(rep->db) ? sets()[rep->db].get() : current_db;
  set->byName.erase(rep->name);
  set->byId.erase(rep->id);
  // Makes every handle that shares this Rep invalid.
  rep->id = -1;
  // Only a snapshot that was once made current has a state to free.
  if (rep->state) {
    // The view's architecture cache and file records go with it.
    Architecture::DropState(rep->state);
    kdb_fDbFree(rep->state->fdb);
    rep->state->fdb = nullptr;
    kdb_dbStateFree(rep->state);
    rep->state = nullptr;
  }
}

namespace {

bool changeChecks(const Snapshot& s) {
  DBC_REQUIRE(current_db != 0, "no open db");
  DBC_REQUIRE(!currentReadonly(), "db is readonly");
  DBC_REQUIRE(s.IsValid(), "snapshot is not valid");
  DBC_REQUIRE(!s.IsLatest(), "snapshot is latest");
  return current_db && !currentReadonly() && s.IsValid() && !s.IsLatest();
}

}  // namespace

void Snapshot::SetComment(const std::string& comment) {
  // An unchanged value returns before the checks, so setting the same comment on a readonly
  // database or on latest does nothing and fails no check.
  if (rep && comment == rep->comment) return;
  if (!changeChecks(*this)) return;
  rep->comment = comment;
  SnapshotSetAccess::write(*this);
}

void Snapshot::SetMapping(const std::string& mapping) {
  if (rep && mapping == rep->mapping) return;
  if (!changeChecks(*this)) return;
  rep->mapping = mapping;
  SnapshotSetAccess::write(*this);
}

// Only byName is re-keyed. The entry in byId shares the Rep and so already shows the new name.
void Snapshot::Rename(const std::string& name) {
  if (rep && name == rep->name) return;
  if (!changeChecks(*this)) return;
  DBC_REQUIRE(!nameUsed(name), "name is already used");
  DBC_REQUIRE(!name.empty(), "name is empty");
  if (nameUsed(name) || name.empty()) return;
  SnapshotSet* set = sets().count(rep->db) ? sets()[rep->db].get() : current_db;
  set->byName.erase(rep->name);
  rep->name = name;
  set->byName[name] = *this;
  SnapshotSetAccess::write(*this);
}

// Returns false, and changes nothing, when the handle is invalid or is already current. The store
// is pointed at the snapshot's id before any state is made, so a new state reads only that
// snapshot's blocks.
bool Snapshot::MakeCurrent() {
  DBC_REQUIRE(IsValid(), "snapshot is not valid");
  if (!IsValid()) return false;
  if (current_db && current_db->current.IsValid() && current_db->current == *this) return false;
  Snapshot previous;
  if (current_db) previous = current_db->current;

  kdb_sDbSetSnapshot(kdb_dbStore(rep->db), rep->id);
  bool failed = false;
  bool made = false;
  if (rep->state) {
    kdb_dbStateSetCurrent(rep->state);
  } else {
    // failed can be true only when a new state had to be made and making it failed. A state that
    // already exists is simply made current.
    failed = kdb_dbStateNew(rep->db) != Kdb_Okay;
    rep->state = kdb_dbCurrentState();
    made = true;
  }
  // current_db follows the snapshot's own database, so making a snapshot of another open database
  // current also switches current_db.
  auto it = sets().find(rep->db);
  if (it != sets().end()) {
    current_db = it->second.get();
    current_db->current = *this;
  }
  // Observers get the handle that was current before. The set's current handle has already been
  // changed at this point, and entities are made between the two broadcasts, only for a state made
  // just now.
  notify([&](SnapshotObserver* o) { o->BeginSwitch(previous); });
  if (made && !failed && rep->state) kdb_fDbEnsureEntities(rep->state->fdb);
  notify([](SnapshotObserver* o) { o->AfterSwitch(); });
  return failed;
}

// The outputs are cleared first and stay that way on any failure. The version byte is read and not
// checked. Comment and mapping are not read.
void Snapshot::BlockInfo(KdbBlock* block, std::string& name, int& time, int& id) {
  DBC_REQUIRE(block != 0, "block is null");
  DBC_REQUIRE(kdb_sBlockKind(block) == Kdbs_Snapshot, "block is not Kdbs_Snapshot");
  name.clear();
  time = 0;
  id = -1;
  std::string payload;
  if (!block || kdb_sBlockKind(block) != Kdbs_Snapshot || !kdbpayload::Read(block, payload)) return;
  kdbpayload::Cursor in(payload);
  in.Byte();
  int i = static_cast<int>(in.Int());
  int t = static_cast<int>(in.Int());
  std::string n = in.Text();
  if (!in.Ok()) return;
  id = i;
  time = t;
  name = std::move(n);
}

// The set is stored and made current before load, and its latest handle uses the state that the
// opened database already has.
void Snapshot::OnDbOpened() {
  KdbDb* db = kdb_dbCurrent();
  DBC_REQUIRE(db != 0, "current db is 0");
  if (!db) return;
  auto set = std::make_unique<SnapshotSet>();
  set->db = db;
  set->latest = Snapshot(db);
  set->current = set->latest;
  current_db = set.get();
  sets()[db] = std::move(set);
  SnapshotSetAccess::load(*current_db);
}

void Snapshot::OnDbSwitched() {
  auto it = sets().find(kdb_dbCurrent());
  current_db = it == sets().end() ? nullptr : it->second.get();
}

// Only the current database's set is closed. The current handle shares its Rep with latest or with
// a regular snapshot, so invalidating those also covers it.
void Snapshot::OnDbClosed() {
  if (!current_db) return;
  SnapshotSet* set = current_db;
  SnapshotSetAccess::invalidate(set->latest);
  for (auto& [id, s] : set->byId) SnapshotSetAccess::invalidate(s);
  current_db = nullptr;
  sets().erase(set->db);
}

}  // namespace Kdb
