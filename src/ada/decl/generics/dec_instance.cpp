// Generic instantiation in the declaration semantics.
#include "ada/decl/generics/dec_instance.h"

#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "ada/decl/generics/ac_copy.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

struct DecInstanceState {
  ASYMHandle lookupContext;
  DecInstanceResolver resolver;
};
DecInstanceState g_instance;

// ---- the actual of an association ----

RslvName* actualName(const RslvGenAsc* asc) {
  const RslvExpr* e = asc ? asc->actual : nullptr;
  return e && e->kind == RSLV_EXPR_NAME ? static_cast<RslvName*>(e->operand) : nullptr;
}

// Whether the actual is written as a name: a name resolved at once, a name
// still to be resolved (overloaded, selected, ...), or an attribute such as
// T'Class; not a literal, an aggregate or an operator expression.
bool actualIsName(const RslvGenAsc* asc) {
  const RslvExpr* e = asc ? asc->actual : nullptr;
  return e && (e->kind == RSLV_EXPR_RESOLVED || e->kind == RSLV_EXPR_NAME || e->kind == RSLV_EXPR_ATTRIBUTE);
}

const RslvResolved* actualResolved(const RslvGenAsc* asc) {
  if (asc && asc->actual && asc->actual->resolved) return asc->actual->resolved;
  const RslvName* name = actualName(asc);
  return name ? name->resolved : nullptr;
}

// The entity the actual denotes; the null handle while it is unresolved.
ASYMHandle actualEntity(const RslvGenAsc* asc) {
  const RslvResolved* r = actualResolved(asc);
  return r ? r->entity : ASYMHandle{};
}

DeclEntity* actualDecl(const RslvGenAsc* asc) { return asymHandleDecl(actualEntity(asc)); }

const char* actualText(const RslvGenAsc* asc) {
  if (asc && asc->actual && asc->actual->text) return asc->actual->text;
  const RslvName* name = actualName(asc);
  return name && name->text ? name->text : "";
}

// The type an actual names, or null when it names no type.
DeclEntity* actualTypeMark(const RslvGenAsc* asc) {
  if (g_instance.resolver.exprIsTypeMark && !g_instance.resolver.exprIsTypeMark(asc->actual)) return nullptr;
  const RslvResolved* resolved = actualResolved(asc);
  if (!resolved) return nullptr;
  DeclEntity* decl = asymHandleDecl(resolved->entity);
  if (asymHandleKind(resolved->entity) == ASYM_TYPE || alIsType(decStore(), decl)) return decl;
  // An attribute naming a type (T'Class, T'Base) resolves to the type alone.
  if (!decl && asc->actual->kind == RSLV_EXPR_ATTRIBUTE) return resolved->type;
  return nullptr;
}

// A reference of the instance (the origin of the references an
// instantiation records) to a declaration at a position.
void refAdd(DeclEntity* from, DeclEntity* target, int relation, int line, int column) {
  DeclRef* ref = nullptr;
  acRefAdd(decStore(), from, target, relation, &ref);
  acRefPositionSet(decStore(), ref, line, static_cast<std::uint16_t>(column));
}

std::vector<RslvGenAsc*> associations(Ls* actuals) {
  std::vector<RslvGenAsc*> out;
  for (int i = 1; i <= lsSize(actuals); ++i) out.push_back(static_cast<RslvGenAsc*>(lsGet(actuals, i)));
  return out;
}

// Matches formals to associations: positional ones in order until the first
// named one, named ones from there on by name without regard to case.
class ActualMatcher {
 public:
  explicit ActualMatcher(std::vector<RslvGenAsc*> actuals) : actuals_(std::move(actuals)) {}

  // The association of the formal at the position (0-based), or null; a
  // positional association among the named ones sets misplaced.
  RslvGenAsc* match(std::size_t position, const char* formalName, bool* misplaced) {
    *misplaced = false;
    if (!namedStart_) {
      if (position < actuals_.size() && !actuals_[position]->formal) return actuals_[position];
      namedStart_ = position + 1;
      // Every association from the first named one on must be named, also
      // those that no formal asks for.
      for (std::size_t j = position; j < actuals_.size(); ++j) {
        if (!actuals_[j]->formal) {
          *misplaced = true;
          return nullptr;
        }
      }
    }
    for (std::size_t j = namedStart_ - 1; j < actuals_.size(); ++j) {
      if (formalName && strICmp(actuals_[j]->formal, formalName) == 0) return actuals_[j];
    }
    return nullptr;
  }

