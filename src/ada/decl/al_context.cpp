// The table of what the context of the unit being compiled makes visible:
// the units it withs and the packages and types it uses, gathered from the
// unit's declaration, its spec and its separate parents.
#include <algorithm>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"

namespace ada {
namespace {

struct AlContextTable {
  const DeclEntity* unit = nullptr;
  std::vector<DeclEntity*> entries;
};

AlContextTable g_alContext;

void alContextGather(const DeclEntity* decl, std::vector<DeclEntity*>& entries) {
  static constexpr int kRelations[] = {DR_WITH,        DR_WITH_NEEDED, DR_USE_PACKAGE, DR_USE_PACKAGE_NEEDED,
                                       DR_USE_TYPE,    DR_USE_TYPE_NEEDED};
  for (const DeclRef* r = decl && decl->relations ? decl->relations->first : nullptr; r; r = r->next) {
    if (!r->target || std::find(std::begin(kRelations), std::end(kRelations), r->relation) == std::end(kRelations))
      continue;
    if (std::find(entries.begin(), entries.end(), r->target) == entries.end()) entries.push_back(r->target);
  }
}

}  // namespace

int alContextTableRebuild(ALStore* store, DeclEntity* decl) {
  if (!decl) return al_Ok();
  AlContextTable table;
  table.unit = decl;
  alContextGather(decl, table.entries);
  DeclEntity* spec = nullptr;
  alSpecOf(store, decl, &spec);
  if (spec && spec != decl) alContextGather(spec, table.entries);
  DeclEntity* parent = nullptr;
  alSeparateParent(store, decl, &parent);
  for (int i = 0; parent && i < kAlChainLimit; ++i) {
    alContextGather(parent, table.entries);
    alSeparateParent(store, parent, &parent);
  }
  g_alContext = std::move(table);
  return al_Ok();
}

const DeclEntity* alContextTableUnit() { return g_alContext.unit; }

const std::vector<DeclEntity*>& alContextTable() { return g_alContext.entries; }

int alContextTableHas(const DeclEntity* decl) {
  return decl && std::find(g_alContext.entries.begin(), g_alContext.entries.end(), decl) != g_alContext.entries.end()
             ? 1
             : 0;
}

void alContextTableClear() { g_alContext = AlContextTable{}; }

}  // namespace ada
