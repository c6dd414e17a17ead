// Declaration events and contexts: the general declaration event, classes,
// enums, namespaces, functions, parameters, typedefs, objects, the context
// stack, suspended function contexts, and the metric and control-flow events
// routed through the layer.
#include "cfront/declarations/declctx.h"

#include <cstdio>
#include <deque>
#include <string>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declname.h"
#include "cfront/declarations/declref.h"
#include "cfront/declarations/declctx.h"
#include "cfront/parser/met.h"
#include "cfront/parser/scan.h"
#include "lang/metrics/cgraph.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace declmodel {

namespace {

// Shorthand for the shared declaration-layer state. Every context, trace flag and option read
// below goes through this one accessor.
DeclGlobals& G() { return declGlobals(); }

// Used only in trace output. A null entity, a null name and an empty name all print as
// "[unnamed]", so printf never receives a null string.
const char* shownName(const CDeclEntity* e) { return e && e->name && *e->name ? e->name : "[unnamed]"; }

// Maps the parser's class key to an entity kind: 2 gives a struct, 3 a union, and any other key
// (including 1) a class. decl_typedef builds keys 1 to 3 from the class, struct and union tokens.
int classKind(int key) { return key == 2 ? DECL_STRUCT : key == 3 ? DECL_UNION : DECL_CLASS; }

// These reference kinds count as declarations, not definitions. In a member context, a function
// declared with one of them is left undefined.
bool isDeclarationKind(int refKind) {
  return refKind == DREF_DECLARATION || refKind == DREF_DECLARATION_IMPLICIT || refKind == DREF_DECLARATION_USING;
}

// A null list holds no token. Otherwise the circular part list is walked once, starting at
// id->next and stopping when the walk returns there.
bool hasToken(const Id* id, int kind) {
  if (!id) return false;
  const IdPart* p = id->next;
  do {
    if (p->kind == kind) return true;
    p = p->next;
  } while (p != id->next);
  return false;
}

// The type text holds the name as a word: equal to it, or at the start or
// after a blank and followed by a blank or the end.
bool holdsWord(const char* text, const char* name) {
  // For example, name "T" in "const T *" matches at position 6, with a blank before and after it.
  // In "TT x" the hit at 0 is followed by 'T' and the hit at 1 follows 'T', so neither counts.
  if (!text || !name || !*name) return false;
  const std::string t = text, n = name;
  // Each search resumes one past the previous hit, so overlapping occurrences are also checked.
  for (size_t pos = t.find(n); pos != std::string::npos; pos = t.find(n, pos + 1)) {
    const bool startOk = pos == 0 || t[pos - 1] == ' ';
    const size_t end = pos + n.size();
    if (startOk && (end == t.size() || t[end] == ' ')) return true;
  }
  return false;
}

// Whether following the Typedef type chain from `from` comes back to `to`.
bool typeChainReaches(const CDeclEntity* from, const CDeclEntity* to) {
  // The walk stops after 256 typedef hops, so a cyclic chain cannot loop forever. A chain that
  // reaches a non-typedef before `to` answers no.
  for (int steps = 0; from && steps < 256; ++steps) {
    if (from == to) return true;
    if (from->kind != DECL_TYPEDEF) return false;
    from = from->type;
  }
  return false;
}

void traceContextEnter(const CDeclContext* c, int line) {
  if (!G().traceContext) return;
  // Names are indexed by the context type. A type outside 0 to 5 prints an empty name.
  static const char* const kNames[] = {"class", "enum", "file", "function", "local", "namespace"};
  std::printf("Decl: ContextEnter %s ", c->type >= 0 && c->type <= 5 ? kNames[c->type] : "");
  if (c->entity) {
    if (G().traceHandle)
      std::printf("'%s' [%lu]", shownName(c->entity), c->entity->id);
    else
      std::printf("'%s'", shownName(c->entity));
  }
  std::printf("  { ");
  // Lists the enclosing contexts from innermost outward. Contexts without an entity, such as local
  // blocks or an unnamed namespace, show as "{}".
  for (const CDeclContext* o = c->outer; o; o = o->outer) {
    if (o->entity)
      std::printf("%s ", shownName(o->entity));
    else
      std::printf("{} ");
  }
  std::printf("}");
  if (G().traceLine) std::printf("  [%d]", line);
  std::printf("\n");
}

void traceContextExit(const CDeclContext* c) {
  if (!G().traceContext) return;
  if (!c->entity) {
    std::printf("Decl: ContextExit\n");
    return;
  }
  // The exit trace names the entity being left and, when the enclosing context has one, the entity
  // control returns to. Handle ids are added only under traceHandle.
  const CDeclEntity* outer = c->outer ? c->outer->entity : nullptr;
  const bool h = G().traceHandle != 0;
  if (outer && h)
    std::printf("Decl: ContextExit '%s' [%lu] -> '%s' [%lu]\n", shownName(c->entity), c->entity->id,
                shownName(outer), outer->id);
  else if (outer)
    std::printf("Decl: ContextExit '%s' -> '%s'\n", shownName(c->entity), shownName(outer));
  else if (h)
    std::printf("Decl: ContextExit '%s' [%lu]\n", shownName(c->entity), c->entity->id);
  else
    std::printf("Decl: ContextExit '%s'\n", shownName(c->entity));
}

// The flags are computed before decl_entity reads the type text. Virtual and explicit count as
// present when idRemoveToken on the type list returns more than zero. A file whose isCpp is false
// always gets DFLAG_NO_SIGNATURE.
unsigned functionFlags(Id* type, int isConst, int pure, int noSignature, const Id* exceptionSpec, CDeclFile* file) {
  unsigned flags = 0;
  if (isConst) flags |= DFLAG_CONST;
  if (pure) flags |= DFLAG_PURE;
  if (noSignature || (file && !file->isCpp)) flags |= DFLAG_NO_SIGNATURE;
  if (type && idRemoveToken(type, CTOK_VIRTUAL) > 0) flags |= DFLAG_VIRTUAL;
  if (exceptionSpec) flags |= DFLAG_EXCEPTION_SPEC;
  if (type && idRemoveToken(type, CTOK_EXPLICIT) > 0) flags |= DFLAG_EXPLICIT;
  return flags;
}

// Flags a function declared after its name was registered through decl_interruptName.
// decl_interruptName itself covers functions that were already declared.
void markInterrupt(CDeclEntity* e) {
  CDeclFile* top = decl_fileTop();
  if (e && e->name && top && top->interruptNames.count(e->name)) e->flags |= DFLAG_INTERRUPT;
}

}  // namespace

