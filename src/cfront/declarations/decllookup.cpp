// Entity lookup and creation: name tables, the scored table lookup, the
// lookups built on it, and the creation and merging of entities.
#include "cfront/declarations/decllookup.h"

#include <string>
#include <vector>

#include "cfront/declarations/declname.h"
#include "cfront/declarations/declref.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Shorthand for the layer's shared state.
DeclGlobals& G() { return declGlobals(); }

// Limit of the steps along type and link chains; they are kept acyclic, the
// limit only guards against a damaged chain.
constexpr int kChainLimit = 256;

// These are the kinds a value-holding name can have. They are used both in scoring and in matching
// a definition to an earlier variable.
bool isVariableKind(int k) {
  return k == DECL_VARIABLE || k == DECL_LOCAL_VARIABLE || k == DECL_PARAMETER || k == DECL_PARAMETER_OPTIONAL;
}

// False unless both entities exist and both have names.
bool sameName(const CDeclEntity* a, const CDeclEntity* b) {
  return a && b && a->name && b->name && strCmp(a->name, b->name) == 0;
}

// A class counts as defined when its unresolved flag is clear.
bool isDefinedClass(const CDeclEntity* e) {
  return e && decl_kindIsClass(e->kind) && !(e->flags & DFLAG_UNRESOLVED);
}

// Step 8 of the ordinary lookup: a declared class stands for its definition.
CDeclEntity* preferDefinition(CDeclEntity* e) {
  // A declared class is replaced by its link only when the link is a defined class of the same
  // name. Otherwise the argument is returned unchanged, null included.
  if (e && decl_kindIsClass(e->kind) && (e->flags & DFLAG_UNRESOLVED) && isDefinedClass(e->link) &&
      sameName(e, e->link))
    return e->link;
  return e;
}

// The first test that matches decides the form. For example, "char *argv[]" gives 1, because '['
// is tested before '*'.
int pointerFormOf(const char* typeText) {
  if (!typeText) return 0;
  if (strChr(typeText, '[')) return 1;
  if (strChr(typeText, '*')) return 2;
  if (strChr(typeText, '&')) return 3;
  return 0;
}

// The score of one candidate of a table lookup (steps 2-5).
int score(const CDeclEntity* c, int wanted, int includeConstructors, int anyUnit) {
  // A score of 0 rejects a candidate, and the highest score wins in decl_tableLookup. Constructors
  // are rejected unless includeConstructors is set.
  if ((c->flags & DFLAG_CONSTRUCTOR) && !includeConstructors) return 0;
  const bool unknown = (c->flags & DFLAG_UNKNOWN) != 0;
  // With no wanted kind any entry matches, and a known one (2) beats an unknown one (1).
  if (wanted == 0) return unknown ? 1 : 2;
  const int k = c->kind;
  // An exact kind scores 10, and an enumerator flagged as a member also fully matches a wanted
  // member.
  if (k == wanted) return 10;
  if (k == DECL_ENUMERATOR && (c->flags & DFLAG_MEMBER) && wanted == DECL_MEMBER) return 10;
  int s = 0;
  // When a class is wanted, a typedef or any class kind is related, so a struct can answer a
  // search for a class.
  if (decl_kindIsClass(wanted)) {
    if (k == DECL_TYPEDEF || decl_kindIsClass(k)) s = 5;
  } else if (wanted == DECL_ENUMERATOR) {
    if (k == DECL_VARIABLE) s = 5;
  } else if (wanted == DECL_FUNCTION) {
    // A wanted function also accepts value-holding names and members, which covers calls through
    // function pointers.
    if (isVariableKind(k) || k == DECL_MEMBER) s = 5;
  } else if (isVariableKind(wanted)) {
    if (isVariableKind(k) || k == DECL_ENUMERATOR || k == DECL_FUNCTION || k == DECL_MEMBER ||
        decl_kindIsClass(k) || k == DECL_TYPEDEF || k == DECL_MACRO || k == DECL_MACRO_PROJ)
      s = 5;
  } else if (wanted == DECL_MEMBER) {
    // A wanted member accepts entries flagged as members, or any entry when anyUnit is set, as it
    // is for a namespace's table in decl_scopeLookup.
    if ((c->flags & DFLAG_MEMBER) || anyUnit) s = 5;
  } else if (wanted == DECL_TYPEDEF) {
    // For a wanted typedef, class and enum kinds score 5 and variables 4, so a type beats a
    // variable of the same name.
    if (decl_kindIsClass(k) || decl_kindIsEnum(k))
      s = 5;
    else if (k == DECL_VARIABLE || k == DECL_LOCAL_VARIABLE)
      s = 4;
  }
  // An unknown related candidate drops from 5 to 3, so a known one wins. For a wanted class, a
  // known typedef (5) beats an unknown struct (3), while an exact match keeps 10 even when
  // unknown.
  if (s == 5 && unknown) s = 3;
  return s;
}

// Unique parts agree up to an "@": the shorter begins the longer, which
// continues with "@".
bool agreeUpToAt(const char* a, const char* b) {
  // For "ab" and "ab@x" the result is true. For "ab" and "abc" it is false, and equal strings also
  // give false, since longer[n] is then the terminator.
  if (!a || !b) return false;
  const int la = strLen(a), lb = strLen(b);
  const char* shorter = la <= lb ? a : b;
  const char* longer = la <= lb ? b : a;
  const int n = la <= lb ? la : lb;
  return strNCmp(shorter, longer, n) == 0 && longer[n] == '@';
}