 private:
  std::vector<RslvGenAsc*> actuals_;
  std::size_t namedStart_ = 0;  // 1-based start of the named part; 0 not yet met
};

// Declares in the instance what stands for one formal; 0 or a DEC code.
class FormalInstantiator {
 public:
  FormalInstantiator(const ASYMHandle& instance, const RslvName* genericName, Ls* list, bool noActuals)
      : instance_(instance),
        decl_(instance.decl),
        line_(genericName->line),
        column_(static_cast<std::uint16_t>(genericName->column)),
        list_(list),
        noActuals_(noActuals) {}

  int run(DeclEntity* formal, RslvGenAsc* asc) {
    ALStore* store = decStore();
    const int formalClass = alGenericFormalClass(store, formal);
    int status = 0;
    if (formalClass == 1) {
      // Without actuals the unit's copy brings the formals, this one too.
      if (!noActuals_) status = subprogram(formal, asc);
    } else if (formalClass == 2) {
      if (!noActuals_) status = object(formal, asc);
    } else if (formalClass >= 3 && formalClass <= 10) {
      if (!noActuals_) status = type(formal, asc);
    } else if (formalClass == 11) {
      if (!noActuals_) status = package(formal, asc);
    }
    if (status) return status;
    DeclEntity* actual = actualDecl(asc);
    if (!actual) return 0;
    if (formalClass == 1 || formalClass == 2) ac_ReplaceListAdd(store, list_, formal, actual);
    acInstanceActualAdd(store, decl_, actual, asc->line, static_cast<std::uint16_t>(asc->column));
    acInstanceFormalAdd(store, actual, formal, asc->line, static_cast<std::uint16_t>(asc->column));
    return 0;
  }

 private:
  int subprogram(DeclEntity* formal, RslvGenAsc* asc) {
    ALStore* store = decStore();
    DeclEntity* copy = nullptr;
    if (acCopyForInstance(store, decl_, formal, 1, list_, line_, column_, &copy) != AC_OK) return dec_ErrSet(DEC_FAILED, "");
    acImplicitSet(store, copy);
    if (asc) {
      dec_ResolveActualSubprog(copy, asc);
    } else if (alFormalSubprogramForm(store, formal) == 3) {
      boxDefault(formal, copy);
    }
    if (!copy) return 0;
    ASYMHandle symbol;
    if (asymAddIdToScope(instance_, copy, &symbol) != ASYM_OK) return dec_ErrSet(DEC_FAILED, "");
    if (asc) asc->formalHandle = symbol;
    return 0;
  }

  // A formal subprogram with a box default and no actual: the subprogram of
  // its name visible at the instance stands for it.
  void boxDefault(DeclEntity* formal, DeclEntity* copy) {
    const DecInstanceResolver& services = g_instance.resolver;
    if (!services.simpleName || !formal->name) return;
    RslvName* found = services.simpleName(decLookupContextSet(instance_), formal->name, line_, column_);
    if (!found) return;
    RslvExpr expr;
    expr.kind = RSLV_EXPR_NAME;
    expr.operand = found;
    RslvGenAsc asc;
    asc.line = line_;
    asc.column = column_;
    asc.actual = &expr;
    dec_ResolveActualSubprog(copy, &asc);
    if (DeclEntity* actual = actualDecl(&asc)) ac_ReplaceListAdd(decStore(), list_, formal, actual);
    if (services.freeName) services.freeName(found);
  }

