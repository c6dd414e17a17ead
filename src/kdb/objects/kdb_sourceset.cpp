/*
 * Keeps the named source sets of each open store, one Kdbs_SourceSet block per set, in a registry
 * keyed by store. A static DbObserver builds the registry on DbOpened by decoding each block, and
 * points currentDb at it on DbSwitched or clears it on DbClosed. The registry owns the SourceSet
 * objects in a map by name, and List, Lookup and New hand out raw pointers into it. Each change
 * writes a new block before freeing the old one and brackets the change with Before and After
 * signals to SourceSet::Observer objects. Encode and Decode define the block layout: version, name
 * length and bytes, a compression flag, the definition length, and then either the plain text or a
 * compressed length and the zlib data.
 */
#include "kdb/objects/kdb_sourceset.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "kdb/kdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/store/kdb_store.h"
#include "util/system/dbc.h"

namespace Kdb {

struct SourceSetAccess {
  static std::string& Name(SourceSet* s) { return s->name_; }
  static std::string& Definition(SourceSet* s) { return s->definition_; }
  static KdbBlock*& Block(SourceSet* s) { return s->block_; }
};

namespace {

constexpr int kVersion = 1;
// Only definitions longer than this many bytes are tried with zlib.
constexpr size_t kCompressAbove = 100;

// Erasing a set from `all` destroys it, so any pointer given out for it is no longer usable after
// Delete or after its store is closed.
struct Registry {
  KdbStore* store = nullptr;
  std::map<std::string, std::unique_ptr<SourceSet>> all;
};

std::map<KdbStore*, std::unique_ptr<Registry>>& registries() {
  static auto* map = new std::map<KdbStore*, std::unique_ptr<Registry>>();
  return *map;
}

Registry* currentDb = nullptr;

std::vector<SourceSet::Observer*>& observers() {
  static auto* list = new std::vector<SourceSet::Observer*>();
  return *list;
}

// Calls the event on every observer by position, so an observer that goes
// away in its own event leaves the walk intact.
void signal(void (SourceSet::Observer::*event)(SourceSet*), SourceSet* set) {
  auto& list = observers();
  for (size_t i = 0; i < list.size(); ++i) (list[i]->*event)(set);
}

// Finds the registry of the store that holds the set's block. A set with no block, or one whose
// store has no registry, falls back to currentDb.
Registry* registryOf(SourceSet* set) {
  KdbStore* store = set && set->Block() ? kdb_sBlockDb(set->Block()) : nullptr;
  auto it = registries().find(store);
  return it != registries().end() ? it->second.get() : currentDb;
}

Registry* requireOpen() {
  DBC_REQUIRE(currentDb != 0, "no open db");
  return currentDb;
}

bool writable(Registry* r) { return r && r->store && !kdb_sDbCheckReadonly(r->store); }

// Writes the set's new block and only then frees the old one, both inside one
// change of the store: a write that fails leaves the old block and the set's
// record of it.
int write(Registry* r, SourceSet* set) {
  DBC_REQUIRE(writable(r), "db is readonly");
  if (!writable(r)) return Kdb_DBUnableModify;
  std::string bytes = SourceSet::Encode(set->Name(), set->Definition());
  int status = kdb_sDbWriteBegin(r->store);
  if (status != Kdb_Okay) return status;
  KdbBlock* block =
      kdb_sBlockCreate(r->store, bytes.data(), static_cast<int>(bytes.size()), Kdbs_SourceSet);
  if (!block) {
    // The store's last status is passed on. When that status reads as okay, Kdb_DBUnableWrite is
    // returned instead, so a failed create is never reported as success.
    status = kdb_sDbLastStatus(r->store);
    kdb_sDbWriteEnd(r->store);
    return status != Kdb_Okay ? status : Kdb_DBUnableWrite;
  }
  KdbBlock*& slot = SourceSetAccess::Block(set);
  if (slot) kdb_sBlockFree(slot);
  slot = block;
  return kdb_sDbWriteEnd(r->store);
}

// Blocks that are empty or have the wrong first byte are skipped silently. When two blocks decode
// to the same name, the later one replaces the earlier in the map, and the earlier block stays in
// the store.
void load(Registry* r) {
  r->all.clear();
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(r->store, &blocks, &count);
  for (int i = 0; i < count; ++i) {
    KdbBlock* block = blocks[i];
    if (kdb_sBlockKind(block) != Kdbs_SourceSet) continue;
    int size = kdb_sBlockSize(block);
    const unsigned char* bytes = size > 0 ? kdb_sBlockRead(block, 0, size) : nullptr;
    if (!bytes || bytes[0] != kVersion) continue;
    std::string name, definition;
    if (!SourceSet::Decode(bytes, static_cast<size_t>(size), name, definition)) {
      // Left as it is: never freed or rewritten by this module.
      std::printf("ERROR: Sourceset block [%d,%d] does not decode: skipped\n",
                  kdb_sBlockOffset(block), size);
      continue;
    }
    r->all[name] = std::make_unique<SourceSet>(name, definition, block);
  }
}

class DbObserver : public Kdb::Observer {
 public:
  void DbOpened() override {
    KdbStore* store = kdbDbStore();
    if (!store) return;
    auto r = std::make_unique<Registry>();
    r->store = store;
    currentDb = r.get();
    registries()[store] = std::move(r);
    load(currentDb);
  }
  void DbSwitched() override {
    auto it = registries().find(kdbDbStore());
    currentDb = it != registries().end() ? it->second.get() : nullptr;
  }
  void DbClosed() override {
    if (!currentDb) return;
    registries().erase(currentDb->store);
    currentDb = nullptr;
  }
};

// A namespace-scope object, so it exists for the whole run of the program and follows every
// database event.
DbObserver dbObserver;

// Reads a 4-byte integer with the store's own encoding, the same one kdb_sEncodeInt writes in
// Encode.
uint32_t decodeInt(const unsigned char* p) { return kdb_sDecodeInt(p, 4); }

}  // namespace

SourceSet::Observer::Observer() { observers().push_back(this); }

SourceSet::Observer::~Observer() {
  auto& list = observers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The compressed form is kept only when it saves more than the 4 bytes of its extra length field.
// A 200-byte definition that zlib packs to 60 bytes is stored as 60 + 4 < 200 bytes. When compress
// fails, or when it saves too little, the plain text is stored.
std::string SourceSet::Encode(const std::string& name, const std::string& definition) {
  std::string packed;
  bool zipped = false;
  if (definition.size() > kCompressAbove) {
    uLongf length = compressBound(static_cast<uLong>(definition.size()));
    packed.resize(length);
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &length,
                 reinterpret_cast<const Bytef*>(definition.data()),
                 static_cast<uLong>(definition.size())) == Z_OK &&
        length + 4 < definition.size()) {
      packed.resize(length);
      zipped = true;
    }
  }
  std::string out;
  unsigned char head[4];
  auto putInt = [&](size_t value) {
    kdb_sEncodeInt(static_cast<uint32_t>(value), head, 4);
    out.append(reinterpret_cast<const char*>(head), 4);
  };
  out.push_back(static_cast<char>(kVersion));
  putInt(name.size());
  out += name;
  out.push_back(zipped ? 1 : 0);
  putInt(definition.size());
  if (zipped) {
    putInt(packed.size());
    out += packed;
  } else {
    out += definition;
  }
  return out;
}

