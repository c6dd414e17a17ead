// Compilation declarations, compilation units, context clauses, use clauses
// of declarative parts and the dotted names of units.
#include "ada/exp/units/exp_context.h"

#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp_actions.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/front/file.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// Code exp_Context reports when any with or use clause in front of a unit fails; its text lists
// every failing name, each ended by "; ".
constexpr int kCtxWithFailed = 138;
// Code expDeclUseCl returns when some names of a declarative use clause are invalid; its text
// holds one " use N;" entry per name.
constexpr int kCtxUseFailed = 160;
// Relation kind given to decRefAdd for each parent unit of a withed unit.
constexpr int kCtxRelDot = 111;

// Components are numbered from 1, as lsGet is called; the result may be null.
ExpStringRef* ctxPart(Ls* name, int position) { return static_cast<ExpStringRef*>(lsGet(name, position)); }
// A null list counts as a name of no components, so callers skip it like an empty one.
int ctxParts(Ls* name) { return name ? lsSize(name) : 0; }

// Joins the first count components with "."; a null component or text adds nothing but keeps its
// dot, so A, null, C with count 3 gives "A..C", and A.B.C with count 2 gives "A.B".
std::string ctxJoined(Ls* name, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const ExpStringRef* part = ctxPart(name, i);
    if (i > 1) text += '.';
    if (part && part->text) text += part->text;
  }
  return text;
}

// prefix.selector for the component; the prefix is taken over. Null on
// failure (the error stays set).
RslvName* ctxSelect(RslvName* prefix, const ExpStringRef* part) {
  void* selector = nullptr;
  expSelectorSimN(ExpToken{part->text, part->line, part->column}, &selector);
  void* out = nullptr;
  // On failure any partial result is freed and null returned, leaving the resolution error set for
  // the caller.
  if (expNameSelectedCmpon(prefix, selector, &out) != 0) {
    rslvFreeName(static_cast<RslvName*>(out));
    return nullptr;
  }
  return static_cast<RslvName*>(out);
}

RslvName* ctxFirst(const ASYMHandle& region, const ExpStringRef* part) {
  void* out = nullptr;
  // The first component is resolved as a simple name in the region, with a null handle as the
  // second argument.
  if (exp_NameSimNResolve(region, ASYMHandle{}, part->line, part->column, part->text, &out) != 0) {
    rslvFreeName(static_cast<RslvName*>(out));
    return nullptr;
  }
  return static_cast<RslvName*>(out);
}

// Adds the Dot references of the resolved entity's references; nothing for a null or unresolved
// name.
void ctxDotRefs(const RslvName* name) {
  if (name && name->resolved) decDotRefsAdd(name->resolved->references);
}

// The first `count` components resolved as one name in the region,
// stopping at the first failure; Dot references after each step when asked.
RslvName* ctxResolvePrefix(const ASYMHandle& region, Ls* name, int count, bool dotEach) {
  RslvName* result = nullptr;
  for (int i = 1; i <= count; ++i) {
    // Each step hands the previous result to ctxSelect, which takes it over, so only the last
    // result is left for the caller to free.
    result = i == 1 ? ctxFirst(region, ctxPart(name, 1)) : ctxSelect(result, ctxPart(name, i));
    if (!result) return nullptr;
    if (dotEach) ctxDotRefs(result);
  }
  return result;
}

// Dot references from the region to the parent units of a withed unit, from
// the component before the last backwards.
void ctxWithParentRefsAdd(const ASYMHandle& region, Ls* name, DeclEntity* unit) {
  ALStore* store = rslvStore();
  DeclEntity* parent = nullptr;
  alSeparateParent(store, unit, &parent);
  // Pairs the parent chain with the components before the last, walking both backwards until
  // either runs out: for A.B.C, C's parent gets a reference at B's position, then that parent's
  // parent at A's position.
  for (int i = ctxParts(name) - 1; i >= 1 && parent; --i) {
    const ExpStringRef* part = ctxPart(name, i);
    decRefAdd(region, parent, part->line, part->column, kCtxRelDot, nullptr);
    alSeparateParent(store, parent, &parent);
  }
}