// Looks in a table, then in the namespaces of the usings whose enclosing
// chain is named in that table (decl_scopeLookup over any table).
CDeclEntity* lookupTable(const DeclNameTable* table, const void* marker, int anyUnit, const DeclEntities& usings,
                         const char* name, const char* unique, int kind, DeclVisited* visited) {
  // The marker (a scope entity, or the global table itself) is recorded in visited, so a scope
  // reached again through usings is not searched twice and cycles end.
  if (!marker || visited->count(marker)) return nullptr;
  visited->insert(marker);
  CDeclEntity* hit = decl_tableLookup(table, name, unique, kind, 0, anyUnit);
  // A hit, or a missing table, ends the search; only a miss in an existing table goes on to the
  // usings.
  if (hit || !table) return hit;
  for (CDeclEntity* used : usings) {
    CDeclEntity* x = used;
    // The walk climbs from each used namespace through its enclosing namespaces. Once one of them
    // is entered in this table as a namespace, the used namespace itself is searched with no
    // further usings, and the climb stops.
    for (int steps = 0; x && steps < kChainLimit; ++steps) {
      bool named = false;
      table->Each(x->name, [&named](const CDeclEntity* e) { named = named || e->kind == DECL_NAMESPACE; });
      if (named) {
        if (CDeclEntity* r = decl_scopeLookup(used, {}, name, unique, kind, visited)) return r;
        break;
      }
      x = x->parent && x->parent->kind == DECL_NAMESPACE ? x->parent : nullptr;
    }
  }
  return nullptr;
}

CDeclEntity* globalLookup(const DeclEntities& usings, const char* name, const char* unique, int kind,
                          DeclVisited* visited) {
  // The global table serves as its own marker and is searched with anyUnit 0, so header entities
  // of other units stay hidden except where decl_tableLookup allows them.
  return lookupTable(G().globalNames, G().globalNames, 0, usings, name, unique, kind, visited);
}

// Works like addUsingWithInner in declfile.cpp but keeps nothing, because the list is built for a
// single lookup.
void addUsing(DeclEntities& list, CDeclEntity* ns, int depth = 0) {
  if (!ns || depth > kChainLimit) return;
  for (CDeclEntity* e : list)
    if (e == ns) return;
  list.push_back(ns);
  const DeclEntities inner = ns->usings;
  for (CDeclEntity* u : inner) addUsing(list, u, depth + 1);
}

// Where a new entity's name is entered.
void enterTable(CDeclEntity* e, CDeclEntity* explicitScope, CDeclFile* file) {
  // Unnamed entities are entered in no table.
  if (!e->name || !*e->name) return;
  CDeclEntity* p = e->parent;
  CDeclEntity* owner = nullptr;
  bool global = false;
  // For a header entity, or one whose parent is a header entity, names at file level and
  // enumerators of a file-level enum go to the global table. Other names go to the table of their
  // enclosing scope.
  if (!e->inMainFile || (p && !p->inMainFile)) {
    if (!p || p->kind == DECL_FILE ||
        (e->kind == DECL_ENUMERATOR && p->parent && p->parent->kind == DECL_FILE))
      global = true;
    else if (e->kind == DECL_ENUMERATOR)
      owner = p->parent;
    else if (e->flags & DFLAG_MEMBER)
      owner = p;
    else if (p->kind == DECL_NAMESPACE || (e->kind == DECL_FUNCTION && !(e->flags & DFLAG_UNRESOLVED)))
      owner = p;
    else if (p->kind == DECL_FUNCTION)
      owner = p;  // parameters and locals of a function defined in a header, as in a source file
  } else {
    // In the main file a free function goes to the file entity's table unless its parent is a
    // namespace. An enumerator goes to the scope enclosing its enum, and anything else to its
    // parent.
    if (e->kind == DECL_FUNCTION && !(e->flags & DFLAG_MEMBER) && !(p && p->kind == DECL_NAMESPACE))
      owner = file->fileEntity;
    else if (e->kind == DECL_ENUMERATOR)
      owner = p ? p->parent : nullptr;
    else
      owner = p;
    // An explicit scope from the main file overrides that choice, and a namespace parent always
    // owns the name and is kept.
    if (explicitScope && explicitScope->inMainFile) owner = explicitScope;
    if (p && p->kind == DECL_NAMESPACE) {
      decl_entityKeep(p);
      owner = p;
    }
    // A named class at file level of the main file is entered globally and kept, so later units
    // can find it. A class flagged as in an unnamed namespace stays in its file's table.
    if (e->kind == DECL_CLASS && owner && owner->kind == DECL_FILE && !(e->flags & DFLAG_UNNAMED_NAMESPACE)) {
      global = true;
      owner = nullptr;
      decl_entityKeep(e);
    }
  }
  // C: a struct or union inside another belongs to the first enclosing
  // scope that is neither.
  if (!file->isCpp && decl_kindIsCStruct(e->kind) && p && decl_kindIsCStruct(p->kind)) {
    CDeclEntity* q = p;
    for (int steps = 0; q && decl_kindIsCStruct(q->kind) && steps < kChainLimit; ++steps) q = q->parent;
    owner = q;
    global = !q || (q->kind == DECL_FILE && !e->inMainFile);
    if (global) owner = nullptr;
  }
  // Locals declared while a local context is innermost go only to that context's table, which the
  // ordinary lookup searches before any scope.
  if (e->kind == DECL_LOCAL_VARIABLE && G().context && G().context->type == DCTX_LOCAL) {
    CDeclContext* c = G().context;
    if (!c->localNames) c->localNames = declNew<DeclNameTable>("decl_entityAlloc");
    c->localNames->Add(e->name, e);
    return;
  }
  if (owner) {
    decl_memberTable(owner)->Add(e->name, e);
    // A member entered into a persistent owner or a header owner is kept too, so it lives as long
    // as its owner.
    if (owner->persistent || !owner->inMainFile) decl_entityKeep(e);
    return;
  }
  if (global) {
    // A file entity entered globally drops its header link.
    if (e->kind == DECL_FILE) e->headerFile = nullptr;
    if (!G().globalNames) G().globalNames = declNew<DeclNameTable>("decl_resetGlobals");
    G().globalNames->Add(e->name, e);
  }
}

CDeclEntity* innermostFileEntity() {
  CDeclFile* f = decl_fileTop();
  return f ? f->fileEntity : nullptr;
}

