// The selected component prefix.selector whose prefix is resolved: the
// prefix as a region (a unit, a task or protected unit or object), as an
// object whose components are searched, as an access value dereferenced by
// "all", as a tagged object in prefixed notation, and the unknown entity
// that a selector naming nothing becomes. Also the component lookups the
// selected-component actions share.
#include <cstring>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

constexpr int kSelRelUse = 161;
constexpr std::int16_t kSelTypeRecord = 7;
constexpr std::int16_t kSelTypeAccess = 8;
constexpr std::int16_t kSelTypeDerived = 9;
constexpr std::int16_t kSelTypeTask = 10;
constexpr std::int16_t kSelTypeProtected = 11;
constexpr std::int16_t kSelTypePrivate = 12;
constexpr std::int16_t kSelTypeLimitedPrivate = 13;
constexpr std::int16_t kSelTypeClassWide = 18;
constexpr std::int16_t kSelTypeAccessFunction = 19;
constexpr std::int16_t kSelTypeAccessProcedure = 20;
constexpr std::int16_t kSelTypeOther = 22;
constexpr std::int16_t kSelTypeSubtype = 1;
// The prefix kinds for which a region's declarations selected through it
// record no Dot reference: the declarations of a protected object.
constexpr std::int16_t kSelPrefixTask = 25;
constexpr std::int16_t kSelPrefixProtected = 27;
constexpr std::int16_t kSelPrefixNone = 29;

std::int16_t selTypeKind(DeclEntity* type) {
  std::int16_t kind = kSelTypeOther;
  if (!type || alTypeKind(rslvStore(), type, &kind) != 0) {
    al_ErrClear();
    return kSelTypeOther;
  }
  return kind;
}

DeclEntity* selFullTypeMark(DeclEntity* type) {
  DeclEntity* mark = nullptr;
  if (type) alFullTypeMarkOf(rslvStore(), type, &mark);
  return mark;
}

// The base type seen through access types, and its type kind.
std::int16_t selDesignatedBaseKind(DeclEntity* type) {
  DeclEntity* base = nullptr;
  if (type) alDesignatedBaseType(rslvStore(), type, &base);
  return selTypeKind(base);
}

bool selIsRegionKind(int kind) {
  switch (kind) {
    case ASYM_PROCEDURE:
    case ASYM_FUNCTION:
    case ASYM_TASK_BODY:
    case ASYM_TASK:
    case ASYM_TASK_OBJECT:
    case ASYM_TASK_TYPE:
    case ASYM_PACKAGE_BODY:
    case ASYM_PACKAGE:
    case ASYM_ENTRY:
    case ASYM_BLOCK:
    case ASYM_PROTECTED_BODY:
    case ASYM_PROTECTED:
    case ASYM_PROTECTED_OBJECT:
    case ASYM_PROTECTED_TYPE: return true;
    default: return false;
  }
}

bool selIsAccessSubprogramKind(int kind) {
  return kind == ASYM_ACCESS_SUBPROG_OBJECT || kind == ASYM_ACCESS_PROT_SUBPROG_OBJECT;
}

// Whether the prefix denotes a region, and the handle its declarations are
// looked up in: the component or entity itself for a region kind, the task
// or protected type of an object typed by one.
bool selRegionOf(const RslvResolved* r, ASYMHandle* lookup) {
  ALStore* store = rslvStore();
  if (!asymHandleIsNull(r->component)) {
    int kind = asymHandleKind(r->component);
    if (selIsRegionKind(kind)) {
      *lookup = r->component;
      return true;
    }
    if (kind != ASYM_TYPE) return false;
    DeclEntity* type = nullptr;
    alTypeOf(store, asymHandleDecl(r->component), &type);
    DeclEntity* base = nullptr;
    if (type) alDesignatedBaseType(store, type, &base);
    std::int16_t baseKind = selTypeKind(base);
    if (baseKind != kSelTypeTask && baseKind != kSelTypeProtected) return false;
    ASYMHandle own;
    asymLookupCompHandle(&own, base);
    if (asymHandleIsNull(own)) return false;
    *lookup = own;
    return true;
  }
  if (!asymHandleIsNull(r->entity) && selIsRegionKind(asymHandleKind(r->entity))) {
    *lookup = r->entity;
    return true;
  }
  return false;
}