// Looks the unit up by its full dotted text and appends one message entry per failure; the with
// relation goes from unit to the found declaration or to a placeholder.
void ctxWithClause(const ASYMHandle& region, Ls* name, DeclEntity* unit, std::string& message) {
  ALStore* store = rslvStore();
  char* text = exp_ExpandedNameText(name);
  const ExpStringRef* last = ctxPart(name, ctxParts(name));
  const int line = last ? last->line : 0;
  const auto column = static_cast<std::uint16_t>(last ? last->column : 0);
  ASYMHandle handle;
  DeclEntity* decl = nullptr;
  int outOfDate = 0;
  int privateChild = 0;
  asymWithUnit(region, text, &handle, &decl, &outOfDate, &privateChild);
  // When the lookup finds nothing, the out-of-date flag is checked first, then the private-child
  // flag, and only then is the unit reported as not found.
  if (asymHandleIsNull(handle)) {
    if (outOfDate) {
      message += std::string("Library Unit out of date - ") + text + "; ";
    } else if (privateChild) {
      message += std::string("Invalid with of private child Library Unit - ") + text + "; ";
    } else {
      message += std::string("Library Unit not found - ") + text + "; ";
      ASYMHandle file;
      ASYMHandle placeholder;
      if (fileHandleCurrent(&file) == 0 && !asymHandleIsNull(file) &&
          decUnknownLibUnit(file, text, line, column, &placeholder) == 0 && !asymHandleIsNull(placeholder)) {
        // The dependency reaches the database through a with relation to
        // the placeholder, whether the symbol tables now find it or not.
        DeclEntity* again = nullptr;
        ASYMHandle ignored;
        // Looked up again so that the relation goes to what the symbol tables now find, falling
        // back to the placeholder's declaration.
        asymWithUnit(region, text, &ignored, &again, &outOfDate, &privateChild);
        acWithRelAdd(store, unit, again ? again : placeholder.decl, line, column);
      }
    }
  }
  if (!asymHandleIsNull(handle) && decl) acWithRelAdd(store, unit, decl, line, column);
  // For a dotted name whose unit was not found, the prefix is resolved only for its Dot references
  // and the error is then cleared, so a failed prefix adds nothing to the clause's result.
  if (ctxParts(name) > 1 && !asymHandleIsNull(region)) {
    if (!decl) {
      RslvName* prefix = ctxResolvePrefix(region, name, ctxParts(name) - 1, false);
      ctxDotRefs(prefix);
      rslvFreeName(prefix);
      expErrClear();
    } else {
      ctxWithParentRefsAdd(region, name, decl);
    }
  }
  memFree(text, "exp_ExpandedNameText");
}

// Resolves a use clause's name with the references of the last component
// (the package or type itself) left to the use relation: *position is that
// component's position. contextClause: the first component is looked up in
// the region's context and the symbol tables' references are off too.
RslvName* ctxUseName(const ASYMHandle& region, Ls* name, bool contextClause, ExpPosition* position) {
  const int n = ctxParts(name);
  if (contextClause) asymReferenceOff();
  RslvName* result = nullptr;
  for (int i = 1; i <= n; ++i) {
    const ExpStringRef* part = ctxPart(name, i);
    if (i == n) {
      decRefRecordingOff();
      *position = exp_PositionMake(part->line, part->column);
    }
    // In a context clause the first component is looked up in the region's context, and a failure
    // is turned into an EXP error.
    if (i == 1 && contextClause) {
      if (rslvNameSimNContext(region, part->line, part->column, part->text, &result) != 0) {
        exp_ErrFromRslv();
        result = nullptr;
      }
    } else {
      result = i == 1 ? ctxFirst(region, part) : ctxSelect(result, part);
    }
    if (!result) break;
  }
  // Both switches are restored after the loop, whether it ended early or not.
  decRefRecordingOn();
  if (contextClause) asymReferenceOn();
  return result;
}

// A package only: any other resolved kind gives the null handle, which the callers report as not
// valid for use.
ASYMHandle ctxUsedPackage(const RslvName* name) {
  if (!name || !name->resolved || asymHandleIsNull(name->resolved->entity)) return ASYMHandle{};
  return asymHandleKind(name->resolved->entity) == ASYM_PACKAGE ? name->resolved->entity : ASYMHandle{};
}

ASYMHandle ctxUsedType(const RslvName* name) {
  if (!name || !name->resolved || !rslvNameIsTypeMark(name->resolved)) return ASYMHandle{};
  return name->resolved->entity;
}

