// References and delayed checks: the one place where references are made,
// the reference events of the parser and the preprocessor, implicit calls of
// constructors and destructors, and the delays resolved by position.
#include "cfront/declarations/declref.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declname.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Shorthand for the shared state: the context chain, the file list and the duplicate-reference
// setting.
DeclGlobals& G() { return declGlobals(); }

}  // namespace

// Every stored reference passes through here. Nothing is stored, and null is returned, without a
// source, a target, a file, or a file that is not written.
CDeclRef* decl_refAlloc(int kind, CDeclEntity* from, CDeclEntity* to, int line, int column, CDeclFile* file,
                        int throughPointer) {
  if (!from || !to || !file || !file->write) return nullptr;
  if (kind == DREF_USE && to->kind == DECL_FUNCTION) kind = DREF_USE_FUNCTION;
  // Through a pointer, an access to an entity whose pointerForm is 1 to 3 becomes the matching
  // Deref kind. For any other entity, Modify and Set become Use.
  if (throughPointer) {
    if (to->pointerForm >= 1 && to->pointerForm <= 3) {
      if (kind == DREF_MODIFY) kind = DREF_DEREF_MODIFY;
      else if (kind == DREF_RETURN) kind = DREF_DEREF_RETURN;
      else if (kind == DREF_SET) kind = DREF_DEREF_SET;
      else if (kind == DREF_USE) kind = DREF_DEREF_USE;
    } else if (kind == DREF_MODIFY || kind == DREF_SET) {
      kind = DREF_USE;
    }
  }
  // A call of something that is not a function is recorded as DerefUse.
  if (kind == DREF_CALL && to->kind != DECL_FUNCTION) kind = DREF_DEREF_USE;
  // Unless duplicates are saved, the newest references are scanned back only while they share this
  // line and column. Example: two uses of x from f at 5:3 are stored once.
  if (!G().saveDuplRefs) {
    for (auto it = file->references.rbegin(); it != file->references.rend(); ++it) {
      const CDeclRef* r = *it;
      if (r->line != line || r->column != column) break;
      if (r->kind == kind && r->from == from && r->to == to) return nullptr;
    }
  }
  // The reference is owned by the file's reference list.
  auto* ref = static_cast<CDeclRef*>(memAlloc(sizeof(CDeclRef), "decl_refAlloc"));
  *ref = CDeclRef{kind, from, to, line, column};
  file->references.push_back(ref);
  decl_traceRef(ref);
  // The entity takes the pointer form of its type once, so later through-pointer accesses to it
  // see it.
  if (kind == DREF_OFTYPE && from->pointerForm == 0) from->pointerForm = to->pointerForm;
  // An unknown Typedef that gets an implicit declaration reference becomes a class.
  if (kind == DREF_DECLARATION_IMPLICIT && from->kind == DECL_TYPEDEF && (from->flags & DFLAG_UNKNOWN))
    from->kind = DECL_CLASS;
  return ref;
}

