// The attribute module's table, its entries and the steps they share: the
// prefix declaration of a reference, the attributes of package Standard,
// T'Class and attributes used as functions.
#include "ada/decl/attr/adaatt.h"

#include <map>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt_internal.h"
#include "ada/decl/dec.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace ada {

// Module-global state shared by every entry: the store, the result type found by the latest prefix
// lookup, and the error code that each entry leaves set until adaattErrClear.
AdaattState g_adaatt;

namespace {

// One table entry: the attribute declaration made in the store by adaatt_Add, and the most
// parameters a reference to it may carry.
struct AdaattEntry {
  DeclEntity* decl = nullptr;
  // 0, 1 or 2, depending on the name list adaattInit took the name from; above 0 makes
  // adaattEvaluate answer ADAATT_NEEDS_PARAMS.
  int maxParams = 0;
};

// The attribute table; its declarations belong to the store.
std::map<std::string, AdaattEntry>* g_attrTable = nullptr;

// The attributes in table order, by the most parameters a reference carries
// (first, last, length and range also stand without one).
constexpr const char* kAttrNoParams[] = {
    "access", "address", "aft", "ast_entry", "alignment", "base", "bit", "bit_order", "body_version",
    "callable", "caller", "class", "component_size", "constrained", "count", "definite", "delta", "denorm",
    "digits", "external_tag", "emax", "epsilon", "first_bit", "fore", "identity", "large", "last_bit",
    "machine_emax", "machine_emin", "machine_mantissa", "machine_overflows", "machine_radix", "machine_rounds",
    "machine_size", "max_size_in_storage_elements", "mantissa", "model_emin", "model_epsilon", "model_mantissa",
    "model_small", "modulus", "null_parameter", "partition_id", "position", "safe_emax", "safe_first",
    "safe_large", "safe_last", "safe_small", "scale", "signed_zeros", "size", "small", "storage_pool",
    "storage_size", "tag", "terminated", "type_class", "unchecked_access", "valid", "version", "wide_width",
    "width",
};
// Entered with maxParams 1, so a reference to one of these without parameters makes adaattEvaluate
// return 105.
constexpr const char* kAttrOneParam[] = {
    "ceiling", "exponent", "first", "fixed_value", "floor", "fraction", "image", "input", "integer_value",
    "last", "length", "machine", "model", "pos", "pred", "range", "round", "rounding", "succ", "truncation",
    "unbiased_rounding", "val", "value", "wide_image", "wide_value",
};
// Entered with maxParams 2.
constexpr const char* kAttrTwoParams[] = {
    "adjacent", "compose", "copy_sign", "leading_part", "max", "min", "output", "read", "remainder", "scaling",
    "write",
};

// The attributes of package Standard itself: class, value; all of type
// universal_integer except abort_signal, which has no type. A storage unit
// is eight bits.
struct AdaattStandardAttr {
  const char* name;
  // Copied unchanged to the caller's value class; ADAATT_NOT_STATIC_VALUE (4) also makes
  // attrStandard give no type.
  std::int16_t valueClass;
  double value;
};
// Scanned in order by attrStandard, which compares names without regard to case.
constexpr AdaattStandardAttr kStandardAttrs[] = {
    {"abort_signal", 4, 0},           {"address_size", 3, 64}, {"default_bit_order", 3, 1},
    {"max_interrupt_priority", 3, 10}, {"max_priority", 3, 10}, {"maximum_alignment", 3, 10},
    {"storage_unit", 3, 8},           {"tick", 3, 1},          {"word_size", 3, 32},
};

// Exact, case-sensitive lookup, so callers must pass lower case. Both a missing table and a null
// name give null, the same answer as an unknown name. The returned pointer stays valid until
// adaatt_Finish deletes the map.
const AdaattEntry* attrFind(const char* name) {
  if (!g_attrTable || !name) return nullptr;
  auto it = g_attrTable->find(name);
  return it == g_attrTable->end() ? nullptr : &it->second;
}

// kind starts at 29, and that is the value returned when alDeclKind leaves it untouched.
std::int16_t attrDeclKind(DeclEntity* decl) {
  std::int16_t kind = 29;
  alDeclKind(g_adaatt.store, decl, &kind);
  return kind;
}

// Finds the declaration the prefix of the reference denotes and the prefix
// result type; 0 or 101.
int attrPrefix(const RslvAttr* attribute, AdaattEval& eval) {
  // Reset first so that a failing prefix does not leave the type of an earlier reference behind.
  g_adaatt.prefixResultType = nullptr;
  const RslvName* prefix = attribute ? attribute->prefix : nullptr;
  if (!prefix || !prefix->resolved) return ADAATT_BAD_PREFIX;
  const RslvResolved& resolved = *prefix->resolved;
  // There are three cases: a nested attribute gives only its type, a plain entity gives its
  // declaration and type, and a component gives its own type and either that type or its
  // declaration.
  if (prefix->kind == RSLV_NAME_RESOLVED_ATTRIBUTE) {
    // T'Base'First: the prefix is the type the inner attribute gave.
    eval.prefix = resolved.type;
  } else {
    if (asymHandleIsNull(resolved.entity)) return ADAATT_BAD_PREFIX;
    if (asymHandleIsNull(resolved.component)) {
      eval.prefix = resolved.entity.decl;
      g_adaatt.prefixResultType = asymHandleType(resolved.entity);
    } else {
      g_adaatt.prefixResultType = asymHandleType(resolved.component);
      // A function call used as prefix stands for its result.
      eval.prefix = asymHandleKind(resolved.component) == ASYM_FUNCTION ? g_adaatt.prefixResultType
                                                                         : resolved.component.decl;
    }
  }
  // Catches a null type from an inner attribute, or a null result type of a function component.
  if (!eval.prefix) return ADAATT_BAD_PREFIX;
  eval.prefixKind = attrDeclKind(eval.prefix);
  return ADAATT_OK;
}

// An attribute of package Standard named by a designator not in the table;
// 0 when the prefix is Standard and the name is one of them, else 103.
int attrStandard(const RslvAttr* attribute, const char* name, std::int16_t* valueClass, double* value,
                 DeclEntity** type) {
  // Reached only from adaattEvaluate, for names missing from the table. Example: the prefix
  // Standard with the name "Storage_Unit" gives class 3, value 8 and type universal_integer.
  const RslvResolved* resolved = attribute->prefix ? attribute->prefix->resolved : nullptr;
  if (!resolved || asymHandleIsNull(resolved->entity) || !asymIsStandard(resolved->entity)) {
    return ADAATT_UNKNOWN;
  }
  for (const AdaattStandardAttr& a : kStandardAttrs) {
    if (strICmp(a.name, name) != 0) continue;
    *valueClass = a.valueClass;
    *value = a.value;
    *type = a.valueClass == ADAATT_NOT_STATIC_VALUE ? nullptr : g_adaatt.store->universalInteger;
    return ADAATT_OK;
  }
  return ADAATT_UNKNOWN;
}

// Null when the attribute or its designator is missing; attrFind then gives null, and the caller
// reports 103.
const char* attrDesignator(const RslvAttr* attribute) {
  return attribute && attribute->designator ? attribute->designator->text : nullptr;
}

// Records the declaration pointer as an integer in the designator's word, so the reference points
// at its attribute. Nothing is stored without a designator.
void attrDesignatorSet(RslvAttr* attribute, DeclEntity* decl) {
  if (attribute->designator) attribute->designator->word = reinterpret_cast<std::intptr_t>(decl);
}

// The parameter as the rules see it; 101 for a given one without resolution.
int attrParam(const RslvExpr* expr, AdaattParam* param) {
  *param = AdaattParam{};
  // An absent parameter is zeroed with given false, and is not an error.
  if (!expr) return ADAATT_OK;
  // A given but unresolved parameter; adaatt_ScalarAttr reports it as ADAATT_BAD_PREFIX.
  if (!expr->resolved) return ADAATT_BAD_PREFIX;
  param->given = true;
  param->type = expr->resolved->type;
  param->value = expr->resolved->value;
  return ADAATT_OK;
}

// Whether the name denotes a type mark: the resolver's test, or a type symbol
// or the unknown entity.
bool attrIsTypeMark(const RslvName* name) {
  // The resolver's hook takes precedence. The fallback reads name->resolved, so the caller must
  // already have checked that it is non-null, as adaattClass does.
  if (decResolver().nameIsTypeMark) return decResolver().nameIsTypeMark(name) != 0;
  const ASYMHandle& entity = name->resolved->entity;
  int kind = asymHandleKind(entity);
  return kind == ASYM_TYPE || kind == ASYM_TASK_TYPE || kind == ASYM_PROTECTED_TYPE ||
         alIsUnknown(g_adaatt.store, entity.decl);
}

}  // namespace

