// The rules of the single attributes: which prefixes and type classes each
// accepts, the value class, static value and type of a reference, the checks
// of its parameters and what a definition clause records. Families that
// share a rule share one row of a table; the attributes whose rule does not
// fit a row have their own function.
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt_internal.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

// Sets of ALDeclKind values (prefixes) and ALTypeKind values (type classes).
using AttrSet = std::uint32_t;
constexpr AttrSet attrSet(std::initializer_list<int> values) {
  AttrSet set = 0;
  for (int v : values) set |= AttrSet{1} << v;
  return set;
}
constexpr bool attrIn(AttrSet set, int value) { return value >= 0 && value < 32 && ((set >> value) & 1u) != 0; }

constexpr AttrSet kAnyKind = ~AttrSet{0};
// Objects and components, constants, discriminants, parameters.
constexpr AttrSet kObj = attrSet({20, 6, 7, 16});
// Types and subtypes.
constexpr AttrSet kTyp = attrSet({19, 18});
// Values: objects, constants, parameters and functions.
constexpr AttrSet kVal = attrSet({20, 6, 16, 24});

constexpr AttrSet kFloat = attrSet({4, 16});
constexpr AttrSet kFixed = attrSet({5, 15});
constexpr AttrSet kReal = kFloat | kFixed;
constexpr AttrSet kDiscrete = attrSet({2, 3, 14, 17});
constexpr AttrSet kInteger = attrSet({3, 17});
constexpr AttrSet kScalar = kDiscrete | kReal;
constexpr AttrSet kArray = attrSet({6});
constexpr AttrSet kAccess = attrSet({8});
constexpr std::int16_t kTaskClass = 10;

// How the class of an access-to-object type is taken: the class of the
// designated base type, the class of its full base type (the rules marked
// "*"), or the access class itself.
enum class AttrStep { Designated, DesignatedFull, None };

// What a reference's type is.
enum class AttrResult {
  None, UI, UF, Boolean, String, WideString, Address, BitOrder, AstHandler, TypeClass, Tag, ExceptionId, TaskId,
  FullMark,          // the full type mark of the prefix type, none when missing
  FullMarkOrPrefix,  // the full type mark, the prefix type when missing
  PrefixType,
};

ALStore* attrStore() { return g_adaatt.store; }

std::int16_t attrTypeKind(DeclEntity* type) {
  std::int16_t kind = 22;
  alTypeKind(attrStore(), type, &kind);
  return kind;
}

DeclEntity* attrFullBase(DeclEntity* type) {
  DeclEntity* base = nullptr;
  alFullBaseType(attrStore(), type, &base);
  return base;
}

// The type of the prefix: a type or subtype is its own; a function prefix
// whose result type is known stands for that type.
DeclEntity* attrPrefixType(const AdaattEval& eval) {
  if (eval.prefixKind == 24 && g_adaatt.prefixResultType) return g_adaatt.prefixResultType;
  DeclEntity* type = nullptr;
  alTypeOf(attrStore(), eval.prefix, &type);
  return type;
}

// The class of a type and the declaration that has it (the full base type,
// or for an access type the designated type the step names); 22 when a step
// finds nothing.
struct AttrClass {
  std::int16_t kind = 22;
  DeclEntity* type = nullptr;
};
AttrClass attrClassOf(DeclEntity* type, AttrStep step) {
  AttrClass c;
  c.type = type ? attrFullBase(type) : nullptr;
  if (!c.type) return c;
  c.kind = attrTypeKind(c.type);
  if (c.kind == 8 && step != AttrStep::None) {
    DeclEntity* designated = nullptr;
    alDesignatedBaseType(attrStore(), c.type, &designated);
    if (designated && step == AttrStep::DesignatedFull) designated = attrFullBase(designated);
    c.type = designated;
    c.kind = designated ? attrTypeKind(designated) : 22;
  }
  return c;
}

// The code of a failed lookup of the predefined environment: 106 when
// package standard is missing, else the attribute's own code. The symbol
// tables' error is cleared.
int attrStdFailed(int status, int code) {
  asymErrClear();
  return status == ASYM_NO_STANDARD ? ADAATT_NO_STANDARD : code;
}