namespace declmodel {

namespace {

// Bounds the walks along type, link and parent chains, so a cycle in them ends.
constexpr int kChainLimit = 256;

bool isIncludeKind(int kind) {
  return kind == DREF_AUTO_INCLUDE || kind == DREF_INACTIVE_INCLUDE || kind == DREF_INACTIVE_INCLUDE_UNKNOWN ||
         kind == DREF_INCLUDE || kind == DREF_UNKNOWN_INCLUDE;
}

bool isCallKind(int kind) { return kind == DREF_CALL || kind == DREF_CALL_IMPLICIT || kind == DREF_CALL_VIRTUAL; }

bool indirect(const CDeclEntity* e) { return e && e->pointerForm >= 1 && e->pointerForm <= 3; }

// The class or namespace whose members an access through `e` reaches.
CDeclEntity* memberScope(CDeclEntity* e) {
  // Follows the type, then the link, and for a function with neither, its parent. Example: a
  // variable of class type S leads to S; a member function without a type leads to its class.
  for (int steps = 0; e && steps < kChainLimit; ++steps) {
    if (decl_kindIsClass(e->kind) || e->kind == DECL_NAMESPACE) return e;
    CDeclEntity* next = e->type ? e->type : e->link;
    if (!next && e->kind == DECL_FUNCTION) next = e->parent;
    e = next;
  }
  return nullptr;
}

// The entity of the innermost context that has one, else the file's entity.
CDeclEntity* contextEntity(CDeclFile* file) {
  for (CDeclContext* c = G().context; c; c = c->outer)
    if (c->entity) return c->entity;
  return file ? file->fileEntity : nullptr;
}

// The class-like entity a member's type leads to, following Typedef type
// entities; null when a type text on the way has one of the characters.
CDeclEntity* classTypeOf(const CDeclEntity* member, const char* forbidden) {
  // The forbidden characters decide what counts as a value of class type. Implicit constructor
  // calls pass "*", and destructor calls and member initialisers pass "*&".
  if (!member->typeText || strPbrk(member->typeText, forbidden)) return nullptr;
  CDeclEntity* t = member->type;
  for (int steps = 0; t && steps < kChainLimit; ++steps) {
    if (decl_kindIsClass(t->kind)) return t;
    if (t->kind != DECL_TYPEDEF || (t->typeText && strPbrk(t->typeText, forbidden))) return nullptr;
    t = t->type;
  }
  return nullptr;
}

// The set is created lazily, so a null set means nothing was initialised explicitly.
bool initializedBy(const CDeclEntity* constructor, const CDeclEntity* e) {
  return constructor->initialized && constructor->initialized->count(e);
}

void addInitialized(CDeclEntity* constructor, const CDeclEntity* e) {
  if (!constructor || !e) return;
  if (!constructor->initialized)
    constructor->initialized = declNew<std::set<const CDeclEntity*>>("decRefMemberInit");
  constructor->initialized->insert(e);
}

// The reference of a base kind makes the target a base; through a Typedef
// the type it names is a base too.
void baseReferences(int kind, CDeclEntity* from, CDeclEntity* to, int line, int column, CDeclFile* file) {
  // A Typedef base is followed to the first non-Typedef type. That type gets its own reference of
  // the same kind and also becomes a base. Example: for "class D : T" with "typedef B T", both T
  // and B become bases of D.
  if (!decl_kindIsBase(kind) || !to) return;
  decl_addBase(from, to);
  if (to->kind != DECL_TYPEDEF) return;
  CDeclEntity* t = to->type;
  for (int steps = 0; t && t->kind == DECL_TYPEDEF && steps < kChainLimit; ++steps) t = t->type;
  if (!t) return;
  decl_refAlloc(kind, from, t, line, column, file, 0);
  decl_addBase(from, t);
}

Id* lastPart(Id* id) { return id; }

// Walks the circular part list exactly once, starting at the first part.
bool hasNameToken(const Id* id) {
  const IdPart* p = id->next;
  do {
    if (p->kind == CTOK_IDENTIFIER || p->kind == CTOK_OPERATOR) return true;
    p = p->next;
  } while (p != id->next);
  return false;
}

bool containsColons(const Id* id) {
  const IdPart* p = id->next;
  do {
    if (p->kind == CTOK_COLONCOLON) return true;
    p = p->next;
  } while (p != id->next);
  return false;
}

// An existing macro of the same name is reused when it has no header file or belongs to this file:
// its body and parameter text are replaced and its flags reset. Otherwise a new macro is made
// under the file entity.
CDeclEntity* newMacro(const char* name, const char* parameterText, const char* body, CDeclFile* file) {
  CDeclEntity* reuse = nullptr;
  CDeclEntity* found = decl_entityLookup(nullptr, nullptr, name, nullptr, DECL_MACRO, 0);
  if (found && found->kind == DECL_MACRO && (!found->headerFile || found->headerFile == file)) reuse = found;
  if (reuse) {
    memFree(reuse->typeText, "decl_macroDefine");
    memFree(reuse->parameterText, "decl_macroDefine");
    reuse->typeText = memString(body, "decl_macroDefine");
    reuse->parameterText = memString(parameterText, "decl_macroDefine");
    reuse->flags = 0;
    return reuse;
  }
  CDeclEntity* m = decl_entityAlloc(DECL_MACRO, 0, file->fileEntity, nullptr, memString(name, "decl_macroDefine"),
                                    memString(body, "decl_macroDefine"), file, nullptr);
  if (m) m->parameterText = memString(parameterText, "decl_macroDefine");
  return m;
}

// A member of the class of the given name, with constructors.
CDeclEntity* namedFunction(CDeclEntity* cls, const std::string& name) {
  if (!cls || !cls->members) return nullptr;
  // Looked up in any unit, with constructors included; a non-function result is rejected.
  CDeclEntity* f = decl_tableLookup(cls->members, name.c_str(), nullptr, DECL_FUNCTION, 1, 1);
  return f && f->kind == DECL_FUNCTION ? f : nullptr;
}

bool cppFile(const CDeclFile* file) { return file && file->isCpp; }

}  // namespace

CDeclRef* decl_refToCurrent(int kind, CDeclEntity* to, int line, int column, CDeclFile* file) {
  return decl_refAlloc(kind, decl_currentScope(), to, line, column, file, 0);
}

CDeclEntity* decl_refName(CDeclEntity* from, int kind, const char* name, int entityKind, CDeclEntity* scope,
                          int line, int column, CDeclFile* file, CDeclEntity** target, int globalOnly, int create,
                          int throughPointer) {
  // The target is cleared first. Without a file nothing is recorded, and `from` is returned
  // unchanged.
  if (target) *target = nullptr;
  if (!file) return from;
  // Include references come from the file entity; all others come from the current scope.
  if (!from) from = isIncludeKind(kind) ? file->fileEntity : decl_currentScope();
  // Pending delays before this position are resolved first, so their references are stored before
  // this one.
  decl_delayCheck(line, column, file);
  CDeclEntity* to = nullptr;
  if (isCallKind(kind) && name) {
    // Calling a class name calls its constructor.
    if (CDeclEntity* cls = decl_classLookup(name, nullptr, scope, globalOnly, 1)) to = decl_getConstructor(cls);
    // A plain or virtual call of a Typedef name is recorded as a Use of the Typedef.
    if (!to && (kind == DREF_CALL || kind == DREF_CALL_VIRTUAL)) {
      CDeclEntity* t = decl_entityLookup(from, scope, name, nullptr, DECL_TYPEDEF, globalOnly);
      if (t && t->kind == DECL_TYPEDEF) {
        to = t;
        kind = DREF_USE;
      }
    }
  }
  // This fallback looks the name up in the scope, or creates it when `create` allows.
  if (!to) to = decl_entityLookupCreate(from, scope, entityKind, kind, name, nullptr, file, globalOnly, create, 0);
  if (!to) return from;
  // A call of a virtual function found by name is recorded as CallVirtual.
  if (kind == DREF_CALL && (to->flags & DFLAG_VIRTUAL)) kind = DREF_CALL_VIRTUAL;
  decl_refAlloc(kind, from, to, line, column, file, throughPointer);
  // A reference of a base kind also adds the target as a base of `from`.
  baseReferences(kind, from, to, line, column, file);
  if (target) *target = to;
  return from;
}

void decl_addBase(CDeclEntity* cls, CDeclEntity* base) {
  // A class is never its own base. A depth-first walk over the base's bases, following link when
  // an entity has no members, skips the addition when the class is already among them. Example:
  // after "A : B", a later "B : A" is ignored.
  if (!cls || !base || cls == base) return;
  // Nothing when the class is already among the base's bases.
  DeclVisited seen;
  std::vector<CDeclEntity*> work{base};
  while (!work.empty()) {
    CDeclEntity* b = work.back();
    work.pop_back();
    if (!b || seen.count(b)) continue;
    seen.insert(b);
    for (CDeclEntity* x : b->bases) {
      if (x == cls) return;
      work.push_back(x);
    }
    if (!b->members && b->link) work.push_back(b->link);
  }
  // A base already in the list is not added twice. A newly added base is kept by decl_entityKeep.
  for (CDeclEntity* x : cls->bases)
    if (x == base) return;
  cls->bases.push_back(base);
  decl_entityKeep(base);
}

CDeclEntity* declRefId(int refKind, int entityKind, Id* id, CDeclEntity* scope, int throughPointer, int create) {
  if (idIsEmpty(id)) {
    idFree(&id);
    return nullptr;
  }
  // "this" resolves to the class that is the parent of the current scope, and no reference is
  // made.
  if (lastPart(id)->kind == CTOK_THIS) {
    CDeclEntity* cs = decl_currentScope();
    CDeclEntity* cls = cs && cs->parent && decl_kindIsClass(cs->parent->kind) ? cs->parent : nullptr;
    idFree(&id);
    return cls;
  }
  if (!hasNameToken(id)) {
    idFree(&id);
    return nullptr;
  }
  // With no entity kind given, a name qualified without a leading "::", such as "A::x", is handled
  // as a member reference.
  if (entityKind == 0 && id->next->kind != CTOK_COLONCOLON && containsColons(id)) entityKind = DECL_MEMBER;
  char* name = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0, global = 0;
  CDeclFile* file = nullptr;
  decl_idDecode(id, scope, &name, &qualifier, &line, &column, &file, &global);
  if (!file) file = decl_fileTop();
  CDeclEntity* result = nullptr;
  // With a qualifier, the member is looked up in it; otherwise the scope serves as the object
  // whose members are searched.
  if (entityKind == DECL_MEMBER)
    result = decl_refMember(qualifier ? nullptr : scope, qualifier, refKind, name, line, column, file, global,
                            throughPointer, create);
  else
    decl_refName(nullptr, refKind, name, entityKind, qualifier ? qualifier : scope, line, column, file, &result,
                 global, create, throughPointer);
  memFree(name, "declRefId");
  return result;
}

CDeclEntity* decl_refMember(CDeclEntity* object, CDeclEntity* qualifier, int refKind, const char* name, int line,
                            int column, CDeclFile* file, int /*globalOnly*/, int throughPointer, int create) {
  if (!name) return nullptr;
  // Only an unqualified access through an object of pointer form can become a virtual call, so
  // "A::f()" stays a plain Call.
  bool virtualCapable = !qualifier && indirect(object);
  decl_delayCheck(line, column, file);
  CDeclEntity* scope = memberScope(qualifier ? qualifier : object);
  if (!scope) return nullptr;
  CDeclEntity* member = decl_memberLookup(name, DECL_MEMBER, nullptr, scope, 0, nullptr);
  CDeclEntity* result = member;
  // A missing member is created as unknown only when `create` is set. Call and Overrides
  // references create a function, other kinds a member. A DeclarationImplicit reference comes from
  // the scope, and a created member never counts as a virtual call.
  if (!member && create) {
    const int kind = (isCallKind(refKind) || refKind == DREF_OVERRIDES) ? DECL_FUNCTION : DECL_MEMBER;
    member = decl_entityUnknownMember(kind, name, nullptr, nullptr, scope, file);
    decl_refAlloc(DREF_DECLARATION_IMPLICIT, scope, member, 0, 0, file, 0);
    virtualCapable = false;
  }
  if (!member) return nullptr;
  if (refKind == DREF_CALL && (member->flags & DFLAG_VIRTUAL) && virtualCapable) refKind = DREF_CALL_VIRTUAL;
  CDeclEntity* from = decl_currentScope();
  decl_refAlloc(refKind, from, member, line, column, file, throughPointer);
  baseReferences(refKind, from, member, line, column, file);
  // Only a member found by lookup is returned. A member created above gets its references, but
  // null is returned.
  return result;
}

CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int throughPointer) {
  return declRefId(refKind, DECL_MEMBER, id, scope, throughPointer, 1);
}

