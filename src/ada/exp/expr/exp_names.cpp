// Simple names, association names, the dotted names of type marks, the
// selected-component dispatch and its overloaded and attribute prefixes,
// and the selector nodes.
#include <cstring>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

// The reference relation kind passed to decRefAdd for the references recorded in this file: the
// subprogram named as the prefix of an expanded name, and the entity of an attribute's designator.
constexpr int kNamesRelUse = 161;
// The type kind that a function's result type must have, through its base type, for the selector
// to be looked up among the declarations of the candidate function.
constexpr std::int16_t kNamesTypeTask = 10;

// Compares without regard to case, so "STANDARD" and "Standard" both match "standard"; a null text
// never matches.
bool namesTextIs(const char* text, const char* word) { return text && strICmp(text, word) == 0; }

// Frees the prefix and the selector before setting the error, so the text must not belong to
// either of them; every caller here passes "".
int namesFail(int code, const char* text, RslvName* prefix, RslvSelector* selector) {
  rslvFreeName(prefix);
  rslvFreeSelector(selector);
  return exp_ErrSet(code, text ? text : "");
}

// The EXP code of an attribute evaluator's failure, and whether the
// attribute's text is its subject.
int namesAttrCode(int code, bool* withText) {
  *withText = false;
  // Three evaluator codes make the attribute's own text the error subject; 107 and 114 map to one
  // code, as do 115 and 116, and any code not listed becomes EXP_SERVICE_FAILED. For example, 102
  // gives 145 with *withText true.
  switch (code) {
    case 101: *withText = true; return 147;
    case 102: *withText = true; return 145;
    case 103: *withText = true; return 144;
    case 106: return EXP_NO_STANDARD;
    case 107:
    case 114: return 149;
    case 108: return 141;
    case 109: return 150;
    case 115:
    case 116: return 177;
    case 117: return 178;
    default: return EXP_SERVICE_FAILED;
  }
}

// The type kind of a function's result type, through its base type.
std::int16_t namesResultTypeKind(DeclEntity* type) {
  // Looks through the base type, so a subtype of a type has its base type's kind.
  ALStore* store = rslvStore();
  DeclEntity* base = nullptr;
  if (type) alBaseType(store, type, &base);
  // 22 is both the start value and the result when there is no base or the kind lookup fails, so a
  // null type never equals the task kind 10.
  std::int16_t kind = 22;
  if (!base || alTypeKind(store, base, &kind) != 0) {
    al_ErrClear();
    return 22;
  }
  return kind;
}

// The resolution module's selected-component service.
int namesSelectedService(void* prefix, void* selector, void** out) { return expNameSelectedCmpon(prefix, selector, out); }

}  // namespace

// Only builds the simple name from the text: nothing is looked up here. With no out the new name
// is freed at once.
int expNameSimNArrow(ASYMHandle context, int line, int column, const char* text, void** out) {
  // Cleared first so that every early return leaves a null result.
  if (out) *out = nullptr;
  RslvName* name = rslvCreateNameSimN(rslv_TextCopy(text ? text : "", "expNameSimNArrow"), context, line, column);
  if (out) {
    *out = name;
  } else {
    rslvFreeName(name);
  }
  return exp_ErrSet(EXP_OK, "");
}

// With a type handle the text is first looked up among that type's declarations; otherwise, or
// when nothing matches there, it is resolved as an ordinary simple name in the context.
int exp_NameSimNResolve(ASYMHandle context, ASYMHandle type, int line, int column, const char* text, void** out) {
  if (out) *out = nullptr;
  if (!text) return exp_ErrSet(EXP_OK, "");
  // Raise_Exception (E'Identity, ...) raises E.
  if (namesTextIs(text, "raise_exception")) rslvExcptRefRaise();
  // The lookup uses exp_NameLookupText's form of the text, and that form becomes the text of the
  // name built from the first match.
  const char* lookupText = exp_NameLookupText(text);
  RslvName* name = nullptr;
  if (!asymHandleIsNull(type)) {
    Ls* matches = nullptr;
    // Only the first match in the type's scope is used, even when there are several.
    if (asymLookupInScope(type, lookupText, context, &matches) == 0 && lsSize(matches) > 0) {
      rslvMatchSymbol(asymHandleListGet(matches, 1), ASYMHandle{}, 0, rslv_TextCopy(lookupText, "rslvNameSimN"),
                      context, line, column, &name);
    }
    asymErrClear();
    asymHandleListFree(matches);
  }
  // A failure of the ordinary lookup is returned as the resolution module's error, and no name is
  // produced.
  if (!name && rslvNameSimN(context, line, column, lookupText, &name) != RSLV_OK) return exp_ErrFromRslv();
  if (out) {
    *out = name;
  } else {
    rslvFreeName(name);
  }
  return exp_ErrSet(EXP_OK, "");
}