// A type of the predefined environment; `code` when it is missing (0 for
// the types whose absence leaves the reference without a type).
int attrStdType(int (*lookup)(ASYMHandle*), int code, DeclEntity** out) {
  *out = nullptr;
  ASYMHandle h;
  if (int st = lookup(&h)) return code ? attrStdFailed(st, code) : (asymErrClear(), ADAATT_OK);
  alTypeOf(attrStore(), h.decl, out);
  return ADAATT_OK;
}

// The type a rule gives the reference.
int attrResultType(AttrResult result, const AdaattEval& eval, DeclEntity** out) {
  *out = nullptr;
  switch (result) {
    case AttrResult::None: return ADAATT_OK;
    case AttrResult::UI: *out = attrStore()->universalInteger; return ADAATT_OK;
    case AttrResult::UF: *out = attrStore()->universalFloat; return ADAATT_OK;
    case AttrResult::Boolean: return attrStdType(asymStdBoolean, ADAATT_NO_BOOLEAN, out);
    case AttrResult::String: return attrStdType(asymStdString, ADAATT_NO_STRING, out);
    case AttrResult::WideString: return attrStdType(asymStdWideString, ADAATT_NO_STRING, out);
    case AttrResult::Address: return attrStdType(asymStdAddress, ADAATT_NO_ADDRESS, out);
    case AttrResult::BitOrder: return attrStdType(asymStdBitOrder, ADAATT_NO_BIT_ORDER, out);
    case AttrResult::AstHandler: return attrStdType(asymStdAstHandler, 0, out);
    case AttrResult::TypeClass: return attrStdType(asymStdTypeClass, 0, out);
    case AttrResult::Tag: return attrStdType(asymStdTag, ADAATT_NO_TAG, out);
    case AttrResult::ExceptionId: return attrStdType(asymStdExceptionId, ADAATT_NO_EXCEPTION_ID, out);
    case AttrResult::TaskId: return attrStdType(asymStdTaskId, ADAATT_NO_TASK_ID, out);
    case AttrResult::FullMark:
    case AttrResult::FullMarkOrPrefix: {
      DeclEntity* type = attrPrefixType(eval);
      alFullTypeMarkOf(attrStore(), type, out);
      if (!*out && result == AttrResult::FullMarkOrPrefix) *out = type;
      return ADAATT_OK;
    }
    case AttrResult::PrefixType: *out = attrPrefixType(eval); return ADAATT_OK;
  }
  return ADAATT_OK;
}

// Writes the outcome of a rule.
int attrGive(AdaattEval& eval, std::int16_t valueClass, double value, AttrResult result) {
  DeclEntity* type = nullptr;
  if (int st = attrResultType(result, eval, &type)) return st;
  *eval.valueClass = valueClass;
  *eval.value = value;
  *eval.type = type;
  return ADAATT_OK;
}

bool attrNameIs(const char* name, std::string_view names) {
  // names: the attributes of a row, separated by blanks.
  std::string_view n(name);
  for (std::size_t at = 0; at < names.size();) {
    std::size_t end = names.find(' ', at);
    if (end == std::string_view::npos) end = names.size();
    if (names.substr(at, end - at) == n) return true;
    at = end + 1;
  }
  return false;
}

// ---- attributes without parameters ----

struct AttrRow {
  const char* names;
  AttrSet prefixes;
  bool needsType;   // the prefix must have a type even when any class will do
  AttrSet classes;  // kAnyKind: the type class is not looked at
  AttrStep step;
  std::int16_t valueClass;
  double value;
  AttrResult result;
};

constexpr AttrStep kD = AttrStep::Designated;
constexpr AttrStep kDF = AttrStep::DesignatedFull;

