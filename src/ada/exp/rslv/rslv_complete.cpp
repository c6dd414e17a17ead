// Completing name nodes: installing a resolution, completing a name that is
// still unresolved against the type its context expects (selected
// components, 'Access of a subprogram, string literals), moving names, and
// the check of assignment targets and out actuals.
#include <cstring>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// The attribute record of an attribute name, in either its unresolved or resolved form; null for
// every other name kind.
RslvAttr* attributeOf(const RslvName* name) {
  bool attribute = name && (name->kind == RSLV_NAME_ATTRIBUTE || name->kind == RSLV_NAME_RESOLVED_ATTRIBUTE);
  return attribute ? static_cast<RslvAttr*>(name->first) : nullptr;
}

// The first overload candidate, or null when the name is not overloaded.
RslvSubprogram* firstCandidate(const RslvName* name) {
  if (!name || name->kind != RSLV_NAME_OVERLOADED) return nullptr;
  return static_cast<RslvSubprogram*>(lsGet(static_cast<Ls*>(name->first), 1));
}

// Restores subprogram matching as it was when the object was made.
class MatchingOff {
 public:
  // The constructor saves the match flag and turns subprogram matching off, and the destructor
  // writes the saved flag back on every exit. Copying is deleted so the flag is restored only
  // once.
  MatchingOff() : saved_(rslvMatchFlagGet()) { rslvSubprogramMatchOff(); }
  ~MatchingOff() { rslvMatchFlagSet(saved_); }
  MatchingOff(const MatchingOff&) = delete;
  MatchingOff& operator=(const MatchingOff&) = delete;

 private:
  int saved_;
};

// 'Access of an overloaded subprogram name against an access-to-subprogram
// type: the prefix's first candidate is matched with subprogram matching
// off; a resolved match takes the expected type and records the access
// call and the access attribute references. The new name, or null.
RslvName* accessAttrMatch(const RslvName* attrName, DeclEntity* type) {
  RslvAttr* attribute = attributeOf(attrName);
  // Only the first candidate of the prefix is tried. A prefix that is not overloaded, or a type
  // that is not access-to-subprogram, gives null before any matching.
  RslvSubprogram* candidate = attribute ? firstCandidate(attribute->prefix) : nullptr;
  if (!candidate || !rslv_IsAccessToSubprogram(type)) return nullptr;
  RslvName* name = nullptr;
  {
    // The inner scope ends the guard before the result is used, so matching is back on while
    // references are recorded.
    MatchingOff off;
    rslvMatchSymbol(candidate->handle, ASYMHandle{}, 0, rslv_TextCopy(attrName->text, "rslv_AccessAttr"),
                    attrName->scope, attrName->line, attrName->column, &name);
  }
  if (name && name->resolved) {
    // The resolution takes the expected access type rather than the subprogram's own type;
    // references are recorded only for a resolved match.
    name->resolved->type = type;
    decCallAccessRefAdd(attrName->scope, name->resolved->references);
    decAccessAttrRefAdd(asymHandleDecl(name->scope), asymHandleDecl(name->resolved->entity), type, name->line,
                        name->column);
  }
  return name;
}

// Kind 5: 'Access completed against the expected type.
int accessAttrNameToType(RslvName* name, DeclEntity* type) {
  RslvAttr* attribute = attributeOf(name);
  // Only a kRslvDesignatorAccess designator that passes the attribute match is completed; anything
  // else reports the name's text.
  bool access = attribute && attribute->designator && attribute->designator->kind == kRslvDesignatorAccess;
  if (!access || !rslv_AccessAttrMatches(attribute, type)) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  RslvResolved* resolved = nullptr;
  // An overloaded prefix against a subprogram access type is resolved through a temporary match;
  // any other prefix gets a bare resolution carrying only the type.
  if (firstCandidate(attribute->prefix) && rslv_IsAccessToSubprogram(type)) {
    RslvName* matched = accessAttrMatch(name, type);
    if (matched) {
      // The resolution is detached before the temporary name is freed, so rslvFreeName does not
      // release what is about to be installed.
      resolved = matched->resolved;
      matched->resolved = nullptr;
    }
    rslvFreeName(matched);
  } else {
    resolved = rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  }
  if (!resolved) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  rslvMakeNameResolved(name, resolved);
  return RSLV_OK;
}

// Kind 9: a string literal completed against an array of characters.
int stringNameToType(RslvName* name, DeclEntity* type) {
  // A literal already resolved to this type succeeds without setting any status.
  if (name->resolved && name->resolved->type == type) return RSLV_OK;
  if (!type || !rslv_IsStringType(type)) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  RslvResolved* resolved = rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  // The literal's value moves to the new resolution and is cleared on the old one, so the value
  // has a single owner.
  if (name->resolved) {
    resolved->stringValue = name->resolved->stringValue;
    name->resolved->stringValue = nullptr;
  }
  rslvMakeNameResolved(name, resolved);
  return RSLV_OK;
}

