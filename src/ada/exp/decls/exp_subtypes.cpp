/*
 * Semantic actions for subtype indications, subtype declarations, index subtype definitions, the
 * end of a type declaration, the start of a private part and the defaults of generic formal
 * subprograms. A subtype indication takes over a resolved mark and an optional constraint, binds a
 * mark that names no type to an unknown entity, classifies the mark's type through
 * subConstraintClass, and lets subConstraintCheck keep or drop the constraint before building an
 * RslvSubtyInd. expSubtyD declares the subtype symbol first, and expSubtyIndTyMk later consumes
 * that indication to record the mark, relations and type link. Every public action clears the
 * error state first and ends through exp_ErrSet or exp_ServiceFailed.
 */
#include "ada/exp/decls/exp_subtypes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_aggr.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// kSubNotTypeMark through kSubRelUse are codes reported through exp_ErrSet or passed as a
// reference relation. kSubUnknownClass and kSubAccessClass are compared with alTypeKind results.
// The last two are alDeclKind values.
constexpr int kSubNotTypeMark = 117;
constexpr int kSubNoType = 143;
constexpr int kSubAbstract = 170;
constexpr int kSubNotFormalSubprogram = 124;
constexpr int kSubNotCompatible = 165;
constexpr int kSubAttrNotValid = 104;
constexpr int kSubUnknownClass = 22;
constexpr int kSubAccessClass = 8;
constexpr int kSubRelUse = 161;
constexpr int kSubAlKindProcedure = 23;
constexpr int kSubAlKindFunction = 24;

// These deleters let unique_ptr pass each taken-over node to its own free function, so every early
// return frees the mark, constraint, list or indication. release() hands ownership on.
struct SubNameFree {
  void operator()(RslvName* name) const { rslvFreeName(name); }
};
struct SubConstrtFree {
  void operator()(RslvConstrt* constraint) const { rslvFreeConstrt(constraint); }
};
struct SubListFree {
  void operator()(Ls* list) const { lsDestroy(list); }
};
struct SubIndFree {
  void operator()(RslvSubtyInd* indication) const { rslvFreeSubtyInd(indication); }
};
using SubName = std::unique_ptr<RslvName, SubNameFree>;
using SubConstrt = std::unique_ptr<RslvConstrt, SubConstrtFree>;
using SubList = std::unique_ptr<Ls, SubListFree>;
using SubInd = std::unique_ptr<RslvSubtyInd, SubIndFree>;

// Returns empty text for a null name or null text, so error messages and memString get a string in
// those cases.
const char* subText(const RslvName* name) { return name && name->text ? name->text : ""; }

// A mark that names no type stands for the unknown entity of its text, with
// a Use reference at the mark.
int subUnknownMarkBind(RslvName* mark) {
  ASYMHandle unknown;
  if (decUnknownEntity(mark->scope, ASYMHandle{}, memString(subText(mark), "expSubtyIndTyMkConstrt"), &unknown) !=
      0) {
    decErrClear();
    return exp_ServiceFailed();
  }
  DeclRef* ref = nullptr;
  decRefAdd(mark->scope, unknown.decl, mark->line, mark->column, kSubRelUse, &ref);
  DeclEntity* type = nullptr;
  if (alTypeOf(expStore(), unknown.decl, &type) != 0) return exp_ServiceFailed();
  // The mark now counts as resolved, carrying the unknown entity's type and the Use reference,
  // which the caller reads through resolved->type.
  rslvMakeNameResolved(mark, rslvCreateResolved(type, unknown, ASYMHandle{}, nullptr, ref, 4, 0.0));
  return 0;
}

// The class that decides which constraint a mark's type takes: that of its
// base type or, for an access type, of the designated type's base type (22
// when the walk meets an unknown type). -1 when a query fails.
int subConstraintClass(DeclEntity* type, bool* access) {
  ALStore* store = expStore();
  DeclEntity* base = nullptr;
  std::int16_t cls = kSubUnknownClass;
  // A null base means the type has no separate base type, so the type itself is classified.
  if (alBaseType(store, type, &base) != 0 || alTypeKind(store, base ? base : type, &cls) != 0) return -1;
  *access = cls == kSubAccessClass;
  DeclEntity* t = base ? base : type;
  // This follows access-to-access chains through full type marks, at most 64 steps. A designated
  // type without a full mark yields the unknown class.
  for (int guard = 0; cls == kSubAccessClass && guard < 64; ++guard) {
    DeclEntity* designated = nullptr;
    DeclEntity* designatedType = nullptr;
    DeclEntity* full = nullptr;
    if (alDeclTypeAlias(store, t, &designated) != 0 || alTypeOf(store, designated, &designatedType) != 0 ||
        alFullTypeMarkOf(store, designatedType, &full) != 0) {
      return -1;
    }
    if (!full) return kSubUnknownClass;
    t = full;
    if (alTypeKind(store, t, &cls) != 0) return -1;
  }
  // The returned class is the kind of t's designated base type, queried for non-access types too.
  // *access reflects only the first kind.
  DeclEntity* designatedBase = nullptr;
  if (alDesignatedBaseType(store, t, &designatedBase) != 0) return -1;
  if (!designatedBase) return kSubUnknownClass;
  if (alTypeKind(store, designatedBase, &cls) != 0) return -1;
  return cls;
}

