// Type and profile queries: type classes, type marks, base types, views,
// components, discriminants, parameters, profile texts and overriding.
#include <cctype>
#include <cstring>
#include <string>

#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"
#include "util/containers/hsh.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// Stays null until al_HashInit runs, and every use checks it, so without that call profiles are
// never cached. Entries are added only by al_ParamProfileSave and removed by al_ProfileCacheRemove
// or al_HashFree.
Hsh* profileCache = nullptr;  // declaration id -> lower-cased profile text

// Passed to ac_IdTableCreate as the entry callback. It frees a stored profile text under the same
// tag that al_HashFree uses.
void cacheEntryFree(void*, void* data, void*) { memFree(data, "al_HashFree"); }

// Kinds that typeMark passes through by following DR_TYPED instead of returning them.
bool objectLike(const DeclEntity* d) { return alKindIn(d, 88, 93) || alKindIn(d, 34, 37) || alKindOneOf(d, {29}); }

// Declarations that can have another view reached through otherViewRel or otherView.
bool viewKind(const DeclEntity* d) {
  return alKindOneOf(d, {DK_INCOMPLETE_TYPE, DK_PRIVATE_TYPE, DK_PRIVATE_EXTENSION});
}

// DR_PARTIAL_VIEW wins when both relations are present. Null when neither is.
DeclEntity* otherViewRel(const DeclEntity* d) {
  DeclEntity* v = al_RelTarget(d, DR_PARTIAL_VIEW);
  return v ? v : al_RelTarget(d, DR_FULL_VIEW);
}

// An incomplete type with neither view relation falls back to a store lookup through
// ac_IncompleteTypeFind.
DeclEntity* otherView(ALStore* store, DeclEntity* d) {
  if (!d) return nullptr;
  DeclEntity* v = otherViewRel(d);
  if (!v && d->kind == DK_INCOMPLETE_TYPE) v = ac_IncompleteTypeFind(store, d);
  return v;
}

// Kinds in the three listed ranges are already full views and come back unchanged. View kinds
// yield whatever otherView finds, possibly null, with no check of its kind. Every other kind
// yields null.
DeclEntity* fullView(ALStore* store, DeclEntity* d) {
  if (alKindIn(d, 58, 70) || alKindIn(d, 72, 73) || alKindIn(d, 77, 83)) return d;
  if (viewKind(d)) return otherView(store, d);
  return nullptr;
}

// A subtype ends the walk at its DR_SUBTYPE_MARK target, one hop only. A kind that objectLike
// rejects is its own mark. For an object-like kind, DR_TYPED is followed. For example, an object
// typed by a subtype S takes two steps: S, then S's mark. A broken chain, or kAlChainLimit steps,
// gives null.
DeclEntity* typeMark(DeclEntity* d) {
  for (int i = 0; d && i < kAlChainLimit; ++i) {
    if (d->kind == DK_SUBTYPE) return al_RelTarget(d, DR_SUBTYPE_MARK);
    if (!objectLike(d)) return d;
    d = al_RelTarget(d, DR_TYPED);
  }
  return nullptr;
}

// If the mark is a view with no full view found, that view is returned as the mark.
DeclEntity* fullTypeMark(ALStore* store, DeclEntity* d) {
  DeclEntity* mark = typeMark(d);
  if (viewKind(mark)) {
    if (DeclEntity* full = fullView(store, mark)) return typeMark(full);
  }
  return mark;
}

// Only an incomplete target is resolved further. Any other DR_TYPED target, null included, is
// returned raw.
DeclEntity* declType(ALStore* store, const DeclEntity* d) {
  DeclEntity* t = al_RelTarget(d, DR_TYPED);
  if (alKindOneOf(t, {DK_INCOMPLETE_TYPE})) return fullTypeMark(store, t);
  return t;
}

