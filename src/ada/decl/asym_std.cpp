// The predefined environment: the handles of the entities of package
// standard, package system and a few predefined library packages, found by
// name in the analysed predefined sources the first time they are asked for
// and cached for the rest of the analysis.
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

struct AsymStdSpec {
  const char* name;
  // The rows for standard and system also leave this null, but asymStdGet handles those two by
  // index and never reads it for them.
  const char* package;  // null: package standard
  int status;           // 0: a missing entity leaves the handle null
};

// Indexed by AsymStdEntity.
constexpr AsymStdSpec kAsymStd[ASYM_STD_COUNT] = {
    {"standard", nullptr, ASYM_NO_STANDARD},
    {"system", nullptr, ASYM_NO_SYSTEM},
    {"boolean", nullptr, ASYM_NO_BOOLEAN},
    {"character", nullptr, ASYM_NO_CHARACTER},
    {"duration", nullptr, ASYM_NO_DURATION},
    {"float", nullptr, ASYM_NO_CHARACTER},
    {"integer", nullptr, ASYM_NO_INTEGER},
    {"root_integer", nullptr, ASYM_NO_INTEGER},
    {"root_real", nullptr, ASYM_NO_INTEGER},
    {"string", nullptr, ASYM_NO_STRING},
    {"wide_string", nullptr, ASYM_NO_WIDE_STRING},
    {"universal_fixed", nullptr, 0},
    {"_undefined_type", nullptr, 0},
    {"address", "system", ASYM_NO_ADDRESS},
    {"ast_handler", "system", 0},
    {"bit_order", "system", ASYM_NO_BIT_ORDER},
    {"type_class", "system", 0},
    {"exception_id", "ada.exceptions", ASYM_NO_EXCEPTION_ID},
    {"exception_occurrence", "ada.exceptions", ASYM_NO_EXCEPTION_OCCURRENCE},
    {"tag", "ada.tags", ASYM_NO_TAG},
    {"task_id", "ada.task_identification", ASYM_NO_TASK_ID},
};

// The compilation units called name: how many there are, and the package
// among one or two (spec and body).
int asymStdUnits(const char* name, ASYMHandle* unit) {
  // Every unit or member lookup adds one here; answers served from the cache add nothing.
  ++g_asym.stdLookups;
  // asym_UnitByName returns how many units carry the name and sets unit only for one unit, or for
  // two (the package kind first, else the second); for zero or more than two units the handle
  // stays null.
  return asym_UnitByName(name, unit);
}

// The first candidate of the name in the package, or the null handle.
int asymStdFind(const ASYMHandle& package, const char* name, ASYMHandle* out, int* count) {
  *out = ASYMHandle{};
  Ls* candidates = nullptr;
  ++g_asym.stdLookups;
  // Searches the package for the name and puts every homograph in candidates.
  int st = asym_Lookup(package, 0, name, &candidates, nullptr);
  *count = lsSize(candidates);
  // Only the first of several homographs is taken; the list is 1-based.
  if (st == 0 && *count > 0) *out = asymHandleListGet(candidates, 1);
  asymHandleListFree(candidates);
  return st;
}

// Fills g_asym.std lazily: a non-null entry is returned at once, and a failed lookup leaves the
// entry null so the next call tries again. index is used unchecked in both arrays, so it must be
// an AsymStdEntity value below ASYM_STD_COUNT.
int asymStdGet(int index, ASYMHandle* out) {
  // Cleared first so that every error return leaves the caller a null handle.
  if (out) *out = ASYMHandle{};
  ASYMHandle& cache = g_asym.std[index];
  if (!asymHandleIsNull(cache)) {
    if (out) *out = cache;
    return asym_Err(0);
  }
  const AsymStdSpec& spec = kAsymStd[index];
  if (index == ASYM_STD_STANDARD) {
    ASYMHandle unit;
    // Standard must be exactly one unit; a count of two (a spec and a body) fails here with the
    // row's status.
    if (asymStdUnits(spec.name, &unit) != 1) return asym_Err(spec.status);
    cache = unit;
  } else if (index == ASYM_STD_SYSTEM) {
    ASYMHandle unit;
    int count = asymStdUnits(spec.name, &unit);
    // System may have a spec and a body, so one or two units pass.
    if (count < 1 || count > 2) return asym_Err(spec.status);
    cache = unit;
  } else if (!spec.package) {
    ASYMHandle standard;
    // Members of standard need standard first; once it succeeded it comes from the cache, and its
    // error is returned unchanged.
    if (int st = asymStdGet(ASYM_STD_STANDARD, &standard)) return st;
    ASYMHandle found;
    int count = 0;
    if (int st = asymStdFind(standard, spec.name, &found, &count)) return st;
    // Not found: the row's status, e.g. ASYM_NO_BOOLEAN for boolean; universal_fixed and
    // _undefined_type carry 0, so they return success with a null handle.
    if (asymHandleIsNull(found)) return asym_Err(spec.status);
    cache = found;
  } else {
    // Only ast_handler and type_class fall back to Integer, and only they treat more than two
    // units of their package as a structural error; for the other rows a package of zero or more
    // than two units just leaves found null.
    bool integerFallback = index == ASYM_STD_AST_HANDLER || index == ASYM_STD_TYPE_CLASS;
    ASYMHandle unit;
    int units = asymStdUnits(spec.package, &unit);
    ASYMHandle found;
    int count = 0;
    if (integerFallback && units > 2) return asym_Err(ASYM_BAD_STRUCTURE);
    if (units >= 1 && units <= 2) {
      if (int st = asymStdFind(unit, spec.name, &found, &count)) return st;
    }
    // count stays 0 when the package was not searched, so a missing package also falls back; two
    // homographs fall back as well, and the Integer handle is cached under this row's index.
    if (integerFallback && count != 1) {
      if (int st = asymStdGet(ASYM_STD_INTEGER, &found)) return st;
    }
    if (asymHandleIsNull(found)) return asym_Err(spec.status);
    cache = found;
  }
  if (out) *out = cache;
  return asym_Err(0);
}

}  // namespace