// Resolves a dotted type mark P.Q.T left to right: the first part as a simple name, then each
// later part as a selected component of the name built so far.
int exp_NameCompoundResolve(ASYMHandle context, void* names, void** out) {
  if (out) *out = nullptr;
  expErrClear();
  auto* list = static_cast<Ls*>(names);
  const int n = lsSize(list);
  // Without an out value nothing is resolved: the list is freed and the result is EXP_OK.
  if (n == 0 || !out) {
    lsDestroy(list);
    return exp_ErrSet(EXP_OK, "");
  }
  // The type mark itself (the last component) records no reference here:
  // the declaration that uses it records its own relation to the type.
  if (n == 1) decRefRecordingOff();
  auto* first = static_cast<ExpStringRef*>(lsGet(list, 1));
  int code = first ? exp_NameSimNResolve(context, ASYMHandle{}, first->line, first->column, first->text, out)
                   : exp_ErrSet(EXP_SERVICE_FAILED, "");
  // Stops at the first part that fails; *out then holds whatever that step left in it.
  for (int i = 2; i <= n && code == EXP_OK; ++i) {
    auto* part = static_cast<ExpStringRef*>(lsGet(list, i));
    if (i == n) decRefRecordingOff();
    void* selector = nullptr;
    ExpToken token{part ? part->text : "", part ? part->line : 0, part ? part->column : 0};
    expSelectorSimN(token, &selector);
    // The name built so far is handed over as the prefix, and the result overwrites *out.
    code = expNameSelectedCmpon(*out, selector, out);
  }
  // Turned back on on every path past this point, whichever part failed.
  decRefRecordingOn();
  lsDestroy(list);
  // Returns the error state left by the last step rather than the local code.
  return exp_ErrGet();
}

int expNameSelectedCmpon(void* prefixNode, void* selectorNode, void** outNode) {
  auto* prefix = static_cast<RslvName*>(prefixNode);
  auto* selector = static_cast<RslvSelector*>(selectorNode);
  if (outNode) *outNode = nullptr;
  // A missing prefix, selector or out is not an error: whatever was given is freed and EXP_OK is
  // returned.
  if (!prefix || !selector || !outNode) {
    rslvFreeName(prefix);
    rslvFreeSelector(selector);
    return exp_ErrSet(EXP_OK, "");
  }
  // Ada.Exceptions.Raise_Exception (E'Identity, ...) raises E.
  if ((namesTextIs(prefix->text, "ada.exceptions") || namesTextIs(prefix->text, "exceptions")) &&
      namesTextIs(selector->text, "raise_exception")) {
    rslvExcptRefRaise();
  }
  RslvName* name = nullptr;
  int code = EXP_OK;
  if (prefix->resolved) {
    // Standard.X: what package Standard does not declare is X as seen from
    // Standard.
    const bool standard = namesTextIs(prefix->text, "standard");
    // Scope, line and column are read here because the prefix is handed to
    // exp_NameSelectedCmponResolved and is not used after that call.
    ASYMHandle standardHandle;
    ASYMHandle scope = prefix->scope;
    const int line = prefix->line;
    const int column = prefix->column;
    char* fallback = nullptr;
    if (standard) {
      standardHandle = asymStandardHandle(prefix->scope);
      asymErrClear();
      // The selector's text is copied for the same reason: the selector is handed over as well.
      fallback = rslv_TextCopy(selector->text, "expNameSelectedCmpon");
    }
    code = exp_NameSelectedCmponResolved(prefix, selector, &name);
    if (code != EXP_OK && fallback) {
      void* resolved = nullptr;
      // Resolves X as a simple name seen from Standard's handle; its code replaces the first
      // failure's code.
      code = exp_NameSimNResolve(standardHandle, ASYMHandle{}, line, column, fallback, &resolved);
      name = static_cast<RslvName*>(resolved);
      // The name found from Standard is given back the scope of the place where Standard.X was
      // written.
      if (code == EXP_OK && name) name->scope = scope;
    }
    rslv_TextFree(fallback, "expNameSelectedCmpon");
    if (code != EXP_OK) return code;
  } else {
    switch (prefix->kind) {
      case RSLV_NAME_OVERLOADED:
      case RSLV_NAME_CALL:
      // An overloaded name, a pending call and a pending selected component each choose their
      // component among the prefix's possible types.
      case RSLV_NAME_SELECTED: code = exp_NameSelectedCmponOverload(prefix, selector, &name); break;
      case RSLV_NAME_ATTRIBUTE: code = exp_NameSelectedCmponAttr(prefix, selector, &name); break;
      case RSLV_NAME_SIMPLE: {
        // The error is set before the prefix is freed, since its subject is the prefix's own text.
        int status = exp_ErrSet(EXP_NOT_VISIBLE, prefix->text);
        rslvFreeName(prefix);
        rslvFreeSelector(selector);
        return status;
      }
      default: return namesFail(EXP_SERVICE_FAILED, "", prefix, selector);
    }
    if (code != EXP_OK) return code;
  }
  *outNode = name;
  return exp_ErrSet(EXP_OK, "");
}