// ---------------------------------------------------------------------------
// The general declaration event

CDeclEntity* decl_entity(int kind, Id* nameId, Id* typeId, CDeclEntity* tag, char* parameterText, unsigned flags,
                         int refKind, int defined, const char* valueText) {
  // Without a current scope nothing can be declared. The identifier lists and the parameter text,
  // which this function owns, are released and null is returned.
  CDeclEntity* current = decl_currentScope();
  if (!current) {
    idFree(&nameId);
    idFree(&typeId);
    memFree(parameterText, "decl_entity");
    return nullptr;
  }
  char* name = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0, global = 0;
  CDeclFile* file = nullptr;
  // A name list yields the name, an explicit qualifier, the position, the file and a global
  // marker. An unnamed entity takes its position and file from the type list instead.
  if (nameId) {
    decl_idDecode(nameId, nullptr, &name, &qualifier, &line, &column, &file, &global);
  } else {
    line = idLine(typeId);
    column = idColumn(typeId);
    file = idFile(typeId);
  }
  if (!file) file = decl_fileTop();
  // Scope choice: a global-marked name goes to the top file's entity, an explicitly qualified name
  // to its qualifier, and anything else to the current scope.
  CDeclEntity* scope = global && decl_fileTop() ? decl_fileTop()->fileEntity : (qualifier ? qualifier : current);
  decl_delayCheck(line, column, file);

  // Declarations inside a class, or inside an enum that is itself a member, become members. Friend
  // declarations are excluded.
  const bool memberContext =
      (decl_entityIsClass(scope) || (scope->kind == DECL_ENUM && (scope->flags & DFLAG_MEMBER))) &&
      refKind != DREF_FRIEND;
  if (memberContext) {
    flags |= DFLAG_MEMBER;
    // In a member context the caller's defined value is replaced. A function is defined unless its
    // reference kind is a declaration kind. A static data member is only a declaration. A nested
    // class or enum declared by name stays undefined. Everything else, such as non-static data,
    // enumerators and typedefs, becomes a definition.
    if (kind == DECL_FUNCTION) {
      defined = isDeclarationKind(refKind) ? 0 : 1;
    } else if (kind == DECL_VARIABLE && hasToken(typeId, CTOK_STATIC)) {
      defined = 0;
      refKind = DREF_DECLARATION;
    } else if ((decl_kindIsClass(kind) || decl_kindIsEnum(kind)) && refKind == DREF_DECLARATION) {
      defined = 0;
    } else {
      defined = 1;
      refKind = DREF_DEFINITION;
    }
    // Data members become DECL_MEMBER whether the parser called them variables or locals.
    if (kind == DECL_VARIABLE || kind == DECL_LOCAL_VARIABLE) kind = DECL_MEMBER;
    // A single pure member function marks its enclosing class abstract.
    if (kind == DECL_FUNCTION && (flags & DFLAG_PURE)) scope->flags |= DFLAG_ABSTRACT;
    // When the caller gave no access, it comes from the innermost open context whose entity is
    // this scope. There, 1 maps to private, 2 to protected, and anything else to public. With no
    // such context, access is public.
    if (!(flags & DFLAG_ACCESS)) {
      unsigned access = DFLAG_PUBLIC;
      for (CDeclContext* c = G().context; c; c = c->outer)
        if (c->entity == scope) {
          access = c->access == 1 ? DFLAG_PRIVATE : c->access == 2 ? DFLAG_PROTECTED : DFLAG_PUBLIC;
          break;
        }
      flags |= access;
    }
    // A member function named like its scope is a constructor. A leading '~' marks a destructor.
    if (kind == DECL_FUNCTION && name && scope->name && strCmp(name, scope->name) == 0)
      flags |= DFLAG_CONSTRUCTOR;
    else if (kind == DECL_FUNCTION && name && name[0] == '~')
      flags |= DFLAG_DESTRUCTOR;
  } else if (defined == -1) {
    // Outside members, -1 leaves the choice to refKind: only DREF_DEFINITION counts as defined.
    defined = refKind == DREF_DEFINITION ? 1 : 0;
  }
  // A defined variable whose scope is neither a file nor a namespace, such as a function, is a
  // local variable.
  if (kind == DECL_VARIABLE && defined && scope->kind != DECL_FILE && scope->kind != DECL_NAMESPACE)
    kind = DECL_LOCAL_VARIABLE;
  // DFLAG_UNRESOLVED is always set from the final defined value, overriding whatever the caller
  // passed in flags.
  if (defined)
    flags &= ~static_cast<unsigned>(DFLAG_UNRESOLVED);
  else
    flags |= DFLAG_UNRESOLVED;
  if (G().context && G().context->inUnnamedNamespace) flags |= DFLAG_UNNAMED_NAMESPACE;

  char* typeText = idText(typeId);
  const int typeLine = typeId ? idLine(typeId) : line;
  const int typeColumn = typeId ? idColumn(typeId) : column;
  // If no tag was given and the type text contains the declared name as a word (for example type
  // text "S" for name "S"), the type text is looked up as a type. The result becomes the tag only
  // if it is a class, enum or typedef.
  if (!tag && typeText && name && (strCmp(typeText, name) == 0 || holdsWord(typeText, name))) {
    CDeclEntity* t = decl_entityLookup_FullnameType(typeText, scope, 1, typeLine, typeColumn, file);
    if (t && (decl_kindIsClass(t->kind) || decl_kindIsEnum(t->kind) || t->kind == DECL_TYPEDEF)) tag = t;
  }

  CDeclEntity* e =
      decl_entityCreate(kind, flags, scope, name, typeText, parameterText, refKind, line, column, file, valueText);
  // Class forward declarations get no type reference. Without a tag, decl_refType resolves the
  // type from the list and takes the list, so typeId is cleared first. A known tag gets a plain
  // of-type reference at the type's position.
  if (e && !(decl_kindIsClass(kind) && refKind == DREF_DECLARATION)) {
    if (!tag) {
      Id* type = typeId;
      typeId = nullptr;
      tag = decl_refType(DREF_OFTYPE, e, type);
    } else {
      decl_refAlloc(DREF_OFTYPE, e, tag, typeLine, typeColumn, file, 0);
    }
    if (tag) {
      decl_entitySetLink(e, tag);
      // The type link is stored only if the tag's typedef chain does not lead back to the new
      // entity, so following e->type never loops through e.
      if (!typeChainReaches(tag, e)) {
        decl_entityKeep(tag);
        e->type = tag;
      }
    }
  }
  // Frees the type list unless decl_refType took it above.
  idFree(&typeId);
  return e;
}