CDeclEntity* decl_refMemberCall(Id* id, CDeclEntity* scope) {
  CDeclEntity* member = declRefId(DREF_CALL, DECL_MEMBER, id, scope, 0, 0);
  // Nothing is created; when no member is found, the scope is returned.
  return member ? member : scope;
}

CDeclEntity* decl_refType(int refKind, CDeclEntity* from, Id* type) {
  if (!from) from = decl_currentScope();
  if (!type || !from) {
    idFree(&type);
    return nullptr;
  }
  int kind = DECL_TYPEDEF;
  bool pointer = false;
  bool inBrackets = false;
  Id* name = nullptr;
  const IdPart* p = type->next;
  do {
    // A built-in type token ends the call with null and no reference. Class keys set the entity
    // kind, '*' marks a pointer, and identifiers and "::" outside brackets make up the name id.
    switch (p->kind) {
      case CTOK_BOOL: case CTOK_CHAR: case CTOK_DOUBLE: case CTOK_FLOAT: case CTOK_INT: case CTOK_LONG:
      case CTOK_SHORT: case CTOK_SIGNED: case CTOK_UNSIGNED: case CTOK_VOID: case CTOK_WCHAR_T:
      case CTOK_EXTENSION_TYPE:
        idFree(&name);
        idFree(&type);
        return nullptr;
      case CTOK_CLASS: kind = DECL_CLASS; break;
      case CTOK_STRUCT: kind = DECL_STRUCT; break;
      case CTOK_UNION: kind = DECL_UNION; break;
      case CTOK_ENUM: kind = DECL_ENUM; break;
      case CTOK_STAR: pointer = true; break;
      case CTOK_LBRACKET: inBrackets = true; break;
      case CTOK_RBRACKET: inBrackets = false; break;
      case CTOK_IDENTIFIER: case CTOK_COLONCOLON:
        if (!inBrackets) idAppendPart(p, &name);
        break;
      default: break;
    }
    p = p->next;
  } while (p != type->next);
  idFree(&type);
  if (!name) return nullptr;
  // The lookup is told that the name is declared for a class or enum used through a pointer, or
  // when the reference comes from a Typedef.
  const bool declared = ((decl_kindIsClass(kind) || decl_kindIsEnum(kind)) && pointer) || from->kind == DECL_TYPEDEF;
  char* text = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0, global = 0;
  CDeclFile* file = nullptr;
  decl_idDecode(name, nullptr, &text, &qualifier, &line, &column, &file, &global);
  if (!file) file = decl_fileTop();
  DeclEntities targets;
  std::string all = text ? text : "";
  memFree(text, "decl_refType");
  // The decoded text is split at blanks, and each word is looked up or created. A Typedef found
  // where a class key was written is dropped.
  size_t i = 0;
  while (i < all.size()) {
    size_t end = all.find(' ', i);
    if (end == std::string::npos) end = all.size();
    const std::string word = all.substr(i, end - i);
    i = end + 1;
    if (word.empty()) continue;
    CDeclEntity* t =
        decl_entityLookupCreate(from, qualifier, kind, DREF_OFTYPE, word.c_str(), nullptr, file, global, 1, declared);
    if (t && t->kind == DECL_TYPEDEF && kind != DECL_TYPEDEF) t = nullptr;
    if (t) targets.push_back(t);
  }
  // When no word resolved, one unknown, unresolved entity is made from the first word, in the
  // enclosing scope of that kind.
  if (targets.empty() && !all.empty() && file) {
    const size_t blank = all.find(' ');
    CDeclEntity* made = decl_entityAlloc(kind, DFLAG_UNKNOWN | DFLAG_UNRESOLVED, decl_enclosingScope(from, kind),
                                         nullptr, memString(all.substr(0, blank).c_str(), "decl_refType"), nullptr,
                                         file, nullptr);
    if (made) targets.push_back(made);
  }
  for (CDeclEntity* t : targets) {
    // A target without a parent is adopted by the qualifier as a public member and gets an
    // implicit declaration reference from it.
    if (!t->parent && qualifier) {
      t->parent = qualifier;
      t->flags |= DFLAG_MEMBER | DFLAG_PUBLIC;
      decl_refAlloc(DREF_DECLARATION_IMPLICIT, qualifier, t, 0, 0, file, 0);
    }
    decl_refAlloc(refKind, from, t, line, column, file, 0);
  }
  // Only the first target is returned, though every target got a reference.
  return targets.empty() ? nullptr : targets.front();
}

