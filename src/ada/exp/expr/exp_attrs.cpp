// Attribute names: prefix'designator evaluated statically where the
// attribute evaluator can, T'Class with the class-wide type it may have to
// create, 'Access of a subprogram, and attributes with arguments.
#include "ada/exp/expr/exp_attrs.h"

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

constexpr int kAttrUseRelation = 161;

// Case-insensitive comparison of the designator text; false when the attribute, its designator or
// the designator text is missing, so a null attribute never matches.
bool attrDesignatorIs(const RslvAttr* attribute, const char* text) {
  return attribute && attribute->designator && attribute->designator->text &&
         strICmp(attribute->designator->text, text) == 0;
}

const char* attrTextOrEmpty(const char* text) { return text ? text : ""; }

// The EXP code of an attribute evaluator's failure and whether the failure
// names the attribute (its text is the subject). 0 for a code without a
// translation of its own.
struct AttrFailure {
  // 0 means "no translation of its own"; attrFail and exp_NameIdxedCmponAttr test for it.
  int code = 0;
  bool withText = false;
};
// Only the two prefix-related failures take the attribute text as subject; the rest report with an
// empty subject.
AttrFailure attrFailureOf(int evaluatorCode) {
  switch (evaluatorCode) {
    case ADAATT_BAD_PREFIX: return {147, true};
    case ADAATT_UNKNOWN: return {144, true};
    case ADAATT_NO_STANDARD: return {EXP_NO_STANDARD, false};
    case ADAATT_NO_ADDRESS:
    case ADAATT_NO_BIT_ORDER: return {149, false};
    case ADAATT_NO_BOOLEAN: return {141, false};
    case ADAATT_NO_STRING: return {150, false};
    case ADAATT_NO_TASK_ID:
    case ADAATT_NO_EXCEPTION_ID: return {177, false};
    case ADAATT_NO_TAG: return {178, false};
    case 118: return {179, false};  // wide_string missing
    default: return {};
  }
}

// The attribute is of no further use: a translated evaluator failure clears
// the evaluator's error; any other keeps it for the report and gives 187.
int attrFail(int evaluatorCode, const char* attributeText) {
  // An untranslated code sets the service failure and deliberately leaves the evaluator's error in
  // place, so the underlying report survives.
  AttrFailure failure = attrFailureOf(evaluatorCode);
  if (failure.code == 0) return exp_ErrSet(EXP_SERVICE_FAILED, "");
  adaattErrClear();
  return exp_ErrSet(failure.code, failure.withText ? attrTextOrEmpty(attributeText) : "");
}

