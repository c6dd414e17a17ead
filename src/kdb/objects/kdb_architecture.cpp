/*
 * Keeps a cache of named architecture trees and template trees for each database state. The cache
 * is loaded from store blocks of the two architecture kinds the first time a public call needs it.
 * ArchitectureAccess decodes and encodes a tree as a versioned payload and, after each change,
 * writes the whole tree into a new block. Mutators check writability and name rules, then notify
 * every registered ArchitectureObserver before and after the change. BeginBatch and EndBatch on a
 * root defer writes and root block freeing until the outermost EndBatch.
 */
#include "kdb/objects/kdb_architecture.h"

#include <algorithm>
#include <deque>

#include "kdb/model/kdb_db.h"
#include "kdb/store/kdb_payload.h"
#include "kdb/store/kdb_store.h"
#include "util/system/dbc.h"

namespace Kdb {

namespace {

constexpr int kVersion = 1;

// The map is allocated on first use and never deleted, so it stays usable from code running during
// static destruction.
std::map<kdbState*, std::unique_ptr<ArchitectureSnapshot>>& snapshots() {
  static auto* map = new std::map<kdbState*, std::unique_ptr<ArchitectureSnapshot>>();
  return *map;
}

std::vector<ArchitectureObserver*>& observers() {
  static auto* list = new std::vector<ArchitectureObserver*>();
  return *list;
}

template <typename Call>
void notify(Call call) {
  auto& list = observers();
  // The loop uses an index rather than an iterator, so an observer constructed during a
  // notification, which appends to the list, does not invalidate it and is called in the same
  // pass.
  for (size_t i = 0; i < list.size(); ++i) call(list[i]);
}

// The result repeats the contract's tests so callers can refuse a bad name: both "" and "a::b"
// give false.
bool nameOk(const std::string& name) {
  DBC_REQUIRE(!name.empty(), "empty name");
  DBC_REQUIRE(name.find("::") == std::string::npos, "name contains '::'");
  return !name.empty() && name.find("::") == std::string::npos;
}

using RootMap = std::map<std::string, std::unique_ptr<Architecture>>;

Architecture* lookup(const RootMap& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

}  // namespace

// The operations that reach into nodes: loading, writing and the cache.
struct ArchitectureAccess {
  // Finds the snapshot for the current state, or builds and loads one when make is set. No current
  // state gives null, and so does a state without a store.
  static ArchitectureSnapshot* current(bool make = true) {
    kdbState* state = kdb_dbCurrentState();
    if (!state) return nullptr;
    auto it = snapshots().find(state);
    if (it != snapshots().end()) return it->second.get();
    if (!make) return nullptr;
    DBC_REQUIRE(state->store != 0, "architecture snapshot constructed with sdb==0");
    if (!state->store) return nullptr;
    auto snap = std::make_unique<ArchitectureSnapshot>(state, state->store);
    ArchitectureSnapshot* s = snap.get();
    snapshots()[state] = std::move(snap);
    load(*s);
    return s;
  }

  static ArchitectureSnapshot* open() {
    ArchitectureSnapshot* s = current();
    DBC_REQUIRE(s != 0, "no open db");
    return s;
  }

  static std::unique_ptr<Architecture> node(Architecture* root, Architecture* parent, const std::string& name,
                                            const std::string& definition) {
    return std::unique_ptr<Architecture>(new Architecture(root, parent, name, definition));
  }