CDeclEntity* declRefConstructor(Id* id, CDeclEntity* scope) {
  char* name = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0, global = 0;
  CDeclFile* file = nullptr;
  decl_idDecode(id, scope, &name, &qualifier, &line, &column, &file, &global);
  if (!file) file = decl_fileTop();
  CDeclEntity* target = nullptr;
  decl_refName(nullptr, DREF_CALL, name, DECL_TYPEDEF, qualifier ? qualifier : scope, line, column, file, &target,
               global, 0, 0);
  memFree(name, "declRefConstructor");
  // When the call named a constructor, the destructor of its class is added to the exit calls.
  if (target && (target->flags & DFLAG_CONSTRUCTOR))
    if (CDeclEntity* d = decl_getDestructor(target->parent)) decl_addExitCall(d);
  return target;
}

void declRefExceptionAllow(CDeclEntity* entity, Id* id) {
  if (!entity) {
    idFree(&id);
    return;
  }
  char* text = idText(id);
  if (!entity->allowedExceptions)
    entity->allowedExceptions = declNew<std::set<std::string>>("declRefExceptionAllow");
  // The text of the exception specification is stored, and a null text is stored as "". The type
  // also gets an ExceptionAllow reference.
  entity->allowedExceptions->insert(text ? text : "");
  memFree(text, "declRefExceptionAllow");
  decl_refType(DREF_EXCEPTION_ALLOW, entity, id);
}