int exp_NameSelectedCmponOverload(RslvName* prefix, RslvSelector* selector, RslvName** out) {
  if (out) *out = nullptr;
  // A prefix without a list of possible types is refused even when it is overloaded.
  if (!prefix || !selector || !out || !prefix->possibleTypes ||
      (prefix->kind != RSLV_NAME_OVERLOADED && prefix->kind != RSLV_NAME_CALL && prefix->kind != RSLV_NAME_SELECTED)) {
    return namesFail(EXP_SERVICE_FAILED, "", prefix, selector);
  }
  ALStore* store = rslvStore();
  // Only an overloaded prefix has subprogram candidates; a pending call or selected name goes
  // straight to the later cases.
  auto* subprograms = static_cast<Ls*>(prefix->kind == RSLV_NAME_OVERLOADED ? prefix->first : nullptr);

  // An expanded name inside a subprogram: F.X where F's body encloses the
  // name. The prefix becomes F, the selector is looked up in it.
  for (int i = 1; i <= lsSize(subprograms); ++i) {
    auto* candidate = static_cast<RslvSubprogram*>(lsGet(subprograms, i));
    // F.X inside F: the first candidate whose declaration encloses the current scope and declares
    // the selector wins, and the later candidates are not looked at.
    if (!candidate || !asymScopeEncloses(prefix->scope, candidate->handle)) continue;
    Ls* found = nullptr;
    asymLookupSelectedComp(prefix->scope, candidate->handle, selector->text, &found);
    asymErrClear();
    const bool any = lsSize(found) > 0;
    asymHandleListFree(found);
    if (!any) continue;
    const ASYMHandle handle = candidate->handle;
    DeclEntity* resultType = candidate->resultType;
    asymReference(AsymReferenceRequest{prefix->scope, handle, nullptr});
    DeclRef* ref = nullptr;
    decRefAdd(prefix->scope, asymHandleDecl(handle), prefix->line, prefix->column, kNamesRelUse, &ref);
    // The prefix is resolved to that one subprogram, with the candidate's result type, so that the
    // resolved-prefix path then selects X inside it.
    rslvMakeNameResolved(prefix, rslvCreateResolved(resultType, handle, ASYMHandle{}, nullptr, ref, 4, 0.0));
    return exp_NameSelectedCmponResolved(prefix, selector, out);
  }

  // The entries of a task that a function returns.
  Ls* entries = nullptr;
  for (int i = 1; i <= lsSize(subprograms); ++i) {
    auto* candidate = static_cast<RslvSubprogram*>(lsGet(subprograms, i));
    // Only candidates whose result type has the task kind are searched for the selector.
    if (!candidate || namesResultTypeKind(candidate->resultType) != kNamesTypeTask) continue;
    asymLookupSelectedComp(prefix->scope, candidate->handle, selector->text, &entries);
    asymErrClear();
  }
  // Applied before the count below, so it can leave fewer entries than were found.
  rslv_CandidatesPreferSource(entries);
  if (lsSize(entries) >= 1) {
    char* joined = rslvTextJoinSelectedCmpon(prefix, selector);
    RslvName* name = nullptr;
    if (lsSize(entries) == 1) {
      // A single entry becomes the matched name; joined is handed over as that name's text.
      rslvMatchSymbol(asymHandleListGet(entries, 1), ASYMHandle{}, 0, joined, prefix->scope, prefix->line,
                      prefix->column, &name);
    } else {
      bool callable = true;
      // Stops at the first handle that is not callable; any such handle makes the whole selection
      // ambiguous.
      for (int i = 1; i <= lsSize(entries) && callable; ++i) callable = rslvIsCallableHandle(asymHandleListGet(entries, i));
      if (!callable) {
        exp_ErrSet(EXP_AMBIGUOUS, joined);
        rslv_TextFree(joined, "rslvTextJoinSelectedCmpon");
        asymHandleListFree(entries);
        rslvFreeName(prefix);
        rslvFreeSelector(selector);
        return EXP_AMBIGUOUS;
      }
      Ls* types = rslvCellListNew();
      Ls* candidates = rslvCandidateListNew();
      for (int i = 1; i <= lsSize(entries); ++i) {
        ASYMHandle h = asymHandleListGet(entries, i);
        rslvCellListAppend(types, asymHandleType(h));
        lsInsert(candidates, LS_LAST, rslvCreateSubprogram(h, asymHandleType(h)));
      }
      // Several callable entries stay an overloaded name, each entry's type a possible type, for a
      // later list to choose from.
      name = rslvCreateNameOverload(joined, prefix->scope, prefix->line, prefix->column, types, candidates, nullptr);
    }
    asymHandleListFree(entries);
    rslvFreeName(prefix);
    rslvFreeSelector(selector);
    *out = name;
    return exp_ErrSet(EXP_OK, "");
  }
  asymHandleListFree(entries);

  // P.all of an access-to-subprogram value.
  if (selector->kind == 2 && rslvNameIsAccessOrType(prefix)) {
    char* joined = rslvTextJoinSelectedCmpon(prefix, selector);
    rslv_TextFree(prefix->text, "rslvFreeName");
    prefix->text = joined;
    rslvFreeSelector(selector);
    *out = prefix;
    return exp_ErrSet(EXP_OK, "");
  }

  // The component in each type the prefix may have; the types without it
  // are no longer possible.
  Ls* components = lsCBNew([](void* c) { rslvFreeComponent(static_cast<RslvComponent*>(c)); });
  Ls* types = rslvCellListNew();
  // Runs backwards so that deleting position i leaves the positions still to visit unchanged.
  for (int i = lsSize(prefix->possibleTypes); i >= 1; --i) {
    auto* type = static_cast<DeclEntity*>(rslvCellGet(prefix->possibleTypes, i));
    DeclEntity* componentType = nullptr;
    DeclEntity* component = nullptr;
    // A type without the component is removed from the prefix's possible types for good.
    if (!exp_RecordCmponLookup(type, selector, &componentType, &component)) {
      lsDelete(prefix->possibleTypes, i);
      continue;
    }
    DeclEntity* typeMark = nullptr;
    if (componentType) alTypeMarkOf(store, componentType, &typeMark);
    // Inserting at the front undoes the backward walk, so for possible types A, B, C where only B
    // lacks the component, the components come out as A then C.
    lsInsert(components, LS_FIRST,
             rslvCreateComponent(reinterpret_cast<std::intptr_t>(type), reinterpret_cast<std::intptr_t>(component),
                                 reinterpret_cast<std::intptr_t>(typeMark), selector->line, selector->column));
    // The type mark is appended even when it is null because the component has no type.
    rslvCellListAppend(types, typeMark);
  }
  if (lsSize(components) == 0) {
    lsDestroy(components);
    lsDestroy(types);
    char* joined = rslvTextJoinSelectedCmpon(prefix, selector);
    exp_ErrSet(EXP_NOT_VISIBLE, joined);
    rslv_TextFree(joined, "rslvTextJoinSelectedCmpon");
    rslvFreeName(prefix);
    rslvFreeSelector(selector);
    return EXP_NOT_VISIBLE;
  }
  // The walk ran backwards; the type list follows the components' order.
  Ls* ordered = rslvCellListNew();
  // Reverses the type marks, which came in as C then A, to follow the components' order A then C.
  for (int i = lsSize(types); i >= 1; --i) rslvCellListAppend(ordered, rslvCellGet(types, i));
  lsDestroy(types);
  lsDestroy(selector->cells);
  // The selector takes over the component list, and the selected name built next takes over both
  // the prefix and the selector.
  selector->cells = components;
  char* joined = rslvTextJoinSelectedCmpon(prefix, selector);
  RslvName* name = rslvCreateNameSelected(joined, ordered, prefix, selector);
  // With exactly one component left, the prefix is resolved to the type that holds it and the
  // selected name is finished at once; with several it stays pending.
  if (lsSize(components) == 1) {
    auto* only = static_cast<RslvComponent*>(lsGet(components, 1));
    auto* prefixType = reinterpret_cast<DeclEntity*>(only->word[0]);
    if (rslvMakeNameResolvedAny(prefix, prefixType) != RSLV_OK) {
      rslvErrClear();
      // When that resolution fails, a bare record of the type, with no entity and no value, is
      // used instead.
      rslvMakeNameResolved(prefix,
                           rslvCreateResolved(prefixType, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0));
    }
    if (rslv_SelectedNameFinish(name, only) != RSLV_OK) {
      // Freeing the selected name also frees the prefix and the selector that it owns.
      rslvFreeName(name);
      return exp_ErrFromRslv();
    }
  }
  *out = name;
  return exp_ErrSet(EXP_OK, "");
}

