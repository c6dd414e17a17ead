// The declaration layer's records, global state, set-up, reset, settings
// and traces.
#include "cfront/declarations/decl.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cfront/parser/met.h"
#include "lang/metrics/cgraph.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// The module's one state object; every function here works on it, and other files reach it through
// declGlobals.
DeclGlobals g;

// A null entity, a null name or an empty name is shown as "[unnamed]" in traces.
const char* shownName(const CDeclEntity* e) { return e && e->name && *e->name ? e->name : "[unnamed]"; }

}  // namespace

// Returns the same object on every call, so all callers share one state.
DeclGlobals& declGlobals() { return g; }

// ---------------------------------------------------------------------------
// Name tables

DeclNameTable::~DeclNameTable() {
  // Each ring is circular and its stored node is the newest, whose next is the oldest. Cutting
  // that link turns the ring into a null-ended list from the oldest to the newest, so the loop
  // frees every node once. The entities are left alone.
  for (auto& entry : rings_) {
    CDeclEntityList* newest = entry.second;
    CDeclEntityList* p = newest->next;
    newest->next = nullptr;
    while (p) {
      CDeclEntityList* next = p->next;
      memFree(p, "decl_entitylistListFree");
      p = next;
    }
  }
}

// Empty for a null name or a name with no ring.
DeclEntities DeclNameTable::Find(const char* name) const {
  DeclEntities result;
  Each(name, [&result](CDeclEntity* e) { result.push_back(e); });
  return result;
}

// A null name or entity is ignored. A new node goes right after the stored newest node, which is
// where iteration starts. Ring A, add a defined class D: A->next is D, the stored node stays A,
// and the order is D, A. Then add X: X becomes the stored node and the order is D, A, X.
void DeclNameTable::Add(const char* name, CDeclEntity* entity) {
  if (!name || !entity) return;
  const bool classLike = decl_kindIsClass(entity->kind) != 0;
  // Defined means class-like without the unresolved flag; every other entity counts as not defined
  // here.
  const bool defined = classLike && !(entity->flags & DFLAG_UNRESOLVED);
  auto it = rings_.find(std::string_view(name));
  // Only an undefined class-like entity can be skipped, and only when the ring already holds a
  // defined class-like one.
  if (it != rings_.end() && classLike && !defined) {
    // A declaration adds nothing to a ring that already holds the definition.
    for (CDeclEntity* e : Find(name))
      if (decl_kindIsClass(e->kind) && !(e->flags & DFLAG_UNRESOLVED)) return;
  }
  auto* node = static_cast<CDeclEntityList*>(memAlloc(sizeof(CDeclEntityList), "decl_entitylistAlloc"));
  node->entity = entity;
  // The first entity of a name forms a one-node ring pointing to itself.
  if (it == rings_.end()) {
    node->next = node;
    rings_.emplace(name, node);
    return;
  }
  CDeclEntityList* newest = it->second;
  node->next = newest->next;
  newest->next = node;
  // A defined class comes first in iteration order; anything else last.
  if (!defined) it->second = node;
}

// The map's order is unspecified, so the names are sorted by byte order to give a repeatable
// result. Sorting pointers to the map's keys avoids copying the strings; they stay valid because
// the map is not changed here.
DeclEntities DeclNameTable::All() const {
  std::vector<const std::string*> names;
  names.reserve(rings_.size());
  for (const auto& entry : rings_) names.push_back(&entry.first);
  std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  DeclEntities result;
  for (const std::string* name : names) {
    DeclEntities ring = Find(name->c_str());
    result.insert(result.end(), ring.begin(), ring.end());
  }
  return result;
}

// ---------------------------------------------------------------------------
// Macro expansions