// 25 for a prefix of a task type, 27 of a protected type, else the
// declaration kind of the entity (29 without one).
std::int16_t selPrefixKind(const RslvResolved* r) {
  std::int16_t designated = selDesignatedBaseKind(r->type);
  if (designated == kSelTypeTask) return kSelPrefixTask;
  if (designated == kSelTypeProtected) return kSelPrefixProtected;
  std::int16_t kind = kSelPrefixNone;
  if (asymHandleIsNull(r->entity) || alDeclKind(rslvStore(), asymHandleDecl(r->entity), &kind) != 0) {
    al_ErrClear();
    return kSelPrefixNone;
  }
  return kind;
}

// Keeps, of two or more candidates, the lone one declared in the analysed
// source (an unknown entity made there counts as such) when it is not
// callable and every other one comes from elsewhere.
void selPreferSourceWithUnknown(Ls* candidates) {
  int n = lsSize(candidates);
  if (n < 2) return;
  ALStore* store = rslvStore();
  int fromSource = 0;
  int kept = 0;
  for (int i = 1; i <= n; ++i) {
    ASYMHandle h = asymHandleListGet(candidates, i);
    if (alDeclOrigin(store, asymHandleDecl(h)) != 1) continue;
    ++fromSource;
    if (!rslvIsCallableHandle(h)) kept = i;
  }
  if (fromSource != 1 || kept == 0) return;
  for (int i = n; i >= 1; --i) {
    if (i != kept) lsDelete(candidates, i);
  }
}

// An overloaded name of the candidates, each with its result type; with
// callableOnly the first candidate that is not callable stops it (null).
RslvName* selOverloadedName(Ls* handles, bool callableOnly, char* text, const ASYMHandle& scope, int line, int column,
                            void* word) {
  Ls* types = rslvCellListNew();
  Ls* candidates = rslvCandidateListNew();
  for (int i = 1; i <= lsSize(handles); ++i) {
    ASYMHandle h = asymHandleListGet(handles, i);
    if (callableOnly && !rslvIsCallableHandle(h)) {
      lsDestroy(types);
      lsDestroy(candidates);
      return nullptr;
    }
    DeclEntity* result = asymHandleType(h);
    rslvCellListAppend(types, result);
    lsInsert(candidates, LS_LAST, rslvCreateSubprogram(h, result));
  }
  return rslvCreateNameOverload(text, scope, line, column, types, candidates, word);
}

bool selTextIs(const char* text, const char* word) { return text && strICmp(text, word) == 0; }

}  // namespace

const char* exp_NameLookupText(const char* text) {
  return text && std::strcmp(text, "\"/=\"") == 0 ? "\"=\"" : text;
}

int exp_LookupObjectCmpon(DeclEntity* object, const RslvSelector* selector, DeclEntity** type,
                          DeclEntity** component) {
  if (type) *type = nullptr;
  if (component) *component = nullptr;
  if (!object || !selector || !type || !component) return 0;
  ALStore* store = rslvStore();
  DeclEntity* child = nullptr;
  alChildByName(store, object, selector->text, &child);
  if (!child) return 0;
  *component = child;
  alTypeOf(store, child, type);
  return 1;
}

int exp_RecordCmponLookup(DeclEntity* type, const RslvSelector* selector, DeclEntity** componentType,
                          DeclEntity** component) {
  if (componentType) *componentType = nullptr;
  if (component) *component = nullptr;
  if (!type || !selector || !componentType || !component) return 0;
  ALStore* store = rslvStore();
  int result = 0;
  DeclEntity* t = type;
  DeclEntity* b = t;
  if (!alIsTagged(store, t)) alFullBaseType(store, t, &b);
  std::int16_t k = selTypeKind(b);

  if (k == kSelTypeAccess) {
    DeclEntity* designated = nullptr;
    alDeclType(store, b, &designated);
    DeclEntity* d = selFullTypeMark(designated);
    std::int16_t dk = d ? selTypeKind(d) : kSelTypeOther;
    if (selector->kind == 2) {
      *componentType = d;
      return 1;
    }
    if (dk == kSelTypeRecord || dk == kSelTypePrivate || dk == kSelTypeLimitedPrivate || dk == kSelTypeDerived ||
        dk == kSelTypeClassWide) {
      t = d;
      k = dk;
    }
  } else if ((k == kSelTypeAccessFunction || k == kSelTypeAccessProcedure) && selector->kind == 2) {
    result = 1;
    *componentType = k == kSelTypeAccessFunction ? t : nullptr;
  }

  if (k == kSelTypeClassWide) {
    DeclEntity* specific = nullptr;
    alSpecificTypeOf(store, t, &specific);
    t = selFullTypeMark(specific);
    k = t ? selTypeKind(t) : kSelTypeOther;
  }

  if (t) {
    b = t;
    if (!(alIsTagged(store, t) && k != kSelTypeSubtype)) alBaseType(store, t, &b);
    k = selTypeKind(b);
  }

  if (b && (k == kSelTypeRecord || k == kSelTypePrivate || k == kSelTypeLimitedPrivate || k == kSelTypeDerived)) {
    b = selFullTypeMark(b);
    DeclEntity* c = nullptr;
    if (b) alChildByName(store, b, selector->text, &c);
    // A derived or tagged type inherits the components of its parents.
    for (int i = 0; !c && b && selTypeKind(b) == kSelTypeDerived && i < 64; ++i) {
      DeclEntity* parent = nullptr;
      alParentType(store, b, &parent);
      DeclEntity* parentType = nullptr;
      if (parent) alTypeOf(store, parent, &parentType);
      b = selFullTypeMark(parentType);
      if (b) alChildByName(store, b, selector->text, &c);
    }
    if (c) {
      *component = c;
      alTypeOf(store, c, componentType);
      result = 1;
    }
  }
  return result;
}