// Two single hops, not a loop. The first uses the objectLike ranges minus its one extra kind,
// taking DR_TYPED. The second takes a derived type or subtype to DR_BASE_TYPE. A missing relation
// at either hop keeps the current value.
DeclEntity* baseType(DeclEntity* d) {
  if (!d) return nullptr;
  if ((alKindIn(d, 88, 93) || alKindIn(d, 34, 37))) {
    if (DeclEntity* t = al_RelTarget(d, DR_TYPED)) d = t;
  }
  if (alKindOneOf(d, {DK_DERIVED_TYPE, DK_SUBTYPE})) {
    if (DeclEntity* b = al_RelTarget(d, DR_BASE_TYPE)) d = b;
  }
  return d;
}

// Untagged types give null even if a DR_CLASS_WIDE relation exists.
DeclEntity* classWideType(const DeclEntity* d) { return acFlag(d, DF_TAGGED) ? al_RelTarget(d, DR_CLASS_WIDE) : nullptr; }

// Preorder walk over DR_PARENT_CLASS_WIDE. The lsMember check adds each type once and stops
// revisits on cycles, and the depth cap bounds the recursion.
void classWideWalk(DeclEntity* cw, Ls* list, int depth) {
  if (!cw || depth > kAlChainLimit || lsMember(list, cw)) return;
  lsInsert(list, LS_LAST, cw);
  for (DeclRef* r = ac_DeclRefFind(cw->relations, DR_PARENT_CLASS_WIDE, 1); r;
       r = ac_DeclRefFindNext(r, DR_PARENT_CLASS_WIDE, 1)) {
    classWideWalk(r->target, list, depth + 1);
  }
}

// Components of the three listed kinds are appended in child order. A variant part contributes the
// components of each of its variants, in place, recursing through nested variant parts.
void recordCompIdents(const DeclEntity* record, Ls* list, int depth) {
  if (!record || !record->children || depth > kAlChainLimit) return;
  for (DeclRef* r = record->children->first; r; r = r->next) {
    DeclEntity* c = r->target;
    if (alKindOneOf(c, {88, 89, 92})) {
      al_ValueAppend(list, c);
    } else if (alKindOneOf(c, {DK_VARIANT_PART}) && c->children) {
      for (DeclRef* v = c->children->first; v; v = v->next) {
        if (alKindOneOf(v->target, {DK_VARIANT})) recordCompIdents(v->target, list, depth + 1);
      }
    }
  }
}

// Codes 1 to 4 for the four parameter kinds. 5 for null or anything else, which alParams reads as
// not a parameter.
std::int16_t paramMode(const DeclEntity* d) {
  if (!d) return 5;
  switch (d->kind) {
    case DK_PARAM: return 1;
    case DK_PARAM_IN: return 2;
    case DK_PARAM_IN_OUT: return 3;
    case DK_PARAM_OUT: return 4;
    default: return 5;
  }
}

// Kind ranges that have a result type; resultType and the profile builders rely on this split.
bool isFunctionForm(const DeclEntity* d) { return alKindIn(d, 13, 15) || alKindIn(d, 19, 24); }
bool isProcedureForm(const DeclEntity* d) { return alKindIn(d, 16, 18) || alKindIn(d, 38, 41); }

// Null for procedures and for every kind outside these forms, so profiles of those get no result
// suffix.
DeclEntity* resultType(const DeclEntity* d) {
  if (isFunctionForm(d) || alKindOneOf(d, {DK_ACCESS_SUBPROG_TYPE})) return al_RelTarget(d, DR_TYPED);
  return nullptr;
}

// A type's long name for a profile: "standard." in front is dropped.
std::string profileName(const DeclEntity* type) {
  // longName is preferred, then name. A null type or nameless type yields an empty text.
  const char* name = type ? (type->longName ? type->longName : type->name) : nullptr;
  std::string text = name ? name : "";
  // Only the first component is tested, ignoring case. "Standard.Integer" has its dot at 8, so the
  // first 9 characters are erased, leaving "Integer". A text with no dot is kept whole.
  std::size_t dot = text.find('.');
  if (dot != std::string::npos && strICmp(text.substr(0, dot).c_str(), "standard") == 0) text.erase(0, dot + 1);
  return text;
}