// Kind 4: a selected component whose selector offers components of several
// prefix types, completed by the one whose component has the type.
int selectedNameToType(RslvName* name, DeclEntity* type) {
  auto* prefix = static_cast<RslvName*>(name->first);
  auto* selector = static_cast<RslvSelector*>(name->second);
  // Completion needs a prefix that is an unresolved name and neither a simple name nor an
  // unresolved attribute.
  if (!type || !prefix || prefix->resolved || prefix->kind == RSLV_NAME_ATTRIBUTE ||
      prefix->kind == RSLV_NAME_SIMPLE || !selector)
    return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  Ls* candidates = selector->cells;
  // Walking from the end lets lsDelete remove cells without shifting positions still to visit. For
  // example, with three candidates of which only the second has word[2] equal to the type, the
  // third and then the first are deleted.
  for (int i = lsSize(candidates); i >= 1; --i) {
    auto* c = static_cast<RslvComponent*>(lsGet(candidates, i));
    if (!c || reinterpret_cast<DeclEntity*>(c->word[2]) != type) lsDelete(candidates, i);
  }
  // No survivor means the type is wrong, and more than one leaves the name ambiguous; the pruning
  // stays in place either way.
  if (lsSize(candidates) == 0) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  if (lsSize(candidates) > 1) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  auto* kept = static_cast<RslvComponent*>(lsGet(candidates, 1));
  // The prefix is first completed to the kept component's word[0]; a failure status from that step
  // is returned unchanged.
  if (int status = rslvMakeNameResolvedAny(prefix, reinterpret_cast<DeclEntity*>(kept->word[0]))) return status;
  return rslv_SelectedNameFinish(name, kept);
}

}  // namespace

// ---- installing resolutions ----

void rslvMakeNameResolvedAttr(RslvName* name, RslvResolved* resolved, RslvExpr* first, RslvExpr* second,
                              std::intptr_t word) {
  const char* tag = "rslvMakeNameResolvedAttr";
  // A name that is not an attribute cannot hold arguments, so they are freed and the resolution is
  // installed plainly.
  RslvAttr* attribute = attributeOf(name);
  if (!attribute) {
    rslvFreeExpr(first);
    rslvFreeExpr(second);
    rslvMakeNameResolved(name, resolved);
    return;
  }
  // With arguments, the text becomes name(first) or name(first,second). For example, X'First with
  // argument 2 becomes X'First(2).
  if (first) {
    char* text = second ? rslv_TextJoin(tag, {name->text, "(", first->text, ",", second->text, ")"})
                        : rslv_TextJoin(tag, {name->text, "(", first->text, ")"});
    rslv_TextFree(name->text, tag);
    name->text = text;
  }
  if (attribute->designator) attribute->designator->word = word;
  // Old arguments are freed only if they are not among the ones being installed, so passing the
  // current arguments back is allowed.
  if (attribute->first != first && attribute->first != second) rslvFreeExpr(attribute->first);
  if (attribute->second != first && attribute->second != second) rslvFreeExpr(attribute->second);
  attribute->first = first;
  attribute->second = second;
  name->kind = RSLV_NAME_RESOLVED_ATTRIBUTE;
  // The old resolution is likewise freed only when it is a different object.
  if (name->resolved != resolved) rslvFreeResolved(name->resolved);
  name->resolved = resolved;
  // The possible types then collapse to the single resolved type.
  rslv_PossibleTypesNameFromResolved(name);
}

void rslv_PossibleTypesNameFromResolved(RslvName* name) {
  if (!name || !name->resolved) return;
  // The old list is replaced by a one-element list holding the resolved type.
  lsDestroy(name->possibleTypes);
  name->possibleTypes = rslvCellListNew();
  rslvCellListAppend(name->possibleTypes, name->resolved->type);
}

void rslv_MoveName(RslvName* destination, RslvName* source) {
  if (!destination || !source || destination == source) return;
  // The destination's contents are freed first. The source fields are then moved over, with first
  // and second taken only for the kinds that use them.
  rslv_NameContentsFree(destination, true);
  destination->text = source->text;
  destination->kind = source->kind;
  destination->possibleTypes = source->possibleTypes;
  destination->scope = source->scope;
  destination->resolved = source->resolved;
  destination->first = nullptr;
  destination->second = nullptr;
  switch (source->kind) {
    case RSLV_NAME_OVERLOADED:
    case RSLV_NAME_CALL:
    case RSLV_NAME_SELECTED:
      destination->first = source->first;
      destination->second = source->second;
      break;
    case RSLV_NAME_ATTRIBUTE:
    case RSLV_NAME_RESOLVED_ATTRIBUTE: destination->first = source->first; break;
    default: break;
  }
  *source = RslvName{};
  // The source was reset to an empty name just above, so freeing it releases only its node and not
  // the moved contents.
  rslvFreeName(source);
}

// ---- completing against a type ----