DeclMacroExpansion::DeclMacroExpansion(const char* name_, const char* text_, int line_, int column_)
    : name(memString(name_, "DeclMacroExpansion")), text(nullptr), line(line_), column(column_) {
  // Normalises the text. Blank and tab runs become one space, but only after text on the same
  // line; leading blanks and empty lines are dropped; quoted literals are copied unchanged.
  // Example: "  a \t b  \n\n c" gives "a b \nc".
  std::string out;
  bool lineHasText = false;
  const char* s = text_ ? text_ : "";
  while (*s) {
    const char c = *s;
    // A trailing run still emits its space before the newline, as in the example above.
    if (c == ' ' || c == '\t') {
      while (*s == ' ' || *s == '\t') ++s;
      if (lineHasText) out += ' ';
      continue;
    }
    if (c == '\n') {
      if (lineHasText) out += '\n';
      lineHasText = false;
      ++s;
      continue;
    }
    lineHasText = true;
    if (c == '"' || c == '\'') {
      // With no closing quote the rest of the text is copied as it stands.
      const char* end = strChr(s + 1, c);
      const char* stop = end ? end + 1 : s + strLen(s);
      out.append(s, static_cast<size_t>(stop - s));
      s = stop;
      continue;
    }
    out += c;
    ++s;
  }
  // The text is copied into tagged memory, because the local string dies with the constructor.
  text = memString(out.c_str(), "DeclMacroExpansion");
}

DeclMacroExpansion::~DeclMacroExpansion() {
  memFree(name, "~DeclMacroExpansion");
  memFree(text, "~DeclMacroExpansion");
}

// ---------------------------------------------------------------------------
// Kind classes and accessors

int decl_kindIsClass(int kind) {
  // Every kind that decl_kindIsCStruct accepts is accepted here too.
  return kind == 1 || kind == 2 || kind == 15 || kind == 16 || kind == 18 || kind == 19;
}
int decl_kindIsEnum(int kind) { return kind == 3 || kind == 4; }
int decl_kindIsCStruct(int kind) { return kind == 15 || kind == 16 || kind == 18 || kind == 19; }
int decl_kindIsTypedefLike(int kind) {
  return kind == 2 || kind == 4 || kind == 16 || kind == 17 || kind == 19;
}
int decl_kindIsBase(int refKind) {
  return (refKind >= DREF_PRIVATE_BASE && refKind <= DREF_PUBLIC_BASE) ||
         (refKind >= DREF_VIRTUAL_PRIVATE_BASE && refKind <= DREF_VIRTUAL_PUBLIC_BASE);
}

// Follows typedefs through their type entity. After 64 steps the walk gives 0, so a cyclic chain
// cannot loop. A null entity, or a null type along the way, also gives 0.
int decl_entityIsClass(const CDeclEntity* e) {
  // Type chains may be long but never revisit an entity through this walk
  // more than the number of steps allowed here.
  for (int steps = 0; e && steps < 64; ++steps) {
    if (decl_kindIsClass(e->kind)) return 1;
    if (e->kind != DECL_TYPEDEF) return 0;
    e = e->type;
  }
  return 0;
}

const char* decl_entityName(const CDeclEntity* entity) { return entity ? entity->name : nullptr; }
const char* decl_filePath(const CDeclFile* file) { return file ? file->path : nullptr; }
// The file stack holds the innermost file last.
CDeclFile* decl_fileTop() { return g.files.empty() ? nullptr : g.files.back(); }

// ---------------------------------------------------------------------------
// Freeing

void decl_entityFree(CDeclEntity* e) {
  // Frees what the entity owns: its graph, metrics, member table (the ring nodes, not the
  // members), exception sets and strings. Parent, type, bases and usings are only pointers and are
  // not freed.
  if (!e) return;
  delete e->cgraph;
  met_valuesFree(e->metrics);
  declDelete(e->members, "decl_entityFree");
  declDelete(e->initialized, "decl_entityFree");
  declDelete(e->allowedExceptions, "decl_entityFree");
  declDelete(e->thrownExceptions, "decl_entityFree");
  memFree(e->name, "decl_entityFree");
  memFree(e->longname, "decl_entityFree");
  memFree(e->typeText, "decl_entityFree");
  memFree(e->uniquePart, "decl_entityFree");
  memFree(e->parameterText, "decl_entityFree");
  memFree(e->valueText, "decl_entityFree");
  declDelete(e, "decl_entityFree");
}