  // One tree; null when the payload does not hold together. Nodes are read
  // depth first with an explicit stack, so no payload can exhaust the
  // program's stack.
  static std::unique_ptr<Architecture> readTree(const std::string& payload, bool isTemplate) {
    // Payload layout: one version byte, then for each node in pre-order its name text, its packed
    // definition (absent in templates) and its child count.
    kdbpayload::Cursor in(payload);
    if (in.Byte() != kVersion) return nullptr;
    auto readNode = [&](Architecture* root, Architecture* parent, uint32_t& count) {
      std::string name = in.Text();
      std::string definition = isTemplate ? std::string() : in.Packed();
      count = in.Int();
      return node(root, parent, name, definition);
    };
    uint32_t count = 0;
    std::unique_ptr<Architecture> root = readNode(nullptr, nullptr, count);
    root->root = root.get();
    root->is_template = isTemplate;
    std::vector<std::pair<Architecture*, uint32_t>> stack{{root.get(), count}};
    while (!stack.empty() && in.Ok()) {
      auto& [parent, left] = stack.back();
      // A node whose count runs out is popped, so reading resumes under its parent. Example: R(2),
      // A(1), G(0), B(0) reads A under R, G under A, pops G and A, then reads B under R.
      if (left == 0) {
        stack.pop_back();
        continue;
      }
      --left;
      // The parent is copied before the child is pushed, because the push may move the stack's
      // storage and leave the binding dangling.
      Architecture* p = parent;
      auto child = readNode(root.get(), p, count);
      if (!in.Ok()) break;
      Architecture* c = child.get();
      p->children.push_back(std::move(child));
      stack.push_back({c, count});
    }
    // A truncated payload or an empty root name rejects the whole tree, and the partial tree is
    // destroyed.
    if (!in.Ok() || root->name.empty()) return nullptr;
    return root;
  }

  // Rebuilds both maps from scratch. Blocks that fail to read or decode are skipped without
  // notice.
  static void load(ArchitectureSnapshot& s) {
    s.architectures.clear();
    s.templates.clear();
    std::vector<KdbBlock*> blocks;
    kdb_sBlockCollect(s.sdb, blocks, -1);
    std::string payload;
    for (KdbBlock* block : blocks) {
      int kind = kdb_sBlockKind(block);
      if (kind != Kdbs_Architecture && kind != Kdbs_ArchitectureTemplate) continue;
      if (!kdbpayload::Read(block, payload)) continue;
      auto root = readTree(payload, kind == Kdbs_ArchitectureTemplate);
      if (!root) continue;
      // The root keeps its snapshot and block so the next write can replace that block.
      root->snapshot = &s;
      root->block = block;
      RootMap& map = kind == Kdbs_Architecture ? s.architectures : s.templates;
      map[root->name] = std::move(root);  // a later block of a name wins
    }
  }

  // Mirrors readTree. The root's template flag decides whether definitions are written for every
  // node.
  static void encode(const Architecture* root, std::string& out) {
    kdbpayload::PutByte(out, kVersion);
    // Pre-order with an explicit stack of (node, next child index).
    std::vector<std::pair<const Architecture*, size_t>> stack;
    auto put = [&](const Architecture* n) {
      kdbpayload::PutText(out, n->name);
      if (!root->is_template) kdbPackedTextWrite(out, n->definition);
      kdbpayload::PutInt(out, static_cast<uint32_t>(n->children.size()));
      stack.push_back({n, 0});
    };
    put(root);
    while (!stack.empty()) {
      auto& [n, next] = stack.back();
      if (next == n->children.size()) {
        stack.pop_back();
        continue;
      }
      // The index is advanced before put pushes the child, since the push may move the stack and
      // invalidate n and next.
      put(n->children[next++].get());
    }
  }

  static void write(Architecture* root) {
    ArchitectureSnapshot* s = root->snapshot;
    DBC_REQUIRE(s && s->sdb != 0, "sdb is 0");
    if (!s || !s->sdb) return;
    // Inside a batch the root is only marked, and EndBatch writes it.
    if (root->batch > 0) {
      root->modified = true;
      return;
    }
    std::string payload;
    encode(root, payload);
    if (kdb_sDbWriteBegin(s->sdb) != Kdb_Okay) return;
    int kind = root->is_template ? Kdbs_ArchitectureTemplate : Kdbs_Architecture;
    KdbBlock* block = kdb_sBlockCreate(s->sdb, payload.data(), static_cast<int>(payload.size()), kind);
    // The old block goes only once the new one is written.
    if (block) {
      if (root->block) kdb_sBlockFree(root->block);
      root->block = block;
    }
    kdb_sDbWriteEnd(s->sdb);
  }