void adaattInit(ALStore* store) {
  // Finish runs first so that a second init drops the previous table; the declarations stay in the
  // store.
  adaatt_Finish();
  g_adaatt.store = store;
  g_adaatt.prefixResultType = nullptr;
  g_attrTable = new std::map<std::string, AdaattEntry>;
  // The results of adaatt_Add are ignored: without an attribute list in the store the table stays
  // empty, and every lookup then fails.
  for (const char* name : kAttrNoParams) adaatt_Add(name, 0);
  for (const char* name : kAttrOneParam) adaatt_Add(name, 1);
  for (const char* name : kAttrTwoParams) adaatt_Add(name, 2);
}

int adaatt_Add(const char* name, int maxParams) {
  // The declarations live in the store's attribute list; without one (the
  // store not started) nothing would own them.
  if (!g_attrTable || !name || !ac_AttributeList()) return ADAATT_BAD_PREFIX;
  // A duplicate name returns 101 before any declaration is made, so the first entry and its
  // maxParams are kept.
  if (g_attrTable->count(name)) return ADAATT_BAD_PREFIX;
  AdaattEntry entry;
  entry.maxParams = maxParams;
  acAttribute(g_adaatt.store, name, &entry.decl);
  g_attrTable->emplace(name, entry);
  return ADAATT_OK;
}