// The use type relation is recorded from the region's declaration, the use package relation from
// unit.
void ctxUseClause(const ASYMHandle& region, Ls* name, bool useType, DeclEntity* unit, std::string& message) {
  ALStore* store = rslvStore();
  ExpPosition position;
  RslvName* resolved = ctxUseName(region, name, true, &position);
  ASYMHandle entity = useType ? ctxUsedType(resolved) : ctxUsedPackage(resolved);
  if (asymHandleIsNull(entity)) {
    char* text = exp_ExpandedNameText(name);
    message += std::string(useType ? "Not valid for use type - " : "Not valid for use - ") + text + "; ";
    memFree(text, "exp_ExpandedNameText");
  } else if (useType) {
    asymUseType(region, entity);
    acUseType(store, region.decl, entity.decl, position.line, position.column);
  } else {
    asymUsePackage(region, entity);
    acUsePackage(store, unit, entity.decl, position.line, position.column);
  }
  rslvFreeName(resolved);
}

}  // namespace

// Finds or makes the compilation declaration of the file's absolute path; a failed lookup is
// cleared and counts as none found.
int expCompilation(const ASYMHandle& application, const char* file, ASYMHandle* out) {
  ALStore* store = rslvStore();
  const std::string absolute = fileNameAbsolute(file ? file : "");
  DeclEntity* compilation = nullptr;
  if (asymFileCompilationLookup(application.decl, absolute.c_str(), &compilation) != 0) {
    asymErrClear();
    compilation = nullptr;
  }
  // Without a declaration store (a parse without analysis) there is nothing
  // to own the compilation declaration.
  if (!compilation && store) {
    acCompilation(store, application.decl, absolute.c_str(), &compilation);
    asymFileAdd(application.decl, absolute.c_str(), compilation);
  }
  // Without a store, *out carries a null declaration with the application's scope and symbol; the
  // result is always EXP_OK.
  if (out) *out = ASYMHandle{application.scope, application.symbol, compilation};
  return exp_ErrSet(EXP_OK, "");
}

