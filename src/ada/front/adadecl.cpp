/*
 * Keeps one global state for unit bookkeeping, shared by the pre-parser, the ordering step and the
 * parser. While a file is pre-parsed, program units are pushed on and popped off a bounded stack.
 * Each outermost unit is kept as a file unit, and the file's declared and depended-on unique names
 * (a name plus -spec, -body, -specbody or -optspec) are read from these. The ordering step records
 * every file. Only while freeing unneeded units is on, it also links units to their declaring
 * files and files to the units they need, and counts how many files to parse need each unit. As
 * the parser finishes a unit, it lowers those counts and queues the handles of units whose count
 * reaches zero.
 */
#include "ada/front/adadecl.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "ada/front/chars.h"
#include "ada/front/lex.h"
#include "ada/front/ord.h"

namespace ada {
namespace {

// One program unit the pre-parser is inside.
struct ProgUnit {
  // type is an ADA_UNIT_ kind and spec is nonzero for a specification. unique is the suffixed
  // name, and full is the dotted name without a suffix.
  int type = 0;
  int spec = 0;
  std::string unique;
  std::string full;
  std::optional<AdaNameList> with;
  std::optional<std::string> parent;  // of a subunit
  std::optional<std::string> renamed;
};

struct UnitRecord;

struct FileRecord {
  std::string name;
  bool toParse = false;
  AdaNameList declares;
  AdaNameList depends;
  std::vector<UnitRecord*> units;  // the units the file depends on
};

struct UnitRecord {
  std::string unique;
  std::vector<FileRecord*> files;  // the files declaring it
  int useCount = 0;
  ASYMHandle handle;
};

struct AdadeclState {
  std::vector<ProgUnit> stack;
  int unpushed = 0;  // entries refused on a full stack, still to be ended
  std::vector<ProgUnit> fileUnits;
  std::map<std::string, std::unique_ptr<FileRecord>> files;
  // Units are keyed without regard to case, so P-spec and p-SPEC share one record. Files are keyed
  // by their exact name.
  std::map<std::string, std::unique_ptr<UnitRecord>, NoCaseLess> units;
  std::vector<ASYMHandle> deleteList;
  // This flag survives adadecl_Init and adadecl_Finish. While it is 0, every order-side and
  // parser-side step below returns at once.
  int freeUnneeded = 0;
};
AdadeclState g_decl;

const char* suffix(int kind) {
  switch (kind) {
    case ADA_NAME_BODY: return "-body";
    case ADA_NAME_OPTSPEC: return "-optspec";
    case ADA_NAME_SPECBODY: return "-specbody";
    default: return "-spec";
  }
}

bool equalNoCase(const std::string& a, const std::string& b) { return !NoCaseLess()(a, b) && !NoCaseLess()(b, a); }

// Appends the name unless the list holds it already (any case).
void appendOnce(AdaNameList& list, std::set<std::string, NoCaseLess>& seen, const std::string& name) {
  if (seen.insert(name).second) list.push_back(name);
}

UnitRecord* unitFind(const std::string& unique) {
  auto it = g_decl.units.find(unique);
  return it == g_decl.units.end() ? nullptr : it->second.get();
}

// The record of a unit a file depends on: the exact name; for "-body" and
// "-spec" also the "-specbody" name; for "-optspec" the "-spec" name.
UnitRecord* dependsLookup(const std::string& unique) {
  if (UnitRecord* u = unitFind(unique)) return u;
  int kind = adadecl_NameKind(unique);
  // P-body or P-spec falls back to P-specbody, which is the name a subprogram declared by its body
  // alone gets. P-optspec falls back to P-spec.
  if (kind == ADA_NAME_BODY || kind == ADA_NAME_SPEC) return unitFind(adadecl_UniqueNameAs(unique, ADA_NAME_SPECBODY));
  if (kind == ADA_NAME_OPTSPEC) return unitFind(adadecl_UniqueNameAs(unique, ADA_NAME_SPEC));
  return nullptr;
}

// Calls visit once for the unit and for every unit it needs, transitively,
// through the files declaring each unit and the units those files depend on.
template <typename Visit>
void forNeeded(UnitRecord* start, std::set<UnitRecord*>& seen, Visit visit) {
  // Walks depth-first with an explicit stack. The seen set skips repeats and cycles, so mutually
  // dependent units are each visited once. A caller that shares one seen set over several starts
  // reaches a unit once for all of them.
  std::vector<UnitRecord*> todo{start};
  while (!todo.empty()) {
    UnitRecord* u = todo.back();
    todo.pop_back();
    if (!seen.insert(u).second) continue;
    visit(u);
    for (FileRecord* f : u->files)
      for (UnitRecord* next : f->units) todo.push_back(next);
  }
}

}  // namespace

std::string adadecl_UniqueName(const std::string& name, const char* parent, int kind) {
  // Name Q with parent P and the body kind gives P.Q-body.
  std::string out = parent ? std::string(parent) + "." + name : name;
  return out + suffix(kind);
}

int adadecl_NameKind(const std::string& unique) {
  // Only the text after the last dash decides. No dash means a spec, and any other tail, -specbody
  // included, gives ADA_NAME_SPECBODY.
  size_t dash = unique.rfind('-');
  if (dash == std::string::npos) return ADA_NAME_SPEC;
  std::string tail = unique.substr(dash);
  if (equalNoCase(tail, "-body")) return ADA_NAME_BODY;
  if (equalNoCase(tail, "-optspec")) return ADA_NAME_OPTSPEC;
  if (equalNoCase(tail, "-spec")) return ADA_NAME_SPEC;
  return ADA_NAME_SPECBODY;
}

std::string adadecl_UniqueNameAs(const std::string& unique, int kind) {
  size_t dash = unique.rfind('-');
  // Replaces the text from the last dash on, or appends a suffix when there is no dash: P.Q-spec
  // as a body becomes P.Q-body.
  return (dash == std::string::npos ? unique : unique.substr(0, dash)) + suffix(kind);
}

// ---- set-up ----

void adadecl_Init() {
  // Resets everything except the free-unneeded flag, so that flag may be set before Init and still
  // hold.
  int flag = g_decl.freeUnneeded;
  g_decl = AdadeclState{};
  g_decl.freeUnneeded = flag;
}

void adadecl_Finish() {
  int flag = g_decl.freeUnneeded;
  g_decl = AdadeclState{};
  g_decl.freeUnneeded = flag;
}

void adadeclFreeUnneededSet(int flag) { g_decl.freeUnneeded = flag; }

// ---- pre-parser side ----

void adadecl_FileBegin() {
  g_decl.fileUnits.clear();
  g_decl.stack.clear();
  g_decl.unpushed = 0;
}

void adadecl_AddPE(int type, const std::string& name, int spec, std::optional<AdaNameList> withList,
                   std::optional<std::string> parent, std::optional<std::string> renamed) {
  // A full stack refuses the unit but counts it. The matching adadecl_EndPE calls then use up that
  // count instead of popping an outer unit.
  if (static_cast<int>(g_decl.stack.size()) >= kAdadeclStackSize) {
    ord_MsgError("Error - Program unit stack overflow.", lexLineGet());
    ++g_decl.unpushed;
    return;
  }
  ProgUnit u;
  u.type = type;
  u.spec = spec;
  bool subprogram = type == ADA_UNIT_PROCEDURE || type == ADA_UNIT_FUNCTION;
  // A spec gets -spec. A subprogram body gets -specbody, since it may stand as its own spec. Any
  // other body gets -body.
  int kind = spec ? ADA_NAME_SPEC : subprogram ? ADA_NAME_SPECBODY : ADA_NAME_BODY;
  u.unique = adadecl_UniqueName(name, parent ? parent->c_str() : nullptr, kind);
  u.full = parent ? *parent + "." + name : name;
  u.with = std::move(withList);
  u.parent = std::move(parent);
  u.renamed = std::move(renamed);
  g_decl.stack.push_back(std::move(u));
}

void adadecl_EndPE() {
  // Refused entries are ended first, since they were the innermost, pushed last.
  if (g_decl.unpushed > 0) {
    --g_decl.unpushed;
    return;
  }
  if (g_decl.stack.empty()) return;
  ProgUnit u = std::move(g_decl.stack.back());
  g_decl.stack.pop_back();
  // Only an outermost unit is kept for the file, and nested units are dropped.
  if (g_decl.stack.empty()) g_decl.fileUnits.push_back(std::move(u));
}

void adadecl_EndAll() {
  // Pending refused entries are forgotten first, so each adadecl_EndPE call pops a real unit and
  // the outermost one lands in fileUnits.
  g_decl.unpushed = 0;
  while (!g_decl.stack.empty()) adadecl_EndPE();
}

void adadeclExceptDepend() {
  // Only a unit that carries a with list gains the ada.exceptions dependency.
  if (!g_decl.stack.empty() && g_decl.stack.back().with) g_decl.stack.back().with->push_back("ada.exceptions");
}

void adadeclFileDeclares(AdaNameList& out) {
  for (const ProgUnit& u : g_decl.fileUnits) out.push_back(u.unique);
}

void adadeclFileDepends(AdaNameList& out) {
  // Names already in out count as seen, so no name is appended twice, in any case.
  std::set<std::string, NoCaseLess> seen(out.begin(), out.end());
  for (const ProgUnit& u : g_decl.fileUnits) {
    size_t dot = u.full.rfind('.');
    // A dotted library unit without a separate parent depends on its parent's spec, so P.Q adds
    // P-spec.
    if (u.unique.find('.') != std::string::npos && !u.parent && dot != std::string::npos)
      appendOnce(out, seen, adadecl_UniqueName(u.full.substr(0, dot), nullptr, ADA_NAME_SPEC));
    // A subunit depends on its parent's body, and each with item adds that unit's spec.
    if (u.parent) appendOnce(out, seen, adadecl_UniqueName(*u.parent, nullptr, ADA_NAME_BODY));
    if (u.with)
      for (const std::string& w : *u.with) appendOnce(out, seen, adadecl_UniqueName(w, nullptr, ADA_NAME_SPEC));
    // A library body depends on its spec. For a subprogram the spec is optional, so it adds
    // -optspec, which dependsLookup falls back to -spec.
    if (!u.spec && !u.parent) {
      bool subprogram = u.type == ADA_UNIT_PROCEDURE || u.type == ADA_UNIT_FUNCTION;
      appendOnce(out, seen, adadecl_UniqueName(u.full, nullptr, subprogram ? ADA_NAME_OPTSPEC : ADA_NAME_SPEC));
    }
    // Every unit other than Standard itself depends on standard-spec.
    if (!equalNoCase(u.full, "standard")) appendOnce(out, seen, "standard-spec");
  }
}

void adadecl_FileRenames(AdaNameList& out) {
  for (const ProgUnit& u : g_decl.fileUnits)
    if (u.renamed) out.push_back("$" + u.full + "$" + *u.renamed);
}

void adadecl_FileEnd() {
  g_decl.fileUnits.clear();
  g_decl.stack.clear();
  g_decl.unpushed = 0;
}

// ---- order side ----

void adadeclFile(const std::string& file, const AdaNameList& declares, const AdaNameList& depends) {
  auto record = std::make_unique<FileRecord>();
  record->name = file;
  record->declares = declares;
  record->depends = depends;
  g_decl.files[file] = std::move(record);
}

void adadecl_BuildUnitDeps() {
  if (!g_decl.freeUnneeded) return;
  // Each declared name's record gathers every file declaring it. Dependencies are linked in a
  // second pass, after all records exist, so a file may depend on a unit declared by a file later
  // in the map.
  for (auto& [name, file] : g_decl.files)
    for (const std::string& unique : file->declares) {
      std::unique_ptr<UnitRecord>& u = g_decl.units[unique];
      if (!u) {
        u = std::make_unique<UnitRecord>();
        u->unique = unique;
      }
      u->files.push_back(file.get());
    }
  for (auto& [name, file] : g_decl.files) {
    file->units.clear();
    for (const std::string& unique : file->depends)
      if (UnitRecord* u = dependsLookup(unique)) file->units.push_back(u);
  }
}

void adadecl_FileToParse(const std::string& file) {
  if (!g_decl.freeUnneeded) return;
  auto it = g_decl.files.find(file);
  if (it == g_decl.files.end()) return;
  it->second->toParse = true;
  // The seen set is shared over the file's declared units, so each needed unit's count rises by
  // one per file. An unknown file changes nothing.
  std::set<UnitRecord*> seen;
  for (const std::string& unique : it->second->declares)
    if (UnitRecord* u = unitFind(unique)) forNeeded(u, seen, [](UnitRecord* v) { ++v->useCount; });
}

// ---- parser side ----

void adadecrParseCount(const std::string& name, const char* parent, int kind, const ASYMHandle& handle) {
  if (!g_decl.freeUnneeded) return;
  UnitRecord* unit = unitFind(adadecl_UniqueName(name, parent, kind));
  if (!unit) return;
  // The handle is stored so that the unit itself can be queued once its own count reaches zero.
  unit->handle = handle;
  std::set<UnitRecord*> seen;
  forNeeded(unit, seen, [](UnitRecord* v) {
    // Counts already at zero are left alone. A unit reaching zero is queued only when its handle
    // has been stored.
    if (v->useCount <= 0) return;
    if (--v->useCount == 0 && !asymHandleIsNull(v->handle)) g_decl.deleteList.push_back(v->handle);
  });
}

// Hands the queued handles over and leaves the list empty, so each handle is taken once.
std::vector<ASYMHandle> adadecl_DeleteListTake() { return std::exchange(g_decl.deleteList, {}); }

int adadecl_UseCount(const std::string& unique) {
  UnitRecord* u = unitFind(unique);
  // An unknown unit reads as 0.
  return u ? u->useCount : 0;
}

}  // namespace ada