bool SourceSet::Decode(const unsigned char* bytes, size_t size, std::string& name,
                       std::string& definition) {
  // 10 bytes is the smallest block: version, name length, flag and definition length.
  if (!bytes || size < 10 || bytes[0] != kVersion) return false;
  size_t n = decodeInt(bytes + 1);
  // Keeps the name and the 5 bytes of flag and definition length inside the block. For example,
  // with size 14 and n 4, the flag is at 9, the length takes bytes 10 to 13, and at ends at 14, so
  // a plain definition must then have length 0.
  if (n > size - 10) return false;
  size_t at = 5 + n;
  int compression = bytes[at];
  size_t d = decodeInt(bytes + at + 1);
  at += 5;
  if (compression == 0) {
    if (d != size - at) return false;
    name.assign(reinterpret_cast<const char*>(bytes + 5), n);
    definition.assign(reinterpret_cast<const char*>(bytes + at), d);
    return true;
  }
  // A compressed block must hold a 4-byte compressed length, and the zlib data must fill the rest
  // of the block exactly.
  if (compression != 1 || size - at < 4) return false;
  size_t z = decodeInt(bytes + at);
  at += 4;
  if (z != size - at) return false;
  // A stated length far beyond what zlib can expand z bytes to is damage, not
  // a reason to allocate it.
  if (d / 1032 > z + 1) return false;
  std::string text(d, '\0');
  uLongf length = static_cast<uLongf>(d);
  // The definition must expand to exactly the stated length. Any zlib error or any other size
  // rejects the block.
  if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, bytes + at,
                 static_cast<uLong>(z)) != Z_OK ||
      length != d)
    return false;
  name.assign(reinterpret_cast<const char*>(bytes + 5), n);
  definition = std::move(text);
  return true;
}

// Sets come out in name order, because `all` is a map keyed by name.
void SourceSet::List(std::vector<SourceSet*>& sets) {
  sets.clear();
  Registry* r = requireOpen();
  if (!r) return;
  for (auto& [name, set] : r->all) sets.push_back(set.get());
}