int exp_NameSelectedCmponAttr(RslvName* prefix, RslvSelector* selector, RslvName** out) {
  if (out) *out = nullptr;
  auto* attribute = static_cast<RslvAttr*>(prefix && prefix->kind == RSLV_NAME_ATTRIBUTE ? prefix->first : nullptr);
  // Needs the attribute's own prefix to be resolved already, because its entity and references go
  // into the new record.
  if (!attribute || !attribute->prefix || !attribute->prefix->resolved || !selector || !out)
    return namesFail(EXP_SERVICE_FAILED, "", prefix, selector);
  std::int16_t valueClass = 4;
  double value = 0.0;
  DeclEntity* type = nullptr;
  DeclEntity* entity = nullptr;
  if (adaatt_ScalarAttr(attribute, nullptr, nullptr, &valueClass, &value, &type, &entity) != 0) {
    bool withText = false;
    int code = namesAttrCode(adaattErrGet(), &withText);
    adaattErrClear();
    // The attribute's text is the error subject only for the codes that namesAttrCode marks.
    exp_ErrSet(code, withText && attribute->text ? attribute->text : "");
    rslvFreeName(prefix);
    rslvFreeSelector(selector);
    return code;
  }
  const RslvName* attributePrefix = attribute->prefix;
  const auto designatorWord = reinterpret_cast<std::intptr_t>(entity);
  if (attribute->designator && entity) {
    // The designator's entity gets a reference at the designator's own position, recorded in the
    // scope of the attribute's prefix.
    decRefAdd(attributePrefix->scope, entity, attribute->designator->line, attribute->designator->column,
              kNamesRelUse, nullptr);
  }
  // The record carries the attribute's type and static value with the entity of the attribute's
  // prefix; the selector is then applied to it as to any resolved prefix.
  RslvResolved* resolved = rslvCreateResolved(type, attributePrefix->resolved->entity, ASYMHandle{},
                                              attributePrefix->resolved->references, nullptr, valueClass, value);
  rslvMakeNameResolvedAttr(prefix, resolved, nullptr, nullptr, designatorWord);
  return exp_NameSelectedCmponResolved(prefix, selector, out);
}