// ---------------------------------------------------------------------------
// Classes, enums, namespaces

CDeclEntity* decl_classDeclare(int classKey, Id* name, int isFriend) {
  // A friend class only gets a friend reference; no entity is declared in the current scope.
  if (isFriend) return declRefId(DREF_FRIEND, classKind(classKey), name, nullptr, 0, 1);
  return decl_entity(classKind(classKey), name, nullptr, nullptr, nullptr, DFLAG_UNRESOLVED, DREF_DECLARATION, 0,
                     nullptr);
}

CDeclEntity* decl_classBegin(int classKey, Id* name, int isFriend) {
  const int line = idLine(name), column = idColumn(name);
  CDeclFile* file = idFile(name) ? idFile(name) : decl_fileTop();
  // The class entity is created before its context opens, so it belongs to the enclosing scope.
  CDeclEntity* e = decl_entity(classKind(classKey), name, nullptr, nullptr, nullptr, 0, DREF_DEFINITION, 1, nullptr);
  if (!e) return nullptr;
  if (isFriend) decl_refAlloc(DREF_FRIEND, decl_currentScope(), e, line, column, file, 0);
  decl_contextEnter(DCTX_CLASS, e, file, line);
  // Sets default access only if the class context was actually pushed. Key 1 stores 1, which
  // decl_entity reads as private. Other keys store 3, which it reads as public.
  if (G().context && G().context->entity == e) G().context->access = classKey == 1 ? 1 : 3;
  // Metrics are tracked only for files that are written.
  if (file && file->write)
    metScopeEnter(e->name ? e->name : "", classKey == 1 ? MET_SCOPE_CLASS : MET_SCOPE_STRUCT, line, 0);
  return e;
}