void declRefExceptionThrow(const char* typeText, CDeclEntity* entity, int line, int column, CDeclFile* file) {
  // The entity's type text is preferred. The throw is recorded in the current scope's thrown set,
  // and the reference goes to the nearest class-kind entity up the entity's parent chain.
  const char* text = entity && entity->typeText ? entity->typeText : typeText;
  CDeclEntity* current = decl_currentScope();
  if (text && *text && current) {
    if (!current->thrownExceptions)
      current->thrownExceptions = declNew<std::set<std::string>>("declRefExceptionThrow");
    current->thrownExceptions->insert(text);
  }
  CDeclEntity* e = entity;
  for (int steps = 0; e && !decl_kindIsClass(e->kind) && steps < kChainLimit; ++steps) e = e->parent;
  if (e) decl_refAlloc(DREF_EXCEPTION_THROW, current, e, line, column, file ? file : decl_fileTop(), 0);
}

// Handles one member initialiser. The name is looked up in the qualifier or the current scope,
// constructors included. A class name is a base initialiser and becomes a call of its constructor.
// A data member gets an Init reference, plus an implicit constructor call when its type is a class
// taken by value. Either way the target is recorded, so the implicit calls skip it.
void decRefMemberInit(Id* id) {
  char* name = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0;
  CDeclFile* file = nullptr;
  decl_idDecode(id, nullptr, &name, &qualifier, &line, &column, &file, nullptr);
  if (!file) file = decl_fileTop();
  CDeclEntity* current = decl_currentScope();
  CDeclEntity* found = decl_memberLookup(name, DECL_MEMBER, nullptr, qualifier ? qualifier : current, 1, nullptr);
  memFree(name, "decRefMemberInit");
  if (!found) return;
  if (decl_kindIsClass(found->kind)) found = decl_getConstructor(found);
  if (!found) return;
  if (found->flags & DFLAG_CONSTRUCTOR) {
    decl_refAlloc(DREF_CALL, current, found, line, column, file, 0);
  } else {
    decl_refAlloc(DREF_INIT, current, found, line, column, file, 0);
    if (CDeclEntity* cls = classTypeOf(found, "*&"))
      if (CDeclEntity* c = decl_getConstructor(cls)) decl_refAlloc(DREF_CALL_IMPLICIT, current, c, line, column, file, 0);
  }
  addInitialized(current, found);
}

void declRefUsingDeclaration(Id* id) {
  char* name = nullptr;
  CDeclEntity* qualifier = nullptr;
  int line = 0, column = 0, global = 0;
  CDeclFile* file = nullptr;
  decl_idDecode(id, nullptr, &name, &qualifier, &line, &column, &file, &global);
  if (!file) file = decl_fileTop();
  CDeclEntity* fileEntity = decl_fileTop() ? decl_fileTop()->fileEntity : nullptr;
  // "::name" without a qualifier searches the top file's entity.
  if (global && !qualifier) qualifier = fileEntity;
  decl_delayCheck(line, column, file);
  CDeclEntity* holder = qualifier ? qualifier : fileEntity;
  if (!name || !holder) {
    memFree(name, "declRefUsingDeclaration");
    return;
  }
  DeclEntities candidates = holder->members ? holder->members->Find(name) : DeclEntities{};
  // The search is breadth first and stops at the first entity that has the name. The seen set ends
  // cycles among bases or usings.
  if (candidates.empty()) {
    // The bases of a class breadth first, or the namespaces a namespace uses.
    std::deque<CDeclEntity*> queue;
    if (decl_kindIsClass(holder->kind))
      queue.assign(holder->bases.begin(), holder->bases.end());
    else if (holder->kind == DECL_NAMESPACE)
      queue.assign(holder->usings.begin(), holder->usings.end());
    DeclVisited seen;
    while (candidates.empty() && !queue.empty()) {
      CDeclEntity* e = queue.front();
      queue.pop_front();
      if (!e || seen.count(e)) continue;
      seen.insert(e);
      if (e->members) candidates = e->members->Find(name);
      // The holder's kind decides which lists are followed, the bases or the usings, at every
      // level of the search.
      const DeclEntities& more = decl_kindIsClass(holder->kind) ? e->bases : e->usings;
      queue.insert(queue.end(), more.begin(), more.end());
    }
  }
  CDeclEntity* current = decl_currentScope();
  // Each candidate gets a DeclarationUsing reference and is added to the current scope's member
  // table, so later lookups there find it.
  for (CDeclEntity* c : candidates) {
    decl_refAlloc(DREF_DECLARATION_USING, current, c, line, column, file, 0);
    decl_entityKeep(c);
    if (current) decl_memberTable(current)->Add(name, c);
  }
  memFree(name, "declRefUsingDeclaration");
}