constexpr AttrRow kRowsNoParams[] = {
    {"access unchecked_access", kObj | kTyp | attrSet({23, 24}), false, kAnyKind, kD, 4, 0, AttrResult::None},
    {"aft", kObj | kTyp, false, kFixed, kD, 3, 1, AttrResult::UI},
    {"alignment", kObj | kTyp | attrSet({25}), false, kAnyKind, kD, 4, 0, AttrResult::UI},
    {"ast_entry", kAnyKind, false, kAnyKind, kD, 3, 0, AttrResult::AstHandler},
    {"base", kTyp, true, kAnyKind, kD, 4, 0, AttrResult::FullMark},
    {"bit component_size machine_size partition_id", kAnyKind, false, kAnyKind, kD, 4, 0, AttrResult::UI},
    {"bit_order", kObj | kTyp | attrSet({25}), false, kAnyKind, kD, 4, 0, AttrResult::BitOrder},
    {"body_version version", kObj | kTyp | attrSet({23, 24}), false, kAnyKind, kD, 4, 0, AttrResult::String},
    {"callable", kAnyKind, false, kAnyKind, kD, 4, 0, AttrResult::Boolean},
    {"caller", attrSet({8}) | kTyp, false, kAnyKind, kD, 4, 0, AttrResult::TaskId},
    {"count", attrSet({8}) | kTyp, false, kAnyKind, kD, 4, 0, AttrResult::UI},
    {"definite", kTyp, false, attrSet({7, 9, 12, 13, 14, 15, 16, 17}), kD, 4, 0, AttrResult::Boolean},
    {"delta", kObj | kTyp, false, kFixed, kD, 3, 0, AttrResult::UF},
    {"denorm signed_zeros", kObj | kTyp, false, kFloat, kD, 4, 0, AttrResult::Boolean},
    {"digits", kObj | kTyp, false, kReal, kD, 3, 1, AttrResult::UI},
    {"emax machine_emax machine_emin machine_mantissa model_emin safe_emax", kObj | kTyp, false, kFloat, kD, 3, 0,
     AttrResult::UI},
    {"epsilon", kObj | kTyp, false, kFloat, kD, 3, 0, AttrResult::UF},
    {"first_bit last_bit position", attrSet({20, 7}) | kTyp, false, kAnyKind, kD, 3, 0, AttrResult::UI},
    {"fore", kObj | kTyp, false, kFixed, kD, 3, 0, AttrResult::UI},
    {"large", kObj | kTyp, false, kReal, kD, 3, 0, AttrResult::UF},
    {"machine_overflows machine_rounds", kObj | kTyp, false, kReal, kD, 3, 0, AttrResult::Boolean},
    {"machine_radix mantissa", kObj | kTyp, false, kReal, kD, 3, 0, AttrResult::UI},
    {"max_size_in_storage_elements", kTyp, false, kAnyKind, kD, 4, 0, AttrResult::UI},
    {"model_epsilon model_small safe_first safe_last", kObj | kTyp, false, kFloat, kD, 4, 0, AttrResult::UF},
    {"modulus", kTyp, false, kInteger, kDF, 3, 0, AttrResult::UI},
    {"null_parameter", kTyp, true, kAnyKind, kD, 4, 0, AttrResult::FullMarkOrPrefix},
    {"safe_large safe_small small", kObj | kTyp, false, kReal, kD, 1, 0, AttrResult::UF},
    {"scale", kObj | kTyp, false, kFixed, kD, 4, 0, AttrResult::UI},
    {"storage_pool", kTyp, false, kAccess, AttrStep::None, 4, 0, AttrResult::UI},
    {"type_class", kAnyKind, false, kAnyKind, kD, 3, 0, AttrResult::TypeClass},
    {"valid", kVal | kTyp, false, kScalar, kDF, 4, 0, AttrResult::Boolean},
    {"wide_width", kVal | kTyp, false, kScalar, kDF, 4, 0, AttrResult::UI},
    {"width", kObj | kTyp, false, kDiscrete | kFloat, kD, 3, 0, AttrResult::UI},
};

// The prefix and class test of a row: 0 or 101.
int attrRowAccepts(const AdaattEval& eval, AttrSet prefixes, bool needsType, AttrSet classes, AttrStep step) {
  if (!attrIn(prefixes, eval.prefixKind)) return ADAATT_BAD_PREFIX;
  if (!needsType && classes == kAnyKind) return ADAATT_OK;
  DeclEntity* type = attrPrefixType(eval);
  if (!type) return ADAATT_BAD_PREFIX;
  if (classes != kAnyKind && !attrIn(classes, attrClassOf(type, step).kind)) return ADAATT_BAD_PREFIX;
  return ADAATT_OK;
}

