/*
 * Carries out the actions of generic units: opening a generic's header scope, ending its formal
 * part, declaring formal objects, building actual associations, resolving the generic name of an
 * instantiation and checking and making the instance. The cell list that expGenPrmD hands back is
 * the declaration list the formal object actions later take over, so identifiers are turned into
 * parameter declarations first and only then given mode, type, text, static value and object
 * symbols. exp_LookupGenEntity feeds expGenInstan, which checks the named unit in
 * genInstanceChecks before calling decInstantiation and translating its codes. Every action
 * reports through the module's error state, with genDone resetting it on success.
 */
#include "ada/exp/tasks/exp_generics.h"

#include <cstdint>
#include <memory>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_override.h"
#include "ada/decl/dec.h"
#include "ada/decl/generics/dec_instance.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "ada/exp/units/exp_context.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// Resets the error state to EXP_OK with an empty subject and returns what exp_ErrSet gives back,
// so each success path both clears and reports.
int genDone() { return exp_ErrSet(EXP_OK, ""); }

// Takes over a heap text of the declaration module.
std::string genText(char* text, const char* tag) {
  // A null text becomes the empty string; the characters are copied before the buffer is freed
  // with the given tag, so the result outlives it.
  std::string s = text ? text : "";
  if (text) memFree(text, tag);
  return s;
}

// List callback for the cells of expGenPrmD, with the matching allocation tag; it frees only the
// cell, not the declaration the cell points to.
void genCellFree(void* cell) { memFree(cell, "expGenPrmD"); }

// The nodes a formal object declaration hands over, freed with it.
struct GenObjectNodes {
  // Each member is freed by the destructor, so every return of the formal object actions releases
  // the parser's nodes.
  Ls* decls;
  RslvExpr* init;
  RslvName* typeMark;
  GenObjectNodes(void* d, void* i, void* t)
      : decls(static_cast<Ls*>(d)), init(static_cast<RslvExpr*>(i)), typeMark(static_cast<RslvName*>(t)) {}
  ~GenObjectNodes() {
    if (decls) lsDestroy(decls);
    rslvFreeExpr(init);
    rslvFreeName(typeMark);
  }
  // Copying is refused so the nodes are released once.
  GenObjectNodes(const GenObjectNodes&) = delete;
  GenObjectNodes& operator=(const GenObjectNodes&) = delete;
};

// Cells hold a DeclEntity pointer; a missing cell gives null. Callers index from 1 to lsSize
// inclusive.
DeclEntity* genDeclAt(Ls* decls, int i) {
  auto* cell = static_cast<DeclEntity**>(lsGet(decls, i));
  return cell ? *cell : nullptr;
}

// A Set Init relation (159) from the generic unit to each formal object
// that has a default, at the formal's own position.
void genSetInitRefs(const ASYMHandle& region, Ls* decls) {
  ALStore* store = expStore();
  for (int i = 1; i <= lsSize(decls); ++i) {
    DeclEntity* decl = genDeclAt(decls, i);
    int line = 0;
    std::uint16_t column = 0;
    // The relation is placed at the formal's own position, not at the generic's.
    alDeclPosition(store, decl, nullptr, &line, &column);
    DeclRef* ref = nullptr;
    // A position is set only when the relation was added and a reference came back; a failed add
    // is passed over without an error.
    if (acRefAdd(store, region.decl, decl, 159, &ref) == 0 && ref) acRefPositionSet(store, ref, line, column);
  }
}

std::string genModeText(int mode) {
  char* text = nullptr;
  // The mode is narrowed to int16 for the library; the returned text, for example "in", is freed
  // by genText.
  alParamModeText(static_cast<std::int16_t>(mode), &text);
  return genText(text, "alParamModeText");
}