// Counts lookups since start; a second request for an entity already found leaves it unchanged.
int asymStdLookupCount() { return g_asym.stdLookups; }

// Each of these returns the cached handle of one row through asymStdGet.
int asymStdStandard(ASYMHandle* out) { return asymStdGet(ASYM_STD_STANDARD, out); }
int asymStdSystem(ASYMHandle* out) { return asymStdGet(ASYM_STD_SYSTEM, out); }
int asymStdBoolean(ASYMHandle* out) { return asymStdGet(ASYM_STD_BOOLEAN, out); }
int asymStdCharacter(ASYMHandle* out) { return asymStdGet(ASYM_STD_CHARACTER, out); }
int asymStdDuration(ASYMHandle* out) { return asymStdGet(ASYM_STD_DURATION, out); }
int asymStdFloat(ASYMHandle* out) { return asymStdGet(ASYM_STD_FLOAT, out); }
int asymStdInteger(ASYMHandle* out) { return asymStdGet(ASYM_STD_INTEGER, out); }
int asymStdRootInteger(ASYMHandle* out) { return asymStdGet(ASYM_STD_ROOT_INTEGER, out); }
int asymStdRootReal(ASYMHandle* out) { return asymStdGet(ASYM_STD_ROOT_REAL, out); }
int asymStdString(ASYMHandle* out) { return asymStdGet(ASYM_STD_STRING, out); }
int asymStdWideString(ASYMHandle* out) { return asymStdGet(ASYM_STD_WIDE_STRING, out); }
int asymStdAddress(ASYMHandle* out) { return asymStdGet(ASYM_STD_ADDRESS, out); }
int asymStdAstHandler(ASYMHandle* out) { return asymStdGet(ASYM_STD_AST_HANDLER, out); }
int asymStdBitOrder(ASYMHandle* out) { return asymStdGet(ASYM_STD_BIT_ORDER, out); }
int asymStdTypeClass(ASYMHandle* out) { return asymStdGet(ASYM_STD_TYPE_CLASS, out); }
int asymStdExceptionId(ASYMHandle* out) { return asymStdGet(ASYM_STD_EXCEPTION_ID, out); }
int asymStdExceptionOccurrence(ASYMHandle* out) { return asymStdGet(ASYM_STD_EXCEPTION_OCCURRENCE, out); }
int asymStdTag(ASYMHandle* out) { return asymStdGet(ASYM_STD_TAG, out); }
int asymStdTaskId(ASYMHandle* out) { return asymStdGet(ASYM_STD_TASK_ID, out); }

void asymStdUniversalFixed(ASYMHandle* out) {
  // The status is dropped and g_asym.err is put back after the lookup, so a failed lookup leaves
  // the error state as it was; the caller sees only out, null when not found.
  int err = g_asym.err;
  asymStdGet(ASYM_STD_UNIVERSAL_FIXED, out);
  g_asym.err = err;
}

void asymStdUndefinedType(ASYMHandle* out) {
  // Same as asymStdUniversalFixed: the lookup cannot change g_asym.err.
  int err = g_asym.err;
  asymStdGet(ASYM_STD_UNDEFINED_TYPE, out);
  g_asym.err = err;
}

}  // namespace ada