void decl_refUsingDirective(Id* id) {
  // The namespace is resolved, or created when unknown, and gets a Using reference.
  CDeclEntity* ns = declRefId(DREF_USING, DECL_NAMESPACE, id, nullptr, 0, 1);
  if (!ns) return;
  auto add = [](DeclEntities& list, CDeclEntity* e) {
    for (CDeclEntity* x : list)
      if (x == e) return;
    list.push_back(e);
  };
  // A local context keeps the directive in its local usings. A context with an entity adds it to
  // that entity's usings. Outside any context, every file entity gets it. A persistent owner keeps
  // the namespace by decl_entityKeep.
  CDeclContext* c = G().context;
  if (c && c->type == DCTX_LOCAL) {
    add(c->localUsings, ns);
  } else if (c && c->entity) {
    add(c->entity->usings, ns);
    if (c->entity->persistent) decl_entityKeep(ns);
  } else {
    for (CDeclFile* f : G().files) {
      if (!f->fileEntity) continue;
      add(f->fileEntity->usings, ns);
      if (f->fileEntity->persistent) decl_entityKeep(ns);
    }
  }
}

CDeclEntity* decl_refInclude(const char* name, int line, int column, CDeclFile* file, int notFound, int inactive) {
  // The reference kind comes from the two flags: Include, UnknownInclude, InactiveInclude or
  // InactiveIncludeUnknown.
  const int kind = inactive ? (notFound ? DREF_INACTIVE_INCLUDE_UNKNOWN : DREF_INACTIVE_INCLUDE)
                            : (notFound ? DREF_UNKNOWN_INCLUDE : DREF_INCLUDE);
  CDeclEntity* target = nullptr;
  decl_refName(nullptr, kind, name, DECL_FILE, nullptr, line, column, file, &target, 0, 1, 0);
  return target;
}

CDeclEntity* decl_refByName(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file,
                            int create) {
  CDeclEntity* target = nullptr;
  decl_refName(nullptr, refKind, name, entityKind, nullptr, line, column, file, &target, 0, create, 0);
  return target;
}

void decl_refMacroName(CDeclEntity* from, const char* name, int line, int column, CDeclFile* file, int inactive) {
  if (!file) file = decl_fileTop();
  // The name is looked up with any entity kind and nothing is created, so an unknown name gets no
  // reference.
  CDeclEntity* to = decl_entityLookup(nullptr, nullptr, name, nullptr, 0, 0);
  if (to) decl_refAlloc(inactive ? DREF_INACTIVE : DREF_MACRO_DEFINE, from ? from : contextEntity(file), to, line,
                        column, file, 0);
}

CDeclEntity* decl_macroDefine(const char* name, const char* parameterText, const char* body, int active,
                              int line, int column, CDeclFile* file) {
  if (!file) file = decl_fileTop();
  if (!file || !name) return nullptr;
  // A macro belongs to its file: the parser's contexts may still name a
  // function whose closing brace the preprocessor has already read past.
  CDeclEntity* from = file->fileEntity;
  // An inactive definition only gets an Inactive reference; the body and parameters are not
  // stored.
  if (!active) {
    CDeclEntity* m = decl_entityLookupCreate(from, nullptr, DECL_MACRO, DREF_INACTIVE, name, nullptr, file, 0, 1, 0);
    decl_refAlloc(DREF_INACTIVE, from, m, line, column, file, 0);
    return m;
  }
  CDeclEntity* m = newMacro(name, parameterText, body, file);
  decl_refAlloc(DREF_DEFINITION, from, m, line, column, file, 0);
  return m;
}

void decl_refDestructorCall(CDeclEntity* entity, int line, int column, CDeclFile* file) {
  CDeclEntity* e = entity;
  // Follows link to a class-kind entity, and its destructor gets a call from the current scope.
  for (int steps = 0; e && !decl_kindIsClass(e->kind) && steps < kChainLimit; ++steps) e = e->link;
  if (CDeclEntity* d = decl_getDestructor(e))
    decl_refAlloc(DREF_CALL, decl_currentScope(), d, line, column, file ? file : decl_fileTop(), 0);
}

void decl_saveMacroExpansion(CDeclFile* file, const char* name, const char* text, int line, int column) {
  // Expansions are kept only for files that are written.
  if (!file || !file->write) return;
  file->macroExpansions.push_back(declNew<DeclMacroExpansion>("decl_saveMacroExpansion", name, text, line, column));
}

// ---------------------------------------------------------------------------
// Implicit members and calls

void decl_addExitCall(CDeclEntity* entity) {
  if (!entity) return;
  // The exit call goes to the innermost context, or to the top file's implicit calls when there is
  // no context.
  if (G().context)
    G().context->exitCalls.push_back(entity);
  else if (CDeclFile* f = decl_fileTop())
    f->fileImplicitCalls.push_back(entity);
}