void adaatt_Finish() {
  // Frees only the map and its entries; the declarations belong to the store. errCode is left as
  // it is.
  delete g_attrTable;
  g_attrTable = nullptr;
  g_adaatt.store = nullptr;
  g_adaatt.prefixResultType = nullptr;
}

// Both outputs are optional. An unknown name writes null and 0 and returns 0. Unlike the other
// entries, this one never sets errCode.
int adaattLookup(const char* name, DeclEntity** decl, int* maxParams) {
  const AdaattEntry* entry = attrFind(name);
  if (decl) *decl = entry ? entry->decl : nullptr;
  if (maxParams) *maxParams = entry ? entry->maxParams : 0;
  return entry ? 1 : 0;
}

int adaattErrGet() { return g_adaatt.errCode; }
void adaattErrClear() { g_adaatt.errCode = 0; }
// Returns the code so callers can write return adaatt_ErrSet(...).
int adaatt_ErrSet(int code) { return g_adaatt.errCode = code; }

int adaattEvaluate(RslvAttr* attribute, std::int16_t* valueClass, double* value, DeclEntity** type,
                   DeclEntity** attributeDecl) {
  *valueClass = ADAATT_NOT_STATIC_VALUE;
  *value = 0;
  *type = nullptr;
  *attributeDecl = nullptr;
  // The steps run in order: prefix, designator, table, then the Standard fallback, marking the
  // designator, the parameter check and the rule. The outputs were reset above, so an early
  // failure leaves them as not static, 0, null and null.
  AdaattEval eval;
  if (int st = attrPrefix(attribute, eval)) return adaatt_ErrSet(st);
  eval.name = attrDesignator(attribute);
  const AdaattEntry* entry = attrFind(eval.name);
  // A null designator gives 103 without trying Standard.
  if (!entry) return adaatt_ErrSet(eval.name ? attrStandard(attribute, eval.name, valueClass, value, type)
                                             : ADAATT_UNKNOWN);
  // Marked even when 105 follows, so the later adaatt_ScalarAttr call marks it again.
  attrDesignatorSet(attribute, entry->decl);
  // *attributeDecl stays null on this path.
  if (entry->maxParams > 0) return adaatt_ErrSet(ADAATT_NEEDS_PARAMS);
  *attributeDecl = entry->decl;
  eval.valueClass = valueClass;
  eval.value = value;
  eval.type = type;
  return adaatt_ErrSet(adaatt_RuleNoParams(eval));
}