void lowerCase(std::string& text) {
  // The unsigned char cast keeps tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The profile text; marks: each type replaced by its type mark first.
std::string profileText(ALStore* store, const DeclEntity* d, bool marks) {
  // Builds "(T1,T2)" from parameter types, with no spaces and no result. Two parameters of Integer
  // and Float give "(Integer,Float)". No parameters gives "()".
  std::string text = "(";
  Ls* params = nullptr;
  // withFormals 0 leaves out children flagged DF_FORMAL.
  alParams(store, d, 0, &params);
  int n = lsSize(params);
  // lsGet indices run from 1 to lsSize.
  for (int i = 1; i <= n; ++i) {
    auto* p = static_cast<DeclEntity*>(lsGet(params, i));
    DeclEntity* type = al_RelTarget(p, DR_TYPED);
    if (marks) type = typeMark(type);
    std::string name = profileName(type);
    // When the type name is "_undefined_type" in any case, the parameter's own declText is used
    // instead, with leading blanks, tabs and newlines skipped.
    if (strICmp(name.c_str(), "_undefined_type") == 0 && p->declText) {
      name = p->declText + std::strspn(p->declText, " \t\n");
    }
    text += name;
    if (i < n) text += ',';
  }
  lsDestroy(params);
  text += ')';
  return text;
}

// Returns a memString copy that the caller frees with memFree, as alIsOperationOverride does.
char* newText(const std::string& text, const char* tag) { return memString(text.c_str(), tag); }

// The same key serves add, lookup and remove, so all three agree on a declaration.
const void* cacheKey(const DeclEntity* d) { return ac_IdKey(d); }

}  // namespace

// ---- profile cache ----

int al_HashInit() {
  // Repeated calls keep the existing table and its entries.
  if (!profileCache) profileCache = ac_IdTableCreate(5000, cacheEntryFree);
  return al_Ok();
}

int al_HashFree() {
  // Resetting to null lets a later al_HashInit build a fresh table. Meanwhile, lookups skip the
  // cache.
  hshDestroy(profileCache);
  profileCache = nullptr;
  return al_Ok();
}

void al_ProfileCacheRemove(const DeclEntity* d) {
  // The next al_ParamProfileSave for this declaration recomputes its text. Nothing happens without
  // a table or a declaration.
  if (profileCache && d) hshRemove(profileCache, cacheKey(d));
}

// ---- types ----

int alTypeKind(ALStore*, const DeclEntity* d, std::int16_t* out) {
  // A null out writes nothing. Null d or an unlisted kind gives class 22. One kind splits on
  // DF_LIMITED into 13 or 12.
  if (!out) return al_Ok();
  std::int16_t k = 22;
  if (d) {
    switch (d->kind) {
      case 80: k = 1; break;
      case 64: k = 2; break;
      case 72: case 73: case 78: case 82: k = 3; break;
      case 66: case 79: case 83: k = 4; break;
      case 65: case 81: k = 5; break;
      case 61: k = 6; break;
      case 77: k = 7; break;
      case 58: k = 8; break;
      case 63: case 76: k = 9; break;
      case 54: k = 10; break;
      case 46: k = 11; break;
      case 75: k = acFlag(d, DF_LIMITED) ? 13 : 12; break;
      case 67: k = 14; break;
      case 69: k = 15; break;
      case 70: k = 16; break;
      case 68: k = 17; break;
      case 62: k = 18; break;
      case 59: k = 19; break;
      case 60: k = 20; break;
      case 74: k = 21; break;
      default: break;
    }
  }
  *out = k;
  return al_Ok();
}