CDeclEntity* decl_getConstructor(CDeclEntity* cls) {
  // A constructor is the class's function of the class's own name; a destructor is the one named
  // "~" plus that name.
  if (!cls || !cls->name) return nullptr;
  return namedFunction(cls, cls->name);
}

CDeclEntity* decl_getDestructor(CDeclEntity* cls) {
  if (!cls || !cls->name) return nullptr;
  return namedFunction(cls, std::string("~") + cls->name);
}

namespace {

void createImplicit(CDeclEntity* cls, int line, int column, CDeclFile* file, bool destructor) {
  // Only named classes in C++ files get one, and only when none exists yet.
  if (!cls || !cls->name || !*cls->name || !cppFile(file)) return;
  if (destructor ? decl_getDestructor(cls) : decl_getConstructor(cls)) return;
  const bool unnamedNs = (cls->flags & DFLAG_UNNAMED_NAMESPACE) != 0;
  unsigned flags = destructor ? 0xC0F : 0xA0F;
  if (unnamedNs) flags |= DFLAG_UNNAMED_NAMESPACE;
  const std::string name = destructor ? std::string("~") + cls->name : std::string(cls->name);
  CDeclEntity* f = decl_entityAlloc(DECL_FUNCTION, flags, cls, nullptr, memString(name.c_str(), "decl_createImplicit"),
                                    nullptr, file, nullptr);
  if (!f) return;
  // "#" is the same unique part decl_extname gives a parameterless entity in an unnamed namespace.
  if (unnamedNs) f->uniquePart = memString("#", "decl_createImplicit");
  decl_refAlloc(DREF_DECLARATION_IMPLICIT, cls, f, line, column, file, 0);
  // The new function then gets the implicit calls of its bases and members.
  if (destructor)
    decl_implicitDestructorCalls(file, f, line, column);
  else
    decl_implicitConstructorCalls(file, f, line, column);
}

}  // namespace

void decl_createImplicitDefaultConstructor(CDeclEntity* cls, int line, int column, CDeclFile* file) {
  createImplicit(cls, line, column, file, false);
}

void decl_createImplicitDestructor(CDeclEntity* cls, int line, int column, CDeclFile* file) {
  createImplicit(cls, line, column, file, true);
}

void decl_implicitConstructorCalls(CDeclFile* file, CDeclEntity* constructor, int line, int column) {
  if (!cppFile(file) || !constructor || !constructor->parent || !decl_kindIsClass(constructor->parent->kind)) return;
  CDeclEntity* cls = constructor->parent;
  // A base constructor is called unless this constructor already calls it from a base initialiser.
  for (CDeclEntity* base : cls->bases) {
    if (!decl_kindIsClass(base->kind)) continue;
    CDeclEntity* c = decl_getConstructor(base);
    if (c && !initializedBy(constructor, c)) decl_refAlloc(DREF_CALL_IMPLICIT, constructor, c, line, column, file, 0);
  }
  if (!cls->members) return;
  for (CDeclEntity* m : cls->members->All()) {
    // Non-static data members of class type, not through a pointer and not initialised explicitly,
    // get an InitImplicit reference and a call of their constructor.
    if (m->kind != DECL_MEMBER || decl_typeIsStatic(m->typeText) || initializedBy(constructor, m)) continue;
    CDeclEntity* type = classTypeOf(m, "*");
    if (!type) continue;
    decl_refAlloc(DREF_INIT_IMPLICIT, constructor, m, line, column, file, 0);
    if (CDeclEntity* c = decl_getConstructor(type)) decl_refAlloc(DREF_CALL_IMPLICIT, constructor, c, line, column, file, 0);
  }
}

void decl_implicitDestructorCalls(CDeclFile* file, CDeclEntity* destructor, int line, int column) {
  if (!cppFile(file) || !destructor || !destructor->parent || !decl_kindIsClass(destructor->parent->kind)) return;
  CDeclEntity* cls = destructor->parent;
  // Member destructors are recorded before base destructors. Static members and members through a
  // pointer or reference are skipped.
  if (cls->members)
    for (CDeclEntity* m : cls->members->All()) {
      if (m->kind != DECL_MEMBER || decl_typeIsStatic(m->typeText)) continue;
      CDeclEntity* type = classTypeOf(m, "*&");
      if (CDeclEntity* d = type ? decl_getDestructor(type) : nullptr)
        decl_refAlloc(DREF_CALL_IMPLICIT, destructor, d, line, column, file, 0);
    }
  for (CDeclEntity* base : cls->bases)
    if (decl_kindIsClass(base->kind))
      if (CDeclEntity* d = decl_getDestructor(base)) decl_refAlloc(DREF_CALL_IMPLICIT, destructor, d, line, column, file, 0);
}

// ---------------------------------------------------------------------------
// Delays

void decl_delay(int entityKind, int refKind, const char* name, const char* parameterText, const char* typeText,
                int line, int column, CDeclFile* file, int define, int path, int create, int inactive) {
  // The delay keeps its own copies of the texts. It stays in the file's list until decl_delayCheck
  // reaches a later position.
  if (!file) return;
  auto* d = static_cast<CDeclDelay*>(memCalloc(sizeof(CDeclDelay), "decl_delayAlloc"));
  *d = CDeclDelay{entityKind, refKind, memString(name, "decl_delayAlloc"), memString(parameterText, "decl_delayAlloc"),
                  memString(typeText, "decl_delayAlloc"), line, column, file, define, path, create, inactive};
  file->delays.push_back(d);
}