bool attrIsUnknownEntity(const AdaattEval& eval) { return alIsUnknown(attrStore(), eval.prefix) != 0; }

// An object, type or function result whose type is a task type.
bool attrCountsAsTask(const AdaattEval& eval) {
  DeclEntity* type = attrPrefixType(eval);
  return type && attrClassOf(type, kD).kind == kTaskClass;
}

bool attrTagged(DeclEntity* type) {
  return type && (alIsTagged(attrStore(), type) || attrTypeKind(type) == 18);
}

int attrAddress(AdaattEval& eval) {
  constexpr AttrSet kinds = kObj | kTyp | attrSet({12, 13, 14, 21, 22, 23, 24, 25, 26});
  if (!attrIn(kinds, eval.prefixKind) && !attrIsUnknownEntity(eval)) return ADAATT_BAD_PREFIX;
  if (attrIn(kTyp, eval.prefixKind) && !attrPrefixType(eval)) return ADAATT_BAD_PREFIX;
  return attrGive(eval, 4, 0, AttrResult::Address);
}

int attrClass(AdaattEval& eval) {
  DeclEntity* type = eval.prefixKind == 19 ? attrPrefixType(eval) : nullptr;
  DeclEntity* classWide = nullptr;
  alClassWideType(attrStore(), type, &classWide);
  DeclEntity* classType = nullptr;
  alTypeOf(attrStore(), classWide, &classType);
  if (!classType) return ADAATT_BAD_PREFIX;
  *eval.valueClass = 4;
  *eval.value = 0;
  *eval.type = classType;
  return ADAATT_OK;
}

// constrained and size: an object has no static value, a type (and for size
// a task) has one.
int attrObjectOrType(AdaattEval& eval, AttrSet staticKinds, AttrResult result) {
  if (attrIn(kObj, eval.prefixKind)) return attrGive(eval, 4, 0, result);
  if (attrIn(staticKinds, eval.prefixKind)) return attrGive(eval, 3, 0, result);
  return ADAATT_BAD_PREFIX;
}

int attrExternalTag(AdaattEval& eval) {
  if (!attrIn(kTyp, eval.prefixKind) || !alIsTagged(attrStore(), attrPrefixType(eval))) return ADAATT_BAD_PREFIX;
  return attrGive(eval, 4, 0, AttrResult::String);
}

int attrIdentity(AdaattEval& eval) {
  if (eval.prefixKind == 11) return attrGive(eval, 4, 0, AttrResult::ExceptionId);
  if (eval.prefixKind == 25 || eval.prefixKind == 26) return attrGive(eval, 4, 0, AttrResult::TaskId);
  if (attrIn(attrSet({20, 6, 7, 16, 19}), eval.prefixKind) && attrCountsAsTask(eval)) {
    return attrGive(eval, 4, 0, AttrResult::TaskId);
  }
  return ADAATT_BAD_PREFIX;
}

int attrStorageSize(AdaattEval& eval) {
  bool accepted = eval.prefixKind == 25 || eval.prefixKind == 26 ||
                  (attrIn(attrSet({20, 6, 7, 16, 19}), eval.prefixKind) && attrCountsAsTask(eval));
  if (!accepted && attrIn(kTyp, eval.prefixKind)) {
    // An access type's storage size; a type not known yet is let through.
    DeclEntity* type = attrPrefixType(eval);
    accepted = !type || attrClassOf(type, AttrStep::None).kind == 8;
  }
  if (!accepted) return ADAATT_BAD_PREFIX;
  return attrGive(eval, 3, 0, AttrResult::UI);
}

int attrTag(AdaattEval& eval) {
  if (!attrIn(kObj | kTyp, eval.prefixKind)) return ADAATT_BAD_PREFIX;
  DeclEntity* base = attrFullBase(attrPrefixType(eval));
  DeclEntity* designated = nullptr;
  if (attrTypeKind(base) == 8) alDesignatedBaseType(attrStore(), base, &designated);
  if (!attrTagged(base) && !attrTagged(designated)) return ADAATT_BAD_PREFIX;
  return attrGive(eval, 4, 0, AttrResult::Tag);
}

