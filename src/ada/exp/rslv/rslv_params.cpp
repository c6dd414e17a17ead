// Parameter associations of calls: the profile check that decides whether a
// candidate can accept a list of actuals, and the resolution that binds the
// actuals to the chosen candidate's formals, resolves them, records the
// call's references and builds its resolved record.
#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace ada {
namespace {

constexpr const char* kTag = "rslvParams";
// The relation recorded for a named association's formal name, referring to the formal's
// declaration.
constexpr int kRelAssociation = 139;
// These error codes carry different texts: the joined actuals for 109 and 110, the formal name for
// 111, the actual's text for 112, and the missing formal's name for 113.
constexpr int kRslvTooManyParams = 109;
constexpr int kRslvParamsNotValid = 110;
constexpr int kRslvNoParamNamed = 111;
constexpr int kRslvInvalidOut = 112;
constexpr int kRslvParamMissing = 113;

using Profile = std::vector<AsymProfileEntry>;

// One formal of a profile as the binding sees it.
struct Formal {
  const char* name = nullptr;
  DeclEntity* decl = nullptr;
  // Modes 3 and 4 demand an assignable actual and make its references set references. Any other
  // mode does neither.
  std::uint16_t mode = 1;
  DeclEntity* type = nullptr;
  int hasDefault = 0;
  // When nonzero, an actual that matches only the formal's base type is also accepted.
  int base = 0;
};


// How an association binds: positional, named with its simple name, or of a
// shape no parameter association has.
struct Binding {
  enum Shape { Positional, Named, Malformed } shape = Malformed;
  RslvName* formalName = nullptr;  // the simple name of a named actual
  RslvExpr* actual = nullptr;
};

Binding bindingOf(const RslvCmponAsc* association) {
  Binding b;
  // Associations other than kind 1 stay Malformed and carry no actual.
  if (!association || association->kind != 1) return b;
  b.actual = static_cast<RslvExpr*>(association->second);
  auto* choices = static_cast<Ls*>(association->first);
  // An association without choices is positional.
  if (!choices) {
    b.shape = Binding::Positional;
    return b;
  }
  // Exactly one choice is allowed: a kind-1 expression naming a simple name with text. Anything
  // else, such as two choices like A | B, is Malformed.
  if (lsSize(choices) != 1) return b;
  auto* choice = static_cast<RslvChoice*>(lsGet(choices, 1));
  if (!choice || choice->kind != 1) return b;
  auto* expr = static_cast<RslvExpr*>(choice->first);
  if (!expr || expr->kind != RSLV_EXPR_NAME) return b;
  auto* name = static_cast<RslvName*>(expr->operand);
  if (!name || name->kind != RSLV_NAME_SIMPLE || !name->text) return b;
  b.shape = Binding::Named;
  b.formalName = name;
  return b;
}

int actualCount(const ExpAggregate* actuals) {
  return actuals && actuals->associations ? lsSize(actuals->associations) : 0;
}

const RslvCmponAsc* associationAt(const ExpAggregate* actuals, int position) {
  // This is only called for positions 1..actualCount, and that count is 0 when actuals is null, so
  // actuals is non-null here.
  return static_cast<const RslvCmponAsc*>(lsGet(actuals->associations, position));
}

bool formalAt(const Profile* profile, int position, Formal* out) {
  if (asymParamAtPosition(profile, position, nullptr, &out->decl, &out->mode, &out->type, &out->hasDefault,
                          &out->base) != 0) {
    asymErrClear();
    return false;
  }
  // The name points into the profile entry at index position-1, so it is valid only while the
  // profile lives.
  out->name = (*profile)[static_cast<std::size_t>(position - 1)].name.c_str();
  return true;
}

// The formal of that name; false (ASYM error cleared) when there is none.
bool formalNamed(const Profile* profile, const char* name, Formal* out) {
  if (asymParamByName(profile, name, &out->decl, &out->mode, &out->type, &out->hasDefault, &out->base) != 0) {
    asymErrClear();
    return false;
  }
  out->name = name;
  return true;
}

int profileSize(const Profile* profile) { return profile ? static_cast<int>(profile->size()) : 0; }

// The first formal without a default that no actual is associated with.
const AsymProfileEntry* missingFormal(const Profile* profile, const RslvUsedNames& used) {
  // Formals are scanned in profile order, so the first missing one is the one reported.
  for (int i = 0; i < profileSize(profile); ++i) {
    const AsymProfileEntry& p = (*profile)[static_cast<std::size_t>(i)];
    if (!p.hasDefault && !used.contains(p.name.c_str())) return &p;
  }
  return nullptr;
}

// Binds the actuals of one call to the formals in order: positional ones
// take the formal at their position and may not follow a named one; named
// ones take the formal of that name, which no other actual may have taken.
class Binder {
 public:
  enum Result { Bound, Invalid, UnknownName };