// The persistent flag is set on every call. keepMark stops a second recursion, so cycles through
// members or usings end.
void decl_entityKeep(CDeclEntity* e) {
  if (!e) return;
  e->persistent = 1;
  if (e->keepMark) return;
  e->keepMark = 1;
  if (e->members)
    for (CDeclEntity* m : e->members->All()) decl_entityKeep(m);
  const DeclEntities usings = e->usings;
  for (CDeclEntity* u : usings) decl_entityKeep(u);
}

void decl_entityRingFree(DeclEntities& ring, int freeAll) {
  // This runs before any entity is freed, because it reads the parent's flags. A kept entity whose
  // parent will be freed, and is not tied to a header file, loses its parent pointer.
  if (!freeAll) {
    for (CDeclEntity* e : ring)
      if (e->persistent && e->parent && !e->parent->persistent && !e->parent->headerFile)
        e->parent = nullptr;
  }
  DeclEntities entities;
  // The ring is emptied at once; its entities are either freed or moved to keptRing.
  entities.swap(ring);
  for (CDeclEntity* e : entities) {
    if (!e->persistent || freeAll) {
      decl_entityFree(e);
      continue;
    }
    // A class kept for later translation units is seen there as declared.
    if (decl_entityIsClass(e) && !(e->flags & DFLAG_UNRESOLVED)) e->flags |= DFLAG_UNRESOLVED;
    g.keptRing.push_back(e);
  }
}

// Frees the context's local name table (its nodes only) and the context itself.
void decl_contextFree(CDeclContext* context) {
  if (!context) return;
  declDelete(context->localNames, "decl_contextFree");
  declDelete(context, "decl_contextFree");
}

void decl_delayFree(CDeclDelay* delay) {
  if (!delay) return;
  memFree(delay->name, "decl_delayFree");
  memFree(delay->parameterText, "decl_delayFree");
  memFree(delay->typeText, "decl_delayFree");
  memFree(delay, "decl_delayFree");
}

namespace {

// Frees the delays, references and macro expansions the file holds. Included files and implicit
// calls are only cleared. The path, the library and the record itself stay.
void dropWorkingLists(CDeclFile* file) {
  file->includedFiles.clear();
  for (CDeclDelay* d : file->delays) decl_delayFree(d);
  file->delays.clear();
  file->inactiveRanges.clear();
  for (CDeclRef* r : file->references) memFree(r, "decl_refFree");
  file->references.clear();
  for (DeclMacroExpansion* m : file->macroExpansions) declDelete(m, "decl_releaseFile");
  file->macroExpansions.clear();
  file->fileImplicitCalls.clear();
}

}  // namespace

void decl_fileFree(CDeclFile* file) {
  if (!file) return;
  dropWorkingLists(file);
  memFree(file->path, "decl_fileFree");
  memFree(file->library, "decl_fileFree");
  declDelete(file, "decl_fileFree");
}

// Clears the working lists now but puts off freeing the record until destroyReleased. The scan
// keeps a file from being queued twice, so a file released from both the cache and the pending
// list is freed once.
void decl_releaseFile(CDeclFile* file) {
  if (!file) return;
  dropWorkingLists(file);
  for (CDeclFile* f : g.released)
    if (f == file) return;
  g.released.push_back(file);
}