// A lookup "in the scope": the ordinary lookup started there.
CDeclEntity* lookupInScope(CDeclEntity* scope, const char* name, const char* unique, int kind) {
  // Starts the ordinary lookup from scope; a class or namespace scope takes the member path there.
  return decl_entityLookup(nullptr, scope, name, unique, kind, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Scopes

DeclNameTable* decl_memberTable(CDeclEntity* e) {
  // The table is created on first use, so an entity with no members has none.
  if (!e->members) e->members = declNew<DeclNameTable>("decl_entityAlloc");
  return e->members;
}

CDeclEntity* decl_currentScope() {
  // The nearest context with an entity wins, and contexts without one are skipped. With no context
  // left, the innermost open file stands for the scope.
  for (CDeclContext* c = G().context; c; c = c->outer)
    if (c->entity) return c->entity;
  return innermostFileEntity();
}

CDeclEntity* decl_enclosingScope(CDeclEntity* entity, int kind) {
  // Climbs to the file or, for a class or enum kind, to the first namespace. For a class used in a
  // member function of a class inside namespace n, the scope found is n.
  CDeclEntity* e = entity ? entity : declmodel::decl_currentScope();
  const bool typeKind = decl_kindIsClass(kind) || decl_kindIsEnum(kind);
  for (int steps = 0; e && steps < kChainLimit; ++steps) {
    if (e->kind == DECL_FILE) return e;
    if (typeKind && e->kind == DECL_NAMESPACE) return e;
    CDeclEntity* up = e->parent;
    // A parentless entity continues at the innermost file entity, unless it is that entity.
    if (!up) {
      CDeclEntity* fe = innermostFileEntity();
      up = fe != e ? fe : nullptr;
    }
    if (!up) return e;
    e = up;
  }
  // After 256 steps the entity reached so far is returned.
  return e;
}

DeclEntities decl_usingsVisible(CDeclEntity* entity) {
  DeclEntities list;
  // The collection order is: usings of the innermost enum and local contexts, then those of
  // enclosing functions, classes, structs and namespaces, then those of every open file. addUsing
  // drops duplicates and adds nested usings.
  for (CDeclContext* c = G().context; c && (c->type == DCTX_ENUM || c->type == DCTX_LOCAL); c = c->outer)
    for (CDeclEntity* u : c->localUsings) addUsing(list, u);
  CDeclEntity* e = entity;
  for (int steps = 0; e && steps < kChainLimit; ++steps) {
    // The walk stops at the first other kind, such as a union, so usings above it are not
    // collected.
    if (e->kind != DECL_FUNCTION && e->kind != DECL_CLASS && e->kind != DECL_STRUCT && e->kind != DECL_NAMESPACE)
      break;
    for (CDeclEntity* u : e->usings) addUsing(list, u);
    e = e->parent;
  }
  for (CDeclFile* f : G().files)
    if (f->fileEntity)
      for (CDeclEntity* u : f->fileEntity->usings) addUsing(list, u);
  return list;
}

// ---------------------------------------------------------------------------
// Entities

void decl_entitySetLink(CDeclEntity* entity, CDeclEntity* target) {
  // Null arguments and self-links are ignored. The loop walks the target's link chain looking for
  // entity, so a link that would close a cycle is refused.
  if (!entity || !target || entity == target) return;
  const CDeclEntity* t = target;
  for (int steps = 0; t && steps < kChainLimit; ++steps, t = t->link)
    if (t == entity) return;  // would close a cycle
  entity->link = target;
  // The target is kept, since a link can outlive the ring the target came from.
  decl_entityKeep(target);
}

CDeclEntity* decl_entityAlloc(int kind, unsigned flags, CDeclEntity* parent, CDeclEntity* explicitScope,
                              char* name, char* typeText, CDeclFile* file, const char* valueText) {
  // Without a file no entity is made; name and typeText were handed over, so they are freed.
  if (!file) {
    memFree(name, "decl_entityAlloc");
    memFree(typeText, "decl_entityAlloc");
    return nullptr;
  }
  auto* e = declNew<CDeclEntity>("decl_entityAlloc");
  // Ids count from 1 in creation order, shared by all entities.
  e->id = ++G().entityCounter;
  e->kind = kind;
  e->flags = flags;
  e->parent = parent;
  e->name = name;
  e->typeText = typeText;
  e->valueText = memString(valueText, "decl_entityAlloc");
  // Macros get pointer form 0, since their text is not a type.
  e->pointerForm = (kind == DECL_MACRO || kind == DECL_MACRO_PROJ) ? 0 : pointerFormOf(typeText);
  // An entity belongs to the main file when its file has no includer, except a file entity for a
  // record that already has one. A header entity remembers the top file, or the given file when
  // the stack is empty.
  e->inMainFile = !file->includer && !(kind == DECL_FILE && file->fileEntity) ? 1 : 0;
  if (!e->inMainFile) e->headerFile = decl_fileTop() ? decl_fileTop() : file;
  (e->inMainFile ? G().mainRing : G().headerRing).push_back(e);
  // The ring chosen above decides whether decl_fileFinish frees the entity (main) or keeps it
  // (header).
  enterTable(e, explicitScope, file);
  decl_traceEntity(e);
  return e;
}

CDeclEntity* decl_entityUnknownMember(int kind, const char* name, const char* typeText, CDeclEntity* /*start*/,
                                      CDeclEntity* cls, CDeclFile* file) {
  // Makes an unknown, unresolved public member of cls. Inside an unnamed namespace it also takes
  // that flag and the unique part "#".
  if (!name || !*name || !cls) return nullptr;
  unsigned flags = DFLAG_UNKNOWN | DFLAG_UNRESOLVED | DFLAG_MEMBER | DFLAG_PUBLIC;
  const bool unnamedNs = (cls->flags & DFLAG_UNNAMED_NAMESPACE) != 0;
  if (unnamedNs) flags |= DFLAG_UNNAMED_NAMESPACE;
  CDeclEntity* e = decl_entityAlloc(kind, flags, cls, nullptr, memString(name, "decl_entityUnknownMember"),
                                    memString(typeText, "decl_entityUnknownMember"),
                                    file ? file : decl_fileTop(), nullptr);
  if (e && unnamedNs) e->uniquePart = memString("#", "decl_entityUnknownMember");
  return e;
}

CDeclEntity* decl_entityCreate(int kind, unsigned flags, CDeclEntity* scope, char* name, char* typeText,
                               char* parameterText, int refKind, int line, int column, CDeclFile* file,
                               const char* valueText) {
  // A name must begin with a letter, '_', '$' or '~', so "operator+" passes while "1x" fails. File
  // names and a "..." parameter are exempt, and only classes, enums and parameters may be unnamed.
  const bool hasName = name && *name;
  bool accepted = true;
  if (!hasName) {
    accepted = decl_kindIsClass(kind) || decl_kindIsEnum(kind) || kind == DECL_PARAMETER ||
               kind == DECL_PARAMETER_OPTIONAL;
  } else if (kind != DECL_FILE && !(kind == DECL_PARAMETER && strCmp(name, "...") == 0)) {
    const char c = name[0];
    accepted = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c == '~';
  }
  // Rejected input, or a missing file, frees all three handed-over strings and returns null.
  if (!accepted || !file) {
    memFree(name, "decl_entityCreate");
    memFree(typeText, "decl_entityCreate");
    memFree(parameterText, "decl_entityCreate");
    return nullptr;
  }
  // An empty name is freed and treated as no name.
  if (!hasName && name) {
    memFree(name, "decl_entityCreate");
    name = nullptr;
  }

  // The unique part is built before the lookups below, so a definition can be matched to a
  // declaration with the same unique part.
  char* unique = decl_extname(name, kind, file, parameterText, scope, flags, typeText);

  // Earlier declarations of a class.
  CDeclEntity* declaredTarget = nullptr;
  CDeclEntity* definedTarget = nullptr;
  const bool isDeclaration =
      refKind == DREF_DECLARATION || refKind == DREF_DECLARATION_IMPLICIT || refKind == DREF_DECLARATION_USING;
  if (decl_kindIsClass(kind) && name) {
    // A class declaration looks for an earlier class by name alone. A class definition searches by
    // name and unique part, first in scope and then in the member tables of the open files from
    // the innermost out; a non-class hit is dropped.
    if (isDeclaration) {
      declaredTarget = lookupInScope(scope, name, nullptr, kind);
      if (declaredTarget && !decl_kindIsClass(declaredTarget->kind)) declaredTarget = nullptr;
    } else if (refKind == DREF_DEFINITION) {
      definedTarget = lookupInScope(scope, name, unique, kind);
      for (auto it = G().files.rbegin(); !definedTarget && it != G().files.rend(); ++it) {
        CDeclEntity* fe = (*it)->fileEntity;
        if (fe && fe != scope && fe->members)
          definedTarget = decl_tableLookup(fe->members, name, unique, kind, 0, 0);
      }
      if (definedTarget && !decl_kindIsClass(definedTarget->kind)) definedTarget = nullptr;
    }
  }

  // An existing entity the new declaration completes.
  CDeclEntity* existing = nullptr;
  // Only definitions of functions, variables and members, or a repeated namespace declaration, may
  // reuse an entity. A second "namespace n {" therefore reopens the first n.
  if (name && ((refKind == DREF_DEFINITION &&
                (kind == DECL_FUNCTION || kind == DECL_VARIABLE || kind == DECL_MEMBER)) ||
               (refKind == DREF_DECLARATION && kind == DECL_NAMESPACE))) {
    existing = lookupInScope(scope, name, unique, kind);
    if (existing) {
      // There is no reuse for two resolved functions, for a member found outside scope, or for a
      // variable whose match is not a value-holding name of the same scope.
      const bool bothDefined = kind == DECL_FUNCTION && existing->kind == DECL_FUNCTION &&
                               !(existing->flags & DFLAG_UNRESOLVED) && !(flags & DFLAG_UNRESOLVED);
      const bool foreignMember = (flags & DFLAG_MEMBER) && existing->parent != scope;
      const bool badVariable =
          kind == DECL_VARIABLE && (!isVariableKind(existing->kind) || existing->parent != scope);
      if (bothDefined || foreignMember || badVariable) existing = nullptr;
    }
  }
  // A definition without static takes the static type text of its declaration, so the entity stays
  // static.
  if (existing && kind == DECL_FUNCTION && decl_typeIsStatic(existing->typeText) && !decl_typeIsStatic(typeText)) {
    memFree(typeText, "decl_entityCreate");
    typeText = memString(existing->typeText, "decl_entityCreate");
  }

  // newHeader is the header the new declaration is read from, or null in the main file.
  const bool newInMain = !file->includer;
  CDeclFile* newHeader = newInMain ? nullptr : (decl_fileTop() ? decl_fileTop() : file);
  // An existing entity from a different header is left alone. The new entity inherits access for a
  // member defined outside its class, the virtual and explicit flags, a static type, parameters
  // and a missing signature, and is then created separately.
  if (existing && !existing->inMainFile && existing->headerFile != newHeader) {
    // Declared in another header: a new entity that inherits from it.
    if ((flags & DFLAG_MEMBER) && (existing->flags & DFLAG_MEMBER) && scope != existing)
      flags = (flags & ~static_cast<unsigned>(DFLAG_ACCESS)) | (existing->flags & DFLAG_ACCESS);
    flags |= existing->flags & (DFLAG_VIRTUAL | DFLAG_EXPLICIT);
    if (decl_typeIsStatic(existing->typeText) && !decl_typeIsStatic(typeText)) {
      memFree(typeText, "decl_entityCreate");
      typeText = memString(existing->typeText, "decl_entityCreate");
    }
    if (!parameterText) parameterText = memString(existing->parameterText, "decl_entityCreate");
    if (existing->flags & DFLAG_NO_SIGNATURE) {
      flags |= DFLAG_NO_SIGNATURE;
      memFree(unique, "decl_entityCreate");
      unique = nullptr;
    }
    existing = nullptr;
  }
  // An unresolved main-file entity is not completed by a definition read in a header; a separate
  // entity is made instead.
  if (existing && existing->inMainFile && (existing->flags & DFLAG_UNRESOLVED) && refKind == DREF_DEFINITION &&
      !newInMain)
    existing = nullptr;

  CDeclEntity* e = nullptr;
  // Reuse also needs member-ness to agree. The entity is rewritten in place: kind, flags, type and
  // value are replaced, the parent becomes scope and the link is cleared, while existing
  // parameters and unique part are kept.
  if (existing && (existing->flags & DFLAG_MEMBER) == (flags & DFLAG_MEMBER)) {
    e = existing;
    if (scope != e && (flags & DFLAG_MEMBER)) {
      flags = (flags & ~static_cast<unsigned>(DFLAG_ACCESS)) | (e->flags & DFLAG_ACCESS);
      flags |= e->flags & (DFLAG_VIRTUAL | DFLAG_EXPLICIT);
      if (strStr(e->typeText, "static") && !strStr(typeText, "static")) {
        memFree(typeText, "decl_entityCreate");
        typeText = memString(e->typeText, "decl_entityCreate");
      }
    }
    memFree(e->typeText, "decl_entityCreate");
    memFree(e->valueText, "decl_entityCreate");
    e->kind = kind;
    e->flags = flags;
    e->typeText = typeText;
    e->pointerForm = pointerFormOf(typeText);
    e->valueText = memString(valueText, "decl_entityCreate");
    e->parent = scope;
    e->link = nullptr;
    // For a persistent entity, its new enclosing scopes are kept too, up to the file or the first
    // persistent one, so its parent chain lives as long as it does.
    if (e->persistent)
      for (CDeclEntity* s = scope; s && s->kind != DECL_FILE; s = s->parent) {
        if (s->persistent) break;
        decl_entityKeep(s);
      }
    if (!e->parameterText)
      e->parameterText = parameterText;
    else
      memFree(parameterText, "decl_entityCreate");
    if (!e->uniquePart)
      e->uniquePart = unique;
    else
      memFree(unique, "decl_entityCreate");
    // The existing entity keeps its own name, so the handed-over one is freed.
    memFree(name, "decl_entityCreate");
  } else {
    e = decl_entityAlloc(kind, flags, scope, nullptr, name, typeText, file, valueText);
    // On failure decl_entityAlloc has already freed name and type, so only the strings it was not
    // given are freed here.
    if (!e) {
      memFree(parameterText, "decl_entityCreate");
      memFree(unique, "decl_entityCreate");
      return nullptr;
    }
    e->parameterText = parameterText;
    e->uniquePart = unique;
  }

  // Every creation or completion records a reference of refKind from scope at the given position.
  decl_refAlloc(refKind, scope, e, line, column, file, 0);

  // A class declaration links to the earlier class. A definition instead makes an earlier unlinked
  // declaration, at file level or in the same scope, point at it; preferDefinition later follows
  // that link.
  if (declaredTarget && declaredTarget != e) {
    decl_entitySetLink(e, declaredTarget);
  } else if (definedTarget && definedTarget != e && !definedTarget->link &&
             (!definedTarget->parent || definedTarget->parent == scope ||
              definedTarget->parent->kind == DECL_FILE)) {
    decl_entitySetLink(definedTarget, e);
  }
  return e;
}

// ---------------------------------------------------------------------------
// Lookups

CDeclEntity* decl_tableLookup(const DeclNameTable* table, const char* name, const char* unique, int kind,
                              int includeConstructors, int anyUnit) {
  if (!table || !name) return nullptr;
  CDeclEntity* best = nullptr;
  int bestScore = 0;
  // Scans every entry of the name. A later entry must score higher to replace the best, so ties
  // keep the earlier one.
  table->Each(name, [&](CDeclEntity* c) {
    // Entities of headers from another unit are invisible unless a class or namespace is wanted, a
    // typedef search finds a class, or anyUnit is set.
    const bool visible = !c->headerFile || c->headerFile->unitNumber == G().unitCounter ||
                         decl_kindIsClass(kind) || kind == DECL_NAMESPACE || anyUnit ||
                         (kind == DECL_TYPEDEF && decl_kindIsClass(c->kind));
    int s = visible ? score(c, kind, includeConstructors, anyUnit) : 0;
    // A given unique part must match exactly, except that a function may also match through
    // agreeUpToAt.
    if (s && unique && strCmp(unique, c->uniquePart) != 0 &&
        !(kind == DECL_FUNCTION && agreeUpToAt(unique, c->uniquePart)))
      s = 0;
    if (s > bestScore) {
      best = c;
      bestScore = s;
    }
  });
  return best;
}

CDeclEntity* decl_memberLookup(const char* name, int kind, const char* unique, CDeclEntity* cls,
                               int includeConstructors, DeclVisited* visited) {
  // The caller's visited set guards cycles through bases and links; a top-level call uses its own
  // set.
  DeclVisited own;
  if (!visited) visited = &own;
  if (!cls || visited->count(cls)) return nullptr;
  visited->insert(cls);
  // A namespace is searched with kind 0 and anyUnit 1, so any entry of the name qualifies, known
  // ones first.
  if (cls->kind == DECL_NAMESPACE) return decl_tableLookup(cls->members, name, unique, 0, 0, 1);
  // First cls is resolved to the entity whose table holds the members: a typedef moves to its type
  // or link, a constructor to its class, a memberless entity to its link. So typedef T of struct S
  // ends at S.
  for (int steps = 0; steps < kChainLimit; ++steps) {
    CDeclEntity* next = nullptr;
    if (cls->kind == DECL_TYPEDEF)
      next = cls->type ? cls->type : cls->link;
    else if (cls->flags & DFLAG_CONSTRUCTOR)
      next = cls->parent;
    else if (!cls->members && cls->link)
      next = cls->link;
    if (!next) break;
    if (visited->count(next)) return nullptr;
    visited->insert(next);
    cls = next;
  }
  // Kind 0 asks for a member. Bases are then searched depth-first in order, and an unresolved
  // class finally tries its defined same-name link.
  if (CDeclEntity* hit =
          decl_tableLookup(cls->members, name, unique, kind ? kind : DECL_MEMBER, includeConstructors, 0))
    return hit;
  const DeclEntities bases = cls->bases;
  for (CDeclEntity* b : bases)
    if (CDeclEntity* hit = decl_memberLookup(name, kind, unique, b, includeConstructors, visited)) return hit;
  if ((cls->flags & DFLAG_UNRESOLVED) && cls->link && !(cls->link->flags & DFLAG_UNRESOLVED) &&
      sameName(cls, cls->link))
    return decl_memberLookup(name, kind, unique, cls->link, includeConstructors, visited);
  return nullptr;
}

CDeclEntity* decl_scopeLookup(CDeclEntity* scope, const DeclEntities& usings, const char* name,
                              const char* unique, int kind, DeclVisited* visited) {
  DeclVisited own;
  if (!visited) visited = &own;
  if (!scope) return nullptr;
  // A namespace scope sets anyUnit, so its members are found across units.
  return lookupTable(scope->members, scope, scope->kind == DECL_NAMESPACE, usings, name, unique, kind, visited);
}

CDeclEntity* decl_entityLookup(CDeclEntity* start, CDeclEntity* scope, const char* name, const char* unique,
                               int kind, int globalOnly) {
  if (!name || !*name) return nullptr;
  // A class or namespace scope uses the member lookup alone.
  if (scope && (decl_entityIsClass(scope) || scope->kind == DECL_NAMESPACE))
    return decl_memberLookup(name, kind, unique, scope, 1, nullptr);
  CDeclEntity* from = scope ? scope : (start ? start : declmodel::decl_currentScope());
  DeclVisited visited;
  CDeclEntity* fallback = nullptr;
  CDeclEntity* hit = nullptr;
  // A known entity ends the search; the first unknown one is kept aside.
  auto consider = [&](CDeclEntity* e) {
    if (!e) return false;
    if (e->flags & DFLAG_UNKNOWN) {
      if (!fallback) fallback = e;
      return false;
    }
    hit = e;
    return true;
  };
  auto done = [&]() { return preferDefinition(hit); };

  DeclEntities usings;
  if (!globalOnly) {
    // Enum members are searched first, then the search continues from the enum's parent.
    if (from && from->kind == DECL_ENUM) {
      if (consider(decl_tableLookup(from->members, name, unique, kind, 0, 0))) return done();
      from = from->parent;
    }
    CDeclContext* c = G().context;
    // An innermost enum context is skipped, so the local contexts beneath it are still searched.
    if (c && c->type == DCTX_ENUM) c = c->outer;
    for (; c && c->type == DCTX_LOCAL; c = c->outer)
      if (consider(decl_tableLookup(c->localNames, name, unique, kind, 0, 0))) return done();

    usings = decl_usingsVisible(from);
    if (from && from->kind != DECL_FILE && consider(decl_scopeLookup(from, usings, name, unique, kind, &visited)))
      return done();
    CDeclEntity* p = from ? from->parent : nullptr;
    // The climb stops at the first parent that is neither a namespace nor a class, such as a
    // function.
    for (int steps = 0; p && steps < kChainLimit; ++steps, p = p->parent) {
      if (p->kind == DECL_NAMESPACE) {
        if (consider(decl_scopeLookup(p, usings, name, unique, kind, &visited))) return done();
      } else if (decl_entityIsClass(p)) {
        if (consider(decl_memberLookup(name, kind, unique, p, 0, &visited))) return done();
      } else {
        break;
      }
    }
  } else {
    usings = decl_usingsVisible(from);
  }
  // Open files are searched innermost first, then the global table, then each visible using on its
  // own.
  for (auto it = G().files.rbegin(); it != G().files.rend(); ++it)
    if ((*it)->fileEntity && consider(decl_scopeLookup((*it)->fileEntity, usings, name, unique, kind, &visited)))
      return done();
  if (consider(globalLookup(usings, name, unique, kind, &visited))) return done();
  for (CDeclEntity* u : usings)
    if (consider(decl_scopeLookup(u, {}, name, unique, kind, &visited))) return done();
  // With no known entity found, the first unknown one is the answer, or null.
  return hit ? done() : fallback;
}

CDeclEntity* decl_classLookup(const char* name, CDeclEntity* start, CDeclEntity* qualifier, int globalOnly,
                              int followTypedefs) {
  if (!name || !*name) return nullptr;
  // A qualifier takes precedence over start here.
  CDeclEntity* scope = qualifier ? qualifier : (start ? start : declmodel::decl_currentScope());
  const DeclEntities usings = decl_usingsVisible(scope);
  DeclVisited visited;
  CDeclEntity* hit = nullptr;
  if (!globalOnly && scope) {
    // Inside class A, the name A resolves to A itself.
    if (decl_kindIsClass(scope->kind) && strCmp(scope->name, name) == 0) {
      hit = scope;
    } else {
      hit = decl_scopeLookup(scope, usings, name, nullptr, DECL_CLASS, &visited);
      for (CDeclEntity* p = scope->parent; !hit && p && (p->kind == DECL_NAMESPACE || decl_kindIsClass(p->kind));
           p = p->parent)
        hit = decl_scopeLookup(p, usings, name, nullptr, DECL_CLASS, &visited);
      if (!hit) {
        CDeclEntity* m = decl_memberLookup(name, DECL_CLASS, nullptr, scope, 0, nullptr);
        if (m && decl_kindIsClass(m->kind)) hit = m;
      }
    }
  }
  if (!hit && !qualifier) {
    for (auto it = G().files.rbegin(); !hit && it != G().files.rend(); ++it) {
      CDeclEntity* fe = (*it)->fileEntity;
      if (fe && fe != scope) hit = decl_scopeLookup(fe, usings, name, nullptr, DECL_CLASS, &visited);
    }
    // These fallbacks apply only without a qualifier, so "q::C" is never found outside q.
    if (!hit) hit = globalLookup(usings, name, nullptr, DECL_CLASS, &visited);
  }
  hit = preferDefinition(hit);
  for (size_t i = 0; !hit && i < usings.size(); ++i)
    hit = decl_scopeLookup(usings[i], {}, name, nullptr, DECL_CLASS, &visited);
  if (followTypedefs) {
    for (int steps = 0; hit && hit->kind == DECL_TYPEDEF && steps < kChainLimit; ++steps)
      hit = hit->type ? hit->type : hit->link;
    // A typedef chain ending at a non-class, such as typedef int T, yields null.
    if (hit && !decl_kindIsClass(hit->kind)) hit = nullptr;
  }
  return hit;
}

CDeclEntity* decl_namespaceLookup(const char* name, CDeclEntity* start, CDeclEntity* qualifier, int globalOnly) {
  if (!name || !*name) return nullptr;
  // Here start takes precedence over the qualifier, unlike in decl_classLookup.
  CDeclEntity* scope = start ? start : (qualifier ? qualifier : declmodel::decl_currentScope());
  const DeclEntities usings = decl_usingsVisible(scope);
  DeclVisited visited;
  CDeclEntity* hit = nullptr;
  if (!globalOnly && scope) {
    hit = decl_scopeLookup(scope, usings, name, nullptr, DECL_NAMESPACE, &visited);
    for (CDeclEntity* p = scope->parent; !hit && p && (p->kind == DECL_NAMESPACE || decl_kindIsClass(p->kind));
         p = p->parent)
      hit = decl_scopeLookup(p, usings, name, nullptr, DECL_NAMESPACE, &visited);
  }
  if (!hit && !qualifier) {
    for (auto it = G().files.rbegin(); !hit && it != G().files.rend(); ++it) {
      CDeclEntity* fe = (*it)->fileEntity;
      if (fe && fe != scope) hit = decl_scopeLookup(fe, usings, name, nullptr, DECL_NAMESPACE, &visited);
    }
    if (!hit) hit = globalLookup(usings, name, nullptr, DECL_NAMESPACE, &visited);
  }
  for (size_t i = 0; !hit && i < usings.size(); ++i)
    hit = decl_scopeLookup(usings[i], {}, name, nullptr, DECL_NAMESPACE, &visited);
  // Whatever else was found under the name is rejected unless it is a namespace.
  if (hit && hit->kind != DECL_NAMESPACE) hit = nullptr;
  return hit;
}

namespace {

std::vector<std::string> splitQualified(const std::string& word, bool* global) {
  std::vector<std::string> parts;
  size_t i = 0;
  *global = word.rfind("::", 0) == 0;
  if (*global) i = 2;
  while (i <= word.size()) {
    size_t end = word.find("::", i);
    if (end == std::string::npos) end = word.size();
    parts.push_back(word.substr(i, end - i));
    i = end + 2;
  }
  return parts;
}

// One word of a type text, resolved component by component.
CDeclEntity* resolveTypeWord(const std::string& word, int kind, CDeclEntity* start, int create, int line,
                             int column, CDeclFile* file) {
  bool global = false;
  CDeclEntity* qualifier = nullptr;
  const char* last = word.c_str();
  // A plain name (the usual word) is its own last part.
  std::vector<std::string> parts;
  // For a plain word, parts stay empty and the word itself is the last part. An empty last part,
  // as in "a::", fails.
  if (word.find("::") != std::string::npos) parts = splitQualified(word, &global);
  if (parts.empty() ? word.empty() : parts.back().empty()) return nullptr;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const char* c = parts[i].c_str();
    const int globalHere = global && !qualifier;
    // Each qualifying part is looked up as a namespace and as a class. When both exist, the class
    // wins if it has a member named by the next part; with create set, a missing part becomes an
    // unknown class.
    CDeclEntity* ns = decl_namespaceLookup(c, qualifier ? nullptr : start, qualifier, globalHere);
    CDeclEntity* cls = decl_classLookup(c, start, qualifier, globalHere, 1);
    CDeclEntity* q = nullptr;
    if (ns && cls)
      q = decl_memberLookup(parts[i + 1].c_str(), 0, nullptr, cls, 1, nullptr) ? cls : ns;
    else
      q = ns ? ns : cls;
    if (!q && create)
      q = decl_entityLookupCreate(start, qualifier, DECL_CLASS, DREF_NAME, c, nullptr, file, globalHere, 1, 0);
    if (!q) return nullptr;
    qualifier = q;
  }
  if (!parts.empty()) last = parts.back().c_str();
  // The global search applies only to an unqualified "::x".
  CDeclEntity* e = decl_entityLookup(start, qualifier, last, nullptr, kind, global && !qualifier);
  if (e || !create) return e;
  if (!file) file = decl_fileTop();
  // A qualified miss becomes an unknown member of the qualifier with an implicit declaration. An
  // unqualified class becomes an unknown class in the enclosing namespace, and any other miss
  // stays null.
  if (qualifier) {
    e = decl_entityUnknownMember(kind, last, nullptr, start, qualifier, file);
    decl_refAlloc(DREF_DECLARATION_IMPLICIT, qualifier, e, line, column, file, 0);
  } else if (decl_kindIsClass(kind)) {
    CDeclEntity* ns = decl_enclosingScope(start, kind);
    if (ns && ns->kind == DECL_NAMESPACE) {
      e = decl_entityAlloc(kind, DFLAG_UNKNOWN | DFLAG_UNRESOLVED, ns, nullptr,
                           memString(last, "decl_entityLookup_FullnameType"), nullptr, file, nullptr);
      decl_refAlloc(DREF_DECLARATION, ns, e, line, column, file, 0);
    }
  }
  return e;
}

}  // namespace

CDeclEntity* decl_entityLookup_FullnameType(const char* typeText, CDeclEntity* start, int create, int line,
                                            int column, CDeclFile* file) {
  if (!typeText) return nullptr;
  const std::string text = typeText;
  int kind = DECL_TYPEDEF;
  size_t i = 0;
  // Words are separated by spaces, '*', '&' and parentheses, and the scan stops at '['. For "const
  // struct S *", "const" is tried as a typedef first; if nothing is found, "S" is then tried as a
  // struct.
  while (i < text.size()) {
    const char c = text[i];
    if (c == '[') break;
    if (strChr(" *&()", c)) {
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" *&[()", i);
    if (end == std::string::npos) end = text.size();
    // A leading "::" stays with the first word.
    const std::string word = text.substr(i, end - i);
    i = end;
    // A class, struct or union keyword sets the kind for the next word only, since the kind
    // returns to typedef after each word.
    if (word == "class" || word == "struct" || word == "union") {
      kind = word == "class" ? DECL_CLASS : word == "struct" ? DECL_STRUCT : DECL_UNION;
      continue;
    }
    CDeclEntity* e = resolveTypeWord(word, kind, start, create, line, column, file);
    // A word introduced by a keyword must not resolve to a typedef.
    if (e && e->kind == DECL_TYPEDEF && kind != DECL_TYPEDEF) e = nullptr;
    if (e) return e;
    kind = DECL_TYPEDEF;
  }
  return nullptr;
}

CDeclEntity* decl_entityLookupCreate(CDeclEntity* start, CDeclEntity* qualifier, int kind, int refKind,
                                     const char* name, const char* typeText, CDeclFile* file, int globalOnly,
                                     int create, int declared) {
  if (!name || !*name) return nullptr;
  // Kind 0 is derived from the reference: a call gives a function, an include a file, a cast a
  // typedef, a use or set a variable. Asm and macro references keep 0, so nothing is created for
  // them.
  if (kind == 0 && refKind != DREF_ASM && refKind != DREF_MACRO_DEFINE && refKind != DREF_MACRO_EXPAND) {
    switch (refKind) {
      case DREF_CALL: case DREF_CALL_IMPLICIT: case DREF_CALL_VIRTUAL: case DREF_OVERRIDES:
        kind = DECL_FUNCTION;
        break;
      case DREF_AUTO_INCLUDE: case DREF_INACTIVE_INCLUDE: case DREF_INACTIVE_INCLUDE_UNKNOWN:
      case DREF_INCLUDE: case DREF_UNKNOWN_INCLUDE:
        kind = DECL_FILE;
        break;
      case DREF_CAST: case DREF_CATCH: case DREF_OFTYPE:
        kind = DECL_TYPEDEF;
        break;
      case DREF_DEREF_MODIFY: case DREF_DEREF_RETURN: case DREF_DEREF_SET: case DREF_DEREF_USE:
      case DREF_INIT: case DREF_INIT_IMPLICIT: case DREF_MODIFY: case DREF_RETURN: case DREF_SET:
      case DREF_USE:
        kind = DECL_VARIABLE;
        break;
      default:
        if (decl_kindIsBase(refKind)) kind = DECL_CLASS;
        break;
    }
  }
  // Active includes, and inactive references to files, count as declared.
  if (refKind == DREF_AUTO_INCLUDE || refKind == DREF_INACTIVE_INCLUDE || refKind == DREF_INCLUDE ||
      (refKind == DREF_INACTIVE && kind == DECL_FILE))
    declared = 1;

  CDeclEntity* e = decl_entityLookup(start, qualifier, name, nullptr, kind, globalOnly);
  // An unresolved variable found where a type is wanted is turned into a typedef.
  if (e && e->kind == DECL_VARIABLE && (e->flags & DFLAG_UNRESOLVED) && kind == DECL_TYPEDEF)
    e->kind = DECL_TYPEDEF;
  if (e || !create || !kind) return e;
  if (!file) file = decl_fileTop();
  if (!file) return nullptr;

  char* entityName = nullptr;
  char* longname = nullptr;
  // A file is named by the base name of its real-case path, which becomes its long name.
  if (kind == DECL_FILE) {
    longname = filMakeRealCase(name, nullptr);
    entityName = memString(filNameBase(longname), "decl_entityLookupCreate");
  } else {
    entityName = memString(name, "decl_entityLookupCreate");
  }
  CDeclEntity* scope = qualifier ? qualifier : decl_enclosingScope(start, kind);
  char* type = memString(typeText, "decl_entityLookupCreate");
  // An undeclared name becomes unknown and unresolved; a member call becomes an unknown member
  // function of scope. A declared name is only unresolved, with scope as its parent only when
  // scope is a namespace.
  if (!declared) {
    if (kind == DECL_MEMBER && (refKind == DREF_CALL || refKind == DREF_OVERRIDES)) {
      e = decl_entityUnknownMember(DECL_FUNCTION, entityName, typeText, start, scope, file);
      // decl_entityUnknownMember copies the name and type, so the local copies are freed.
      memFree(entityName, "decl_entityLookupCreate");
      memFree(type, "decl_entityLookupCreate");
    } else {
      e = decl_entityAlloc(kind, DFLAG_UNKNOWN | DFLAG_UNRESOLVED, nullptr, scope, entityName, type, file, nullptr);
    }
  } else {
    CDeclEntity* parent = scope && scope->kind == DECL_NAMESPACE ? scope : nullptr;
    e = decl_entityAlloc(kind, DFLAG_UNRESOLVED, parent, scope, entityName, type, file, nullptr);
  }
  // The long name goes to the entity, or is freed when none was made.
  if (e && longname)
    decl_entitySetLongname(e, longname);
  else
    memFree(longname, "decl_entityLookupCreate");
  return e;
}

// ---------------------------------------------------------------------------
// Lookups for the parser

CDeclEntity* decl_classLookupFull(const char* typeText) {
  CDeclEntity* e = decl_entityLookup_FullnameType(typeText, nullptr, 0, 0, 0, nullptr);
  // Only a class answers, so a typedef or enum with the name gives null.
  return decl_entityIsClass(e) ? e : nullptr;
}

CDeclEntity* decl_typeLookupFull(const char* typeText) {
  CDeclEntity* e = decl_entityLookup_FullnameType(typeText, nullptr, 0, 0, 0, nullptr);
  return e && (decl_kindIsClass(e->kind) || decl_kindIsEnum(e->kind) || e->kind == DECL_TYPEDEF) ? e : nullptr;
}

CDeclEntity* decl_typedefLookupFull(const char* typeText) {
  CDeclEntity* e = decl_entityLookup_FullnameType(typeText, nullptr, 0, 0, 0, nullptr);
  return e && decl_kindIsTypedefLike(e->kind) ? e : nullptr;
}

const char* decl_entityValueLookup(const char* qualifiedName) {
  if (!qualifiedName) return nullptr;
  bool global = false;
  const std::vector<std::string> parts = splitQualified(qualifiedName, &global);
  CDeclEntity* e = nullptr;
  for (size_t i = 0; i < parts.size(); ++i) {
    // "a::b" looks up a, then b with a as both start and scope, so a class or namespace takes the
    // member path. Only the first part of "::a::b" is global.
    e = decl_entityLookup(e, i ? e : nullptr, parts[i].c_str(), nullptr, 0, global && i == 0);
    if (!e) return nullptr;
  }
  // The value text belongs to the entity, and null means no value.
  return e ? e->valueText : nullptr;
}