int expCompUnit(ASYMHandle file, ASYMHandle* out) {
  DeclEntity* placeholder = nullptr;
  decCompUnit(file.decl, &placeholder);
  // The compilation owns the placeholder from the start: a unit whose head
  // action never turns it into the unit (a syntax error in the head) keeps
  // what was declared under it, and the store frees it with the rest.
  acRefOriginLink(rslvStore(), placeholder, 0, 0);
  ASYMHandle selected;
  // On failure *out is left untouched and the placeholder stays linked to the compilation.
  if (asymScopeSelect(file, placeholder, &selected) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  if (out) *out = selected;
  return exp_ErrSet(EXP_OK, "");
}

// The clauses run on a cleared state so that a code the head left pending is not taken for a
// clause failure: a head leaving 125 with valid clauses gets 0 here and its 125 restored.
int exp_UnitContextApply(const ASYMHandle& region, Ls* items, DeclEntity* unit) {
  if (!items) return 0;
  const int saved = exp_ErrGet();
  const std::string savedText = expErrTextGet();
  expErrClear();
  if (int code = exp_Context(region, items, unit)) return code;
  exp_ErrSet(saved, savedText.c_str());
  return 0;
}

// Kind 1 is a with clause; every other kind is a use clause, and kind 3 a use type clause.
int exp_Context(const ASYMHandle& region, Ls* items, DeclEntity* unit) {
  std::string message;
  for (int i = 1; items && i <= lsSize(items); ++i) {
    const auto* item = static_cast<const RslvContextItem*>(lsGet(items, i));
    if (!item || !item->names) continue;
    for (int j = 1; j <= lsSize(item->names); ++j) {
      auto* name = static_cast<Ls*>(lsGet(item->names, j));
      if (ctxParts(name) == 0) continue;
      if (item->kind == 1) {
        ctxWithClause(region, name, unit, message);
      } else {
        ctxUseClause(region, name, item->kind == 3, unit, message);
      }
    }
  }
  // The collected message replaces whatever code the clauses left; the context table is rebuilt
  // even when clauses failed.
  if (!message.empty()) exp_ErrSet(kCtxWithFailed, message.c_str());
  alContextTableRebuild(rslvStore(), region.decl);
  return exp_ErrGet();
}

int expDeclUseCl(ASYMHandle context, int formal, void* names, int useType) {
  ALStore* store = rslvStore();
  auto* list = static_cast<Ls*>(names);
  DeclEntity* origin = context.decl;
  DeclEntity* generic = nullptr;
  // For a generic formal part the relations come from the generic, when alAsGeneric finds one.
  if (formal && alAsGeneric(store, origin, &generic) == 0 && generic) origin = generic;
  std::string message;
  // A failing use-visibility service is kept to the end: the clause's
  // result must not report success after a use was lost.
  bool serviceFailed = false;
  for (int i = 1; list && i <= lsSize(list); ++i) {
    auto* name = static_cast<Ls*>(lsGet(list, i));
    if (ctxParts(name) == 0) continue;
    ExpPosition position;
    // Outside a context clause the first component is resolved normally and the symbol tables'
    // references stay on.
    RslvName* resolved = ctxUseName(context, name, false, &position);
    ASYMHandle entity = useType ? ctxUsedType(resolved) : ctxUsedPackage(resolved);
    rslvFreeName(resolved);
    if (asymHandleIsNull(entity)) {
      char* text = exp_ExpandedNameText(name);
      message += std::string(" use ") + text + ";";
      memFree(text, "exp_ExpandedNameText");
      continue;
    }
    // A failing use-visibility service does not stop the loop: the later names are still
    // processed.
    int used = useType ? asymUseType(context, entity) : asymUsePackage(context, entity);
    if (used != 0) {
      asymErrClear();
      exp_ServiceFailed();
      serviceFailed = true;
    }
    int related = useType ? acUseType(store, origin, entity.decl, position.line, position.column)
                          : acUsePackage(store, origin, entity.decl, position.line, position.column);
    // A failing relation ends the action at once; the list is destroyed first because the action
    // took it over.
    if (related != 0) {
      if (list) lsDestroy(list);
      return exp_ServiceFailed();
    }
  }
  if (list) lsDestroy(list);
  // A service failure outranks invalid names: 187, then 160 with the collected entries, else
  // EXP_OK.
  if (serviceFailed) return exp_ServiceFailed();
  if (message.empty()) return exp_ErrSet(EXP_OK, "");
  return exp_ErrSet(kCtxUseFailed, message.c_str());
}

// An empty list gives an allocated empty text, not null.
char* exp_ExpandedNameText(Ls* name) {
  if (!name) return nullptr;
  return memString(ctxJoined(name, ctxParts(name)).c_str(), "exp_ExpandedNameText");
}

char* exp_ParentNameText(Ls* name) {
  // Fewer than two components give null; A.B.C gives "A.B".
  if (ctxParts(name) < 2) return nullptr;
  return memString(ctxJoined(name, ctxParts(name) - 1).c_str(), "exp_ParentNameText");
}

ExpPosition exp_ParentNamePosition(Ls* unitName, Ls* separateParent) {
  if (ctxParts(separateParent) > 0) {
    const ExpStringRef* last = ctxPart(separateParent, ctxParts(separateParent));
    return exp_PositionMake(last->line, last->column);
  }
  if (ctxParts(unitName) >= 2) {
    const ExpStringRef* parent = ctxPart(unitName, ctxParts(unitName) - 1);
    return exp_PositionMake(parent->line, parent->column);
  }
  return ExpPosition{};
}

void exp_UnitNameRefsAdd(const ASYMHandle& handle, Ls* unitName, Ls* separateParent) {
  if (asymHandleIsNull(handle)) return;
  // For A.B.C.D only A.B is resolved, since C and D are the parent's and the unit's simple names;
  // for a separate parent P.Q.R, P.Q is resolved with Dot references after each step. A failing
  // resolution leaves its error set, and the callers return exp_ErrGet() after this.
  if (ctxParts(unitName) > 2) rslvFreeName(ctxResolvePrefix(handle, unitName, ctxParts(unitName) - 2, false));
  if (ctxParts(separateParent) > 1)
    rslvFreeName(ctxResolvePrefix(handle, separateParent, ctxParts(separateParent) - 1, true));
}

int exp_UnitSymbolReplace(const ASYMHandle& earlier, const ASYMHandle& parent, const char* name, DeclEntity* decl,
                          int spec, int kind, ASYMHandle* out) {
  // The ASYM error is cleared and 187 reported; on success the EXP error state is left as it was.
  if (asymReplacePU(earlier, parent, name, decl, spec, kind, out) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  return 0;
}

}  // namespace ada