  // The block pointer is cleared even when the write transaction cannot begin.
  static void freeBlock(Architecture* root) {
    ArchitectureSnapshot* s = root->snapshot;
    if (root->block && s && kdb_sDbWriteBegin(s->sdb) == Kdb_Okay) {
      kdb_sBlockFree(root->block);
      kdb_sDbWriteEnd(s->sdb);
    }
    root->block = nullptr;
  }

  static bool writable(const ArchitectureSnapshot* s) {
    bool ok = s && !kdb_sDbCheckReadonly(s->sdb);
    DBC_REQUIRE(ok, "db is readonly");
    return ok;
  }

  // The root enters the map before it is first written. The observers then see a root that is
  // already stored.
  static Architecture* newRoot(const std::string& name, const std::string& definition, bool isTemplate) {
    ArchitectureSnapshot* s = open();
    if (!s || !writable(s) || !nameOk(name)) return nullptr;
    RootMap& map = isTemplate ? s->templates : s->architectures;
    DBC_REQUIRE(lookup(map, name) == 0, "name not unique");
    if (lookup(map, name)) return nullptr;
    auto root = node(nullptr, nullptr, name, definition);
    root->root = root.get();
    root->is_template = isTemplate;
    root->snapshot = s;
    Architecture* r = root.get();
    map[name] = std::move(root);
    write(r);
    notify([&](ArchitectureObserver* o) { o->AfterNew(r); });
    return r;
  }

  // A child must match its tree's template flag, and its name must be unique among its siblings.
  static Architecture* newChild(Architecture* parent, const std::string& name, const std::string& definition,
                                bool isTemplate) {
    if (!writable(parent->root->snapshot) || !nameOk(name)) return nullptr;
    DBC_REQUIRE(parent->LookupChild(name) == 0, "name not unique");
    if (isTemplate)
      DBC_REQUIRE(parent->IsTemplate(), "parent is not a template");
    else
      DBC_REQUIRE(!parent->IsTemplate(), "parent is a template");
    if (parent->LookupChild(name) || parent->IsTemplate() != isTemplate) return nullptr;
    auto child = node(parent->root, parent, name, definition);
    Architecture* c = child.get();
    parent->children.push_back(std::move(child));
    write(parent->root);
    notify([&](ArchitectureObserver* o) { o->AfterNew(c); });
    return c;
  }

  // Takes the node out of its parent's children and gives it to the caller.
  static std::unique_ptr<Architecture> detach(Architecture* n) {
    auto& siblings = n->parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& c) { return c.get() == n; });
    std::unique_ptr<Architecture> owned = std::move(*it);
    siblings.erase(it);
    return owned;
  }

  // Refuses a move into another tree, a move under the node itself or under one of its descendants
  // (InTree walks target's ancestors), and a name clash in the new parent. Example: moving A under
  // A::B is refused because B->InTree(A) is true.
  static bool moveChecks(Architecture* n, Architecture* target, bool sibling) {
    if (!writable(n->root->snapshot)) return false;
    DBC_REQUIRE(n->parent != 0, "architecture is root");
    if (!n->parent) return false;
    if (sibling) {
      DBC_REQUIRE(target != 0, "sibling is 0");
      if (!target) return false;
      DBC_REQUIRE(target->parent != 0, "sibling is a root");
      DBC_REQUIRE(target != n, "sibling is architecture");
      DBC_REQUIRE(n->GetRoot() == target->GetRoot(), "sibling is in different architecture tree");
      bool unique = target->parent && (target->parent == n->parent || target->parent->LookupChild(n->name) == 0);
      DBC_REQUIRE(unique, "name not unique");
      DBC_REQUIRE(!target->InTree(n), "sibling is in architecture tree");
      return target->parent && target != n && n->GetRoot() == target->GetRoot() && unique && !target->InTree(n);
    }
    DBC_REQUIRE(target != 0, "newparent is 0");
    if (!target) return false;
    DBC_REQUIRE(n->GetRoot() == target->GetRoot(), "newparent is in different architecture tree");
    bool unique = target == n->parent || target->LookupChild(n->name) == 0;
    DBC_REQUIRE(unique, "name not unique");
    DBC_REQUIRE(!target->InTree(n), "new parent is in architecture tree");
    return n->GetRoot() == target->GetRoot() && unique && !target->InTree(n);
  }