// T'Class.
int attrClassName(RslvAttr* attribute, RslvName** out) {
  ALStore* store = rslvStore();
  RslvName* prefix = attribute->prefix;
  // The prefix may need its class-wide type created before the evaluator is asked, or the first
  // try would fail for a private type declared in this region.
  exp_ClassTypeEnsure(prefix);
  ASYMHandle classWide;
  DeclEntity* attributeDecl = nullptr;
  int status = adaattClass(attribute, &classWide, &attributeDecl);
  if (status != 0) {
    const RslvResolved* r = prefix ? prefix->resolved : nullptr;
    // Without a resolved type-mark prefix there is nothing to build a class-wide type for, so the
    // failure is final: 147 with the attribute text, and the attribute is freed.
    if (!r || !rslvNameIsTypeMark(r) || asymHandleIsNull(r->entity)) {
      adaattErrClear();
      exp_ErrSet(147, attrTextOrEmpty(attribute->text));
      rslvFreeAttr(attribute);
      return 147;
    }
    // An incomplete type whose full view is not declared yet gets its
    // class-wide type now.
    DeclEntity* incomplete = r->type ? r->type : r->entity.decl;
    DeclEntity* other = nullptr;
    alOtherView(store, incomplete, &other);
    // Only an incomplete type with no other view gets the retry, and only once: its class-wide
    // type is created, the evaluator's error cleared, and adaattClass asked again.
    if (alIsIncompleteType(store, incomplete) && !other) {
      decCreateClassType(r->entity, prefix->line, prefix->column, nullptr, nullptr);
      adaattErrClear();
      status = adaattClass(attribute, &classWide, &attributeDecl);
    }
  }
  // Reached after a failed retry or a failure that did not qualify for one; exp_ErrGet returns the
  // code set here.
  if (status != 0) {
    if (status == ADAATT_BAD_PREFIX) {
      adaattErrClear();
      exp_ErrSet(147, attrTextOrEmpty(attribute->text));
    } else {
      exp_ErrSet(EXP_SERVICE_FAILED, "");
    }
    rslvFreeAttr(attribute);
    return exp_ErrGet();
  }
  DeclEntity* type = nullptr;
  if (alTypeOf(store, classWide.decl, &type) != 0) {
    rslvFreeAttr(attribute);
    return exp_ErrSet(EXP_SERVICE_FAILED, "");
  }
  const RslvAttrDsg* designator = attribute->designator;
  const int line = designator ? designator->line : 0;
  const int column = designator ? designator->column : 0;
  // Three records follow in order: a use of the attribute's declaration when the evaluator gave
  // one, a reference to the class-wide entity under the prefix text, and a use of the class-wide
  // type, all at the designator's position (0, 0 without a designator).
  if (attributeDecl) decRefAdd(prefix->scope, attributeDecl, line, column, kAttrUseRelation, nullptr);
  asymReference({prefix->scope, classWide, rslv_TextPrefix(prefix->text)});
  decRefAdd(prefix->scope, classWide.decl, line, column, kAttrUseRelation, nullptr);
  // The resolved record carries the class-wide entity, value class 4 and value 0.0.
  RslvResolved* resolved = rslvCreateResolvedRecord(type, classWide, ASYMHandle{}, nullptr, 4, 0.0);
  *out = rslvCreateNameResolved(memString(attrTextOrEmpty(attribute->text), "expNameAttr"), prefix->scope, prefix->line,
                                prefix->column, resolved);
  // The new name holds its own copy of the attribute text, so the attribute can be freed here.
  rslvFreeAttr(attribute);
  return exp_ErrSet(EXP_OK, "");
}

// Any attribute but 'Class.
int attrOtherName(RslvAttr* attribute, RslvName** out) {
  ALStore* store = rslvStore();
  RslvName* prefix = attribute->prefix;
  const RslvResolved* prefixRecord = prefix ? prefix->resolved : nullptr;
  // 'Access of a subprogram or entry is a call through access.
  if (attrDesignatorIs(attribute, "access") && prefixRecord) {
    std::int16_t kind = 0;
    alDeclKind(store, prefixRecord->entity.decl, &kind);
    if (kind == 24 || kind == 23 || kind == 8) decCallAccessRefAdd(prefix->scope, prefixRecord->references);
  }
  // An overloaded prefix waits for the type its context expects.
  if (prefix && prefix->kind == RSLV_NAME_OVERLOADED && !prefixRecord) {
    *out = rslvCreateNameAttr(attribute);
    return exp_ErrSet(EXP_OK, "");
  }
  // Defaults for an evaluator that leaves the value outputs untouched.
  std::int16_t valueClass = 4;
  double value = 0.0;
  DeclEntity* type = nullptr;
  DeclEntity* entity = nullptr;
  int code = adaattEvaluate(attribute, &valueClass, &value, &type, &entity);
  if (code == ADAATT_NEEDS_PARAMS) {
    // The argument list that follows completes it.
    adaattErrClear();
    *out = rslvCreateNameAttr(attribute);
    return exp_ErrSet(EXP_OK, "");
  }
  if (code != 0) {
    int result = attrFail(code, attribute->text);
    rslvFreeAttr(attribute);
    return result;
  }
  const ASYMHandle scope = prefix ? prefix->scope : ASYMHandle{};
  // No entity: the attribute collapses to a plain resolved name (kind 1) and is freed; the
  // prefix's references travel with it only while decLinkParamsGet is set.
  if (!entity) {
    Ls* references = decLinkParamsGet() && prefixRecord ? prefixRecord->references : nullptr;
    RslvResolved* resolved =
        rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, references, valueClass, value);
    *out = rslvCreateNameResolved(memString(attrTextOrEmpty(attribute->text), "expNameAttr"), scope,
                                  prefix ? prefix->line : 0, prefix ? prefix->column : 0, resolved);
    rslvFreeAttr(attribute);
    return exp_ErrSet(EXP_OK, "");
  }
  const RslvAttrDsg* designator = attribute->designator;
  // With an entity, the use is recorded at the designator, and the attribute stays inside the
  // evaluated name, with the entity pointer stored as an integer.
  decRefAdd(scope, entity, designator ? designator->line : 0, designator ? designator->column : 0, kAttrUseRelation, nullptr);
  *out = rslvCreateNameResolvedAttr(attribute, nullptr, valueClass, value, type,
                                    reinterpret_cast<std::intptr_t>(entity));
  return exp_ErrSet(EXP_OK, "");
}