  explicit Binder(const Profile* profile) : profile_(profile) {}

  Result bind(const Binding& b, int position, Formal* formal) {
    switch (b.shape) {
      case Binding::Malformed: return Invalid;
      case Binding::Named:
        // A second actual naming the same formal is Invalid. The name is recorded before the
        // lookup, so even an unknown name counts as used.
        if (used_.contains(b.formalName->text)) return Invalid;
        used_.add(b.formalName->text);
        namedSeen_ = true;
        return formalNamed(profile_, b.formalName->text, formal) ? Bound : UnknownName;
      case Binding::Positional:
        // A positional actual after a named one is Invalid, and so is one beyond the profile.
        if (namedSeen_ || !formalAt(profile_, position, formal)) return Invalid;
        // Recording the positional formal rejects a later named actual for it. With A as the first
        // formal, f(1, A => 2) is Invalid.
        used_.add(formal->name);
        return Bound;
    }
    return Invalid;
  }
  // The first formal without a default that no actual has taken, or null.
  const AsymProfileEntry* missing() const { return missingFormal(profile_, used_); }

 private:
  const Profile* profile_;
  RslvUsedNames used_;
  bool namedSeen_ = false;
};

bool isStringLiteral(const RslvExpr* expr) {
  if (!expr || expr->kind != RSLV_EXPR_NAME) return false;
  auto* name = static_cast<const RslvName*>(expr->operand);
  return name && name->kind == RSLV_NAME_STRING;
}

bool isOneDimensionalArray(DeclEntity* type) {
  DeclEntity* base = rslv_BaseType(type);
  if (rslv_TypeKind(base) != kRslvTypeArray) return false;
  Ls* indexes = nullptr;
  alIndexBaseType(rslvStore(), base, &indexes);
  const bool one = indexes && lsSize(indexes) == 1;
  alListFree(rslvStore(), indexes);
  return one;
}

bool actualFits(RslvExpr* actual, const Formal& formal) {
  // A string literal only needs a one-dimensional array formal.
  if (isStringLiteral(actual)) return isOneDimensionalArray(formal.type);
  // A formal of an access-to-subprogram type also accepts an actual that designates a matching
  // subprogram.
  if (rslv_IsAccessToSubprogram(formal.type)) {
    return rslv_DesignatesSubprogram(actual, formal.type) || rslv_ExprMatchesType(actual, formal.type);
  }
  if (rslv_ExprMatchesType(actual, formal.type)) return true;
  return formal.base && rslv_ExprMatchesBaseType(actual, formal.type);
}

// Out and in out actuals must denote something that can be assigned.
bool assignable(const RslvResolved* r) {
  // A record with a null entity is not assignable. A component handle is enough. Otherwise the
  // entity must be a function or a variable.
  if (!r || asymHandleIsNull(r->entity)) return false;
  if (!asymHandleIsNull(r->component)) return true;
  DeclEntity* decl = asymHandleDecl(r->entity);
  std::int16_t kind = 29;
  alDeclKind(rslvStore(), decl, &kind);
  return kind == kRslvDeclFunction || alIsVariable(rslvStore(), decl);
}

// An out or in out actual's references become set references: set-and-use
// for in out; through ".all" the designated object is set partly.
void markSet(RslvExpr* actual, std::uint16_t mode) {
  // actual->resolved is non-null here, because rslvResolveParams calls this only after assignable
  // accepted that record.
  const RslvResolved* r = actual->resolved;
  Ls* refs = r->references;
  if (!refs || lsSize(refs) == 0) return;
  // Only components and variables are marked. A function entity passes assignable but is skipped
  // here.
  const bool direct = !asymHandleIsNull(r->component) || alIsVariable(rslvStore(), asymHandleDecl(r->entity));
  if (!direct) return;
  // A dereferencing actual turns its last reference into a partial use.
  if (rslv_TextIsDereference(actual->text)) {
    if (auto* last = static_cast<DeclRef**>(lsGet(refs, lsSize(refs))); last && *last)
      (*last)->relation = DR_USE_PARTIAL;
  }
  // The second argument is 1 only for mode 3.
  decSetRefsMark(refs, mode == 3 ? 1 : 0, 0);
}

void resolveActual(RslvExpr* actual, const Formal& formal) {
  bool done = false;
  // For an access-to-subprogram formal, the target check is tried first. Ordinary resolution to
  // the formal type runs only if that check does not succeed.
  if (rslv_IsAccessToSubprogram(formal.type)) done = rslv_TargetExprCheck(actual, formal.type) != 0;
  if (!done && formal.type) rslvResolveExprToType(actual, formal.type);
  // An actual that is still unresolved is forced to the formal's type, which may be null.
  if (!actual->resolved) rslvExprTypeForce(actual, formal.type);
}

int failWithActuals(int code, const ExpAggregate* actuals) {
  char* text = rslvTextJoinAggr(actuals);
  rslv_ErrSet(code, text);
  rslv_TextFree(text, "rslvTextJoinAggr");
  // The function returns code itself rather than what rslv_ErrSet returns.
  return code;
}

}  // namespace