int exp_NameSelectedCmponResolved(RslvName* prefix, RslvSelector* selector, RslvName** out) {
  const char* tag = "exp_NameSelectedCmponResolved";
  if (out) *out = nullptr;
  if (!prefix || !prefix->resolved || !selector || !out) {
    rslvFreeName(prefix);
    rslvFreeSelector(selector);
    return exp_ErrSet(EXP_SERVICE_FAILED, "");
  }
  ALStore* store = rslvStore();
  const RslvResolved* r = prefix->resolved;
  const bool standard = selTextIs(prefix->text, "standard");
  ASYMHandle lookup;
  const bool region = selRegionOf(r, &lookup);
  char* joined = rslvTextJoinSelectedCmpon(prefix, selector);
  const char* lookupText = exp_NameLookupText(selector->text);
  RslvName* name = nullptr;
  bool prefixTaken = false;
  Ls* candidates = nullptr;
  int code = EXP_OK;
  // The joined text goes to the one name that is built.
  auto takeJoined = [&joined]() {
    char* text = joined;
    joined = nullptr;
    return text;
  };

  if (region) {
    asymLookupSelectedComp(prefix->scope, lookup, lookupText, &candidates);
    asymErrClear();
    rslv_CandidatesPreferSource(candidates);
    if (lsSize(candidates) > 1) selPreferSourceWithUnknown(candidates);
    const int n = lsSize(candidates);
    if (n == 1) {
      ASYMHandle found = asymHandleListGet(candidates, 1);
      rslvMatchSymbol(found, ASYMHandle{}, 0, takeJoined(), prefix->scope, selector->line, selector->column, &name);
      if (selPrefixKind(r) != kSelPrefixProtected && !alIsComponent(store, asymHandleDecl(found)))
        decDotRefsAdd(r->references);
    } else if (n > 1) {
      if (selPrefixKind(r) != kSelPrefixProtected) decDotRefsAdd(r->references);
      // At the selector, as with one candidate: the call that resolves it is
      // recorded at the subprogram's name, not at its prefix.
      name = selOverloadedName(candidates, true, joined, prefix->scope, selector->line, selector->column, nullptr);
      if (!name) {
        code = exp_ErrSet(EXP_AMBIGUOUS, joined);
        rslv_TextFree(joined, "rslvTextJoinSelectedCmpon");
        asymHandleListFree(candidates);
        rslvFreeName(prefix);
        rslvFreeSelector(selector);
        return code;
      }
      joined = nullptr;
    }
  }

  if (!name && lsSize(candidates) == 0) {
    DeclEntity* componentType = nullptr;
    DeclEntity* component = nullptr;
    int found = 0;
    if (rslvOptionGet()) {
      ASYMHandle h = asymHandleIsNull(r->component) ? r->entity : r->component;
      if (!asymHandleIsNull(h)) {
        DeclEntity* decl = asymHandleDecl(h);
        DeclEntity* renamed = nullptr;
        if (alRenamedEntity(store, decl, &renamed) != 0) al_ErrClear();
        found = exp_LookupObjectCmpon(renamed ? renamed : decl, selector, &componentType, &component);
      }
    }
    if (!found) found = exp_RecordCmponLookup(r->type, selector, &componentType, &component);
    if (found) {
      DeclEntity* typeMark = nullptr;
      if (componentType) alTypeMarkOf(store, componentType, &typeMark);
      ASYMHandle handle;
      DeclRef* ref = nullptr;
      if (selector->kind == 2) {
        handle = asymHandleIsNull(r->component) ? r->entity : r->component;
      } else {
        asymLookupCompHandle(&handle, component);
        if (asymHandleIsNull(handle)) asymLookupCompHandle(&handle, componentType);
        if (!selIsAccessSubprogramKind(asymHandleKind(handle)))
          decRefAdd(prefix->scope, component, selector->line, selector->column, kSelRelUse, &ref);
      }
      if (selIsAccessSubprogramKind(asymHandleKind(handle))) {
        rslvMatchSymbol(handle, ASYMHandle{}, 0, takeJoined(), prefix->scope, prefix->line, prefix->column, &name);
      } else {
        RslvResolved* resolved = rslvCreateResolved(typeMark, r->entity, handle, r->references, ref, 4, 0.0);
        decUsePartialMark(resolved->references);
        name = rslvCreateNameResolved(takeJoined(), prefix->scope, prefix->line, prefix->column, resolved);
      }
    } else if (selector->kind == 2 && rslvNameIsAccessOrType(prefix)) {
      // P.all of an access-to-subprogram object is P itself.
      rslv_TextFree(prefix->text, "rslvFreeName");
      prefix->text = takeJoined();
      name = prefix;
      prefixTaken = true;
    } else {
      // Prefixed notation: Obj.Op calls an operation of Obj's tagged type
      // with Obj as its first actual.
      DeclEntity* type = r->type;
      if (selTypeKind(type) == kSelTypeAccess) {
        DeclEntity* designated = nullptr;
        alDeclType(store, type, &designated);
        type = designated;
      }
      if (type && alIsTagged(store, type)) {
        Ls* operations = nullptr;
        asymLookupPrimitiveOps(type, lookupText, &operations);
        asymErrClear();
        rslv_CandidatesPreferSource(operations);
        if (lsSize(operations) == 1) {
          rslvMatchSymbol(asymHandleListGet(operations, 1), ASYMHandle{}, 0, takeJoined(), prefix->scope,
                          selector->line, selector->column, &name);
          if (name && name->kind == RSLV_NAME_OVERLOADED) {
            name->second = prefix;
            prefixTaken = true;
          }
        } else if (lsSize(operations) > 1) {
          decDotRefsAdd(r->references);
          name = selOverloadedName(operations, false, takeJoined(), prefix->scope, selector->line, selector->column,
                                   prefix);
          prefixTaken = true;
        }
        asymHandleListFree(operations);
      }
    }
  }

  if (!name && !prefixTaken && !selTextIs(selector->text, "all") && !standard && selector->text &&
      selector->text[0] != '"') {
    // A selector nothing declares: the unknown entity of that name under the
    // region, or beside the object, so that its reference is still written.
    ASYMHandle unknown;
    if (region) {
      if (decUnknownEntity(prefix->scope, r->entity, rslv_TextCopy(selector->text, tag), &unknown) == 0 &&
          !asymHandleIsNull(unknown)) {
        rslvMatchSymbol(unknown, ASYMHandle{}, 0, takeJoined(), prefix->scope, selector->line, selector->column,
                        &name);
        decDotRefsAdd(r->references);
      } else {
        decErrClear();
      }
    } else if (decUnknownEntity(prefix->scope, ASYMHandle{}, rslv_TextCopy(selector->text, tag), &unknown) == 0 &&
               !asymHandleIsNull(unknown)) {
      DeclRef* ref = nullptr;
      decRefAdd(prefix->scope, asymHandleDecl(unknown), selector->line, selector->column, kSelRelUse, &ref);
      const bool hasEntity = !asymHandleIsNull(r->entity);
      RslvResolved* resolved = rslvCreateResolved(nullptr, hasEntity ? r->entity : unknown,
                                                  hasEntity ? unknown : ASYMHandle{}, r->references, ref, 4, 0.0);
      name = rslvCreateNameResolved(takeJoined(), prefix->scope, prefix->line, prefix->column, resolved);
    } else {
      decErrClear();
    }
  }

  if (!name) {
    rslv_TextFree(joined, "rslvTextJoinSelectedCmpon");
    joined = nullptr;
    code = standard ? exp_ErrSet(EXP_NOT_VISIBLE, selector->text) : exp_ErrSet(EXP_OK, "");
  } else {
    code = exp_ErrSet(EXP_OK, "");
  }
  rslv_TextFree(joined, "rslvTextJoinSelectedCmpon");
  if (!prefixTaken) rslvFreeName(prefix);
  rslvFreeSelector(selector);
  asymHandleListFree(candidates);
  *out = name;
  return code;
}

}  // namespace ada