int alTypeOf(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  // Type declarations, meaning the kind range plus task and protected type specs, are their own
  // type. Anything else gives its DR_TYPED target.
  if (alKindIn(d, 58, 84) || alKindOneOf(d, {DK_TASK_TYPE_SPEC, DK_PROTECTED_TYPE_SPEC})) {
    *out = d;
  } else {
    *out = al_RelTarget(d, DR_TYPED);
  }
  return al_Ok();
}

int alTyped(ALStore*, const DeclEntity* d, DeclEntity** out) {
  // Raw DR_TYPED target, with no view or mark resolution; the two wrappers below behave
  // identically.
  if (out) *out = al_RelTarget(d, DR_TYPED);
  return al_Ok();
}
int alParamType(ALStore* store, const DeclEntity* d, DeclEntity** out) { return alTyped(store, d, out); }
int alTypedAlt(ALStore* store, const DeclEntity* d, DeclEntity** out) { return alTyped(store, d, out); }

int alDeclType(ALStore* store, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = declType(store, d);
  return al_Ok();
}
int alDeclTypeAlias(ALStore* store, const DeclEntity* d, DeclEntity** out) { return alDeclType(store, d, out); }

int alTypeMarkOf(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (out) *out = typeMark(d);
  return al_Ok();
}

int alFullTypeMarkOf(ALStore* store, DeclEntity* d, DeclEntity** out) {
  if (out) *out = fullTypeMark(store, d);
  return al_Ok();
}

// d's DR_TYPED target goes through alTypeOf: a type declaration stays, anything else steps once
// more through DR_TYPED. Then typeMark is applied.
int alObjectTypeMark(ALStore* store, const DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  DeclEntity* type = nullptr;
  alTypeOf(store, al_RelTarget(d, DR_TYPED), &type);
  *out = typeMark(type);
  return al_Ok();
}

int alBaseType(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (out) *out = baseType(d);
  return al_Ok();
}

int alFullBaseType(ALStore* store, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  DeclEntity* base = baseType(d);
  // Only one view switch. The full view's base is taken, but a view reached again there is not
  // resolved.
  if (viewKind(base)) {
    if (DeclEntity* full = otherView(store, base)) base = baseType(full);
  }
  *out = base;
  return al_Ok();
}

int alDesignatedBaseType(ALStore* store, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  DeclEntity* base = baseType(d);
  // Follows access types to their designated type until a non-access base remains. An access to an
  // access to T ends at the base of T.
  for (int i = 0; alKindOneOf(base, {DK_ACCESS_TYPE}) && i < kAlChainLimit; ++i) base = baseType(declType(store, base));
  *out = base;
  return al_Ok();
}

int alUnderlyingType(ALStore* store, DeclEntity* type, DeclEntity** out) {
  if (!out) return al_Ok();
  DeclEntity* d = type;
  // Steps through implicit declarations only, stopping at the first explicit one or null. Access
  // types step via declType, so incomplete designated types get resolved.
  for (int i = 0; d && acFlag(d, DF_IMPLICIT) && i < kAlChainLimit; ++i) {
    d = d->kind == DK_ACCESS_TYPE ? declType(store, d) : al_RelTarget(d, DR_TYPED);
  }
  *out = d;
  return al_Ok();
}

int alFullView(ALStore* store, DeclEntity* d, DeclEntity** out) {
  if (out) *out = fullView(store, d);
  return al_Ok();
}

int alOtherView(ALStore* store, DeclEntity* d, DeclEntity** out) {
  if (out) *out = otherView(store, d);
  return al_Ok();
}

int alOtherViewRel(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = otherViewRel(d);
  return al_Ok();
}
int alOtherViewAlt(ALStore* store, const DeclEntity* d, DeclEntity** out) { return alOtherViewRel(store, d, out); }

int alPartialView(ALStore* store, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  *out = d;
  // View kinds are returned as they are. A full type is replaced by its other view when one
  // exists, otherwise kept.
  if (d && !viewKind(d)) {
    if (DeclEntity* v = otherView(store, d)) *out = v;
  }
  return al_Ok();
}