  int object(DeclEntity* formal, RslvGenAsc* asc) {
    ALStore* store = decStore();
    const std::int16_t mode = alParamMode(store, formal);
    DeclEntity* mark = nullptr;
    alParamType(store, formal, &mark);
    // The formal's type is a formal of the same generic more often than not:
    // the object is typed by what stands for it in the instance.
    mark = ac_ReplaceLookup(store, list_, mark);
    DeclEntity* obj = nullptr;
    acObjectDecl(store, decl_, formal->name, nullptr, &obj);
    if (!obj) return dec_ErrSet(DEC_FAILED, "");
    acRefOriginLink(store, obj, line_, column_);
    acObjectDeclInfo(store, obj, mode == 1 || mode == 2, 0, "");
    acTypedRelAdd(store, obj, mark, line_, column_);
    acImplicitSet(store, obj);
    DeclEntity* type = nullptr;
    alTypeOf(store, mark, &type);
    ASYMHandle symbol;
    if (asymAddObject(instance_, formal->name, obj, type, &symbol) != ASYM_OK) return dec_ErrSet(DEC_FAILED, "");
    if (!asc) return 0;
    asc->formalHandle = symbol;
    if (!actualResolved(asc) && asc->actual && g_instance.resolver.targetExprCheck &&
        g_instance.resolver.targetExprCheck(asc->actual, type) != 0) {
      return dec_ErrSet(DEC_FAILED, "");
    }
    return 0;
  }

  int type(DeclEntity* formal, RslvGenAsc* asc) {
    ALStore* store = decStore();
    if (!asc) return dec_ErrSet(DEC_PARAM_MISSING, formal->name ? formal->name : "");
    if (!actualIsName(asc)) return dec_ErrSet(DEC_UNKNOWN_ENTITY, actualText(asc));
    DeclEntity* actual = actualTypeMark(asc);
    if (!actual) return dec_ErrSet(DEC_NOT_TYPE_MARK, actualText(asc));
    if (alIsIncompleteType(store, actual)) return dec_ErrSet(DEC_INCOMPLETE_TYPE, actualText(asc));
    DeclEntity* subtype = nullptr;
    acSubtype(store, decl_, formal->name, &subtype);
    if (!subtype) return dec_ErrSet(DEC_FAILED, "");
    acRefOriginLink(store, subtype, line_, column_);
    acSubtypeMark(store, subtype, "", actual, line_, column_);
    acImplicitSet(store, subtype);
    acInstanceCopyAdd(store, subtype, formal);
    acTypedRelAdd(store, subtype, actual, line_, column_);
    ASYMHandle symbol;
    if (asymAddSymbol(instance_, formal->name, subtype, subtype, ASYM_TYPE, &symbol) != ASYM_OK) {
      return dec_ErrSet(DEC_FAILED, "");
    }
    asc->formalHandle = symbol;
    ac_ReplaceListAdd(store, list_, formal, subtype);
    DeclEntity* formalClassWide = nullptr;
    DeclEntity* actualClassWide = nullptr;
    alClassWideType(store, formal, &formalClassWide);
    alClassWideType(store, actual, &actualClassWide);
    if (alIsTagged(store, formal) && alIsTagged(store, actual) && formalClassWide && actualClassWide) {
      ac_ReplaceListAdd(store, list_, formalClassWide, actualClassWide);
    }
    return 0;
  }

  int package(DeclEntity* formal, RslvGenAsc* asc) {
    if (!asc) return dec_ErrSet(DEC_PARAM_MISSING, formal->name ? formal->name : "");
    if (!actualIsName(asc)) return dec_ErrSet(DEC_UNKNOWN_ENTITY, actualText(asc));
    const ASYMHandle actual = actualEntity(asc);
    if (asymHandleIsNull(actual) || asymHandleKind(actual) != ASYM_PACKAGE) {
      return dec_ErrSet(DEC_INVALID_PARAMS, actualText(asc));
    }
    return dec_FormalPackageMap(formal, actual, list_);
  }

  ASYMHandle instance_;
  DeclEntity* decl_;
  int line_;
  std::uint16_t column_;
  Ls* list_;
  bool noActuals_;
};

// Ends an instantiation that failed: the formal list and the replacement
// list are released; what was declared for earlier formals stays.
int failInstantiation(Ls* formals, Ls* list, int code) {
  alListFree(decStore(), formals);
  acReplaceListDestroy(list);
  return code;
}

}  // namespace

// ---- module ----

void decInstanceResolverSet(const DecInstanceResolver* resolver) {
  g_instance.resolver = resolver ? *resolver : DecInstanceResolver{};
}

ASYMHandle decLookupContextSet(const ASYMHandle& handle) {
  g_instance.lookupContext = handle;
  return handle;
}
ASYMHandle decLookupContext() { return g_instance.lookupContext; }

// ---- instantiation ----