// Reports 0 or 1 and sets no error. Binding stops at the first actual that fails to bind or to
// fit.
int rslvCheckParams(const ASYMHandle& candidate, ExpAggregate* actuals) {
  const Profile* profile = asymParamList(candidate);
  const int count = actualCount(actuals);
  if (count > profileSize(profile)) return 0;
  Binder binder(profile);
  for (int i = 1; i <= count; ++i) {
    Binding b = bindingOf(associationAt(actuals, i));
    Formal formal;
    if (binder.bind(b, i, &formal) != Binder::Bound || !actualFits(b.actual, formal)) return 0;
  }
  return binder.missing() ? 0 : 1;
}

int rslvResolveParams(RslvName* call, ExpAggregate* actuals, int dispatching, RslvResolved** out) {
  if (out) *out = nullptr;
  if (!call || !call->resolved) return rslv_ErrSet(RSLV_NOT_RESOLVED, call ? call->text : "");
  const ASYMHandle callee = call->resolved->entity;
  void* associated = nullptr;
  std::int16_t kind = 29;
  alDeclKind(rslvStore(), asymHandleDecl(callee), &kind);
  // For a function, its associated entity is fetched here and referenced after the call reference.
  if (kind == kRslvDeclFunction) asymSubprogramExtra(callee, &associated);

  const Profile* profile = asymParamList(callee);
  const int count = actualCount(actuals);
  if (count > profileSize(profile)) return failWithActuals(kRslvTooManyParams, actuals);

  Binder binder(profile);
  for (int i = 1; i <= count; ++i) {
    Binding b = bindingOf(associationAt(actuals, i));
    Formal formal;
    switch (binder.bind(b, i, &formal)) {
      case Binder::Invalid: return failWithActuals(kRslvParamsNotValid, actuals);
      // An unknown formal name is reported with that name's text.
      case Binder::UnknownName: return rslv_ErrSet(kRslvNoParamNamed, b.formalName->text);
      case Binder::Bound: break;
    }
    if (b.shape == Binding::Named) {
      // A named actual records a reference from the formal name's position to the formal's
      // declaration.
      decRefAdd(call->scope, formal.decl, b.formalName->line, b.formalName->column, kRelAssociation, nullptr);
    }
    // The actual is resolved before the mode check, so assignable and markSet see its record.
    resolveActual(b.actual, formal);
    if (formal.mode == 3 || formal.mode == 4) {
      if (!assignable(b.actual->resolved)) return rslv_ErrSet(kRslvInvalidOut, b.actual->text);
      markSet(b.actual, formal.mode);
    }
    if (formal.decl && b.actual->resolved) {
      decLinkParamRefsAdd(asymHandleDecl(call->scope), formal.decl, b.actual->resolved->references, call->line,
                          call->column);
    }
  }
  if (const AsymProfileEntry* missing = binder.missing()) {
    return rslv_ErrSet(kRslvParamMissing, missing->name.c_str());
  }

  decCallRefAdd(call->scope, callee, 0, call->line, call->column, dispatching ? 1 : 0, rslv_TextPrefix(call->text),
                nullptr);
  if (associated) {
    decRefAdd(call->scope, static_cast<DeclEntity*>(associated), call->line, call->column, kRslvRelUse, nullptr);
  }
  // The record is built even when out is null, and is then freed.
  RslvResolved* record = rslvCreateResolvedFromCallWithParams(call, actuals);
  if (out) {
    *out = record;
  } else {
    rslvFreeResolved(record);
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

RslvResolved* rslvCreateResolvedFromCallWithParams(RslvName* call, ExpAggregate* actuals) {
  const RslvResolved* named = call ? call->resolved : nullptr;
  if (!named) return nullptr;
  // Without a static value, the record carries class 4 and value 0.
  std::int16_t valueClass = 4;
  double value = 0.0;
  std::int16_t kind = 29;
  alDeclKind(rslvStore(), asymHandleDecl(named->entity), &kind);
  char* op = rslv_OperatorOf(call->text);
  // The kind-1 actuals that carry a resolution, in order.
  std::vector<RslvExpr*> operands;
  for (int i = 1; i <= actualCount(actuals); ++i) {
    const RslvCmponAsc* a = associationAt(actuals, i);
    auto* e = static_cast<RslvExpr*>(a && a->kind == 1 ? a->second : nullptr);
    if (e && e->resolved) operands.push_back(e);
  }
  if (kind == kRslvDeclFunction) {
    void* associated = nullptr;
    asymSubprogramExtra(named->entity, &associated);
    if (associated) {
      // A function with an associated entity yields class 2 with value 1.
      valueClass = 2;
      value = 1.0;
    } else if (op && actualCount(actuals) == static_cast<int>(operands.size())) {
      int error = 0;
      if (operands.size() == 2) {
        if (RslvBinaryEvaluator eval = rslvBinaryEvaluatorFor(op))
          eval(operands[0], operands[1], &valueClass, &value, &error);
      } else if (operands.size() == 1) {
        if (RslvUnaryEvaluator eval = rslvUnaryEvaluatorFor(op)) eval(operands[0], &valueClass, &value, &error);
      }
    }
  }
  Ls* refs = rslvHandleListCopy(named->references);
  // Operand references are added only for operator calls.
  if (op) {
    for (RslvExpr* e : operands) {
      Ls* more = e->resolved->references;
      for (int i = 1; more && i <= lsSize(more); ++i) rslvCellListAppend(refs, rslvCellGet(more, i));
    }
  }
  rslv_TextFree(op, "rslv_OperatorOf");
  RslvResolved* record = rslvCreateResolved(named->type, named->entity, ASYMHandle{}, refs, nullptr, valueClass, value);
  lsDestroy(refs);
  return record;
}

int rslvResolveNameFromCall(const RslvName* name, const RslvSubprogram* candidate, RslvName** out) {
  RslvResolved* r =
      rslvCreateResolved(candidate->resultType, candidate->handle, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  *out = rslvCreateNameResolved(rslv_TextCopy(name->text, kTag), name->scope, name->line, name->column, r);
  return 0;
}

void rslv_CallServicesInstall() {
  // Only the two parameter services are replaced. The other services are copied back unchanged.
  RslvServices services = rslvServices();
  services.checkParams = rslvCheckParams;
  services.resolveParams = rslvResolveParams;
  rslvServicesSet(services);
}

}  // namespace ada