// A failed range check: 101 and 103 are consumed, 105 is reported; any
// other resolver error fails the action.
int subRangeFailure() {
  int code = rslvErrGet();
  if (code == RSLV_NOT_REQUIRED_TYPE || code == RSLV_NOT_RESOLVED) {
    rslvErrClear();
    return 0;
  }
  // A visibility error is turned into the action's reported code. The caller still builds the
  // indication.
  if (code == RSLV_NOT_VISIBLE) return exp_ErrFromRslv();
  rslvErrClear();
  return exp_ServiceFailed();
}

// For kinds 2 and 3 the range sits inside the floating- or fixed-point part. For any other kind,
// the part is the range itself.
RslvRng* subAccuracyRange(const RslvConstrt* constraint) {
  if (constraint->kind == 2) return static_cast<RslvFltgPointC*>(constraint->part)->range;
  if (constraint->kind == 3) return static_cast<RslvFixedPointC*>(constraint->part)->range;
  return static_cast<RslvRng*>(constraint->part);
}

// Checks the constraint against the mark's type. *keep says whether the
// constraint stays; *discriminants receives the records of a checked
// discriminant constraint. Returns the action's code (0, a reported code, or
// 187 which ends the action).
int subConstraintCheck(DeclEntity* type, RslvConstrt* constraint, bool* keep, SubList* discriminants) {
  *keep = false;
  bool access = false;
  int cls = subConstraintClass(type, &access);
  if (cls < 0) return exp_ServiceFailed();
  const int kind = constraint->kind;
  // An access mark keeps only a kind 4 constraint, which is then judged by the designated type's
  // class.
  if (access && kind != 4) return 0;
  // A constraint without a range is kept as is. Otherwise the range is resolved to the type, and a
  // failed resolution leaves *keep false so the caller drops the constraint.
  auto rangeCheck = [&](RslvRng* range) {
    if (!range) {
      *keep = true;
      return 0;
    }
    if (rslvRangeToType(range, type) == RSLV_OK) {
      *keep = true;
      return 0;
    }
    return subRangeFailure();
  };
  // Each class accepts certain constraint kinds. For example, class 4 with kind 2 checks the range
  // inside the part, while class 4 with kind 3 returns 0 with *keep false and the constraint is
  // dropped.
  switch (cls) {
    case 2: case 3: case 14: case 17:
      return kind == 1 ? rangeCheck(subAccuracyRange(constraint)) : 0;
    case 4: case 16:
      return kind == 1 || kind == 2 ? rangeCheck(subAccuracyRange(constraint)) : 0;
    case 5: case 15:
      return kind == 1 || kind == 3 ? rangeCheck(subAccuracyRange(constraint)) : 0;
    case 6: {
      if (kind != 4) return 0;
      DeclEntity* base = nullptr;
      alBaseType(expStore(), type, &base);
      if (rslvResolveIndexConstraintToType(static_cast<ExpAggregate*>(constraint->part), base ? base : type) !=
          RSLV_OK) {
        return exp_ErrFromRslv();
      }
      *keep = true;
      return 0;
    }
    case 7: case 10: case 11: case 12: case 13: case 22: {
      if (kind != 4) return 0;
      DeclEntity* base = nullptr;
      alBaseType(expStore(), type, &base);
      // The records list is moved out only on success. On failure it is destroyed when the
      // function returns.
      SubList records(exp_DiscrimRecords(base ? base : type));
      if (rslvResolveDiscrimConstraintToType(static_cast<ExpAggregate*>(constraint->part), records.get()) !=
          RSLV_OK) {
        return exp_ErrFromRslv();
      }
      *discriminants = std::move(records);
      *keep = true;
      return 0;
    }
    default: return 0;
  }
}

}  // namespace