int attrTerminated(AdaattEval& eval) {
  bool accepted = eval.prefixKind == 25 || eval.prefixKind == 26;
  if (!accepted && eval.prefixKind == 24) accepted = g_adaatt.prefixResultType && attrCountsAsTask(eval);
  if (!accepted && attrIn(attrSet({20, 7, 6, 16}), eval.prefixKind)) accepted = attrCountsAsTask(eval);
  if (!accepted) return ADAATT_BAD_PREFIX;
  return attrGive(eval, 4, 0, AttrResult::Boolean);
}

// ---- attributes with parameters ----

// How the parameters are checked against the prefix's full type mark.
enum class AttrParams {
  None,
  First,           // the first compatible
  Both,            // both compatible
  FirstSecondUI,   // the first compatible, the second of type universal_integer
  Second,          // the second compatible
  IntegerFirst,    // the first of an integer class
  StringFirst,     // the first of type string
};

struct AttrParamRow {
  const char* names;
  AttrSet prefixes;
  bool needsType;
  AttrSet classes;
  AttrStep step;
  AttrParams params;
  std::int16_t valueClass;
  AttrResult result;
};

constexpr AttrParamRow kRowsWithParams[] = {
    {"adjacent", kTyp, true, kFloat, kD, AttrParams::Both, 4, AttrResult::FullMark},
    {"ceiling floor fraction machine rounding", kObj | kTyp, false, kFloat, kD, AttrParams::First, 4,
     AttrResult::FullMark},
    {"compose leading_part scaling", kObj | kTyp, false, kFloat, kD, AttrParams::FirstSecondUI, 4,
     AttrResult::FullMark},
    {"copy_sign remainder", kObj | kTyp, false, kFloat, kD, AttrParams::Both, 4, AttrResult::FullMark},
    {"exponent", kObj | kTyp, false, kFloat, kD, AttrParams::First, 4, AttrResult::UI},
    {"image", kObj | kTyp, false, kScalar, kD, AttrParams::First, 4, AttrResult::String},
    {"wide_image", kVal | kTyp, false, kScalar, kDF, AttrParams::First, 4, AttrResult::WideString},
    {"input", kTyp, true, kAnyKind, kD, AttrParams::None, 4, AttrResult::FullMarkOrPrefix},
    {"output read write", kTyp, false, kAnyKind, kD, AttrParams::Second, 4, AttrResult::None},
    {"max min", kVal | kTyp, false, kScalar, kDF, AttrParams::Both, 3, AttrResult::FullMark},
    {"model unbiased_rounding", kObj | kTyp, false, kReal, kD, AttrParams::First, 4, AttrResult::FullMark},
    {"truncation", kObj | kTyp, false, kReal, kD, AttrParams::First, 3, AttrResult::FullMark},
    {"pos", kObj | kTyp, false, kDiscrete, kD, AttrParams::First, 3, AttrResult::UI},
    {"pred succ", kObj | kTyp, true, kAnyKind, kD, AttrParams::First, 3, AttrResult::PrefixType},
    {"round", kObj | kTyp, false, kFixed, kD, AttrParams::None, 3, AttrResult::FullMarkOrPrefix},
    {"val", kObj | kTyp, false, kDiscrete, kD, AttrParams::IntegerFirst, 3, AttrResult::FullMarkOrPrefix},
    {"value", kObj | kTyp, false, kDiscrete, kD, AttrParams::StringFirst, 4, AttrResult::FullMarkOrPrefix},
    {"wide_value", kVal | kTyp, false, kScalar, kDF, AttrParams::None, 4, AttrResult::FullMarkOrPrefix},
};

bool attrCompatible(DeclEntity* first, DeclEntity* second) {
  if (decResolver().typesCompatible) return decResolver().typesCompatible(first, second) != 0;
  return first && first == second;
}