// The predefined String or Wide_String type for a value attribute's
// argument; the EXP code of a missing one.
int attrStringType(bool wide, DeclEntity** type) {
  *type = nullptr;
  ASYMHandle handle;
  int st = wide ? asymStdWideString(&handle) : asymStdString(&handle);
  // The symbol module's error is cleared in every failure case; only its two known codes get their
  // own EXP code.
  if (st != 0) {
    asymErrClear();
    if (st == ASYM_NO_STANDARD) return EXP_NO_STANDARD;
    if (st == ASYM_NO_STRING) return 150;
    return EXP_SERVICE_FAILED;
  }
  // A handle whose declaration yields no type counts as a service failure.
  if (alTypeOf(rslvStore(), handle.decl, type) != 0 || !*type) return EXP_SERVICE_FAILED;
  return EXP_OK;
}

// Resolves the arguments of the attribute as its designator wants them;
// failures of the tries are left for the check of the first argument.
int attrArgumentsResolve(const RslvAttr* attribute, DeclEntity* type, RslvExpr* first, RslvExpr* second) {
  // A missing designator gives the empty text, which matches no branch, so nothing is resolved and
  // the result is EXP_OK.
  const char* d = attribute->designator && attribute->designator->text ? attribute->designator->text : "";
  auto is = [d](const char* name) { return strICmp(d, name) == 0; };
  // These resolve the first argument to the prefix's type; 'Val only gets a type check, and the
  // bound attributes only the universal fold.
  if (is("pos") || is("pred") || is("succ") || is("image")) {
    rslvResolveExprToType(first, type);
  } else if (is("val")) {
    rslvExprTypeCheck(first);
  } else if (is("first") || is("last") || is("range") || is("length")) {
    rslvUniversalFold(first);
  } else if (is("min") || is("max")) {
    rslvResolveExprToType(first, type);
    if (second) rslvResolveExprToType(second, type);
  } else if (is("value") || is("wide_value")) {
    DeclEntity* stringType = nullptr;
    // A missing String or Wide_String type is the one failure returned, before the resolver's
    // error is cleared.
    if (int code = attrStringType(is("wide_value"), &stringType)) return code;
    rslvResolveExprToType(first, stringType);
  }
  // The tries may leave resolver errors; clearing them lets the resolution check in the caller
  // decide.
  rslvErrClear();
  return EXP_OK;
}

// The expression of a positional association, or null.
RslvExpr* attrPositionalArg(void* item) {
  auto* association = static_cast<RslvCmponAsc*>(item);
  // Kind 1 with no choice list is a positional association; anything else yields null.
  if (!association || association->kind != 1 || association->first) return nullptr;
  return static_cast<RslvExpr*>(association->second);
}

}  // namespace

void exp_ClassTypeEnsure(RslvName* prefix) {
  const RslvResolved* r = prefix ? prefix->resolved : nullptr;
  // Nothing happens for a null prefix, a prefix without a resolved record, or a null entity.
  if (!r || asymHandleIsNull(r->entity)) return;
  ALStore* store = rslvStore();
  DeclEntity* decl = r->entity.decl;
  // Only a private type that is not tagged yet, whose parent is the prefix's own scope, qualifies.
  if (alIsTagged(store, decl) || !alIsPrivateType(store, decl)) return;
  DeclEntity* parent = nullptr;
  alParent(store, decl, &parent);
  if (!parent || parent != prefix->scope.decl) return;
  acTaggedSet(store, decl);
  decCreateClassType(r->entity, prefix->line, prefix->column, nullptr, nullptr);
}

int expNameAttr(void* attr, void** out) {
  *out = nullptr;
  auto* attribute = static_cast<RslvAttr*>(attr);
  // A null attribute gives EXP_OK with a null result.
  if (!attribute) return exp_ErrSet(EXP_OK, "");
  RslvName* name = nullptr;
  int code = attrDesignatorIs(attribute, "class") ? attrClassName(attribute, &name) : attrOtherName(attribute, &name);
  *out = name;
  return code;
}