  // where: 0 append to target's children, 1 after target, -1 before it.
  static void move(Architecture* n, Architecture* target, int where) {
    notify([&](ArchitectureObserver* o) { o->BeforeMove(n); });
    std::unique_ptr<Architecture> owned = detach(n);
    // In sibling mode the new parent is target's parent.
    Architecture* newParent = where == 0 ? target : target->parent;
    n->parent = newParent;
    auto& list = newParent->children;
    if (where == 0) {
      list.push_back(std::move(owned));
    } else {
      auto it = std::find_if(list.begin(), list.end(), [target](const auto& c) { return c.get() == target; });
      if (where > 0) ++it;
      list.insert(it, std::move(owned));
    }
    write(n->root);
    notify([&](ArchitectureObserver* o) { o->AfterMove(n); });
  }
};

ArchitectureSnapshot::ArchitectureSnapshot(kdbState* state, KdbStore* sdb) : state(state), sdb(sdb) {}
ArchitectureSnapshot::~ArchitectureSnapshot() = default;

Architecture::Architecture(Architecture* root, Architecture* parent, const std::string& name,
                           const std::string& definition)
    : root(root), parent(parent), name(name), definition(definition) {}

// Children go first; a deep tree is taken apart iteratively so destruction
// cannot exhaust the stack.
Architecture::~Architecture() {
  std::vector<std::unique_ptr<Architecture>> work;
  for (auto& c : children) work.push_back(std::move(c));
  children.clear();
  while (!work.empty()) {
    std::unique_ptr<Architecture> n = std::move(work.back());
    work.pop_back();
    for (auto& c : n->children) work.push_back(std::move(c));
    n->children.clear();
  }
}

// Observers register when constructed and leave when destroyed.
ArchitectureObserver::ArchitectureObserver() { observers().push_back(this); }
ArchitectureObserver::~ArchitectureObserver() {
  auto& list = observers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Roots come out in the map's order, sorted by name.
void Architecture::ListRoots(std::vector<Architecture*>& out) {
  out.clear();
  if (ArchitectureSnapshot* s = ArchitectureAccess::open())
    for (auto& [n, r] : s->architectures) out.push_back(r.get());
}

void Architecture::ListTemplateRoots(std::vector<Architecture*>& out) {
  out.clear();
  if (ArchitectureSnapshot* s = ArchitectureAccess::open())
    for (auto& [n, r] : s->templates) out.push_back(r.get());
}

Architecture* Architecture::LookupRoot(const std::string& name) {
  ArchitectureSnapshot* s = ArchitectureAccess::open();
  return s ? lookup(s->architectures, name) : nullptr;
}

Architecture* Architecture::LookupTemplateRoot(const std::string& name) {
  ArchitectureSnapshot* s = ArchitectureAccess::open();
  return s ? lookup(s->templates, name) : nullptr;
}

namespace {

// Example: "a::b::c" looks up root "a", then its child "b", then b's child "c". Any missing part
// gives null.
Architecture* lookupLong(const std::string& longName, Architecture* (*rootLookup)(const std::string&)) {
  size_t start = 0;
  Architecture* n = nullptr;
  for (;;) {
    size_t cut = longName.find("::", start);
    std::string part = longName.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    n = n ? n->LookupChild(part) : rootLookup(part);
    if (!n || cut == std::string::npos) return n;
    start = cut + 2;
  }
}

}  // namespace

Architecture* Architecture::LookupLongName(const std::string& longName) {
  return lookupLong(longName, &Architecture::LookupRoot);
}

Architecture* Architecture::LookupTemplateLongName(const std::string& longName) {
  return lookupLong(longName, &Architecture::LookupTemplateRoot);
}

const std::string& Architecture::Definition() const {
  DBC_REQUIRE(!IsTemplate(), "architecture is a template");
  return definition;
}

// Walks the parents up to the root, then joins the names root first with "::".
void Architecture::LongName(std::string& out) const {
  std::vector<const Architecture*> path;
  for (const Architecture* n = this; n; n = n->parent) path.push_back(n);
  out.clear();
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!out.empty()) out += "::";
    out += (*it)->name;
  }
}