int decInstantiation(const ASYMHandle& instance, int formalPackage, const RslvName* genericName,
                     DeclEntity* outerInstance, Ls* actuals) {
  ALStore* store = decStore();
  dec_ErrSet(0, nullptr);
  ASYMHandle generic = genericName && genericName->resolved ? genericName->resolved->entity : ASYMHandle{};
  if (!generic.decl) return dec_ErrSet(DEC_UNKNOWN_ENTITY, genericName && genericName->text ? genericName->text : "");
  if (!instance.decl) return dec_ErrSet(DEC_FAILED, "");
  if (alIsBody(store, generic.decl)) {
    ASYMHandle spec;
    asymParentUnit(generic, 0, &spec);
    if (spec.decl) generic = spec;
  }
  Ls* list = acReplaceListCreate();
  if (outerInstance) {
    Ls* pairs = nullptr;
    alInstanceData(store, outerInstance, &pairs);
    acReplacePairsAdd(store, pairs, list);
  }
  DeclEntity* genericDecl = generic.decl;
  if (alIsRenaming(store, genericDecl)) {
    DeclEntity* renamed = nullptr;
    alRenamedEntity(store, genericDecl, &renamed);
    if (renamed) genericDecl = renamed;
  }
  const bool noActuals = actuals == nullptr;
  DeclEntity* instanceDecl = instance.decl;
  const auto line = genericName->line;
  const auto column = static_cast<std::uint16_t>(genericName->column);
  // The instance's scope is made (and filled from the store) before anything
  // is declared in it, so that what is added below is not loaded twice.
  SymdbTable* scope = nullptr;
  asymHandleScope(instance, 1, &scope);
  if (acInstanceOfAdd(store, instanceDecl, genericDecl, formalPackage, line, column, nullptr) != AC_OK) {
    return failInstantiation(nullptr, list, dec_ErrSet(DEC_FAILED, ""));
  }

  Ls* formals = nullptr;
  alGenericFormals(store, genericDecl, &formals);
  ActualMatcher matcher(associations(actuals));
  FormalInstantiator instantiator(instance, genericName, list, noActuals);
  for (int i = 1; i <= lsSize(formals); ++i) {
    auto* formal = static_cast<DeclEntity*>(lsGet(formals, i));
    bool misplaced = false;
    RslvGenAsc* asc = matcher.match(static_cast<std::size_t>(i - 1), formal->name, &misplaced);
    if (misplaced) return failInstantiation(formals, list, dec_ErrSet(DEC_INVALID_PARAMS, ""));
    if (asc && asc->formal) refAdd(instanceDecl, formal, DR_ASSOCIATION, asc->line, asc->column);
    if (int status = instantiator.run(formal, asc)) return failInstantiation(formals, list, status);
  }
  alListFree(store, formals);

  Ls* copies = nullptr;
  if (acInstantiate(store, instanceDecl, genericDecl, noActuals, list, line, column, &copies) != AC_OK) {
    lsDestroy(copies);
    return failInstantiation(nullptr, list, dec_ErrSet(DEC_FAILED, ""));
  }
  // Generic bodies are not copied into instances: the analysis resolves
  // against the specification only.
  dec_CopiedEntitiesCollect(copies);
  acInstanceDataSet(store, instanceDecl, list);
  // The instance's scope receives the copies made in it; what stands for the
  // formals is there already.
  int status = 0;
  for (int i = 1; i <= lsSize(copies) && !status; ++i) {
    auto* copy = static_cast<DeclEntity*>(lsGet(copies, i));
    if (copy->parent == instanceDecl && asymAddIdToScope(instance, copy, nullptr) != ASYM_OK) status = DEC_FAILED;
  }
  lsDestroy(copies);
  // A subprogram instance is called with the parameters copied into it.
  if (!status && asymProfileFromParams(instance) != ASYM_OK) status = DEC_FAILED;
  return dec_ErrSet(status, status ? "" : nullptr);
}

