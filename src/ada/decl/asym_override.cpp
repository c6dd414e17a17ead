// The override table and the compilation-unit records.
#include "ada/decl/asym_override.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/containers/tbl.h"

namespace ada {

namespace {

struct OverrideEntry {
  DeclEntity* key;
  Ls* records;  // AsymOverrideRecord, owned
};

Tbl* overrides = nullptr;
Ls* compUnits = nullptr;
// The first record of each unit in compUnits and the unit's number of
// records: a reference looks its unit's record up once per relation, and the
// list keeps the records of every unit that referenced another until the
// unit ends.
struct FirstRecord {
  AsymCompUnit* record;
  int count;
};
std::unordered_map<const DeclEntity*, FirstRecord> firstRecords;
AsymCompUnitHandleFn handleByName = nullptr;

void entryFree(void*, void* data) {
  auto* entry = static_cast<OverrideEntry*>(data);
  lsDestroy(entry->records);
  memFree(entry, "asymOverrideTableBuild");
}

void compUnitFree(void* item) {
  auto* record = static_cast<AsymCompUnit*>(item);
  tblDestroy(record->referenced);
  memFree(record, "asym_CompUnitNew");
}

void overridesDestroy() {
  tblDestroy(overrides);
  overrides = nullptr;
}

void record(DeclEntity* overridden, DeclEntity* operation, const ASYMHandle& unit) {
  void* data = nullptr;
  if (tblLookup(overrides, overridden, &data) != TBL_OK) {
    auto* entry = static_cast<OverrideEntry*>(memAlloc(sizeof(OverrideEntry), "asymOverrideTableBuild"));
    entry->key = overridden;
    entry->records = lsCBNew(lsCBFree);
    tblInsert(overrides, overridden, entry);
    data = entry;
  }
  auto* r = static_cast<AsymOverrideRecord*>(memAlloc(sizeof(AsymOverrideRecord), "asymOverrideTableBuild"));
  r->operation = operation;
  r->unit = unit;
  lsInsert(static_cast<OverrideEntry*>(data)->records, LS_LAST, r);
}

void withedUnitAdd(DeclEntity* withed) {
  ASYMHandle handle = handleByName && withed->longName ? handleByName(withed->longName) : ASYMHandle{};
  if (asymHandleIsNull(handle)) return;
  Ls* ops = nullptr;
  alOverridingOps(nullptr, withed, &ops);
  for (int i = 1; i <= lsSize(ops); ++i) {
    DeclEntity* op = static_cast<DeclEntity*>(lsGet(ops, i));
    DeclEntity* current = op;
    for (int step = 0; current && step < kAlChainLimit; ++step) {
      DeclEntity* overridden = alOverriddenOp(nullptr, current);
      if (!overridden) break;
      record(overridden, op, handle);
      current = overridden;
    }
  }
  lsDestroy(ops);
}

// The withs of a unit, of its spec, then of its separate parents in turn.
void unitWithsAdd(DeclEntity* unit, Ls* visited) {
  for (int i = 0; unit && i < kAlChainLimit && !lsMember(visited, unit); ++i) {
    lsInsert(visited, LS_LAST, unit);
    DeclEntity* spec = al_RelTarget(unit, DR_COMPLETES);
    for (DeclEntity* u : {unit, spec}) {
      Ls* withs = nullptr;
      alWithedUnits(nullptr, u, &withs);
      for (int j = 1; j <= lsSize(withs); ++j) withedUnitAdd(static_cast<DeclEntity*>(lsGet(withs, j)));
      lsDestroy(withs);
    }
    alSeparateParent(nullptr, unit, &unit);
  }
}

// The first record of the list whose declaration is the unit, by a walk.
void asymCompUnitScan(Ls* list, const DeclEntity* unit, AsymCompUnit** out, int* position) {
  if (out) *out = nullptr;
  if (position) *position = 0;
  for (int i = 1; list && i <= lsSize(list); ++i) {
    auto* r = static_cast<AsymCompUnit*>(lsGet(list, i));
    if (r->unit.decl == unit) {
      if (out) *out = r;
      if (position) *position = i;
      break;
    }
  }
}

}  // namespace

void asymCompUnitHandleFnSet(AsymCompUnitHandleFn fn) { handleByName = fn; }

int asymOverrideTableBuild(ASYMHandle unit) {
  if (!unit.decl) return 0;
  overridesDestroy();
  overrides = tblCreateTable(1, tblCMPPointer, entryFree);
  Ls* visited = lsNew();
  unitWithsAdd(unit.decl, visited);
  lsDestroy(visited);
  return 0;
}

Ls* asymOverrideLookup(const DeclEntity* overridden) {
  void* data = nullptr;
  if (!overrides || !overridden || tblLookup(overrides, overridden, &data) != TBL_OK) return nullptr;
  return static_cast<OverrideEntry*>(data)->records;
}

int asymTempTablesFree(ASYMHandle unit) {
  auto first = firstRecords.find(unit.decl);
  if (first != firstRecords.end()) {
    AsymCompUnit* rec = first->second.record;
    // The table is keyed by address; the relations are recorded in the
    // order the units were declared, so that a run writes the same rows
    // whatever the memory layout.
    Tbl* referenced = rec->referenced;
    std::vector<DeclEntity*> units;
    void* key = nullptr;
    for (int st = tblMove(referenced, TBL_FIRST); st == TBL_OK; st = tblMove(referenced, TBL_NEXT)) {
      if (tblGetCurrent(referenced, &key, nullptr) == TBL_OK && key) units.push_back(static_cast<DeclEntity*>(key));
    }
    std::sort(units.begin(), units.end(), [](const DeclEntity* a, const DeclEntity* b) { return a->id < b->id; });
    DeclEntity* recordUnit = rec->unit.decl;
    // The record was made while the unit was analysed: it lies near the
    // end of the list.
    for (int i = lsSize(compUnits); i >= 1; --i) {
      if (lsGet(compUnits, i) == rec) {
        lsDelete(compUnits, i);
        break;
      }
    }
    if (--first->second.count == 0) {
      firstRecords.erase(first);
    } else {
      // Another record of the same unit (made directly) becomes the first.
      asymCompUnitScan(compUnits, unit.decl, &first->second.record, nullptr);
    }
    if (recordUnit) {
      for (DeclEntity* referencedUnit : units) acWithNeeded(nullptr, recordUnit, referencedUnit);
    }
  }
  overridesDestroy();
  return 0;
}

Ls* asym_CompUnitList() {
  if (!compUnits) compUnits = lsCBNew(compUnitFree);
  return compUnits;
}

AsymCompUnit* asym_CompUnitNew(ASYMHandle unit) {
  auto* r = static_cast<AsymCompUnit*>(memAlloc(sizeof(AsymCompUnit), "asym_CompUnitNew"));
  r->unit = unit;
  r->referenced = tblCreateTable(0, tblCMPPointer, nullptr);
  lsInsert(asym_CompUnitList(), LS_LAST, r);
  ++firstRecords.try_emplace(unit.decl, FirstRecord{r, 0}).first->second.count;
  return r;
}

void asym_CompUnitReference(AsymCompUnit* record, DeclEntity* referenced) {
  if (record && referenced && tblLookup(record->referenced, referenced, nullptr) != TBL_OK) {
    tblInsert(record->referenced, referenced, nullptr);
  }
}

int asym_CompUnitFind(Ls* list, const DeclEntity* unit, AsymCompUnit** out, int* position) {
  if (list && list == compUnits && !position) {
    auto found = firstRecords.find(unit);
    if (out) *out = found == firstRecords.end() ? nullptr : found->second.record;
    return 0;
  }
  asymCompUnitScan(list, unit, out, position);
  return 0;
}

void asym_OverrideFinish() {
  overridesDestroy();
  lsDestroy(compUnits);
  compUnits = nullptr;
  firstRecords.clear();
}

}  // namespace ada