// Template-ness belongs to the root and is shared by the whole tree.
bool Architecture::IsTemplate() const { return root->is_template; }

void Architecture::Children(std::vector<Architecture*>& out) const {
  out.clear();
  for (auto& c : children) out.push_back(c.get());
}

Architecture* Architecture::LookupChild(const std::string& childName) const {
  for (auto& c : children)
    if (c->name == childName) return c.get();
  return nullptr;
}

// True when node is this node or one of its ancestors.
bool Architecture::InTree(const Architecture* node) const {
  for (const Architecture* n = this; n; n = n->parent)
    if (n == node) return true;
  return false;
}

Architecture* Architecture::NewRoot(const std::string& name, const std::string& definition) {
  return ArchitectureAccess::newRoot(name, definition, false);
}

Architecture* Architecture::NewTemplateRoot(const std::string& name) {
  return ArchitectureAccess::newRoot(name, std::string(), true);
}

Architecture* Architecture::NewChild(const std::string& childName, const std::string& childDefinition) {
  return ArchitectureAccess::newChild(this, childName, childDefinition, false);
}

Architecture* Architecture::NewTemplateChild(const std::string& childName) {
  return ArchitectureAccess::newChild(this, childName, std::string(), true);
}

void Architecture::SetDefinition(const std::string& text) {
  if (!ArchitectureAccess::writable(root->snapshot)) return;
  DBC_REQUIRE(!IsTemplate(), "architecture is a template");
  if (IsTemplate()) return;
  notify([&](ArchitectureObserver* o) { o->BeforeDefinitionChange(this); });
  definition = text;
  ArchitectureAccess::write(root);
  notify([&](ArchitectureObserver* o) { o->AfterDefinitionChange(this); });
}

// Uniqueness is checked among siblings for a child and among roots of the same kind for a root.
// Renaming to the current name finds the node itself and is refused. A root is re-keyed because
// the map key is its name.
void Architecture::Rename(const std::string& newName) {
  if (!ArchitectureAccess::writable(root->snapshot) || !nameOk(newName)) return;
  ArchitectureSnapshot* s = root->snapshot;
  RootMap& map = root->is_template ? s->templates : s->architectures;
  bool unique = parent ? parent->LookupChild(newName) == 0 : lookup(map, newName) == 0;
  DBC_REQUIRE(unique, "name is not unique");
  if (!unique) return;
  notify([&](ArchitectureObserver* o) { o->BeforeNameChange(this); });
  if (!parent) {
    auto it = map.find(name);
    std::unique_ptr<Architecture> owned = std::move(it->second);
    map.erase(it);
    map[newName] = std::move(owned);
  }
  name = newName;
  ArchitectureAccess::write(root);
  notify([&](ArchitectureObserver* o) { o->AfterNameChange(this); });
}

void Architecture::Move(Architecture* newparent) {
  if (ArchitectureAccess::moveChecks(this, newparent, false)) ArchitectureAccess::move(this, newparent, 0);
}

void Architecture::MoveAfter(Architecture* sibling) {
  if (ArchitectureAccess::moveChecks(this, sibling, true)) ArchitectureAccess::move(this, sibling, 1);
}