int alClassWideType(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = classWideType(d);
  return al_Ok();
}

int alSpecificTypeOf(ALStore*, const DeclEntity* d, DeclEntity** out) {
  // Only class-wide types have a specific type. Any other kind gives null.
  if (out) *out = alKindOneOf(d, {DK_CLASS_WIDE_TYPE}) ? al_RelTarget(d, DR_SPECIFIC_TYPE) : nullptr;
  return al_Ok();
}

int alClassWideChain(ALStore*, DeclEntity* type, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  if (!type) return al_Ok();
  // A non-class-wide input uses the class-wide type of its type mark. An untagged mark gives null,
  // and the list stays empty.
  DeclEntity* cw = type->kind == DK_CLASS_WIDE_TYPE ? type : classWideType(typeMark(type));
  classWideWalk(cw, *out, 0);
  return al_Ok();
}

int alParentType(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = al_RelTarget(d, DR_DERIVE);
  return al_Ok();
}
int alParentTypeAlt(ALStore* store, const DeclEntity* d, DeclEntity** out) { return alParentType(store, d, out); }

int alParentTypes(ALStore*, const DeclEntity* type, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ValueList();
  al_RelTargetsAppendValues(type, DR_DERIVE, *out);
  return al_Ok();
}

int alFirstIndexType(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = al_RelTarget(d, DR_INDEX_TYPE);
  return al_Ok();
}

int alIndexBaseType(ALStore*, const DeclEntity* type, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ValueList();
  al_RelTargetsAppendValues(type, DR_INDEX_TYPE, *out);
  return al_Ok();
}

int alComponents(ALStore*, const DeclEntity* record, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  // Direct children only. Unlike al_RecordCompIdents, this does not descend into variant parts.
  al_ChildrenOfKinds(record, {88, 89, 92}, *out);
  return al_Ok();
}

void al_RecordCompIdents(const DeclEntity* record, Ls* list) {
  if (list) recordCompIdents(record, list, 0);
}

// The unnamed int argument is ignored. Own components come first, including variants. Only derived
// types then add each DR_DERIVE ancestor's components, stopping before stop, at null, or at the
// chain limit.
int alAllComponents(ALStore* store, DeclEntity* type, int, const DeclEntity* stop, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ValueList();
  if (!type) return al_Ok();
  recordCompIdents(type, *out, 0);
  if (type->kind != DK_DERIVED_TYPE) return al_Ok();
  DeclEntity* p = al_RelTarget(type, DR_DERIVE);
  for (int i = 0; p && p != stop && i < kAlChainLimit; ++i) {
    if (alKindOneOf(p, {DK_PRIVATE_TYPE, DK_PRIVATE_EXTENSION})) {
      // A private ancestor's components come from its full view, and the walk continues from that
      // full view's DR_DERIVE.
      if (DeclEntity* full = otherView(store, p)) p = full;
    }
    recordCompIdents(p, *out, 0);
    p = al_RelTarget(p, DR_DERIVE);
  }
  return al_Ok();
}

int alDiscriminants(ALStore*, const DeclEntity* type, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_ChildrenOfKinds(type, {DK_DISCRIMINANT}, *out);
  // Own discriminants win. Otherwise, for a derived type, the first ancestor that has any supplies
  // them, and the search stops there.
  if (lsSize(*out) > 0 || !alKindOneOf(type, {DK_DERIVED_TYPE})) return al_Ok();
  DeclEntity* p = al_RelTarget(type, DR_DERIVE);
  for (int i = 0; p && lsSize(*out) == 0 && i < kAlChainLimit; ++i, p = al_RelTarget(p, DR_DERIVE)) {
    al_ChildrenOfKinds(p, {DK_DISCRIMINANT}, *out);
  }
  return al_Ok();
}