// A given parameter against the full type mark (when there is one).
bool attrParamFits(const AdaattParam& param, DeclEntity* mark) {
  return !param.given || !mark || attrCompatible(param.type, mark);
}

bool attrParamIsUI(const AdaattParam& param) { return param.type && param.type == attrStore()->universalInteger; }

int attrCheckParams(const AdaattEval& eval, AttrParams params) {
  DeclEntity* mark = nullptr;
  alFullTypeMarkOf(attrStore(), attrPrefixType(eval), &mark);
  bool ok = true;
  switch (params) {
    case AttrParams::None: break;
    case AttrParams::First: ok = attrParamFits(eval.first, mark); break;
    case AttrParams::Both: ok = attrParamFits(eval.first, mark) && attrParamFits(eval.second, mark); break;
    case AttrParams::FirstSecondUI:
      ok = attrParamFits(eval.first, mark) && (!eval.second.given || attrParamIsUI(eval.second));
      break;
    case AttrParams::Second: ok = attrParamFits(eval.second, mark); break;
    case AttrParams::IntegerFirst:
      ok = !eval.first.given || attrIn(kInteger, attrClassOf(eval.first.type, AttrStep::None).kind);
      break;
    case AttrParams::StringFirst: {
      if (!eval.first.given) break;
      DeclEntity* string = nullptr;
      if (int st = attrStdType(asymStdString, ADAATT_NO_STRING, &string)) return st;
      ok = eval.first.type && eval.first.type == string;
      break;
    }
  }
  return ok ? ADAATT_OK : ADAATT_BAD_PARAM;
}

// The dimension a parameter of first, last, range or length names (1 without
// one) and that dimension's index type of the array; 0, 101 or 102.
int attrIndexType(const AdaattEval& eval, DeclEntity* array, DeclEntity** index) {
  int dimension = 1;
  if (eval.first.given) {
    if (!attrParamIsUI(eval.first)) return ADAATT_BAD_PARAM;
    dimension = static_cast<int>(eval.first.value);
  }
  Ls* indexes = nullptr;
  alIndexBaseType(attrStore(), array, &indexes);
  int count = 0;
  alListSize(attrStore(), indexes, &count);
  void* item = nullptr;
  if (dimension >= 1 && dimension <= count) alListFetch(attrStore(), indexes, dimension, &item);
  *index = item ? *static_cast<DeclEntity**>(item) : nullptr;
  alListFree(attrStore(), indexes);
  return item ? ADAATT_OK : ADAATT_BAD_PREFIX;
}

// first, last and range.
int attrBound(AdaattEval& eval, bool range, double value) {
  if (!range && attrIsUnknownEntity(eval)) return attrGive(eval, 3, 0, AttrResult::UI);
  if (!attrIn(kVal | kTyp, eval.prefixKind)) return ADAATT_BAD_PREFIX;
  DeclEntity* type = attrPrefixType(eval);
  if (!type) return ADAATT_BAD_PREFIX;
  AttrClass c = attrClassOf(type, kDF);
  if (attrIn(kScalar, c.kind)) {
    if (range) return attrGive(eval, 4, 0, AttrResult::PrefixType);
    if (!attrIn(kTyp, eval.prefixKind)) return ADAATT_BAD_PREFIX;
    if (eval.first.given) return ADAATT_BAD_PARAM;
    return attrGive(eval, 3, value, AttrResult::PrefixType);
  }
  if (c.kind != 6) return ADAATT_BAD_PREFIX;
  DeclEntity* index = nullptr;
  if (int st = attrIndexType(eval, c.type, &index)) return st;
  *eval.valueClass = range ? 4 : 3;
  *eval.value = range ? 0 : value;
  *eval.type = index;
  return ADAATT_OK;
}

int attrLength(AdaattEval& eval) {
  if (!attrIn(kVal | kTyp, eval.prefixKind)) return ADAATT_BAD_PREFIX;
  DeclEntity* type = attrPrefixType(eval);
  AttrClass c = attrClassOf(type, kDF);
  if (!type || c.kind != 6) return ADAATT_BAD_PREFIX;
  bool constrained = alIsConstrainedArray(attrStore(), c.type) != 0;
  if (constrained && eval.first.given && !attrParamIsUI(eval.first)) return ADAATT_BAD_PARAM;
  return attrGive(eval, 3, constrained ? 1 : 0, AttrResult::UI);
}