void decl_delayRef(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file, int create) {
  decl_delay(entityKind, refKind, name, nullptr, nullptr, line, column, file, 0, 0, create, 0);
}

void decl_delayInactive(const char* name, int line, int column, CDeclFile* file) {
  // Marked as a path, so the name is resolved part by part as a member access.
  decl_delay(0, DREF_INACTIVE, name, nullptr, nullptr, line, column, file, 0, 1, 0, 1);
}

void decl_delayMacro(int refKind, const char* name, int line, int column, CDeclFile* file, int create,
                     int projectMacro, const char* text, int inactive) {
  // A project macro is delayed with kind DECL_MACRO_PROJ and carries its text.
  decl_delay(projectMacro ? DECL_MACRO_PROJ : DECL_MACRO, inactive ? DREF_INACTIVE : refKind, name, nullptr,
             projectMacro ? text : nullptr, line, column, file, 0, 0, create, inactive);
}

namespace {

// A member access path in inactive code: one Inactive reference per name.
void resolveInactivePath(const CDeclDelay* d, CDeclEntity* from) {
  // The path is split at '.', "->" and "::". The first part is looked up from the context
  // (global-only after a leading "::"), and each later part in the member scope of the part
  // before. After an unresolved part, no further part gets a reference. The column moves on by
  // each part and separator, so each reference points at its own name: "a->b" at column 10 puts a
  // at 10 and b at 13.
  const std::string path = d->name ? d->name : "";
  size_t i = 0;
  bool global = false;
  if (path.rfind("::", 0) == 0) {
    global = true;
    i = 2;
  }
  int column = d->column + (global ? 2 : 0);
  CDeclEntity* previous = nullptr;
  bool first = true;
  // The loop condition allows a trailing empty part; the loop ends through the break.
  while (i <= path.size()) {
    size_t end = path.find_first_of(".-:", i);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(i, end - i);
    if (!part.empty()) {
      CDeclEntity* scope = first ? nullptr : memberScope(previous);
      CDeclEntity* t = nullptr;
      if (first || scope)
        t = decl_entityLookupCreate(from, scope, 0, DREF_INACTIVE, part.c_str(), nullptr, d->file,
                                    first && global, d->create, 0);
      if (t) decl_refAlloc(DREF_INACTIVE, from, t, d->line, column, d->file, 0);
      previous = t;
      first = false;
    }
    column += static_cast<int>(part.size());
    if (end >= path.size()) break;
    const bool two = (path[end] == '-' && end + 1 < path.size() && path[end + 1] == '>') ||
                     (path[end] == ':' && end + 1 < path.size() && path[end + 1] == ':');
    column += two ? 2 : 1;
    i = end + (two ? 2 : 1);
  }
}

}  // namespace

void decl_delayCheck(int line, int column, CDeclFile* file) {
  if (!file) file = decl_fileTop();
  if (!file || file->delays.empty()) return;
  CDeclEntity* from = contextEntity(file);
  if (!from) return;
  auto isDue = [line, column](const CDeclDelay* d) {
    return line == 0 || d->line < line || (d->line == line && (column == -1 || d->column < column));
  };
  // Mostly nothing is due yet: then nothing is copied.
  if (std::none_of(file->delays.begin(), file->delays.end(), isDue)) return;
  std::vector<CDeclDelay*> due, later;
  // The list is replaced by the delays that are not due before any is resolved. Delays added while
  // resolving are kept, and the due ones are not processed twice.
  for (CDeclDelay* d : file->delays) (isDue(d) ? due : later).push_back(d);
  file->delays.swap(later);
  for (CDeclDelay* d : due) {
    // A delayed definition makes a macro through newMacro, or otherwise a new entity under the
    // file entity, and gives it a Definition reference from the context.
    if (d->define && d->entityKind == DECL_MACRO) {
      CDeclEntity* m = newMacro(d->name, d->parameterText, d->typeText, d->file);
      decl_refAlloc(DREF_DEFINITION, from, m, d->line, d->column, d->file, 0);
    } else if (d->define) {
      CDeclEntity* e = decl_entityAlloc(d->entityKind, 0, d->file->fileEntity, nullptr, memString(d->name, "decl_delayCheck"),
                                        memString(d->typeText, "decl_delayCheck"), d->file, nullptr);
      decl_refAlloc(DREF_DEFINITION, from, e, d->line, d->column, d->file, 0);
    } else if (d->refKind == DREF_INACTIVE && d->path) {
      resolveInactivePath(d, from);
    } else {
      CDeclEntity* t = decl_entityLookupCreate(from, nullptr, d->entityKind, d->refKind, d->name, d->typeText, d->file,
                                               0, d->create, 0);
      decl_refAlloc(d->refKind, from, t, d->line, d->column, d->file, 0);
    }
    // Each due delay is freed once it is resolved.
    decl_delayFree(d);
  }
}

}  // namespace declmodel