int rslvMakeNameResolvedAny(RslvName* name, DeclEntity* type) {
  // A null name reports with empty text.
  if (!name) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, "");
  if (name->kind == RSLV_NAME_STRING) return stringNameToType(name, type);
  // A resolved name succeeds only for the exact type and is never completed again.
  if (name->resolved) {
    if (name->resolved->type == type) return rslv_ErrSet(RSLV_OK, nullptr);
    return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  }
  int status = RSLV_NOT_REQUIRED_TYPE;
  switch (name->kind) {
    case RSLV_NAME_OVERLOADED: status = rslv_OverloadNameToType(name, type); break;
    case RSLV_NAME_CALL: status = rslv_CallNameToType(name, type); break;
    case RSLV_NAME_SELECTED: status = selectedNameToType(name, type); break;
    case RSLV_NAME_ATTRIBUTE: status = accessAttrNameToType(name, type); break;
    // An unresolved simple name reports not visible rather than a type mismatch.
    case RSLV_NAME_SIMPLE: return rslv_ErrSet(RSLV_NOT_VISIBLE, name->text);
    default: return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  }
  // On success, OK is set again through rslv_ErrSet, so the status reflects the finished
  // completion.
  if (status != RSLV_OK) return status;
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslv_SelectedNameFinish(RslvName* name, const RslvComponent* candidate) {
  auto* prefix = static_cast<RslvName*>(name ? name->first : nullptr);
  auto* selector = static_cast<RslvSelector*>(name ? name->second : nullptr);
  if (!prefix || !prefix->resolved || !candidate) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
  ALStore* store = rslvStore();
  // The prefix's resolution is taken over and the prefix's pointer cleared. Its component handle
  // defaults to the prefix entity.
  RslvResolved* resolved = prefix->resolved;
  prefix->resolved = nullptr;
  if (asymHandleIsNull(resolved->component)) resolved->component = resolved->entity;
  DeclEntity* full = nullptr;
  // The resulting type is the full mark of the candidate's word[2].
  alFullTypeMarkOf(store, reinterpret_cast<DeclEntity*>(candidate->word[2]), &full);
  resolved->type = full;
  // Selector kind 2 skips the component lookup and the reference. Other kinds record the
  // component's handle and a use reference at the candidate's word[3] and word[4].
  if (!selector || selector->kind != 2) {
    auto* component = reinterpret_cast<DeclEntity*>(candidate->word[1]);
    // A component without a symbol of its own is still named by its
    // declaration.
    asymLookupCompHandle(&resolved->component, component);
    if (asymHandleIsNull(resolved->component)) resolved->component = ASYMHandle{nullptr, nullptr, component};
    DeclRef* ref = decRefAdd(name->scope, component, static_cast<int>(candidate->word[3]),
                             static_cast<int>(candidate->word[4]), kRslvRelUse, nullptr);
    if (ref) rslvCellListAppend(resolved->references, ref);
  }
  rslvMakeNameResolved(name, resolved);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

// ---- assignment targets ----

int rslv_TargetExprCheck(RslvExpr* expr, DeclEntity* type) {
  // Returns 1 in two cases: a null literal that completes to the type, or a lone overloaded
  // candidate that is an access-to-subprogram object or a type, which is matched again with
  // subprogram matching off.
  if (!expr) return 0;
  if (expr->kind == RSLV_EXPR_NULL) {
    if (!type) return 0;
    return rslv_NullToType(expr, type) == RSLV_OK ? 1 : 0;
  }
  if (expr->kind != RSLV_EXPR_NAME) return 0;
  auto* name = static_cast<RslvName*>(expr->operand);
  if (!name) return 0;

  // The new match replaces the name even if it is null; the old name is freed before the
  // expression is rebuilt from the new one.
  if (name->kind == RSLV_NAME_OVERLOADED && lsSize(static_cast<Ls*>(name->first)) == 1) {
    RslvSubprogram* candidate = firstCandidate(name);
    int kind = asymHandleKind(candidate->handle);
    if (kind != ASYM_ACCESS_SUBPROG_OBJECT && kind != ASYM_ACCESS_PROT_SUBPROG_OBJECT && kind != ASYM_TYPE) return 0;
    RslvName* matched = nullptr;
    {
      MatchingOff off;
      rslvMatchSymbol(candidate->handle, ASYMHandle{}, 0, rslv_TextCopy(name->text, "rslv_TargetExprCheck"),
                      name->scope, name->line, name->column, &matched);
    }
    rslvFreeName(name);
    expr->operand = matched;
    rslv_ExprResolvedFromName(expr);
    return 1;
  }

  // An access attribute against a subprogram access type is rewritten the same way when it
  // matches, but the function still returns 0 for it.
  if (attributeOf(name) && type && rslv_IsAccessToSubprogram(type) && firstCandidate(attributeOf(name)->prefix)) {
    RslvName* matched = accessAttrMatch(name, type);
    if (matched) {
      rslvFreeName(name);
      expr->operand = matched;
      rslv_ExprResolvedFromName(expr);
    }
  }
  return 0;
}

}  // namespace ada