// fixed_value and integer_value: a type of the class, converted from a
// parameter of the other class; every failure after the prefix test is a
// parameter error.
int attrConversion(AdaattEval& eval, AttrSet typeClasses, AttrSet paramClasses) {
  if (!attrIn(kTyp, eval.prefixKind)) return ADAATT_BAD_PREFIX;
  DeclEntity* type = attrPrefixType(eval);
  if (!type || !attrIn(typeClasses, attrClassOf(type, AttrStep::None).kind)) return ADAATT_BAD_PARAM;
  if (!eval.first.given || !attrIn(paramClasses, attrClassOf(eval.first.type, AttrStep::None).kind)) {
    return ADAATT_BAD_PARAM;
  }
  return attrGive(eval, 4, 0, AttrResult::PrefixType);
}

// ---- definition clauses ----

// The code of a failed check of a clause expression: the resolver's code
// `typeCode` becomes `code`, any other 113. The resolver's error is cleared.
int attrClauseFailed(int typeCode, int code) {
  int rslv = rslvErrGet();
  rslvErrClear();
  return rslv == typeCode ? code : ADAATT_CLAUSE_UNRESOLVED;
}

// Without a resolver an expression that is resolved passes the checks.
int attrUnresolvedFails(RslvExpr* expr) {
  if (expr && expr->resolved) return 0;
  return rslv_ErrSet(RSLV_NOT_RESOLVED, expr ? expr->text : nullptr);
}

int attrTypeCheck(RslvExpr* expr) {
  int st = decResolver().exprTypeCheck && expr ? decResolver().exprTypeCheck(expr) : attrUnresolvedFails(expr);
  return st ? attrClauseFailed(102, ADAATT_CLAUSE_TYPE) : ADAATT_OK;
}

int attrRealCheck(RslvExpr* expr) {
  int st = decResolver().exprRealCheck && expr ? decResolver().exprRealCheck(expr) : attrUnresolvedFails(expr);
  return st ? attrClauseFailed(130, ADAATT_CLAUSE_NOT_REAL) : ADAATT_OK;
}

int attrResolveTo(RslvExpr* expr, DeclEntity* type) {
  int st = decResolver().exprToType && expr ? decResolver().exprToType(expr, type) : attrUnresolvedFails(expr);
  return st ? attrClauseFailed(101, ADAATT_TAG_NOT_STRING) : ADAATT_OK;
}

int attrStatic(const RslvExpr* expr) {
  return expr && expr->resolved && expr->resolved->valueClass != 4 ? ADAATT_OK : ADAATT_NOT_STATIC;
}

// Hands an accepted clause to the declaration semantics; their failure is a
// failure of the clause's expression.
int attrRecord(int (*record)(RslvName*, RslvExpr*), RslvAttr* attribute, RslvExpr* value) {
  if (record(attribute->prefix, value) != 0) {
    decErrClear();
    return ADAATT_CLAUSE_UNRESOLVED;
  }
  return ADAATT_OK;
}

}  // namespace

int adaatt_RuleNoParams(AdaattEval& eval) {
  const char* n = eval.name;
  for (const AttrRow& row : kRowsNoParams) {
    if (!attrNameIs(n, row.names)) continue;
    if (int st = attrRowAccepts(eval, row.prefixes, row.needsType, row.classes, row.step)) return st;
    return attrGive(eval, row.valueClass, row.value, row.result);
  }
  std::string_view name(n);
  if (name == "address") return attrAddress(eval);
  if (name == "class") return attrClass(eval);
  if (name == "constrained") return attrObjectOrType(eval, kTyp, AttrResult::Boolean);
  if (name == "size") return attrObjectOrType(eval, kTyp | attrSet({25}), AttrResult::UI);
  if (name == "external_tag") return attrExternalTag(eval);
  if (name == "identity") return attrIdentity(eval);
  if (name == "storage_size") return attrStorageSize(eval);
  if (name == "tag") return attrTag(eval);
  if (name == "terminated") return attrTerminated(eval);
  // model_mantissa: the reference keeps the outputs it started with.
  return ADAATT_OK;
}