int alEnumLiterals(ALStore*, const DeclEntity* type, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_ChildrenOfKinds(type, {DK_ENUM_LITERAL}, *out);
  return al_Ok();
}

int alComponentsForEach(ALStore* store, const DeclEntity* d, AlCallback callback) {
  Ls* list = nullptr;
  alComponents(store, d, &list);
  // The callback sees each element, and then the list is freed.
  al_ForEachFree(list, callback);
  return al_Ok();
}

int alDiscriminantsForEach(ALStore* store, const DeclEntity* d, AlCallback callback) {
  Ls* list = nullptr;
  alDiscriminants(store, d, &list);
  al_ForEachFree(list, callback);
  return al_Ok();
}

int alEnumLiteralsForEach(ALStore* store, const DeclEntity* d, AlCallback callback) {
  Ls* list = nullptr;
  alEnumLiterals(store, d, &list);
  al_ForEachFree(list, callback);
  return al_Ok();
}

int alIsOperationOf(ALStore*, const DeclEntity* op, const DeclEntity* type) {
  al_Ok();
  if (!op || !type) return 0;
  // Compares by id rather than pointer. A class-wide type gets a second pass with its specific
  // type. Other types get one pass.
  for (int pass = 0; pass < 2 && type; ++pass) {
    for (DeclRef* r = ac_DeclRefFind(op->relations, DR_PRIMITIVE_OF, 1); r;
         r = ac_DeclRefFindNext(r, DR_PRIMITIVE_OF, 1)) {
      if (r->target && r->target->id == type->id) return 1;
    }
    type = type->kind == DK_CLASS_WIDE_TYPE ? al_RelTarget(type, DR_SPECIFIC_TYPE) : nullptr;
  }
  return 0;
}

// ---- subprograms and profiles ----

std::int16_t alParamMode(ALStore*, const DeclEntity* d) {
  // Clears the error status before returning the mode code.
  al_Ok();
  return paramMode(d);
}

int alParamModeText(std::int16_t mode, char** text) {
  // Codes 1 and 5, and any unknown code, give empty text.
  const char* t = mode == 2 ? "in" : mode == 3 ? "in out" : mode == 4 ? "out" : "";
  al_TextOut(text, t, "alParamModeText");
  return al_Ok();
}

int alParams(ALStore*, const DeclEntity* subprogram, int withFormals, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  if (!subprogram || !subprogram->children) return al_Ok();
  for (DeclRef* r = subprogram->children->first; r; r = r->next) {
    DeclEntity* c = r->target;
    // Children with mode 5 are skipped, which also skips null targets.
    if (!c || paramMode(c) == 5) continue;
    if (!withFormals && acFlag(c, DF_FORMAL)) continue;
    lsInsert(*out, LS_LAST, c);
  }
  return al_Ok();
}

int alResultType(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = resultType(d);
  return al_Ok();
}

int alOperatorOperands(ALStore*, const DeclEntity* op, DeclEntity** left, DeclEntity** right) {
  if (left) *left = nullptr;
  if (right) *right = nullptr;
  // Both outputs are cleared first. If either pointer is null, neither is filled from the
  // relations.
  if (!left || !right) return al_Ok();
  *left = al_RelTarget(op, DR_OPERAND_LEFT);
  *right = al_RelTarget(op, DR_OPERAND_RIGHT);
  return al_Ok();
}

char* alParamProfile(ALStore* store, DeclEntity* d) {
  al_Ok();
  // Kinds outside subprograms, entries and accepts get a newly allocated empty text.
  if (!(isFunctionForm(d) || isProcedureForm(d) || alKindOneOf(d, {DK_ENTRY, DK_ENTRY_BODY, DK_ACCEPT}))) {
    return newText("", "alParamProfile");
  }
  std::string text = profileText(store, d, true);
  // The result mark follows the ')' directly, then everything is lowered. A function taking
  // Integer and returning Standard.Boolean gives "(integer)boolean".
  if (DeclEntity* result = resultType(d)) text += profileName(typeMark(result));
  lowerCase(text);
  return newText(text, "alParamProfile");
}