// Declares each formal object of the list: mode, type, text, the default's
// static value, and the object symbol in the generic's scope.
int genFormalsDeclare(const ASYMHandle& region, DeclEntity* generic, Ls* decls, DeclEntity* typeDecl,
                      DeclEntity* typeMark, int line, int column, int mode, const std::string& text,
                      const RslvResolved* value, ExpHandleList* out) {
  ALStore* store = expStore();
  // Every formal of the list gets the same type, position, mode and text; the first failing step
  // returns, leaving the formals before it declared.
  for (int i = 1; i <= lsSize(decls); ++i) {
    DeclEntity* decl = genDeclAt(decls, i);
    if (!decl) continue;
    // The position passed is the type's (the mark's or the access declaration's), not the
    // formal's.
    if (acParamDecl(store, generic, decl, typeDecl, line, static_cast<std::uint16_t>(column), mode, 0,
                    text.c_str()) != 0) {
      return exp_ServiceFailed();
    }
    // Only a static default gives the formal a static value.
    if (value && value->valueClass != 4) acStaticValueSet(store, decl, 0, 0, value->value);
    char* name = nullptr;
    alDeclName(store, decl, 0, &name);
    ASYMHandle h;
    int status = asymAddObject(region, name, decl, typeMark, &h);
    // The name is freed whether or not the symbol was added.
    memFree(name, "alDeclName");
    if (status != 0) {
      // The symbol table's error is cleared and reported as a service failure instead.
      asymErrClear();
      return exp_ServiceFailed();
    }
    decAddDeclaredEntity(decl);
    // Handles are collected only when the caller passed a list.
    if (out) exp_AddToHandleList(out, h);
  }
  return 0;
}

}  // namespace