// Pairs with decl_classBegin. It ends whatever context is innermost, which should be the class.
void decl_classEnd(int line, int column) {
  CDeclContext* c = G().context;
  if (!c) return;
  CDeclEntity* cls = c->entity;
  // Old metric values are freed before the new ones replace them.
  if (cls && c->file && c->file->write) {
    met_valuesFree(cls->metrics);
    cls->metrics = metClassEnd(line);
  }
  if (cls) {
    // The end reference and implicit members are made before decl_contextExit, while the class is
    // still the innermost context.
    decl_refAlloc(DREF_END, decl_currentScope(), cls, line, column, c->file, 0);
    if (G().createSpecialMembers) {
      decl_createImplicitDefaultConstructor(cls, line, column, c->file);
      decl_createImplicitDestructor(cls, line, column, c->file);
    }
  }
  decl_contextExit(line, column);
}

CDeclEntity* decl_enumDeclare(Id* name) {
  return decl_entity(DECL_ENUM, name, nullptr, nullptr, nullptr, DFLAG_UNRESOLVED, DREF_DECLARATION, 0, nullptr);
}

CDeclEntity* decl_enumBegin(Id* name) {
  const int line = idLine(name);
  // Passing -1 leaves defined to decl_entity: the definition reference makes it defined both at
  // namespace scope and as a member.
  CDeclEntity* e = decl_entity(DECL_ENUM, name, nullptr, nullptr, nullptr, 0, DREF_DEFINITION, -1, nullptr);
  // Unlike decl_classBegin, the context always uses the top file.
  if (e) decl_contextEnter(DCTX_ENUM, e, decl_fileTop(), line);
  return e;
}

void decl_enumEnd(int line, int column) {
  CDeclContext* c = G().context;
  if (c && c->entity) decl_refAlloc(DREF_END, decl_currentScope(), c->entity, line, column, c->file, 0);
  decl_contextExit(line, column);
}