char* al_ParamProfileSave(ALStore* store, DeclEntity* d) {
  al_Ok();
  void* cached = nullptr;
  // A hit returns a fresh copy, so the cached text is never handed out.
  if (d && profileCache && hshLookup(profileCache, cacheKey(d), &cached) == HSH_OK) {
    return memString(static_cast<const char*>(cached), "al_ParamProfileSave");
  }
  // Accept statements are not listed here, unlike in alParamProfile, so they get empty text.
  if (!(isFunctionForm(d) || isProcedureForm(d) || alKindOneOf(d, {DK_ENTRY, DK_ENTRY_BODY}))) {
    return newText("", "al_ParamProfileSave");
  }
  // Types are used as declared, not as type marks.
  std::string text = profileText(store, d, false);
  // Only texts with a result type are lowered and cached. Others are returned as built.
  if (DeclEntity* result = resultType(d)) {
    text += profileName(result);
    lowerCase(text);
    if (profileCache) hshAdd(profileCache, cacheKey(d), memString(text.c_str(), "al_ParamProfileSave"));
  }
  return newText(text, "al_ParamProfileSave");
}

namespace {

// The inherited profile with every type name of the parent type replaced by
// the derived type's. Profiles of any length are rewritten whole: a cut
// text would never equal the new operation's profile.
std::string profileRewrite(const char* profile, const std::string& parent, const std::string& derived) {
  std::string out;
  std::size_t n = parent.size();
  std::size_t len = std::strlen(profile);
  for (std::size_t i = 0; i < len;) {
    // A match must start right after '(', ',' or ')', so only whole type names at a name boundary
    // are replaced.
    bool after = i > 0 && std::strchr("(),", profile[i - 1]) != nullptr;
    if (after && n > 0 && i + n <= len && strNICmp(profile + i, parent.c_str(), static_cast<int>(n)) == 0) {
      char next = profile[i + n];
      // It must also end before ')', ',' or the end of text. "P.T" then never matches inside
      // "P.T2".
      if (next == ')' || next == ',' || next == '\0') {
        // The derived name is inserted in its own case; the final compare ignores case. Parent
        // "P.T" and derived "P.NT" turn "(p.t,integer)p.t" into "(P.NT,integer)P.NT".
        out += derived;
        i += n;
        continue;
      }
    }
    out += profile[i++];
  }
  return out;
}

}  // namespace

int alIsOperationOverride(ALStore* store, DeclEntity* newOp, const DeclEntity* derived, DeclEntity* inherited,
                          const DeclEntity* parent) {
  al_Ok();
  if (!newOp || !derived || !inherited || !parent) return 0;
  // al_SameNoCase treats two nulls as equal, so the extra name check rejects unnamed operations.
  if (!al_SameNoCase(newOp->name, inherited->name) || !newOp->name) return 0;
  // Only inherited operations from source are compared.
  if (inherited->origin != DO_SOURCE) return 0;
  char* mine = al_ParamProfileSave(store, newOp);
  char* theirs = al_ParamProfileSave(store, inherited);
  // An unnamed type gives an empty name, which profileRewrite never matches.
  auto longName = [](const DeclEntity* t) { return std::string(t->longName ? t->longName : t->name ? t->name : ""); };
  std::string rewritten = profileRewrite(theirs, longName(parent), longName(derived));
  int result = strICmp(rewritten.c_str(), mine) == 0 ? 1 : 0;
  memFree(mine, "alIsOperationOverride");
  memFree(theirs, "alIsOperationOverride");
  return result;
}

int alPrimitiveOps(ALStore*, const DeclEntity* type, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_RelTargetsAppend(type, DR_PRIMITIVE_OP, *out);
  return al_Ok();
}