int expGenD(ASYMHandle region, void* clauses, ASYMHandle* out) {
  ALStore* store = expStore();
  Ls* items = static_cast<Ls*>(clauses);
  // The clause list is destroyed on every return, failures included.
  std::unique_ptr<Ls, void (*)(Ls*)> owned(items, [](Ls* l) {
    if (l) lsDestroy(l);
  });
  DeclEntity* header = nullptr;
  // Fails when the region's declaration yields no generic unit header.
  if (acGenericUnit(store, region.decl, &header) != 0 || !header) return exp_ServiceFailed();
  ASYMHandle h;
  if (asymImplicitScopeOpen(region, header, &h) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  // The scope is handed out before the context clauses are analysed, so the caller holds it even
  // when that analysis fails.
  if (out) *out = h;
  if (items) {
    expErrClear();
    // A nonzero code from the context analysis is returned as it is, after a cleared error state.
    if (int code = exp_Context(h, items, region.decl)) return code;
  }
  return genDone();
}

int expGenPrmPartEnd(ASYMHandle region) {
  // Success depends only on acDeclFlag16Clear succeeding on the region's declaration.
  if (acDeclFlag16Clear(expStore(), region.decl) != 0) return exp_ServiceFailed();
  return genDone();
}

int expGenPrmD(ASYMHandle region, void* ids, void** out) {
  ALStore* store = expStore();
  Ls* names = static_cast<Ls*>(ids);
  // The list is handed out at once, so a caller gets it, with the cells made so far, even when a
  // declaration fails.
  Ls* list = lsCBNew(genCellFree);
  if (out) *out = list;
  DeclEntity* generic = nullptr;
  // When the region is no generic, generic stays null, the loop does not run and the list stays
  // empty.
  alAsGeneric(store, region.decl, &generic);
  int code = 0;
  for (int i = 1; generic && i <= lsSize(names); ++i) {
    const auto* id = static_cast<const ExpStringRef*>(lsGet(names, i));
    if (!id) continue;
    DeclEntity* decl = nullptr;
    // The first failing declaration stops the loop and its code is returned after cleanup.
    if (acParamDeclCreate(store, generic, 0, id->text, &decl) != 0 || !decl) {
      code = exp_ServiceFailed();
      break;
    }
    // Each new declaration's origin is its identifier's position.
    acRefOriginLink(store, decl, id->line, static_cast<std::uint16_t>(id->column));
    auto* cell = static_cast<DeclEntity**>(memAlloc(sizeof(DeclEntity*), "expGenPrmD"));
    *cell = decl;
    lsInsert(list, LS_LAST, cell);
  }
  // The identifier list is consumed on every path; without an out pointer the cell list is freed
  // too.
  if (names) lsDestroy(names);
  if (!out) lsDestroy(list);
  return code ? code : genDone();
}

int expGenPrmDObject(ASYMHandle region, void* decls, void* init, void* typeMark, int mode, int hasInit,
                     ExpHandleList** out) {
  ALStore* store = expStore();
  GenObjectNodes nodes(decls, init, typeMark);
  // A fresh handle list is allocated even when the action fails below; the caller owns it.
  if (out) *out = new ExpHandleList;
  if (!nodes.decls || lsSize(nodes.decls) == 0) return exp_ErrSet(135, "");
  // The default relations are made before the generic check, so they exist even when nothing else
  // is declared.
  if (hasInit) genSetInitRefs(region, nodes.decls);
  DeclEntity* generic = nullptr;
  alAsGeneric(store, region.decl, &generic);
  // Without a type mark or without a generic, nothing more is declared and the action succeeds.
  if (!nodes.typeMark || !generic) return genDone();
  RslvName* mark = nodes.typeMark;
  const char* markText = mark->text ? mark->text : "";
  if (!mark->resolved || !rslvNameIsTypeMark(mark->resolved)) return exp_ErrSet(117, markText);
  // The entity the mark names is preferred; its resolved type stands in when there is none.
  DeclEntity* typeDecl = mark->resolved->entity.decl;
  if (!typeDecl) typeDecl = mark->resolved->type;
  DeclEntity* type = nullptr;
  if (alTypeOf(store, typeDecl, &type) != 0) return exp_ServiceFailed();
  if (!type) return exp_ErrSet(143, markText);
  DeclEntity* symbolType = nullptr;
  if (alTypeMarkOf(store, type, &symbolType) != 0) return exp_ServiceFailed();
  if (alIsAbstract(store, type)) return exp_ErrSet(170, markText);
  // For mode text "in", mark "Integer" and default "5" the text becomes "in Integer := 5".
  std::string text = genModeText(mode) + " " + markText;
  if (nodes.init) {
    // A default that does not resolve to the type stops the action before any formal is declared.
    if (rslvResolveExprToType(nodes.init, typeDecl) != 0) return exp_ErrFromRslv();
    text += std::string(" := ") + (nodes.init->text ? nodes.init->text : "");
  }
  if (int code = genFormalsDeclare(region, generic, nodes.decls, typeDecl, symbolType, mark->line, mark->column, mode,
                                   text, nodes.init ? nodes.init->resolved : nullptr, out ? *out : nullptr)) {
    return code;
  }
  return genDone();
}

int expGenPrmDObjectAlt(ASYMHandle region, void* decls, int mode, ASYMHandle access, void* init, int hasInit,
                        ExpHandleList** out) {
  ALStore* store = expStore();
  GenObjectNodes nodes(decls, init, nullptr);
  if (out) *out = new ExpHandleList;
  if (!nodes.decls || lsSize(nodes.decls) == 0) return exp_ErrSet(135, "");
  if (hasInit) genSetInitRefs(region, nodes.decls);
  DeclEntity* generic = nullptr;
  alAsGeneric(store, region.decl, &generic);
  // Without an access type declaration or a generic, only the default relations are made.
  if (!access.decl || !generic) return genDone();
  DeclEntity* typeDecl = access.decl;
  DeclEntity* type = nullptr;
  // The status is not checked; a null type falls through to the fallbacks below.
  alTypeOf(store, typeDecl, &type);
  DeclEntity* symbolType = nullptr;
  // The symbol's type is the type mark when one is found, else the type, else the declaration
  // itself.
  if (alTypeMarkOf(store, type, &symbolType) != 0 || !symbolType) symbolType = type ? type : typeDecl;
  int line = 0;
  std::uint16_t column = 0;
  // Formals are placed at the access type declaration's position, since there is no mark.
  alDeclPosition(store, typeDecl, nullptr, &line, &column);
  char* typeText = nullptr;
  alDeclText(store, typeDecl, &typeText);
  // The declaration's own text stands where a mark's text would be.
  std::string text = genModeText(mode) + " " + genText(typeText, "alDeclText");
  const RslvResolved* value = nullptr;
  if (nodes.init) {
    // A default that does not fit gives no static value; the formal stays.
    if (rslvResolveExprToType(nodes.init, typeDecl) == 0) {
      value = nodes.init->resolved;
    } else {
      rslvErrClear();
    }
    // Unlike expGenPrmDObject, ":=" is joined without surrounding spaces.
    text += std::string(":=") + (nodes.init->text ? nodes.init->text : "");
  }
  if (int code = genFormalsDeclare(region, generic, nodes.decls, typeDecl, symbolType, line, column, mode, text, value,
                                   out ? *out : nullptr)) {
    return code;
  }
  return genDone();
}

int expGenAsc(ExpToken formal, void* actual, void** out) {
  if (out) *out = nullptr;
  auto* expr = static_cast<RslvExpr*>(actual);
  // Without an actual there is no association and *out stays null.
  if (!expr) return genDone();
  RslvGenAsc* association = rslvCreateGenAsc(formal.text, formal.line, formal.column, expr);
  if (out) {
    *out = association;
  } else {
    // With nowhere to put it, the association is freed at once.
    rslvFreeGenAsc(association);
  }
  return genDone();
}

namespace {

RslvName* genName(void* node) { return static_cast<RslvName*>(node); }

const ExpStringRef* genPart(Ls* name, int i) { return static_cast<const ExpStringRef*>(lsGet(name, i)); }

// The generic unit an instance was made from, as the library holds it.
ASYMHandle genGenericOfInstance(DeclEntity* instance) {
  ALStore* store = expStore();
  // The instance's copy-of link is tried first, then its instance-of link.
  DeclEntity* generic = alInstanceCopyOf(store, instance);
  if (!generic) alInstanceOf(store, instance, &generic);
  ASYMHandle h;
  if (!generic) return h;
  // The component handle is preferred; the plain declaration handle is taken when there is none.
  asymLookupCompHandle(&h, generic);
  if (asymHandleIsNull(h)) asymDeclToHandle(generic, &h);
  // Lookup errors are cleared since a null handle already reports the failure.
  asymErrClear();
  return h;
}

// The last component looked up inside the generic that the prefix, an
// instance, was made from: a resolved name node, or null when not there.
RslvName* genInInstanceGeneric(const ASYMHandle& region, DeclEntity* instance, const ExpStringRef& last,
                               const std::string& text) {
  ASYMHandle generic = genGenericOfInstance(instance);
  if (asymHandleIsNull(generic)) return nullptr;
  ASYMHandle found;
  // Looked up by the whole expanded text together with the last simple name, within the generic.
  int status = asymLookupSpecInUnit(region, generic, text.c_str(), last.text, &found);
  asymErrClear();
  if (status != 0 || asymHandleIsNull(found)) return nullptr;
  asymReference(AsymReferenceRequest{region, found, nullptr});
  // The reference is recorded at the last component's position.
  decRefAdd(region, found.decl, last.line, last.column, 161, nullptr);
  RslvResolved* resolved = rslvCreateResolvedRecord(found.decl, found, ASYMHandle{}, nullptr, 4, 0);
  // The node's text is a heap copy of the expanded name.
  return rslvCreateNameResolved(memString(text.c_str(), "exp_LookupGenEntity"), region, last.line, last.column,
                                resolved);
}

}  // namespace

int exp_LookupGenEntity(const ASYMHandle& region, Ls* name, RslvName** node, DeclEntity** instance) {
  if (node) *node = nullptr;
  if (instance) *instance = nullptr;
  int parts = name ? lsSize(name) : 0;
  // An empty name or no node to fill fails with 1 and nothing set.
  if (parts == 0 || !node) return 1;
  const ExpStringRef* first = genPart(name, 1);
  void* current = nullptr;
  // Reference recording is off only while a one-part name is resolved, and back on right after.
  if (parts == 1) decRefRecordingOff();
  exp_NameSimNResolve(region, ASYMHandle{}, first->line, first->column, first->text, &current);
  if (parts == 1) decRefRecordingOn();
  // The components between the first and the last, as selected components.
  for (int i = 2; i < parts && current; ++i) {
    const ExpStringRef* part = genPart(name, i);
    void* selector = nullptr;
    void* selected = nullptr;
    expSelectorSimN(ExpToken{part->text, part->line, part->column}, &selector);
    // A failed selection frees whatever node came back and fails.
    if (expNameSelectedCmpon(current, selector, &selected) != 0 || !selected) {
      rslvFreeName(genName(selected));
      return 1;
    }
    current = selected;
  }
  if (!current) return 1;
  // For "I1.Inner" parts is 2, the loop is skipped and current names I1; if I1 is an instance,
  // Inner is sought in I1's generic before a plain selection.
  if (parts > 1) {
    const ExpStringRef* last = genPart(name, parts);
    RslvName* prefix = genName(current);
    DeclEntity* prefixDecl = prefix->resolved ? prefix->resolved->entity.decl : nullptr;
    if (prefixDecl && alIsInstance(expStore(), prefixDecl)) {
      char* whole = exp_ExpandedNameText(name);
      std::string text = genText(whole, "exp_ExpandedNameText");
      if (RslvName* inner = genInInstanceGeneric(region, prefixDecl, *last, text)) {
        // The prefix node is freed since the inner node takes its place.
        rslvFreeName(prefix);
        *node = inner;
        if (instance) *instance = prefixDecl;
        return 0;
      }
    }
    void* selector = nullptr;
    void* selected = nullptr;
    expSelectorSimN(ExpToken{last->text, last->line, last->column}, &selector);
    if (expNameSelectedCmpon(current, selector, &selected) != 0 || !selected) {
      rslvFreeName(genName(selected));
      return 1;
    }
    current = selected;
  }
  *node = genName(current);
  // The node is handed out even when unresolved; the caller frees it and sees 1.
  return (*node)->resolved ? 0 : 1;
}

namespace {

// The EXP code of a failed instantiation's DEC code.
int genInstanceCode(int decCode) {
  // Any DEC code not listed becomes a service failure.
  switch (decCode) {
    case 101: return 110;
    case 102: return 113;
    case 103: return 105;
    case 104: return 117;
    case 105: return 143;
    case 106: return 132;
    default: return EXP_SERVICE_FAILED;
  }
}

// The checks of the named generic unit against the instance; 0 or the
// code set with the name's text.
int genInstanceChecks(const ASYMHandle& region, int formal, const ASYMHandle& generic, DeclEntity* found,
                      const char* text) {
  ALStore* store = expStore();
  DeclEntity* g = generic.decl;
  bool unknown = alIsUnknownUnit(store, g) != 0;
  // 163 for a unit that is neither generic nor unknown, or for an instance made within the generic
  // itself.
  if ((!alIsGeneric(store, g) && !unknown) || alIsWithin(store, region.decl, g)) return exp_ErrSet(163, text);
  // Unknown units skip the kind comparison.
  if (!unknown && asymHandleKind(region) != asymHandleKind(generic)) return exp_ErrSet(164, text);
  DeclEntity* parent = nullptr;
  alSeparateParent(store, g, &parent);
  // The parent check applies only to a generic child whose parent is generic, named directly
  // rather than through an instance, from a region that is not a generic formal.
  if (parent && !found && alIsGeneric(store, parent) && !alIsGenericFormal(store, region.decl)) {
    DeclEntity* of = region.decl;
    // For a formal package the region's enclosing generic, when there is one, is the unit whose
    // root is compared.
    if (formal) {
      DeclEntity* outer = nullptr;
      alAsGeneric(store, region.decl, &outer);
      if (outer) of = outer;
    }
    DeclEntity* origin = nullptr;
    alRootUnit(store, of, &origin);
    // 182 when the parent is not an ancestor of the root unit.
    if (!alIsParentAncestor(store, parent, origin)) return exp_ErrSet(182, text);
  }
  return 0;
}

}  // namespace

int expGenInstan(ASYMHandle region, int formal, void* name, void* actuals) {
  Ls* nameList = static_cast<Ls*>(name);
  Ls* actualList = static_cast<Ls*>(actuals);
  RslvName* node = nullptr;
  // Every path frees the associations, the name and its node.
  auto release = [&] {
    if (actualList) lsDestroy(actualList);
    if (nameList) lsDestroy(nameList);
    rslvFreeName(node);
    actualList = nullptr;
    nameList = nullptr;
    node = nullptr;
  };
  // No name means nothing to instantiate: the lists are released and the action succeeds.
  if (!nameList) {
    release();
    return genDone();
  }
  // The expanded text is taken before the lookup so it can be the subject of a lookup failure.
  std::string text = genText(exp_ExpandedNameText(nameList), "exp_ExpandedNameText");
  DeclEntity* found = nullptr;
  // Match mode is off only during the lookup.
  exp_MatchModeOff();
  int lookup = exp_LookupGenEntity(region, nameList, &node, &found);
  exp_MatchModeSet();
  if (lookup != 0 || !node) {
    release();
    return exp_ErrSet(163, text.c_str());
  }
  // The node's own text is preferred over the expanded text in messages.
  const std::string nodeText = node->text ? node->text : text;
  if (!node->resolved || !node->resolved->entity.decl) {
    release();
    return exp_ErrSet(105, nodeText.c_str());
  }
  ALStore* store = expStore();
  ASYMHandle generic = node->resolved->entity;
  // A name denoting a body is moved to its spec when the parent unit lookup gives one.
  if (alIsBody(store, generic.decl)) {
    ASYMHandle spec;
    if (asymParentUnit(generic, 1, &spec) == 0 && !asymHandleIsNull(spec)) generic = spec;
    asymErrClear();
  }
  if (int code = genInstanceChecks(region, formal, generic, found, nodeText.c_str())) {
    release();
    return code;
  }
  // found is the instance through which the generic was named, or null.
  int dec = decInstantiation(region, formal, node, found, actualList);
  if (dec != 0) {
    int code = genInstanceCode(dec);
    // The subject text comes from the declaration module's error, which is then cleared.
    exp_ErrSet(code, decErrTextGet());
    decErrClear();
    release();
    return code;
  }
  // Nodes are released before the table query, so later paths need no cleanup.
  release();
  ASYMHandle owner;
  if (asymTableHandle(region, &owner) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  // Without an owning table the temporary tables and the declared entity records are reset.
  if (asymHandleIsNull(owner)) {
    asymTempTablesFree(region);
    decDeclaredEntitiesReset();
  }
  return genDone();
}

void exp_GenericServicesInstall() {
  DecInstanceResolver resolver;
  // The instantiation records the reference to the chosen subprogram itself.
  resolver.nameResolve = [](RslvName* name, const ASYMHandle& entity) {
    // The name is resolved straight to the chosen entity, so no separate reference step follows.
    rslvMakeNameResolved(name, rslvCreateResolved(asymHandleType(entity), entity, ASYMHandle{}, nullptr, nullptr, 4,
                                                  0.0));
  };
  resolver.freeName = rslvFreeName;
  // The declaration module's instantiation uses these resolver functions from here on.
  decInstanceResolverSet(&resolver);
}

}  // namespace ada