int exp_NameIdxedCmponAttr(RslvName* name, ExpAggregate* aggregate, RslvName** out) {
  *out = nullptr;
  // Every failure path frees both inputs, so neither leaks once taken over.
  auto fail = [&](int code, const char* text) {
    exp_ErrSet(code, attrTextOrEmpty(text));
    rslvFreeName(name);
    rslvFreeAggr(aggregate);
    return code;
  };
  // 145 with the text of the argument list.
  auto failArguments = [&] {
    // The joined text is the subject of 145 and is released right after being set.
    char* listText = rslvTextJoinAggr(aggregate);
    exp_ErrSet(145, attrTextOrEmpty(listText));
    memFree(listText, "rslvTextJoinAggr");
    rslvFreeName(name);
    rslvFreeAggr(aggregate);
    return 145;
  };
  if (!name || name->kind != RSLV_NAME_ATTRIBUTE || !name->first) return fail(EXP_SERVICE_FAILED, "");
  auto* attribute = static_cast<RslvAttr*>(name->first);

  Ls* associations = aggregate ? aggregate->associations : nullptr;
  const int count = associations ? lsSize(associations) : 0;
  // Accepts only one or two arguments, all positional: three arguments, a named association or a
  // null aggregate (count 0) all give 145.
  bool positional = count == 1 || count == 2;
  for (int i = 1; positional && i <= count; ++i) positional = attrPositionalArg(lsGet(associations, i)) != nullptr;
  if (!positional) return failArguments();
  const RslvName* attributePrefix = attribute->prefix;
  // 103 with the prefix text (empty without a prefix) when the prefix has no resolved record,
  // since the argument resolution needs its type.
  if (!attributePrefix || !attributePrefix->resolved) {
    return fail(103, attributePrefix ? attributePrefix->text : "");
  }
  RslvExpr* first = attrPositionalArg(lsGet(associations, 1));
  RslvExpr* second = count == 2 ? attrPositionalArg(lsGet(associations, 2)) : nullptr;
  if (int code = attrArgumentsResolve(attribute, attributePrefix->resolved->type, first, second)) return fail(code, "");
  // A second, general attempt follows the designator-specific one; its error is cleared, and an
  // argument still unresolved fails as the whole list.
  if (!rslvIsResolved(first)) {
    rslvMakeExprResolvedCheck(first);
    rslvErrClear();
    if (!rslvIsResolved(first)) return failArguments();
  }
  // The arguments leave their associations; the list is of no further use.
  for (int i = 1; i <= count; ++i) static_cast<RslvCmponAsc*>(lsGet(associations, i))->second = nullptr;
  rslvFreeAggr(aggregate);

  std::int16_t valueClass = 4;
  double value = 0.0;
  DeclEntity* type = nullptr;
  DeclEntity* entity = nullptr;
  // From here on, first and second are owned here, apart from the aggregate.
  int code = adaatt_ScalarAttr(attribute, first, second, &valueClass, &value, &type, &entity);
  if (code != 0) {
    int result = EXP_SERVICE_FAILED;
    // A bad parameter reports 145 with no subject; other translated codes go through attrFail;
    // NEEDS_PARAMS and untranslated codes keep the evaluator's error behind a service failure.
    if (code == ADAATT_BAD_PARAM) {
      adaattErrClear();
      result = exp_ErrSet(145, "");
    } else if (code != ADAATT_NEEDS_PARAMS && attrFailureOf(code).code != 0) {
      result = attrFail(code, attribute->text);
    } else {
      exp_ErrSet(EXP_SERVICE_FAILED, "");
    }
    rslvFreeExpr(first);
    rslvFreeExpr(second);
    rslvFreeName(name);
    return result;
  }
  const RslvAttrDsg* designator = attribute->designator;
  if (entity) {
    decRefAdd(attributePrefix->scope, entity, designator ? designator->line : 0,
              designator ? designator->column : 0, kAttrUseRelation, nullptr);
  }
  // The unevaluated name is turned into the evaluated one in place, taking over both arguments and
  // the entity.
  RslvResolved* resolved = rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, valueClass, value);
  rslvMakeNameResolvedAttr(name, resolved, first, second, reinterpret_cast<std::intptr_t>(entity));
  *out = name;
  return exp_ErrSet(EXP_OK, "");
}

}  // namespace ada