int adaatt_ScalarAttr(RslvAttr* attribute, RslvExpr* first, RslvExpr* second, std::int16_t* valueClass,
                      double* value, DeclEntity** type, DeclEntity** attributeDecl) {
  // The outputs are not reset here, unlike adaattEvaluate, and an unknown name gives 103 with no
  // Standard fallback.
  AdaattEval eval;
  if (int st = attrPrefix(attribute, eval)) return adaatt_ErrSet(st);
  // This short-circuits, so when the first parameter fails the second is never examined.
  if (attrParam(first, &eval.first) || attrParam(second, &eval.second)) {
    return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  }
  eval.name = attrDesignator(attribute);
  const AdaattEntry* entry = attrFind(eval.name);
  if (!entry) return adaatt_ErrSet(ADAATT_UNKNOWN);
  attrDesignatorSet(attribute, entry->decl);
  *attributeDecl = entry->decl;
  eval.valueClass = valueClass;
  eval.value = value;
  eval.type = type;
  return adaatt_ErrSet(adaatt_RuleWithParams(eval));
}

// Builds "<type name>'Class" and looks it up in T's region; exactly one candidate must survive
// filtering. Example: type Shape leads to a lookup of "Shape'Class".
int adaattClass(RslvAttr* attribute, ASYMHandle* classWide, DeclEntity** attributeDecl) {
  *classWide = ASYMHandle{};
  *attributeDecl = nullptr;
  const RslvName* prefix = attribute ? attribute->prefix : nullptr;
  if (!prefix || !prefix->resolved || !attrIsTypeMark(prefix)) return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  const ASYMHandle& type = prefix->resolved->entity;
  ASYMHandle region;
  if (asymHandleIsNull(type) || asymTableHandle(type, &region) != 0 || asymHandleIsNull(region) || !type.decl ||
      !type.decl->name) {
    // Clears the symbol module's error so that only this module's code reports the failure.
    asymErrClear();
    return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  }
  std::string name = std::string(type.decl->name) + "'Class";
  Ls* candidates = nullptr;
  int st = asymLookupInScope(region, name.c_str(), ASYMHandle{}, &candidates);
  if (st == 0) st = asymFilterCandidates(candidates);
  // Zero candidates or several both end in 101. The list is read from position 1.
  bool one = st == 0 && lsSize(candidates) == 1;
  ASYMHandle found = one ? asymHandleListGet(candidates, 1) : ASYMHandle{};
  // Freed on every path before returning; found already holds the handle.
  asymHandleListFree(candidates);
  if (st) asymErrClear();
  if (!one) return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  *classWide = found;
  // class is in kAttrNoParams, so this fails only when the table is missing.
  const AdaattEntry* entry = attrFind("class");
  if (!entry) return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  *attributeDecl = entry->decl;
  return adaatt_ErrSet(ADAATT_OK);
}