int adaatt_RuleWithParams(AdaattEval& eval) {
  const char* n = eval.name;
  for (const AttrParamRow& row : kRowsWithParams) {
    if (!attrNameIs(n, row.names)) continue;
    if (int st = attrRowAccepts(eval, row.prefixes, row.needsType, row.classes, row.step)) return st;
    if (int st = attrCheckParams(eval, row.params)) return st;
    double value = 0;
    if (std::strcmp(n, "max") == 0) value = eval.first.value > eval.second.value ? eval.first.value : eval.second.value;
    if (std::strcmp(n, "min") == 0) value = eval.first.value < eval.second.value ? eval.first.value : eval.second.value;
    return attrGive(eval, row.valueClass, value, row.result);
  }
  std::string_view name(n);
  if (name == "first") return attrBound(eval, false, 1);
  if (name == "last") return attrBound(eval, false, 0);
  if (name == "range") return attrBound(eval, true, 0);
  if (name == "length") return attrLength(eval);
  if (name == "fixed_value") return attrConversion(eval, kFixed, kInteger);
  if (name == "integer_value") return attrConversion(eval, kInteger, kFixed);
  // An attribute without parameters: nothing to work out.
  return ADAATT_OK;
}

int adaatt_RuleClause(AdaattEval& eval, RslvAttr* attribute, RslvExpr* value) {
  std::string_view name(eval.name);
  DeclEntity* type = attrPrefixType(eval);
  if (name == "size" || name == "component_size") {
    if (name == "component_size" && attrClassOf(type, kD).kind != 6) return ADAATT_BAD_PREFIX;
    if (int st = attrTypeCheck(value)) return st;
    if (int st = attrStatic(value)) return st;
    return attrRecord(name == "size" ? decSizeClause : decComponentSizeClause, attribute, value);
  }
  if (name == "storage_size") {
    std::int16_t base = attrClassOf(type, AttrStep::None).kind;
    if (base != 8 && base != kTaskClass) return ADAATT_BAD_PREFIX;
    if (int st = attrTypeCheck(value)) return st;
    return attrRecord(decStorageSizeClause, attribute, value);
  }
  if (name == "small") {
    if (!attrIn(kFixed, attrClassOf(type, kD).kind)) return ADAATT_BAD_PREFIX;
    if (int st = attrRealCheck(value)) return st;
    if (int st = attrStatic(value)) return st;
    return attrRecord(decSmallClause, attribute, value);
  }
  if (name == "storage_pool") {
    bool access = attrIn(kTyp, eval.prefixKind) && attrClassOf(type, AttrStep::None).kind == 8;
    return access ? ADAATT_OK : ADAATT_BAD_PREFIX;
  }
  if (name == "external_tag") {
    if (!attrIn(kTyp, eval.prefixKind) || !alIsTagged(attrStore(), type)) return ADAATT_BAD_PREFIX;
    DeclEntity* string = nullptr;
    if (int st = attrStdType(asymStdString, ADAATT_NO_STRING, &string)) return st;
    if (int st = attrResolveTo(value, string)) return st;
    return attrStatic(value);
  }
  if (name == "machine_radix") return ADAATT_OK;
  if (name == "address") {
    constexpr AttrSet kinds = attrSet({20, 6, 7, 16, 14, 21, 22, 25, 26, 24, 23, 12, 19, 18, 13});
    if (!attrIn(kinds, eval.prefixKind)) return ADAATT_BAD_PREFIX;
    return attrRecord(decAddressClause, attribute, value);
  }
  if (name == "alignment") return attrIn(kObj | kTyp | attrSet({25}), eval.prefixKind) ? ADAATT_OK : ADAATT_BAD_PREFIX;
  if (name == "read" || name == "write" || name == "input" || name == "output") {
    return attrIn(kTyp, eval.prefixKind) ? ADAATT_OK : ADAATT_BAD_PREFIX;
  }
  return ADAATT_NOT_VALID_HERE;
}

}  // namespace ada