CDeclEntity* decl_enumerator(Id* name, const char* valueText) {
  CDeclEntity* scope = decl_currentScope();
  // Enumerators are tagged with the enum when the current scope is one, so their type needs no
  // type list.
  CDeclEntity* tag = scope && decl_kindIsEnum(scope->kind) ? scope : nullptr;
  CDeclEntity* e = decl_entity(DECL_ENUMERATOR, name, nullptr, tag, nullptr, 0, DREF_DEFINITION, -1, valueText);
  // The newest enumerator is remembered on the innermost context.
  if (e && G().context) G().context->lastEnumerator = e;
  return e;
}

CDeclEntity* decl_namespaceBegin(Id* name) {
  const int line = idLine(name);
  CDeclEntity* e = nullptr;
  // An empty name is an unnamed namespace. Its list is freed and a context without an entity is
  // opened. That context's inUnnamedNamespace is inherited by nested contexts, and decl_entity
  // turns it into DFLAG_UNNAMED_NAMESPACE.
  if (!idIsEmpty(name))
    e = decl_entity(DECL_NAMESPACE, name, nullptr, nullptr, nullptr, 0, DREF_DECLARATION, 1, nullptr);
  else
    idFree(&name);
  if (e) {
    decl_contextEnter(DCTX_NAMESPACE, e, decl_fileTop(), line);
  } else {
    decl_contextEnter(DCTX_NAMESPACE, nullptr, decl_fileTop(), line);
    if (G().context) G().context->inUnnamedNamespace = 1;
  }
  return e;
}

void decl_namespaceEnd(int line, int column) {
  decl_delayCheck(line, column, nullptr);
  CDeclContext* c = G().context;
  if (c && c->entity) decl_refAlloc(DREF_END, decl_currentScope(), c->entity, line, column, c->file, 0);
  decl_contextExit(line, column);
}

// Aliases are not modelled; the lists are only freed, since this function owns them.
void decl_namespaceAlias(Id* name, Id* target) {
  idFree(&name);
  idFree(&target);
}

// ---------------------------------------------------------------------------
// Functions

int decl_overrides(CDeclEntity* function, CDeclFile* file, int line, int column) {
  // Walks the base graph of the function's class breadth-first. For each base, a virtual member
  // with the same name and unique part gets an overrides reference. The seen set checks a base
  // reached along several paths only once and ends cyclic base lists. The count lets callers mark
  // the function virtual.
  if (!function || !function->parent || !(function->flags & DFLAG_MEMBER)) return 0;
  int made = 0;
  std::deque<CDeclEntity*> queue(function->parent->bases.begin(), function->parent->bases.end());
  DeclVisited seen;
  while (!queue.empty()) {
    CDeclEntity* base = queue.front();
    queue.pop_front();
    if (!base || seen.count(base)) continue;
    seen.insert(base);
    CDeclEntity* m = decl_tableLookup(base->members, function->name, function->uniquePart, DECL_MEMBER, 0, 0);
    if (m && m != function && (m->flags & DFLAG_VIRTUAL)) {
      // Counted even where no reference is kept (a file that is not written).
      decl_refAlloc(DREF_OVERRIDES, function, m, line, column, file ? file : decl_fileTop(), 0);
      ++made;
    }
    // Bases are queued even after a match, so an override across several levels gets one reference
    // per level.
    for (CDeclEntity* b : base->bases) queue.push_back(b);
  }
  return made;
}

CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* parameterText, int isConst, int pure, int noSignature,
                                  const Id* exceptionSpec) {
  const int line = idLine(name), column = idColumn(name);
  CDeclFile* file = idFile(name) ? idFile(name) : decl_fileTop();
  const unsigned flags = functionFlags(type, isConst, pure, noSignature, exceptionSpec, file);
  CDeclEntity* e = decl_entity(DECL_FUNCTION, name, type, nullptr, parameterText, flags, DREF_DECLARATION, -1,
                               nullptr);
  if (!e) return nullptr;
  // A function that overrides a virtual base member becomes virtual even without the keyword.
  if (decl_overrides(e, file, line, column) > 0) e->flags |= DFLAG_VIRTUAL;
  markInterrupt(e);
  return e;
}

CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* parameterText, int isConst, int pure,
                                     int noSignature, const Id* exceptionSpec, int isFriend) {
  if (!name) {
    memFree(parameterText, "declEntityFunctionBegin");
    idFree(&type);
    return nullptr;
  }
  // The position comes from the type list when it has a file, so the body starts at the return
  // type. The name's position is kept for the friend and override references.
  CDeclFile* file = idFile(type) ? idFile(type) : idFile(name);
  const int line = idFile(type) ? idLine(type) : idLine(name);
  const int column = idFile(type) ? idColumn(type) : idColumn(name);
  const int nameLine = idLine(name), nameColumn = idColumn(name);
  if (!file) file = decl_fileTop();
  decl_delayCheck(line, column, file);
  const unsigned flags = functionFlags(type, isConst, pure, noSignature, exceptionSpec, file);
  // A friend's name gets a leading CTOK_COLONCOLON part before decoding. The current scope is
  // saved first so the friend reference comes from the class.
  if (isFriend) idPrependKind(CTOK_COLONCOLON, &name);
  CDeclEntity* friendScope = decl_currentScope();
  CDeclEntity* e =
      decl_entity(DECL_FUNCTION, name, type, nullptr, parameterText, flags, DREF_DEFINITION, -1, nullptr);
  if (!e) return nullptr;
  if (isFriend) decl_refAlloc(DREF_FRIEND, friendScope, e, nameLine, nameColumn, file, 0);
  if (decl_overrides(e, file, nameLine, nameColumn) > 0) e->flags |= DFLAG_VIRTUAL;
  // decl_functionEnd uses bodyLine as the position of a constructor's implicit calls.
  e->bodyLine = line;
  decl_contextEnter(DCTX_FUNCTION, e, file, line);
  if (file && file->write) {
    metFunctionBegin(line, e->name ? e->name : "");
    // Any earlier graph on this entity is replaced by a fresh one.
    delete e->cgraph;
    e->cgraph = new CGraph();
  }
  markInterrupt(e);
  return e;
}

namespace {

// Parameters from the one that holds the first "=" onward become optional.
void markOptionalParameters(CDeclEntity* function) {
  // For "int a, int b = 1, int c = 2", one comma comes before the first '=', so index is 1 and b
  // and c become optional. Only entries that are still plain parameters change.
  const char* text = function->parameterText;
  const char* eq = strChr(text, '=');
  if (!eq) return;
  size_t index = 0;
  for (const char* p = text; p < eq; ++p)
    if (*p == ',') ++index;
  for (size_t i = index; i < function->parameterList.size(); ++i)
    if (function->parameterList[i]->kind == DECL_PARAMETER) function->parameterList[i]->kind = DECL_PARAMETER_OPTIONAL;
}

}  // namespace

void decl_functionEnd(int line, int column) {
  CDeclContext* c = G().context;
  if (!c) return;
  decl_delayCheck(line, column, c->file);
  CDeclEntity* fn = c->entity;
  if (fn) {
    // Constructors get implicit calls at the body's start line with column 0. Destructors get them
    // at the closing position.
    if (fn->flags & DFLAG_CONSTRUCTOR) decl_implicitConstructorCalls(c->file, fn, fn->bodyLine, 0);
    if (fn->flags & DFLAG_DESTRUCTOR) decl_implicitDestructorCalls(c->file, fn, line, column);
    // Metrics and the end node are added only for a written file whose innermost context is a
    // function context.
    if (c->file && c->file->write && c->type == DCTX_FUNCTION) {
      met_valuesFree(fn->metrics);
      fn->metrics = metFunctionEnd(line);
      if (fn->cgraph) fn->cgraph->AddNode(CGRAPH_END_ROUTINE, nullptr, nullptr, nullptr);
    }
    decl_refAlloc(DREF_END, decl_currentScope(), fn, line, column, c->file, 0);
    // Runs after the body, once every parameter has been appended to parameterList.
    markOptionalParameters(fn);
  }
  decl_contextExit(line, column);
}