int expSubtyIndTyMkConstrt(int notNull, void* typeMark, void* constraintNode, void** out) {
  // Clearing *out first leaves it null on every early return.
  if (out) *out = nullptr;
  expErrClear();
  SubName mark(static_cast<RslvName*>(typeMark));
  SubConstrt constraint(static_cast<RslvConstrt*>(constraintNode));
  // A null mark succeeds with no node, and the constraint is freed.
  if (!mark) return exp_ErrSet(EXP_OK, "");
  if (!rslvNameIsResolved(mark.get())) return exp_ErrSet(kSubNotTypeMark, subText(mark.get()));
  if (!rslvNameIsTypeMark(mark->resolved)) {
    if (int st = subUnknownMarkBind(mark.get())) return st;
  }
  // The mark's type is preferred. Without it, the resolved entity itself is used.
  DeclEntity* type = mark->resolved->type ? mark->resolved->type : mark->resolved->entity.decl;
  SubList discriminants;
  int code = EXP_OK;
  if (type && constraint) {
    bool keep = false;
    code = subConstraintCheck(type, constraint.get(), &keep, &discriminants);
    // Only a service failure ends the action here. A reported code still builds the indication and
    // is returned at the end.
    if (code == EXP_SERVICE_FAILED) return code;
    // A constraint that does not fit the mark's type is dropped: the
    // indication is the mark alone.
    if (!keep) constraint.reset();
  } else {
    constraint.reset();
  }
  // The indication takes the mark, the kept constraint and the discriminant records. With no out
  // pointer it is freed at once.
  RslvSubtyInd* indication =
      rslvCreateSubtyIndTyMkConstrt(mark.release(), notNull, constraint.release(), discriminants.release());
  if (out) {
    *out = indication;
  } else {
    rslvFreeSubtyInd(indication);
  }
  return code == EXP_OK ? exp_ErrSet(EXP_OK, "") : code;
}