int dec_ResolveActualSubprog(DeclEntity* formalCopy, RslvGenAsc* association) {
  ALStore* store = decStore();
  RslvName* name = actualName(association);
  if (const RslvResolved* resolved = actualResolved(association)) {
    // Already resolved: the actual's last reference names the subprogram.
    if (int n = lsSize(resolved->references); n > 0) {
      auto* cell = static_cast<DeclRef**>(lsGet(resolved->references, n));
      if (cell) acRefKindSet(store, *cell, DR_REF);
    }
    return dec_ErrSet(0, nullptr);
  }
  if (!name || name->kind != RSLV_NAME_OVERLOADED || !name->first) return dec_ErrSet(0, nullptr);
  auto* candidates = static_cast<Ls*>(name->first);
  char* profile = alParamProfile(store, formalCopy);
  for (int i = 1; i <= lsSize(candidates) && lsSize(candidates) > 1;) {
    auto* candidate = static_cast<RslvSubprogram*>(lsGet(candidates, i));
    char* theirs = alParamProfile(store, asymHandleDecl(candidate->handle));
    const bool same = strICmp(profile ? profile : "", theirs ? theirs : "") == 0;
    memFree(theirs, "dec_ResolveActualSubprog");
    if (same) {
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  memFree(profile, "dec_ResolveActualSubprog");
  if (lsSize(candidates) != 1 || !g_instance.resolver.nameResolve) return dec_ErrSet(0, nullptr);
  const ASYMHandle chosen = static_cast<RslvSubprogram*>(lsGet(candidates, 1))->handle;
  g_instance.resolver.nameResolve(name, chosen);
  const ASYMHandle resolved = name->resolved ? name->resolved->entity : ASYMHandle{};
  if (!asymHandleIsNull(resolved)) {
    asymReference(AsymReferenceRequest{name->scope, resolved, nullptr});
    refAdd(formalCopy ? formalCopy->parent : nullptr, asymHandleDecl(resolved), DR_REF, name->line, name->column);
  }
  return dec_ErrSet(0, nullptr);
}

int dec_FormalPackageMap(DeclEntity* formalPackage, const ASYMHandle& actualPackage, Ls* list) {
  ALStore* store = decStore();
  Ls* actualTypes = nullptr;
  if (asymScopeTypes(actualPackage, &actualTypes) != ASYM_OK) {
    asymHandleListFree(actualTypes);
    return dec_ErrSet(DEC_FAILED, "");
  }
  Ls* formalTypes = lsNew();
  dec_LookupNestedTypes(formalPackage, formalTypes);
  std::unordered_map<int, DeclEntity*> table;
  dec_BuildFromGenTable(formalTypes, &table);
  lsDestroy(formalTypes);
  for (int i = 1; i <= lsSize(actualTypes); ++i) {
    DeclEntity* type = asymHandleDecl(asymHandleListGet(actualTypes, i));
    const DeclEntity* origin = alInstanceCopyOf(store, type);
    if (!origin) continue;
    if (auto it = table.find(origin->id); it != table.end()) ac_ReplaceListAdd(store, list, it->second, type);
  }
  asymHandleListFree(actualTypes);
  return dec_ErrSet(0, nullptr);
}

int dec_LookupNestedTypes(DeclEntity* package, Ls* list) {
  ALStore* store = decStore();
  std::vector<DeclEntity*> pending{package};
  for (std::size_t n = 0; n < pending.size() && n < 10000; ++n) {
    Ls* kids = nullptr;
    alChildDecls(store, pending[n], 0, &kids);
    for (int i = 1; i <= lsSize(kids); ++i) {
      auto* child = static_cast<DeclEntity*>(lsGet(kids, i));
      std::int16_t kind = 29;
      alDeclKind(store, child, &kind);
      if (kind == 18 || kind == 19) lsInsert(list, LS_LAST, child);
      if (kind == 21) pending.push_back(child);
    }
    alListFree(store, kids);
  }
  return dec_ErrSet(0, nullptr);
}

int dec_BuildFromGenTable(Ls* types, std::unordered_map<int, DeclEntity*>* table) {
  if (!table) return dec_ErrSet(0, nullptr);
  table->clear();
  for (int i = 1; i <= lsSize(types); ++i) {
    auto* type = static_cast<DeclEntity*>(lsGet(types, i));
    if (const DeclEntity* origin = alInstanceCopyOf(decStore(), type)) table->emplace(origin->id, type);
  }
  return dec_ErrSet(0, nullptr);
}

int dec_CopiedEntitiesCollect(Ls* copies) {
  for (int i = 1; i <= lsSize(copies); ++i) decAddDeclaredEntity(static_cast<DeclEntity*>(lsGet(copies, i)));
  return dec_ErrSet(0, nullptr);
}

}  // namespace ada