CDeclEntity* declEntityParameter(Id* name, Id* type, const char* defaultValue) {
  CDeclEntity* function = decl_currentFunction();
  // A name without a type and not a lone ellipsis is a parameter written as a type name only, as
  // in f(T). Its text is expanded through typeText for up to 21 lookups, which caps a cycle. If
  // the result is "void", the list is empty: a typedef use is recorded and no parameter is made.
  if (name && !type && !(name->next == name && name->kind == CTOK_ELLIPSIS)) {
    // A name alone: a parameter written as a type name only.
    char* text = idText(name);
    for (int lookups = 0; text && lookups < 21; ++lookups) {
      CDeclEntity* e = decl_entityLookup(nullptr, nullptr, text, nullptr, 0, 0);
      if (!e || !e->typeText) break;
      memFree(text, "declEntityParameter");
      text = memString(e->typeText, "declEntityParameter");
    }
    const bool isVoid = strCmp(text, "void") == 0;
    memFree(text, "declEntityParameter");
    if (isVoid) {
      declRefId(DREF_USE, DECL_TYPEDEF, name, nullptr, 0, 1);
      return nullptr;
    }
  }
  // An unnamed parameter whose type text is exactly "void" is also an empty list.
  if (!name) {
    char* text = idText(type);
    const bool isVoid = strCmp(text, "void") == 0;
    memFree(text, "declEntityParameter");
    if (isVoid) {
      idFree(&type);
      return nullptr;
    }
  }
  CDeclEntity* p =
      decl_entity(DECL_PARAMETER, name, type, nullptr, nullptr, 0, DREF_DEFINITION, -1, defaultValue);
  if (p) {
    // The owner is the current function context. If there is none, it is the parameter's parent
    // when that parent is a function.
    CDeclEntity* owner = function ? function : (p->parent && p->parent->kind == DECL_FUNCTION ? p->parent : nullptr);
    if (owner) owner->parameterList.push_back(p);
  }
  return p;
}

CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tagEntity) {
  CDeclFile* file = idFile(name) ? idFile(name) : decl_fileTop();
  // In C++, a two-part type of class key and tag whose tag equals the typedef name, as in typedef
  // struct S S;, is declared as a class forward declaration instead. tagPart == type checks that
  // the tag is the last part.
  if (file && file->isCpp && type && name) {
    const IdPart* first = type->next;
    const int key = first->kind == CTOK_CLASS ? 1 : first->kind == CTOK_STRUCT ? 2 : first->kind == CTOK_UNION ? 3 : 0;
    if (key && first != type) {
      const IdPart* tagPart = first->next;
      char* nameText = idText(name);
      const bool same = tagPart->text && strCmp(tagPart->text, nameText) == 0 && tagPart == type;
      memFree(nameText, "decl_typedef");
      if (same) {
        idFree(&type);
        return decl_classDeclare(key, name, 0);
      }
    }
  }
  return decl_entity(DECL_TYPEDEF, name, type, tagEntity, nullptr, 0, DREF_DEFINITION, -1, nullptr);
}

CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tagEntity, int refKind, const char* valueText) {
  // Passing -1 leaves defined to refKind and the member rules in decl_entity.
  return decl_entity(DECL_VARIABLE, name, type, tagEntity, nullptr, 0, refKind, -1, valueText);
}

// ---------------------------------------------------------------------------
// Contexts

void decl_contextEnter(int type, CDeclEntity* entity, CDeclFile* file, int line) {
  // Class, enum, file and function contexts need an entity; without one nothing is pushed. Local
  // and namespace contexts may be anonymous.
  if (!entity && (type == DCTX_CLASS || type == DCTX_ENUM || type == DCTX_FILE || type == DCTX_FUNCTION)) return;
  auto* c = declNew<CDeclContext>("decl_contextAlloc");
  c->type = type;
  c->entity = entity;
  c->file = file;
  c->outer = G().context;
  // Nested contexts inherit unnamed-namespace status from the enclosing one.
  c->inUnnamedNamespace = c->outer ? c->outer->inUnnamedNamespace : 0;
  G().context = c;
  traceContextEnter(c, line);
}

void decl_contextEnterLocal() { decl_contextEnter(DCTX_LOCAL, nullptr, File() ? File() : decl_fileTop(), Line()); }