int expSelectorSimN(ExpToken token, void** out) {
  // With no out value no selector is created, and the result is still EXP_OK.
  if (out) *out = rslvCreateSelectorSimN(token.text ? token.text : "", token.line, token.column);
  return exp_ErrSet(EXP_OK, "");
}

int expSelectorOpSymbol(ExpToken token, void** out) {
  if (out) *out = rslvCreateSelectorOpSymbol(token.text ? token.text : "", token.line, token.column);
  return exp_ErrSet(EXP_OK, "");
}

int expSelectorCharLit(ExpToken token, void** out) {
  if (out) *out = rslvCreateSelectorCharacterLiteral(token.text ? token.text : "", token.line, token.column);
  return exp_ErrSet(EXP_OK, "");
}

int expSelectorALL(ExpToken token, void** out) {
  // A null token text gives the selector the text "all".
  if (out) *out = rslvCreateSelectorALL(token.text ? token.text : "all", token.line, token.column);
  return exp_ErrSet(EXP_OK, "");
}

void exp_NameServicesInstall() {
  // Reads the current services and replaces only the selected-component entry, so that the other
  // services installed stay as they are.
  RslvServices services = rslvServices();
  services.nameSelectedCmpon = namesSelectedService;
  rslvServicesSet(services);
}

}  // namespace ada