namespace {

void destroyReleased() {
  std::vector<CDeclFile*> released;
  // Swapping first leaves the queue empty before any record is freed.
  released.swap(g.released);
  for (CDeclFile* f : released) decl_fileFree(f);
}

void freeKept() {
  DeclEntities kept;
  kept.swap(g.keptRing);
  for (CDeclEntity* e : kept) decl_entityFree(e);
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up and reset

void decl_init() {
  // Registers the debug flags on the first call only; every call resets the state.
  static bool registered = false;
  if (!registered) {
    registered = true;
    debugFlagLookup("decl", "context", DEBUG_TYPE_BOOL, &g.traceContext);
    debugFlagLookup("decl", "entity", DEBUG_TYPE_BOOL, &g.traceEntity);
    debugFlagLookup("decl", "file", DEBUG_TYPE_BOOL, &g.traceFile);
    debugFlagLookup("decl", "handle", DEBUG_TYPE_BOOL, &g.traceHandle);
    debugFlagLookup("decl", "line", DEBUG_TYPE_BOOL, &g.traceLine);
    debugFlagLookup("decl", "parent", DEBUG_TYPE_BOOL, &g.traceParent);
    debugFlagLookup("decl", "ref", DEBUG_TYPE_BOOL, &g.traceRef);
    debugFlagLookup("decl", "type", DEBUG_TYPE_BOOL, &g.traceType);
    debugFlagLookup("decl", "kdb", DEBUG_TYPE_BOOL, &g.traceKdb);
  }
  decl_reset();
}

void decl_resetGlobals() {
  // Deleting the table frees its ring nodes only; the entities are freed through the rings below.
  declDelete(g.globalNames, "decl_resetGlobals");
  g.globalNames = nullptr;
  // The cache is copied and cleared before its files are released.
  auto cache = g.fileCache;
  g.fileCache.clear();
  for (auto& entry : cache) decl_releaseFile(entry.second);
  std::vector<CDeclFile*> reread;
  reread.swap(g.rereadFiles);
  for (CDeclFile* f : reread) decl_releaseFile(f);
  // With the include cache on, persistent header entities move to keptRing instead of being freed.
  decl_entityRingFree(g.headerRing, g.cacheInclude ? 0 : 1);
  g.globalNames = declNew<DeclNameTable>("decl_resetGlobals");
}

// Order matters: every file record is queued for release first, and destroyReleased runs last, so
// each record is freed once. Contexts are freed from the innermost outwards.
void decl_reset() {
  // Open file records; with the include cache an included one stays in the
  // file cache and is released from there.
  while (!g.files.empty()) {
    CDeclFile* f = g.files.back();
    g.files.pop_back();
    if (!(g.cacheInclude && f->includer)) decl_releaseFile(f);
  }
  while (g.context) {
    CDeclContext* c = g.context;
    g.context = c->outer;
    decl_contextFree(c);
  }
  // A translation unit that never finished leaves its main-file entities.
  decl_entityRingFree(g.mainRing, 1);
  decl_resetGlobals();
  g.unitCounter = 0;
  g.entityCounter = 0;
  // The local and parameter settings go back to 1, whatever was set before.
  g.localDefinitions = g.localReferences = 1;
  g.parameterDefinitions = g.parameterReferences = 1;
  freeKept();
  decl_entityRingFree(g.headerRing, 1);
  // Closed files not yet written.
  for (CDeclFile* f : g.pending)
    if (!f->cached) decl_releaseFile(f);
  g.pending.clear();
  // Only the list is emptied; entities keep their dbHandle.
  g.handles.clear();
  destroyReleased();
}

// With clear, each listed entity's dbHandle is set to null; the list is emptied either way.
void decl_clearHandles(int clear) {
  if (clear)
    for (CDeclEntity* e : g.handles) e->dbHandle = nullptr;
  g.handles.clear();
}

void decl_setCacheInclude(int on) {
  // Any nonzero value counts as 1. Setting the current value does nothing; a change rebuilds the
  // global state, because how header entities are kept depends on it.
  on = on ? 1 : 0;
  if (on == g.cacheInclude) return;
  g.cacheInclude = on;
  decl_resetGlobals();
}
void decl_setCommentAssociation(int value) { g.commentAssociation = value; }
void decl_setCreateSpecialMembers(int on) { g.createSpecialMembers = on; }
// One value sets both the definitions and the references setting.
void decl_setStoreLocalObjectRefs(int on) { g.localDefinitions = g.localReferences = on; }
void decl_setStoreParameterRefs(int on) { g.parameterDefinitions = g.parameterReferences = on; }
void decl_setSaveDuplRefs(int on) { g.saveDuplRefs = on; }

// ---------------------------------------------------------------------------
// Traces

const char* decl_kindName(int kind) {
  static const char* const kEntity[] = {"",          "Class",    "Class",         "Enum",
                                        "Enum",      "Enumerator", "File",        "Function",
                                        "LocalVariable", "Macro", "MacroProj",    "Member",
                                        "Namespace", "Parameter", "ParameterOptional", "Struct",
                                        "Struct",    "Typedef",  "Union",         "Union",
                                        "Variable"};
  static const char* const kRef[] = {
      "Asm",          "AutoInclude",   "Call",           "CallImplicit",  "CallVirtual",
      "Cast",         "Catch",         "Declaration",    "DeclarationImplicit", "DeclarationUsing",
      "Definition",   "DerefModify",   "DerefReturn",    "DerefSet",      "DerefUse",
      "",             "",              "",               "Friend",        "Inactive",
      "InactiveInclude", "InactiveIncludeUnknown", "Include", "UnknownInclude", "Init",
      "InitImplicit", "MacroDefine",   "MacroExpand",    "Modify",        "Name",
      "Oftype",       "Overrides",     "Return",         "Set",           "Use",
      "",             "PrivateBase",   "ProtectedBase",  "PublicBase",    "Using",
      "VirtualPrivateBase", "VirtualProtectedBase", "VirtualPublicBase"};
  // Entity kinds 1 to 20 index the first table directly. Reference kinds 50 to 92 index the second
  // at kind minus 50, so 52 gives "Call". Any other kind, or a blank entry, gives "".
  if (kind >= 1 && kind <= 20) return kEntity[kind];
  if (kind >= 50 && kind <= 92) return kRef[kind - 50];
  return "";
}

// Unknown takes the place of Unresolved. The two access bits give one word, or none when both are
// clear. The result is a static buffer that the next call overwrites.
const char* decl_flagsText(unsigned flags) {
  static char buffer[64];  // holds the longest combination of the words below
  std::string s;
  if (flags & DFLAG_UNKNOWN)
    s += "Unknown ";
  else if (flags & DFLAG_UNRESOLVED)
    s += "Unresolved ";
  if (flags & DFLAG_MEMBER) s += "Member ";
  switch (flags & DFLAG_ACCESS) {
    case DFLAG_PRIVATE: s += "Private "; break;
    case DFLAG_PROTECTED: s += "Protected "; break;
    case DFLAG_PUBLIC: s += "Public "; break;
    default: break;
  }
  if (flags & DFLAG_PURE) s += "Pure ";
  if (flags & DFLAG_ABSTRACT) s += "Abstract ";
  if (flags & DFLAG_INTERRUPT) s += "Interrupt ";
  // snprintf cuts the text to the buffer size, so it can never write past the buffer.
  std::snprintf(buffer, sizeof buffer, "%s", s.c_str());
  return buffer;
}

// Prints one line: flag words, kind name and name. The type text, ids and parent are added when
// their debug flags are on.
void decl_traceEntity(const CDeclEntity* e) {
  if (!g.traceEntity || !e) return;
  std::printf("Decl: Entity %s%s '%s'", decl_flagsText(e->flags), decl_kindName(e->kind), shownName(e));
  if (g.traceType && e->typeText) std::printf(" '%s'", e->typeText);
  if (g.traceHandle) std::printf("[%lu]", e->id);
  if (g.traceParent && e->parent) {
    std::printf(" (%s)", shownName(e->parent));
    if (g.traceHandle) std::printf("[%lu]", e->parent->id);
  }
  std::printf("\n");
}

void decl_traceRef(const CDeclRef* r) {
  if (!g.traceRef || !r) return;
  // With the handle flag, the ids of both ends are printed; the line flag adds the position.
  if (g.traceHandle)
    std::printf("Decl: Ref %s '%s' [%lu] -> '%s' [%lu]", decl_kindName(r->kind), shownName(r->from),
                r->from->id, shownName(r->to), r->to->id);
  else
    std::printf("Decl: Ref %s '%s' -> '%s'", decl_kindName(r->kind), shownName(r->from), shownName(r->to));
  if (g.traceLine)
    std::printf("  [%lu,%lu]", static_cast<unsigned long>(r->line), static_cast<unsigned long>(r->column));
  std::printf("\n");
}