int alOperationTypes(ALStore*, const DeclEntity* op, int withAccess, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_RelTargetsAppend(op, DR_PRIMITIVE_OF, *out);
  // Nonzero withAccess also appends DR_SCOPE_OP_OF targets after the DR_PRIMITIVE_OF ones.
  if (withAccess) al_RelTargetsAppend(op, DR_SCOPE_OP_OF, *out);
  return al_Ok();
}

int alOverridingOps(ALStore*, const DeclEntity* unit, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_RelTargetsAppend(unit, DR_OVERRIDING_OP, *out);
  return al_Ok();
}

DeclEntity* alOverriddenOp(ALStore*, const DeclEntity* op) {
  al_Ok();
  return al_RelTarget(op, DR_OVERRIDES);
}

std::int16_t alFormalSubprogramForm(ALStore*, const DeclEntity* d) {
  al_Ok();
  // Two kind pairs map to 3 and 2. Anything else, null included, gives 1.
  if (alKindOneOf(d, {13, 16})) return 3;
  if (alKindOneOf(d, {14, 17})) return 2;
  return 1;
}

std::int16_t alFormalTypeClass(ALStore*, const DeclEntity* d) {
  al_Ok();
  // Null or an unlisted kind gives 1.
  if (alKindOneOf(d, {DK_FORMAL_RANGE_TYPE})) return 2;
  if (alKindOneOf(d, {DK_FORMAL_DELTA_TYPE})) return 3;
  if (alKindOneOf(d, {DK_FORMAL_DIGITS_TYPE})) return 4;
  return 1;
}

std::int16_t alGenericFormalClass(ALStore* store, DeclEntity* d) {
  std::int16_t kind = 29;
  alDeclKind(store, d, &kind);
  // Dispatches on alDeclKind's code. Code 19 is refined by the type class from alTypeKind, and
  // every unlisted case gives 12.
  switch (kind) {
    case 16: return 2;
    case 21: return 11;
    case 23: case 24: return 1;
    case 19: {
      // A private type yields 3 before any type lookup.
      if (d->kind == DK_PRIVATE_TYPE) return 3;
      DeclEntity* type = nullptr;
      alTypeOf(store, d, &type);
      std::int16_t tk = 22;
      alTypeKind(store, type, &tk);
      switch (tk) {
        case 6: return 8;
        case 8: return 9;
        case 9: return 10;
        case 14: return 4;
        case 17: return 5;
        case 16: return 6;
        case 15: return 7;
        default: return 12;
      }
    }
    default: return 12;
  }
}

namespace {
void genericFormals(const DeclEntity* unit, bool formalsOnly, Ls* list) {
  // Only generic units have formals.
  if (!acFlag(unit, DF_GENERIC) || !unit->children) return;
  for (DeclRef* r = unit->children->first; r; r = r->next) {
    DeclEntity* c = r->target;
    // The formal part is the leading run of DF_IN_FORMAL_PART children. The first child without
    // the flag ends it.
    if (!acFlag(c, DF_IN_FORMAL_PART)) break;
    // With formalsOnly, only DF_FORMAL children are kept. Otherwise every formal-part child is
    // kept.
    if (!formalsOnly || acFlag(c, DF_FORMAL)) lsInsert(list, LS_LAST, c);
  }
}
}  // namespace

int alGenericFormals(ALStore*, const DeclEntity* unit, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  genericFormals(unit, true, *out);
  return al_Ok();
}

int alGenericFormalsAlt(ALStore*, const DeclEntity* unit, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  genericFormals(unit, false, *out);
  return al_Ok();
}

int alGenericFormalsForEach(ALStore* store, const DeclEntity* unit, AlCallback callback) {
  Ls* list = nullptr;
  // Uses the Alt form, so the callback sees every formal-part child, not only those flagged
  // DF_FORMAL.
  alGenericFormalsAlt(store, unit, &list);
  al_ForEachFree(list, callback);
  return al_Ok();
}

}  // namespace ada