void Architecture::MoveBefore(Architecture* sibling) {
  if (ArchitectureAccess::moveChecks(this, sibling, true)) ArchitectureAccess::move(this, sibling, -1);
}

// Every node of the subtree gets BeforeDelete, breadth first, before anything is removed.
void Architecture::Delete() {
  if (!ArchitectureAccess::writable(root->snapshot)) return;
  // Breadth first from this node.
  std::deque<Architecture*> queue{this};
  while (!queue.empty()) {
    Architecture* n = queue.front();
    queue.pop_front();
    notify([&](ArchitectureObserver* o) { o->BeforeDelete(n); });
    for (auto& c : n->children) queue.push_back(c.get());
  }
  std::unique_ptr<Architecture> owned;
  Architecture* r = root;
  // A child is detached and its tree rewritten. A root leaves its map; inside a batch it stays
  // alive in pending and is marked deleted, and otherwise its block is freed at once.
  if (parent) {
    owned = ArchitectureAccess::detach(this);
    ArchitectureAccess::write(r);
  } else {
    ArchitectureSnapshot* s = snapshot;
    RootMap& map = is_template ? s->templates : s->architectures;
    auto it = map.find(name);
    owned = std::move(it->second);
    map.erase(it);
    if (batch > 0) {
      deleted = true;
      s->pending.push_back(std::move(owned));
    } else {
      ArchitectureAccess::freeBlock(this);
    }
  }
  // AfterDelete takes no node, because the node is already gone.
  notify([](ArchitectureObserver* o) { o->AfterDelete(); });
  // `owned` destroys the node here (unless a batch keeps the root).
}

// The counter lives on the root, so batches nest across the whole tree, and only the first
// BeginBatch notifies.
void Architecture::BeginBatch() {
  if (++root->batch == 1) notify([&](ArchitectureObserver* o) { o->BeginBatch(root); });
}

void Architecture::EndBatch() {
  DBC_REQUIRE(root->batch > 0, "not in batch mode");
  // Only the outermost EndBatch acts. Example: Begin, Begin, End, End moves the counter 1, 2, 1,
  // 0, and only the last End writes.
  if (root->batch <= 0 || --root->batch > 0) return;
  Architecture* r = root;
  if (r->deleted) {
    ArchitectureAccess::freeBlock(r);
  } else if (r->modified) {
    ArchitectureAccess::write(r);
    r->modified = false;
  }
  notify([&](ArchitectureObserver* o) { o->EndBatch(r); });
  // A deleted root is removed from pending only after the EndBatch notification, so observers
  // still see it alive. Its removal from pending destroys it.
  if (r->deleted) {
    auto& pending = r->snapshot->pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [r](const auto& p) { return p.get() == r; }),
                  pending.end());
  }
}

void Architecture::BlockName(std::string& name, KdbBlock* block) {
  int kind = kdb_sBlockKind(block);
  DBC_REQUIRE(kind == Kdbs_Architecture || kind == Kdbs_ArchitectureTemplate, "block is not an Architecture");
  name.clear();
  // Reads the text at offset 1, where encode puts the root name right after the version byte.
  if (kind == Kdbs_Architecture || kind == Kdbs_ArchitectureTemplate) name = kdbpayload::TextAt(block, 1);
}

// The dropped cache is rebuilt from the store by the next public call.
void Architecture::DropCurrentSnapshot() {
  if (kdbState* state = kdb_dbCurrentState()) snapshots().erase(state);
}

void Architecture::DropState(kdbState* state) { snapshots().erase(state); }

void Architecture::OnDbClosing() {
  KdbDb* db = kdb_dbCurrent();
  if (!db) return;
  KdbStore* store = kdb_dbStore(db);
  // Drops every snapshot that uses the closing database's store.
  std::erase_if(snapshots(), [store](const auto& entry) { return entry.second->sdb == store; });
}

}  // namespace Kdb