SourceSet* SourceSet::Lookup(const std::string& name) {
  Registry* r = requireOpen();
  if (!r) return nullptr;
  auto it = r->all.find(name);
  return it != r->all.end() ? it->second.get() : nullptr;
}

// The block is written before the set is registered, so a failed write leaves neither a block nor
// an entry. AfterNew is heard once the set is in the map.
SourceSet* SourceSet::New(const std::string& name, const std::string& definition) {
  Registry* r = requireOpen();
  DBC_REQUIRE(writable(r), "db is readonly");
  DBC_REQUIRE(!name.empty(), "empty name");
  DBC_REQUIRE(!r || !r->all.count(name), "name not unique");
  if (!writable(r) || name.empty() || r->all.count(name)) return nullptr;
  auto set = std::make_unique<SourceSet>(name, definition, nullptr);
  if (write(r, set.get()) != Kdb_Okay) return nullptr;
  SourceSet* made = set.get();
  r->all[name] = std::move(set);
  signal(&Observer::AfterNew, made);
  return made;
}

int SourceSet::SetDefinition(SourceSet* set, const std::string& definition) {
  Registry* r = registryOf(set);
  DBC_REQUIRE(set != 0 && writable(r), "db is readonly");
  if (!set || !writable(r)) return Kdb_DBUnableModify;
  // BeforeDefinitionChange is heard even when the write then fails. In that case the old
  // definition is put back and no After signal is sent.
  signal(&Observer::BeforeDefinitionChange, set);
  std::string old = std::exchange(SourceSetAccess::Definition(set), definition);
  int status = write(r, set);
  if (status != Kdb_Okay) {
    SourceSetAccess::Definition(set) = std::move(old);
    return status;
  }
  signal(&Observer::AfterDefinitionChange, set);
  return Kdb_Okay;
}

int SourceSet::SetName(SourceSet* set, const std::string& name) {
  Registry* r = registryOf(set);
  DBC_REQUIRE(set != 0 && writable(r), "db is readonly");
  DBC_REQUIRE(!name.empty(), "empty name");
  DBC_REQUIRE(!r || !r->all.count(name), "name not unique");
  // A name already in the registry is refused, and that includes the set's own current name.
  if (!set || !writable(r) || name.empty() || r->all.count(name)) return Kdb_DBUnableModify;
  signal(&Observer::BeforeNameChange, set);
  std::string old = set->Name();
  SourceSetAccess::Name(set) = name;
  int status = write(r, set);
  if (status != Kdb_Okay) {
    SourceSetAccess::Name(set) = old;
    return status;
  }
  // Moving the map node changes its key but keeps the object, so pointers to the set stay valid
  // after the rename.
  auto node = r->all.extract(old);
  node.key() = name;
  r->all.insert(std::move(node));
  signal(&Observer::AfterNameChange, set);
  return Kdb_Okay;
}

// Observers hear only BeforeDelete, while the set is still whole. After the erase the object is
// destroyed, and only a failed free or write keeps it registered.
int SourceSet::Delete(SourceSet* set) {
  Registry* r = registryOf(set);
  DBC_REQUIRE(set != 0 && writable(r), "db is readonly");
  if (!set || !writable(r)) return Kdb_DBUnableModify;
  signal(&Observer::BeforeDelete, set);
  int status = kdb_sDbWriteBegin(r->store);
  if (status != Kdb_Okay) return status;
  if (set->Block()) status = kdb_sBlockFree(set->Block());
  int end = kdb_sDbWriteEnd(r->store);
  if (status == Kdb_Okay) status = end;
  if (status != Kdb_Okay) return status;
  r->all.erase(set->Name());
  return Kdb_Okay;
}

// Reads only the version byte, the name length and the name. The version is not checked and the
// definition is not decoded. An empty name comes back when the length runs past the block or any
// read fails.
std::string SourceSet::BlockName(KdbBlock* block) {
  DBC_REQUIRE(block != 0 && kdb_sBlockKind(block) == Kdbs_SourceSet, "block is not a Sourceset");
  if (!block || kdb_sBlockKind(block) != Kdbs_SourceSet) return {};
  int size = kdb_sBlockSize(block);
  const unsigned char* bytes = size >= 5 ? kdb_sBlockRead(block, 0, 5) : nullptr;
  if (!bytes) return {};
  uint32_t n = decodeInt(bytes + 1);
  if (n > static_cast<uint32_t>(size) - 5) return {};
  const unsigned char* name = n ? kdb_sBlockRead(block, 5, static_cast<int>(n)) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name), n) : std::string();
}

}  // namespace Kdb