int expSubtyD(ASYMHandle region, ExpToken name, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  expErrClear();
  ALStore* store = expStore();
  DeclEntity* decl = nullptr;
  // This creates the subtype declaration, then links its origin at the name's position before
  // adding the symbol.
  if (acSubtype(store, region.decl, name.text, &decl) != 0 || !decl) return exp_ServiceFailed();
  if (acRefOriginLink(store, decl, name.line, static_cast<std::uint16_t>(name.column)) != 0) return exp_ServiceFailed();
  ASYMHandle h;
  if (asymAddSymbol(region, name.text, decl, decl, ASYM_TYPE, &h) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  decAddDeclaredEntity(decl);
  if (out) *out = h;
  return exp_ErrSet(EXP_OK, "");
}

int expSubtyIndTyMk(ASYMHandle, ASYMHandle subtype, void* indicationNode) {
  expErrClear();
  SubInd indication(static_cast<RslvSubtyInd*>(indicationNode));
  // A null indication or a null subtype handle succeeds. The indication is freed by its owner
  // pointer.
  if (!indication || asymHandleIsNull(subtype)) return exp_ErrSet(EXP_OK, "");
  ALStore* store = expStore();
  DeclEntity* mark = indication->typeMark.decl;
  const int line = indication->line;
  const auto column = static_cast<std::uint16_t>(indication->column);
  if (acSubtypeMark(store, subtype.decl, indication->text, mark, line, column) != 0) return exp_ServiceFailed();
  if (indication->constraint) {
    // The constraint's expressions record their references now.
    std::intptr_t value = 0;
    decConstraintResolve(indication->constraint, indication->list, &value);
  }
  // The typed relation and, for a tagged mark, the class-wide type are recorded at the
  // indication's position.
  if (acTypedRelAdd(store, subtype.decl, mark, line, column) != 0) return exp_ServiceFailed();
  if (alIsTagged(store, mark)) decCreateClassType(subtype, line, column, nullptr, nullptr);
  // The subtype symbol is linked to the mark's handle.
  if (asymSubtypeLink(subtype, indication->typeMark) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  return exp_ErrSet(EXP_OK, "");
}

int expIdxSubtyDef(void* nameNode, void** out) {
  if (out) *out = nullptr;
  expErrClear();
  SubName name(static_cast<RslvName*>(nameNode));
  if (!name) return exp_ErrSet(EXP_OK, "");
  // An unresolved name is reported as not visible. A resolved non-mark is reported with code 117.
  if (!name->resolved) return exp_ErrSet(EXP_NOT_VISIBLE, subText(name.get()));
  if (!rslvNameIsTypeMark(name->resolved)) return exp_ErrSet(kSubNotTypeMark, subText(name.get()));
  ALStore* store = expStore();
  DeclEntity* type = name->resolved->type;
  // Without a type on the resolution, the entity's type is queried.
  if (!type && alTypeOf(store, name->resolved->entity.decl, &type) != 0) return exp_ServiceFailed();
  if (!type) return exp_ErrSet(kSubNoType, subText(name.get()));
  if (alIsAbstract(store, type)) return exp_ErrSet(kSubAbstract, subText(name.get()));
  DeclEntity* base = nullptr;
  std::int16_t cls = kSubUnknownClass;
  if (alBaseType(store, type, &base) != 0 || alTypeKind(store, base ? base : type, &cls) != 0) {
    return exp_ServiceFailed();
  }
  // Only the classes that take a plain range constraint in subConstraintCheck are accepted.
  if (cls != 2 && cls != 3 && cls != 14 && cls != 17) return exp_ErrSet(kSubNotTypeMark, subText(name.get()));
  const char* old = subText(name.get());
  // The extra 5 bytes cover two spaces, "<>" and the terminator. For example, "Index" needs 5+5+5
  // = 15 bytes for "Index range <>".
  const std::size_t size = std::strlen(old) + std::strlen("range") + 5;
  auto* text = static_cast<char*>(memAlloc(size, "expIdxSubtyDef"));
  std::snprintf(text, size, "%s %s <>", old, "range");
  // The name owns its text, so the old text is freed before the new one replaces it.
  memFree(name->text, "expIdxSubtyDef");
  name->text = text;
  if (out) *out = name.release();
  return exp_ErrSet(EXP_OK, "");
}

int expTypeDeclEnd() {
  // Pending discriminant symbols are cleared once a type declaration ends.
  asymPendingDiscrimsClear();
  return 0;
}

int expPrivatePartBegin(ASYMHandle region) {
  expErrClear();
  // Flag 11 set to 1 on the region's declaration marks its private part.
  if (acDeclFlag11Set(expStore(), region.decl, 1) != 0) return exp_ServiceFailed();
  return exp_ErrSet(EXP_OK, "");
}

namespace {

// The region must be a generic formal procedure or function.
int subFormalCheck(const ASYMHandle& region) {
  // The kind keeps 29 only if alDeclKind leaves it unset. Any kind other than 23 or 24 is
  // rejected.
  std::int16_t kind = 29;
  if (alDeclKind(expStore(), region.decl, &kind) != 0) return exp_ServiceFailed();
  if (kind != kSubAlKindProcedure && kind != kSubAlKindFunction) return exp_ErrSet(kSubNotFormalSubprogram, "");
  return 0;
}

// The form and optional default subprogram are stored on the formal: 1 for none or a name, 3 for a
// box.
int subFormalDefault(const ASYMHandle& region, int form, DeclEntity* subprogram) {
  if (acGenericFormalSet(expStore(), region.decl, form, subprogram) != 0) return exp_ServiceFailed();
  return exp_ErrSet(EXP_OK, "");
}

}  // namespace

int expGenFormalSubprogDefaultNone(ASYMHandle region) {
  expErrClear();
  if (int st = subFormalCheck(region)) return st;
  return subFormalDefault(region, 1, nullptr);
}

int expGenFormalSubprogDefaultBox(ASYMHandle region) {
  expErrClear();
  if (int st = subFormalCheck(region)) return st;
  return subFormalDefault(region, 3, nullptr);
}

int expGenFormalSubprogDefaultName(ASYMHandle region, void* nameNode) {
  expErrClear();
  SubName name(static_cast<RslvName*>(nameNode));
  if (int st = subFormalCheck(region)) return st;
  // A null name is treated like no default.
  if (!name) return subFormalDefault(region, 1, nullptr);
  if (name->kind == RSLV_NAME_ATTRIBUTE) {
    DeclEntity* type = nullptr;
    // An attribute default must be a scalar function attribute. Adaatt code 104 becomes 165, and
    // any other failure fails the action.
    if (adaatt_ScalarFunctionAttr(static_cast<RslvAttr*>(name->first), region, &type) != 0) {
      int code = adaattErrGet();
      adaattErrClear();
      return code == kSubAttrNotValid ? exp_ErrSet(kSubNotCompatible, subText(name.get())) : exp_ServiceFailed();
    }
    return subFormalDefault(region, 1, nullptr);
  }
  // The name is matched against the formal's profile. A failed match or an unresolved name is
  // reported as not visible, and the matched entity becomes the default.
  if (rslvRenamedSubprogramMatch(name.get(), region) != RSLV_OK || !name->resolved) {
    rslvErrClear();
    return exp_ErrSet(EXP_NOT_VISIBLE, subText(name.get()));
  }
  return subFormalDefault(region, 1, name->resolved->entity.decl);
}

}  // namespace ada