void decl_contextExit(int line, int column) {
  CDeclContext* c = G().context;
  if (!c) return;
  traceContextExit(c);
  decl_delayCheck(line, column, nullptr);
  CDeclEntity* from = decl_currentScope();
  // Implicit calls collected on the context are emitted in reverse order of exitCalls, from the
  // scope being left.
  for (auto it = c->exitCalls.rbegin(); it != c->exitCalls.rend(); ++it)
    decl_refAlloc(DREF_CALL_IMPLICIT, from, *it, line, column, c->file ? c->file : decl_fileTop(), 0);
  // The context is unlinked before it is freed, so it must not be used after this call.
  G().context = c->outer;
  decl_contextFree(c);
}

void decl_contextExitLocal() { decl_contextExit(Line(), Column()); }

void decl_contextSetAccess(int access) {
  if (G().context) G().context->access = access;
}

// Saves the entity, the file and (for written files) the metric state, then exits the context.
// Returns null when there is no context or file. decl_scopeResume ignores null.
CDeclScope* decl_scopeSuspend(int line, int column) {
  CDeclContext* c = G().context;
  if (!c || !c->file) return nullptr;
  auto* s = static_cast<CDeclScope*>(memCalloc(sizeof(CDeclScope), "decl_scopeAlloc"));
  s->entity = c->entity;
  s->file = c->file;
  if (c->file->write) s->metrics = metScopeSuspend();
  decl_contextExit(line, column);
  return s;
}

void decl_scopeResume(CDeclScope* scope) {
  if (!scope) return;
  // Always pushes a function context, and frees the record, so each suspended scope may be resumed
  // only once.
  decl_contextEnter(DCTX_FUNCTION, scope->entity, scope->file, Line());
  if (scope->metrics) metScopeResume(scope->metrics);
  memFree(scope, "decl_scopeFree");
}

CDeclEntity* decl_currentFunction() {
  // Returns the innermost function context's entity, skipping local and class contexts nested
  // inside it.
  for (CDeclContext* c = G().context; c; c = c->outer)
    if (c->type == DCTX_FUNCTION) return c->entity;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Control flow, metrics, interrupts

CDeclEntity* decl_cgraphNode(int kind, const char* text) {
  // Goto text goes in the third argument, other text in the second. Returns null once a node is
  // added. Otherwise returns the current function: null outside functions, or a function without a
  // graph, as for files that are not written.
  CDeclEntity* fn = decl_currentFunction();
  if (fn && fn->cgraph) {
    if (kind == CGRAPH_GOTO)
      fn->cgraph->AddNode(kind, nullptr, text, nullptr);
    else
      fn->cgraph->AddNode(kind, text, nullptr, nullptr);
    return nullptr;
  }
  return fn;
}

void decl_metLineCodeDecl(CDeclFile* file, int first, int last) {
  if (file && file->write) MetLineCodeDecl(first, last);
}
void decl_metLineCodeExe(CDeclFile* file, int first, int last) {
  // A last of 0 means one line: (5, 0) is recorded as (5, 5).
  if (file && file->write) MetLineCodeExe(first, last ? last : first);
}
void decl_metStmtDecl(CDeclFile* file, int value) {
  if (file && file->write) metStmtDecl(value);
}
void decl_metStmtEmpty(CDeclFile* file) {
  if (file && file->write) MetStmtEmpty();
}
void decl_metStmtExe(CDeclFile* file) {
  if (file && file->write) MetStmtExe();
}

void decl_setInterrupt(CDeclEntity* entity, int on) {
  if (!entity) return;
  if (on)
    entity->flags |= DFLAG_INTERRUPT;
  else
    entity->flags &= ~static_cast<unsigned>(DFLAG_INTERRUPT);
}

// The name is owned here and freed on every path. A function already declared with this name is
// flagged now. The name is also added to the top file's interruptNames, which markInterrupt checks
// for later declarations.
void decl_interruptName(char* name) {
  CDeclFile* top = decl_fileTop();
  if (!top || !name) {
    memFree(name, "decl_interruptName");
    return;
  }
  CDeclEntity* e = decl_entityLookup(nullptr, nullptr, name, nullptr, DECL_FUNCTION, 0);
  if (e && e->kind == DECL_FUNCTION) e->flags |= DFLAG_INTERRUPT;
  top->interruptNames.insert(name);
  memFree(name, "decl_interruptName");
}

}  // namespace declmodel