// Types are compared by pointer identity. Example: for prefix type Color, succ matches a function
// (X : Color) return Color, while image matches (X : Color) return String. Any other designator
// gives 104.
int adaatt_ScalarFunctionAttr(RslvAttr* attribute, ASYMHandle subprogram, DeclEntity** type) {
  const RslvName* prefix = attribute ? attribute->prefix : nullptr;
  if (!prefix || !prefix->resolved) return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  DeclEntity* prefixType = prefix->resolved->type;
  // One parameter without a mode or of mode in.
  const std::vector<AsymProfileEntry>* params = nullptr;
  if (asymHandleKind(subprogram) != ASYM_FUNCTION || asymParamList(subprogram, &params) != 0 || !params ||
      params->size() != 1 || ((*params)[0].mode != 1 && (*params)[0].mode != 2)) {
    asymErrClear();
    return adaatt_ErrSet(ADAATT_NOT_VALID_HERE);
  }
  DeclEntity* param = (*params)[0].type;
  DeclEntity* result = asymHandleType(subprogram);
  const char* name = attrDesignator(attribute);
  // Maps ASYM_NO_STANDARD to 106 and any other failure to 109, clearing the symbol module's error
  // either way.
  auto stringType = [](DeclEntity** out) {
    ASYMHandle h;
    if (int st = asymStdString(&h)) {
      asymErrClear();
      return st == ASYM_NO_STANDARD ? ADAATT_NO_STANDARD : ADAATT_NO_STRING;
    }
    alTypeOf(g_adaatt.store, h.decl, out);
    return ADAATT_OK;
  };
  DeclEntity* matched = nullptr;
  if (name && (strCmp(name, "succ") == 0 || strCmp(name, "pred") == 0)) {
    if (param == prefixType && result == prefixType) matched = prefixType;
  } else if (name && (strCmp(name, "image") == 0 || strCmp(name, "value") == 0)) {
    DeclEntity* string = nullptr;
    if (int st = stringType(&string)) return adaatt_ErrSet(st);
    bool image = strCmp(name, "image") == 0;
    if (image && param == prefixType && result == string) matched = string;
    if (!image && param == string && result == prefixType) matched = prefixType;
  }
  if (!matched) return adaatt_ErrSet(ADAATT_NOT_VALID_HERE);
  // Written only on a match, and only when the caller passes an output.
  if (type) *type = matched;
  return adaatt_ErrSet(ADAATT_OK);
}

int adaatt_Representation(RslvAttr* attribute, RslvExpr* value) {
  const RslvName* prefix = attribute ? attribute->prefix : nullptr;
  // The prefix must resolve to an entity; a nested attribute's type alone is not enough.
  if (!prefix || !prefix->resolved || asymHandleIsNull(prefix->resolved->entity)) {
    return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  }
  AdaattEval eval;
  eval.prefix = prefix->resolved->entity.decl;
  eval.prefixKind = attrDeclKind(eval.prefix);
  // No prefix result type is computed for clauses, so the value from an earlier reference is
  // dropped.
  g_adaatt.prefixResultType = nullptr;
  bool accepted = false;
  // The prefix kind is checked before the name lookup. Kind 19 needs a complete type and 25 a task
  // type; the five listed kinds are always accepted, and every other kind gives 101.
  switch (eval.prefixKind) {
    case 19: accepted = !alIsIncompleteType(g_adaatt.store, eval.prefix); break;
    case 25: accepted = alIsTaskType(g_adaatt.store, eval.prefix); break;
    case 20: case 6: case 16: case 18: case 24: accepted = true; break;
    default: break;
  }
  if (!accepted) return adaatt_ErrSet(ADAATT_BAD_PREFIX);
  eval.name = attrDesignator(attribute);
  const AdaattEntry* entry = attrFind(eval.name);
  if (!entry) return adaatt_ErrSet(ADAATT_UNKNOWN);
  attrDesignatorSet(attribute, entry->decl);
  // The clause rule receives the value expression; neither node is freed here.
  return adaatt_ErrSet(adaatt_RuleClause(eval, attribute, value));
}

}  // namespace ada
