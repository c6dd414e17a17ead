// Constructors of program units, simple declarations and types.
#include "ada/decl/ac_construct.h"

#include <cstdio>
#include <cstring>

#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"
#include "lang/metrics/cgraph.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// Empties an optional out-parameter. Constructors call it first, so an early return on bad input
// still leaves the caller's pointer null and not stale; a null out means the caller does not want
// that result.
template <typename T>
void clear(T** out) {
  if (out) *out = nullptr;
}

// Stores a result only when the caller passed somewhere to put it. A null out drops the value
// without error.
template <typename T>
void give(T** out, T* value) {
  if (out) *out = value;
}

// The declaration takes ownership of longName. The previous long name is released with the same
// tag that ac_LongnameBuild strings are given, so callers must pass a string from the mem
// allocator and must not free it afterwards.
void setLongName(DeclEntity* d, char* longName) {
  memFree(d->longName, "ac_LongnameBuild");
  d->longName = longName;
}

// Sets the declaration text unless the declaration already has one.
void textSet(DeclEntity* d, const char* text, const char* tag) {
  if (d && text && !d->declText) d->declText = memString(text, tag);
}

// Drops any declaration text. Type kinds with no text of their own (record, interface, private)
// call this, so text from an earlier spec call does not survive.
void textClear(DeclEntity* d) {
  memFree(d->declText, "acTySpec");
  d->declText = nullptr;
}

// A new declaration under parent with a copy of the name and the long name
// built from the parent.
DeclEntity* simpleDecl(int kind, DeclEntity* parent, const char* name, const char* tag) {
  DeclEntity* d = ac_DeclEntityAlloc(kind, parent, memString(name, tag));
  d->longName = ac_LongnameBuild(parent, name);
  return d;
}

// Creates the control-flow graph at most once. A declaration with no temp part gets none, and a
// second call keeps the existing graph.
void cfgCreate(DeclEntity* d) {
  if (d && d->temp && !d->temp->cfg) d->temp->cfg = new CGraph();
}

// The place of a program unit: the parent itself when it is a placeholder,
// or a generic header and the unit is not a formal; else a new declaration.
DeclEntity* unitPlace(DeclEntity* parent, const char* name, int kind, int formal, const char* tag) {
  // A placeholder is always taken over, whatever the flags. Under an open generic header
  // (DF_FORMAL_OPEN) a non-formal unit takes over the header itself, while a formal gets a new
  // child declaration.
  bool header = acFlag(parent, DF_FORMAL_OPEN);
  if (parent->kind == DK_PLACEHOLDER || (header && !formal)) {
    DeclEntity* d = parent;
    // The generic header does not show in the unit's long name.
    char* longName = ac_LongnameBuild(header ? parent->parent : parent, name);
    // The reused entity keeps its parent, flags and relations. Only kind, name and long name
    // change, so a header's DF_GENERIC and DF_FORMAL_OPEN carry over to the unit.
    d->kind = kind;
    memFree(d->name, tag);
    d->name = memString(name, tag);
    setLongName(d, longName);
    return d;
  }
  return simpleDecl(kind, parent, name, tag);
}

// Relations between a declaration and the partial view it completes.
void partialViewLink(ALStore* store, DeclEntity* d, DeclEntity* partial, bool compareGrandparents) {
  if (!d || !partial) return;
  ac_RelAdd(d, DR_PARTIAL_VIEW, partial);
  DeclEntity* a = d->parent;
  DeclEntity* b = partial->parent;
  // acDiscrimDecl passes true: the two declarations then count as the same scope when their
  // grandparents match, even if their direct parents differ.
  if (compareGrandparents) {
    a = a ? a->parent : nullptr;
    b = b ? b->parent : nullptr;
  }
  // The reverse full-view relation is added only when both sides sit in the same non-null scope.
  // Otherwise the pair goes to ac_IncompleteTypeNote; the partial-view relation from d is added in
  // both cases.
  if (a && a == b) {
    ac_RelAdd(partial, DR_FULL_VIEW, d);
  } else {
    ac_IncompleteTypeNote(store, partial, d);
  }
}

// Adds the completion relation when a spec is given, and the formal and library-unit flags when
// requested.
void unitMarkers(DeclEntity* d, DeclEntity* spec, int library, int formal) {
  if (spec) ac_RelAdd(d, DR_COMPLETES, spec);
  if (formal) ac_DeclFlagSet(d, DF_FORMAL);
  if (library) ac_DeclFlagSet(d, DF_LIBRARY_UNIT);
}

// Builds a task or protected spec through unitPlace, never as a formal. Both out-parameters
// receive the same declaration, and a partial view, if given, is linked to it.
int specPair(ALStore* store, DeclEntity* parent, const char* name, int kind, DeclEntity* partial, DeclEntity** out,
             DeclEntity** out2, const char* tag) {
  clear(out);
  clear(out2);
  if (!parent) return ac_Done();
  DeclEntity* d = unitPlace(parent, name, kind, 0, tag);
  partialViewLink(store, d, partial, false);
  give(out, d);
  give(out2, d);
  return ac_Done();
}

// Builds a body at its place, links it to the spec it completes, and gives it a control-flow
// graph. Both outs get the same declaration.
int bodyPair(DeclEntity* parent, const char* name, int kind, DeclEntity* spec, DeclEntity** out, DeclEntity** out2,
             const char* tag) {
  clear(out);
  clear(out2);
  if (!parent) return ac_Done();
  DeclEntity* d = unitPlace(parent, name, kind, 0, tag);
  unitMarkers(d, spec, 0, 0);
  cfgCreate(d);
  give(out, d);
  give(out2, d);
  return ac_Done();
}

// Overwrites the kind unconditionally, but the text is stored only if the declaration has none
// yet. A second type-spec call therefore changes the kind while keeping the first text.
int kindSet(DeclEntity* d, int kind, const char* text, DeclEntity** out, const char* tag) {
  clear(out);
  if (!d) return ac_Done();
  d->kind = kind;
  textSet(d, text, tag);
  give(out, d);
  return ac_Done();
}

int flagSet(DeclEntity* d, int bit) {
  ac_DeclFlagSet(d, bit);
  return ac_Done();
}

// Retypes a declaration as a predefined root or universal type and marks its origin as predefined.
int predefinedType(DeclEntity* d, int kind) {
  if (!d) return ac_Done();
  d->kind = kind;
  d->origin = DO_PREDEFINED;
  return ac_Done();
}

// List items handled here hold a DeclEntity pointer in their first word. This reads that pointer,
// and a null item gives null.
DeclEntity* firstWord(void* item) { return item ? *static_cast<DeclEntity**>(item) : nullptr; }

}  // namespace

// Skips silently when either end is null. Many callers pass lookup results such as base types or
// class-wide types that may be missing, and rely on this.
void ac_RelAdd(DeclEntity* from, int relation, DeclEntity* target, int line, std::uint16_t column) {
  if (from && target) ac_DeclRelationAdd(from, ac_DeclRefAlloc(relation, target, line, column));
}

// ---- program units ----

namespace {
// A program unit at its place (unitPlace) with its completion and markers.
DeclEntity* unitMake(DeclEntity* parent, const char* name, int kind, DeclEntity* spec, int library, int formal,
                     DeclEntity** out, const char* tag) {
  // Returns null on a null parent so callers can skip follow-up steps, as acFunction does before
  // setting origin.
  clear(out);
  if (!parent) return nullptr;
  DeclEntity* d = unitPlace(parent, name, kind, formal, tag);
  unitMarkers(d, spec, library, formal);
  give(out, d);
  return d;
}
}  // namespace

int acPackageSpec(ALStore*, DeclEntity* parent, const char* name, int library, int formal, DeclEntity** out) {
  unitMake(parent, name, DK_PACKAGE_SPEC, nullptr, library, formal, out, "acPackageSpec");
  return ac_Done();
}

int acProcedure(ALStore*, DeclEntity* parent, const char* name, DeclEntity* spec, int library, int formal,
                DeclEntity** out) {
  unitMake(parent, name, DK_PROCEDURE_BODY, spec, library, formal, out, "acProcedure");
  return ac_Done();
}

int acFunction(ALStore*, DeclEntity* parent, const char* name, DeclEntity* spec, int predefOp, int predefEnum,
               int library, int formal, DeclEntity** out) {
  // predefOp takes precedence over predefEnum when both are set.
  int kind = predefOp ? DK_PREDEF_OPERATOR : predefEnum ? DK_PREDEF_ENUM : DK_FUNCTION_BODY;
  DeclEntity* d = unitMake(parent, name, kind, spec, library, formal, out, "acFunction");
  if (d && (predefOp || predefEnum)) d->origin = DO_PREDEFINED;
  return ac_Done();
}

int acTaskSpec(ALStore* store, DeclEntity* parent, const char* name, int isType, DeclEntity* partial,
               DeclEntity** out, DeclEntity** out2) {
  return specPair(store, parent, name, isType ? DK_TASK_TYPE_SPEC : DK_TASK_SPEC, partial, out, out2, "acTaskSpec");
}

int acProtectedSpec(ALStore* store, DeclEntity* parent, const char* name, int isType, DeclEntity* partial,
                    DeclEntity** out, DeclEntity** out2) {
  return specPair(store, parent, name, isType ? DK_PROTECTED_TYPE_SPEC : DK_PROTECTED_SPEC, partial, out, out2,
                  "acTaskSpec");
}

int acTaskBody(ALStore*, DeclEntity* parent, const char* name, DeclEntity* spec, DeclEntity** out,
               DeclEntity** out2) {
  // The body kind follows the spec: a task type spec gives a task type body; any other spec, or
  // none, gives a plain task body.
  int kind = alKindOneOf(spec, {DK_TASK_TYPE_SPEC}) ? DK_TASK_TYPE_BODY : DK_TASK_BODY;
  return bodyPair(parent, name, kind, spec, out, out2, "acTaskBody");
}

int acProtectedBody(ALStore*, DeclEntity* parent, const char* name, DeclEntity* spec, DeclEntity** out,
                    DeclEntity** out2) {
  int kind = alKindOneOf(spec, {DK_PROTECTED_TYPE_SPEC}) ? DK_PROTECTED_TYPE_BODY : DK_PROTECTED_BODY;
  return bodyPair(parent, name, kind, spec, out, out2, "acProtectedBody");
}

int acPackageBody(ALStore*, DeclEntity* parent, const char* name, DeclEntity* spec, DeclEntity** out) {
  return bodyPair(parent, name, DK_PACKAGE_BODY, spec, out, nullptr, "acPackageBody");
}

// An entry body is always a new declaration, never a placeholder or header takeover, and it
// completes the given entry.
int acEntryBody(ALStore*, DeclEntity* parent, const char* name, DeclEntity* entry, DeclEntity** out,
                DeclEntity** out2) {
  clear(out);
  clear(out2);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(DK_ENTRY_BODY, parent, name, "acPackageBody");
  unitMarkers(d, entry, 0, 0);
  cfgCreate(d);
  give(out, d);
  give(out2, d);
  return ac_Done();
}

// The header has no name. Until acDeclFlag16Clear removes DF_FORMAL_OPEN, formals become its
// children and the next non-formal unit placed under it takes over this very declaration.
int acGenericUnit(ALStore*, DeclEntity* parent, DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  DeclEntity* d = unitPlace(parent, nullptr, DK_GENERIC_HEADER, 0, "acGenericUnit");
  ac_DeclFlagSet(d, DF_GENERIC);
  ac_DeclFlagSet(d, DF_FORMAL_OPEN);
  give(out, d);
  return ac_Done();
}

int acCfgCreate(ALStore*, DeclEntity* decl) {
  cfgCreate(decl);
  return ac_Done();
}

// ---- completing and converting units ----

int acSubprogramSpecSet(ALStore*, DeclEntity* d, int abstract, int isNull) {
  if (!d) return ac_Done();
  if (d->kind == DK_FUNCTION_BODY) d->kind = DK_FUNCTION_SPEC;
  if (d->kind == DK_PROCEDURE_BODY) d->kind = DK_PROCEDURE_SPEC;
  if (abstract) ac_DeclFlagSet(d, DF_ABSTRACT);
  if (isNull) ac_DeclFlagSet(d, DF_NULL_PROCEDURE);
  return ac_Done();
}

// ++kind relies on the kind numbering placing the stub form directly after each listed body kind.
// The parent gets DF_HAS_STUB even when the kind is not one of these.
int acBodyStub(ALStore*, DeclEntity* body) {
  if (!body) return ac_Done();
  switch (body->kind) {
    case DK_FUNCTION_BODY: case DK_PACKAGE_BODY: case DK_PROCEDURE_BODY: case DK_PROTECTED_BODY:
    case DK_PROTECTED_TYPE_BODY: case DK_TASK_BODY: case DK_TASK_TYPE_BODY:
      ++body->kind;
      break;
    default: break;
  }
  ac_DeclFlagSet(body->parent, DF_HAS_STUB);
  return ac_Done();
}

// Requires all three declarations. The body kinds step by two, so the numbering must place the
// subunit form two after each listed body kind. The long name is rebuilt as if the body were
// nested in parentBody.
int acSubunit(ALStore*, int, DeclEntity* body, DeclEntity* parentBody, int line, std::uint16_t column,
              DeclEntity* stub) {
  if (!body || !parentBody || !stub) return ac_Done();
  ac_RelAdd(body, DR_SEPARATE_FROM, parentBody, line, column);
  ac_RelAdd(body, DR_SUBUNIT_STUB, stub);
  switch (body->kind) {
    case DK_FUNCTION_BODY: case DK_PACKAGE_BODY: case DK_PROCEDURE_BODY: case DK_PROTECTED_BODY:
    case DK_PROTECTED_TYPE_BODY: case DK_TASK_BODY: case DK_TASK_TYPE_BODY:
      body->kind += 2;
      break;
    default: break;
  }
  setLongName(body, ac_LongnameBuild(parentBody, body->name));
  return ac_Done();
}

// Records the child relation with its source position and renames the unit under its parent unit,
// replacing the old long name.
int acChildLibUnit(ALStore*, int, DeclEntity* unit, DeclEntity* parentUnit, int line, std::uint16_t column) {
  if (!unit || !parentUnit) return ac_Done();
  ac_RelAdd(unit, DR_CHILD_OF, parentUnit, line, column);
  setLongName(unit, ac_LongnameBuild(parentUnit, unit->name));
  return ac_Done();
}

// The given long name is copied, so the caller keeps ownership of its string.
int acLongNameSet(ALStore*, DeclEntity* d, const char* longName) {
  if (d && longName) setLongName(d, memString(longName, "ac_LongnameBuild"));
  return ac_Done();
}

int acSpecLink(ALStore*, DeclEntity* spec, DeclEntity* body) {
  ac_RelAdd(body, DR_COMPLETES, spec);
  return ac_Done();
}

// Sets DF_PRIVATE_OPEN when set is nonzero and clears it otherwise.
int acDeclFlag11Set(ALStore*, DeclEntity* d, int set) {
  if (set) {
    ac_DeclFlagSet(d, DF_PRIVATE_OPEN);
  } else {
    ac_DeclFlagClear(d, DF_PRIVATE_OPEN);
  }
  return ac_Done();
}

int acDeclFlag16Clear(ALStore*, DeclEntity* d) {
  ac_DeclFlagClear(d, DF_FORMAL_OPEN);
  return ac_Done();
}

int acDeclFlag20Set(ALStore*, DeclEntity* d) { return flagSet(d, DF_OVERLOADED); }
int acExternalSet(ALStore*, DeclEntity* d) { return flagSet(d, DF_EXTERNAL); }
int acUnresolvedExternalSet(ALStore*, DeclEntity* d) { return flagSet(d, DF_UNRESOLVED_EXTERNAL); }
int acTaggedSet(ALStore*, DeclEntity* d) { return flagSet(d, DF_TAGGED); }
int acImplicitSet(ALStore*, DeclEntity* d) { return flagSet(d, DF_IMPLICIT); }

// Only formals whose kind lies in 13–15 or 19–24 become formal functions, and those in 16–18 or
// 38–41 become formal procedures. Any other kind keeps its kind but still gets DF_FORMAL and the
// default relation.
int acGenericFormalSet(ALStore*, DeclEntity* formal, int form, DeclEntity* defaultSubprogram) {
  if (!formal) return ac_Done();
  // Example: form 2 on a kind-14 formal gives DK_FORMAL_FUNCTION_BOX + 1, and form 3 gives the BOX
  // kind itself. Any other form gives +2, which needs three consecutive formal kinds from each BOX
  // kind.
  int step = form == 2 ? 1 : form == 3 ? 0 : 2;  // 2 -> second form, 3 (box) -> first
  if (alKindIn(formal, 13, 15) || alKindIn(formal, 19, 24)) formal->kind = DK_FORMAL_FUNCTION_BOX + step;
  else if (alKindIn(formal, 16, 18) || alKindIn(formal, 38, 41)) formal->kind = DK_FORMAL_PROCEDURE_BOX + step;
  if (defaultSubprogram) ac_RelAdd(formal, DR_FORMAL_DEFAULT, defaultSubprogram);
  ac_DeclFlagSet(formal, DF_FORMAL);
  return ac_Done();
}

// A null generic adds no relation, yet the instance is still flagged and returned.
int acInstanceOfAdd(ALStore*, DeclEntity* instance, DeclEntity* generic, int formal, int line,
                    std::uint16_t column, DeclEntity** out) {
  clear(out);
  if (!instance) return ac_Done();
  ac_RelAdd(instance, DR_INSTANCE_OF, generic, line, column);
  if (formal) ac_DeclFlagSet(instance, DF_FORMAL);
  give(out, instance);
  return ac_Done();
}

// The instance body is a new sibling of the instance spec with the same name, taking its kind from
// the generic body. It is linked to its source position, the generic body and the spec it
// completes.
int acInstantiationBody(ALStore* store, DeclEntity* genericBody, DeclEntity* instanceSpec, int line,
                        std::uint16_t column, DeclEntity** out) {
  clear(out);
  if (!genericBody || !instanceSpec) return ac_Done();
  DeclEntity* d = simpleDecl(genericBody->kind, instanceSpec->parent, instanceSpec->name, "acInstantiationBody");
  acRefOriginLink(store, d, line, column);
  ac_RelAdd(d, DR_INSTANCE_OF, genericBody);
  ac_RelAdd(d, DR_COMPLETES, instanceSpec);
  give(out, d);
  return ac_Done();
}

// ---- simple declarations ----

int acLibarary(ALStore*, const char* name, DeclEntity** out) {
  clear(out);
  DeclEntity* d = ac_DeclEntityAlloc(DK_LIBRARY, nullptr, memString(name, "acLibarary"));
  ac_LibrarySet(d);
  give(out, d);
  return ac_Done();
}

// Unlike the other constructors, this does nothing at all when out is null. The compilation is
// registered under the library entity, if one exists, and linked is true only when that library is
// also the parent.
int acCompilation(ALStore* store, DeclEntity* parent, const char* path, DeclEntity** out) {
  if (!out) return ac_Done();
  DeclEntity* d = simpleDecl(DK_COMPILATION, parent, path, "acCompilation");
  DeclEntity* library = nullptr;
  acLibraryEntity(&library);
  if (library) {
    ac_DeclRelChildAdd(library, ac_DeclRefAlloc(DR_DECLARED_IN, d, 0, 0));
    d->linked = library == parent;
  }
  // Every compilation built here is appended to the store, whether or not a library was found.
  al_CompilationAppend(store, d);
  *out = d;
  return ac_Done();
}

// The placeholder has no name; unitPlace later gives it a kind, name and long name in place.
int acCompUnitPlaceholder(ALStore*, DeclEntity* parent, DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  give(out, ac_DeclEntityAlloc(DK_PLACEHOLDER, parent, nullptr));
  return ac_Done();
}

// Example: "A.B.C" yields the name "C" with long name "A.B.C". A name without a dot is used whole
// for both.
int acUnknownLibUnit(ALStore*, DeclEntity* parent, const char* dottedName, DeclEntity** out) {
  clear(out);
  if (!dottedName) return ac_Done();
  const char* dot = std::strrchr(dottedName, '.');
  DeclEntity* d = ac_DeclEntityAlloc(DK_UNKNOWN_UNIT, parent, memString(dot ? dot + 1 : dottedName, "acUnknownLibUnit"));
  d->longName = memString(dottedName, "acUnknownLibUnit");
  give(out, d);
  return ac_Done();
}

// Unlike the other constructors, name is handed to the entity as given, without copying. The long
// name is qualified by the parent only when qualify is nonzero, otherwise it is a copy of the
// name.
int acUnknownEntityCreate(ALStore*, DeclEntity* parent, char* name, int qualify, DeclEntity** out) {
  clear(out);
  DeclEntity* d = ac_DeclEntityAlloc(DK_UNKNOWN, parent, name);
  d->longName = qualify ? ac_LongnameBuild(parent, name) : memString(name, "acUnknownEntityCreate");
  give(out, d);
  return ac_Done();
}

// Attributes have no parent. Each is appended to the attribute list when that list exists, and is
// returned either way.
int acAttribute(ALStore*, const char* name, DeclEntity** out) {
  clear(out);
  DeclEntity* d = ac_DeclEntityAlloc(DK_ATTRIBUTE, nullptr, memString(name, "acAttribute"));
  if (Ls* attributes = ac_AttributeList()) lsInsert(attributes, LS_LAST, d);
  give(out, d);
  return ac_Done();
}

// A parameter of a subprogram whose DF_FORMAL_OPEN flag is still set is marked formal.
int acParamDeclCreate(ALStore*, DeclEntity* subprogram, int, const char* name, DeclEntity** out) {
  clear(out);
  if (!subprogram) return ac_Done();
  DeclEntity* d = simpleDecl(DK_PARAM, subprogram, name, "acParamDeclCreate");
  if (acFlag(subprogram, DF_FORMAL_OPEN)) ac_DeclFlagSet(d, DF_FORMAL);
  give(out, d);
  return ac_Done();
}

namespace {
// Shared body of the plain constructors: a new child of parent with a copied name, given to both
// outs; a null parent creates nothing.
int simple(int kind, DeclEntity* parent, const char* name, DeclEntity** out, DeclEntity** out2, const char* tag) {
  clear(out);
  clear(out2);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(kind, parent, name, tag);
  give(out, d);
  give(out2, d);
  return ac_Done();
}

// A null or empty name falls back to the fixed label, so unnamed loops and blocks still get a
// readable name.
const char* nameOr(const char* name, const char* fallback) { return name && *name ? name : fallback; }

// A declaration without a name whose long name is its parent's.
int anonymous(int kind, DeclEntity* parent, DeclEntity** out, const char* tag) {
  return simple(kind, parent, nullptr, out, nullptr, tag);
}
}  // namespace

int acEntry(ALStore*, DeclEntity* parent, const char* name, DeclEntity** out, DeclEntity** out2) {
  return simple(DK_ENTRY, parent, name, out, out2, "acEntry");
}

// Takes ownership of longName. It is freed when nothing is created; otherwise it is used as given,
// or built from the parent when null.
int acAccept(ALStore*, DeclEntity* parent, const char* name, char* longName, DeclEntity** out, DeclEntity** out2) {
  clear(out);
  clear(out2);
  if (!parent) {
    memFree(longName, "acAccept");
    return ac_Done();
  }
  DeclEntity* d = ac_DeclEntityAlloc(DK_ACCEPT, parent, memString(name, "acAccept"));
  d->longName = longName ? longName : ac_LongnameBuild(parent, name);
  give(out, d);
  give(out2, d);
  return ac_Done();
}

int acLabel(ALStore*, DeclEntity* parent, const char* name, DeclEntity** out) {
  return simple(DK_LABEL, parent, name, out, nullptr, "acLabel");
}

// Loops and blocks share one kind and differ only in their fallback name; the block also returns
// its declaration through out2.
int acLoopStmt(ALStore*, DeclEntity* parent, const char* name, DeclEntity** out) {
  return simple(DK_LOOP_BLOCK, parent, nameOr(name, "(unnamed_loop)"), out, nullptr, "acLoopStmt");
}

int acBlockStmt(ALStore*, DeclEntity* parent, const char* name, DeclEntity** out, DeclEntity** out2) {
  return simple(DK_LOOP_BLOCK, parent, nameOr(name, "(unnamed_block)"), out, out2, "acBlockStmt");
}

// The loop parameter is typed at the given position; a null type leaves it untyped.
int acIteration(ALStore*, DeclEntity* parent, const char* name, DeclEntity* type, int line, std::uint16_t column,
                DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(DK_LOOP_PARAM, parent, name, "acIteration");
  ac_RelAdd(d, DR_TYPED, type, line, column);
  give(out, d);
  return ac_Done();
}

// The literal is parented by its own type and typed by it.
int acEnumLit(ALStore*, int, DeclEntity* type, const char* literal, int line, std::uint16_t column,
              DeclEntity** out, DeclEntity** out2) {
  clear(out);
  clear(out2);
  if (!type) return ac_Done();
  DeclEntity* d = simpleDecl(DK_ENUM_LITERAL, type, literal, "acEnumLit");
  ac_RelAdd(d, DR_TYPED, type, line, column);
  // A three-character quoted literal such as 'x' is a character literal, which marks the whole
  // enumeration type DF_CHARACTER.
  if (literal && std::strlen(literal) == 3 && literal[0] == '\'' && literal[2] == '\'') {
    ac_DeclFlagSet(type, DF_CHARACTER);
  }
  give(out, d);
  give(out2, d);
  return ac_Done();
}

int acExcptnObjectDecl(ALStore*, DeclEntity* parent, const char* name, DeclEntity** out) {
  return simple(DK_HANDLER_OBJECT, parent, name, out, nullptr, "acExcptnObjectDecl");
}

// The handler has no name. The list is indexed from 1, each item's first word is an exception, and
// null entries add no relation.
int acExceptionHandler(ALStore*, DeclEntity* parent, Ls* exceptions, int, int line, std::uint16_t column,
                       DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(DK_HANDLER, parent, nullptr, "acExceptionHandler");
  for (int i = 1; exceptions && i <= lsSize(exceptions); ++i) {
    ac_RelAdd(d, DR_HANDLES, firstWord(lsGet(exceptions, i)), line, column);
  }
  give(out, d);
  return ac_Done();
}

// A constant partial view becomes a deferred constant before the full object is linked to it.
int acObjectDecl(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* partial, DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(DK_OBJECT, parent, name, "acObjectDecl");
  if (partial && partial->kind == DK_CONSTANT) partial->kind = DK_DEFERRED_CONSTANT;
  partialViewLink(store, d, partial, false);
  give(out, d);
  return ac_Done();
}

// A component declared directly in a variant gets the variant-component kind.
int acCmponDecl(ALStore*, DeclEntity* parent, int, const char* name, DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  int kind = parent->kind == DK_VARIANT ? DK_VARIANT_COMPONENT : DK_COMPONENT;
  return simple(kind, parent, name, out, nullptr, "acCmponDecl");
}

// Discriminants link to their partial view by comparing grandparents.
int acDiscrimDecl(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* partial, DeclEntity** out) {
  clear(out);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(DK_DISCRIMINANT, parent, name, "acDiscrimDecl");
  partialViewLink(store, d, partial, true);
  give(out, d);
  return ac_Done();
}

// The discriminant relation is added only when the caller asked for the result, since it is read
// back through out.
int acVariantPart(ALStore*, DeclEntity* parent, DeclEntity* discriminant, DeclEntity** out) {
  anonymous(DK_VARIANT_PART, parent, out, "acVariantPart");
  if (out && *out) ac_RelAdd(*out, DR_VARIANT_DISCRIM, discriminant);
  return ac_Done();
}

int acVariant(ALStore*, DeclEntity* parent, int, DeclEntity** out) {
  return anonymous(DK_VARIANT, parent, out, "acVariant");
}

int acSubtype(ALStore*, DeclEntity* parent, const char* name, DeclEntity** out) {
  return simple(DK_SUBTYPE, parent, name, out, nullptr, "acSubtype");
}

// Every type starts as incomplete; a later acTySpec or acPrivateType call sets its real kind.
int acType(ALStore* store, DeclEntity* parent, const char* name, int formal, DeclEntity* partial, DeclEntity** out,
           DeclEntity** out2) {
  clear(out);
  clear(out2);
  if (!parent) return ac_Done();
  DeclEntity* d = simpleDecl(DK_INCOMPLETE_TYPE, parent, name, "acType");
  if (formal) ac_DeclFlagSet(d, DF_FORMAL);
  partialViewLink(store, d, partial, false);
  give(out, d);
  give(out2, d);
  return ac_Done();
}

// ---- completing declarations and types ----

int acObjectDeclInfo(ALStore*, DeclEntity* object, int constant, int aliased, const char* text) {
  if (!object) return ac_Done();
  if (constant) object->kind = DK_CONSTANT;
  if (aliased) ac_DeclFlagSet(object, DF_ALIASED);
  textSet(object, text, "acObjectDeclInfo");
  return ac_Done();
}

// Text is stored only if the component has none yet; the aliased flag is set only for a non-null
// component.
int acCmponDeclInfo(ALStore*, DeclEntity* component, int aliased, const char* text) {
  if (component && aliased) ac_DeclFlagSet(component, DF_ALIASED);
  textSet(component, text, "acCmponDecl");
  return ac_Done();
}

// Stores the discriminant's text if none is set, then types it at the given position.
int acDiscrimDeclInfo(ALStore*, DeclEntity* discriminant, DeclEntity* type, int line, std::uint16_t column,
                      const char* text) {
  if (!discriminant) return ac_Done();
  textSet(discriminant, text, "acDiscrimDecl");
  ac_RelAdd(discriminant, DR_TYPED, type, line, column);
  return ac_Done();
}

// A null type leaves the named number untyped.
int acNamedNumberSet(ALStore*, DeclEntity* type, DeclEntity* decl) {
  if (!decl) return ac_Done();
  decl->kind = DK_NUMBER;
  ac_RelAdd(decl, DR_TYPED, type);
  return ac_Done();
}

int acExceptionKindSet(ALStore*, DeclEntity* decl) {
  if (decl) decl->kind = DK_EXCEPTION;
  return ac_Done();
}

int acTySpecEnum(ALStore*, DeclEntity* type, const char* text, DeclEntity** out) {
  return kindSet(type, DK_ENUM_TYPE, text, out, "acTySpecEnum");
}

int acTySpecIntegerSigned(ALStore*, DeclEntity* type, int, const char* text, DeclEntity** out) {
  return kindSet(type, DK_SIGNED_TYPE, text, out, "acTySpecIntegerSigned");
}

int acTySpecFixed(ALStore*, DeclEntity* type, int, const char* text, DeclEntity** out) {
  return kindSet(type, DK_FIXED_TYPE, text, out, "acTySpecFixed");
}

int acTySpecFloat(ALStore*, DeclEntity* type, int, const char* text, DeclEntity** out) {
  return kindSet(type, DK_FLOAT_TYPE, text, out, "acTySpecFloat");
}

int acTySpecIntegerModular(ALStore*, DeclEntity* type, const char* text, DeclEntity** out) {
  return kindSet(type, DK_MODULAR_TYPE, text, out, "acTySpecIntegerModular");
}

// Form 2 gives a range type, 3 a delta type, 4 a digits type, and any other value a plain formal
// type; the type is always marked formal.
int acTySpecFormal(ALStore*, DeclEntity* type, int form, const char* text, DeclEntity** out) {
  int kind = form == 2 ? DK_FORMAL_RANGE_TYPE : form == 3 ? DK_FORMAL_DELTA_TYPE
           : form == 4 ? DK_FORMAL_DIGITS_TYPE : DK_FORMAL_TYPE;
  kindSet(type, kind, text, out, "acTySpecFormal");
  return flagSet(type, DF_FORMAL);
}

int acTySpecAccess(ALStore*, DeclEntity* type, int, const char* text, DeclEntity** out) {
  return kindSet(type, DK_ACCESS_TYPE, text, out, "acTySpecAccess");
}

// The protected marker only adds a flag; the kind is the same either way.
int acTySpecAccessSubprog(ALStore*, DeclEntity* type, int protectedMarker, const char* text, DeclEntity** out) {
  kindSet(type, DK_ACCESS_SUBPROG_TYPE, text, out, "acTySpecAccessSubprog");
  if (protectedMarker) ac_DeclFlagSet(type, DF_PROTECTED);
  return ac_Done();
}

int acTySpecAccessProtSubprog(ALStore*, DeclEntity* type, int protectedMarker, const char* text,
                              DeclEntity** out) {
  kindSet(type, DK_ACCESS_PROT_SUBPROG_TYPE, text, out, "acTySpecAccessProtSubprog");
  if (protectedMarker) ac_DeclFlagSet(type, DF_PROTECTED);
  return ac_Done();
}

// Each index list item's first word is resolved to its type mark when one is found, otherwise the
// index itself is recorded. Range text is kept as an "index_ranges" info entry.
int acTySpecArray(ALStore* store, DeclEntity* type, Ls* indexes, int, int, const char* rangesText,
                  const char* text, int constrained, DeclEntity** out) {
  kindSet(type, DK_ARRAY_TYPE, text, out, "acTySpecArray");
  if (!type) return ac_Done();
  if (constrained) ac_DeclFlagSet(type, DF_CONSTRAINED);
  for (int i = 1; indexes && i <= lsSize(indexes); ++i) {
    DeclEntity* index = firstWord(lsGet(indexes, i));
    DeclEntity* mark = nullptr;
    alTypeMarkOf(store, index, &mark);
    ac_RelAdd(type, DR_INDEX_TYPE, mark ? mark : index);
  }
  if (rangesText) acDeclInfoAdd(type, "index_ranges", rangesText);
  return ac_Done();
}

// kindSet gets no text and textClear then drops any earlier text, so a record type never keeps
// declaration text.
int acTySpecRecord(ALStore*, DeclEntity* type, int abstract, int tagged, int limited, int, DeclEntity** out) {
  kindSet(type, DK_RECORD_TYPE, nullptr, out, "acTySpecRecord");
  if (!type) return ac_Done();
  textClear(type);
  if (abstract) ac_DeclFlagSet(type, DF_ABSTRACT);
  if (tagged) ac_DeclFlagSet(type, DF_TAGGED);
  if (limited) ac_DeclFlagSet(type, DF_LIMITED);
  return ac_Done();
}

// Interfaces are always tagged and lose any earlier text; the other properties are flags only.
int acTySpecInterface(ALStore*, DeclEntity* type, int limited, int task, int isProtected, int synchronized) {
  if (!type) return ac_Done();
  type->kind = DK_INTERFACE_TYPE;
  textClear(type);
  if (limited) ac_DeclFlagSet(type, DF_LIMITED);
  ac_DeclFlagSet(type, DF_TAGGED);
  if (task) ac_DeclFlagSet(type, DF_TASK);
  if (isProtected) ac_DeclFlagSet(type, DF_PROTECTED);
  if (synchronized) ac_DeclFlagSet(type, DF_SYNCHRONIZED);
  return ac_Done();
}

// Only interface types are recorded as progenitors; any other declaration is ignored.
int acProgenitorAdd(ALStore*, DeclEntity* type, DeclEntity* interface, int line, std::uint16_t column) {
  if (alKindOneOf(interface, {DK_INTERFACE_TYPE})) ac_RelAdd(type, DR_DERIVE, interface, line, column);
  return ac_Done();
}

// The derivation relation is always added. A base type is looked up and added only when the parent
// is not an interface, and a failed lookup adds nothing.
int acTySpecDerived(ALStore* store, DeclEntity* type, int abstract, int tagged, const char* text,
                    DeclEntity* parentType, int line, std::uint16_t column, DeclEntity** out) {
  kindSet(type, DK_DERIVED_TYPE, text, out, "acTySpecDerived");
  if (!type) return ac_Done();
  if (abstract) ac_DeclFlagSet(type, DF_ABSTRACT);
  if (tagged) ac_DeclFlagSet(type, DF_TAGGED);
  ac_RelAdd(type, DR_DERIVE, parentType, line, column);
  if (parentType && parentType->kind != DK_INTERFACE_TYPE) {
    DeclEntity* base = nullptr;
    alBaseType(store, parentType, &base);
    ac_RelAdd(type, DR_BASE_TYPE, base, line, column);
  }
  return ac_Done();
}

// The subtype derives from its mark and records the mark's base type and type mark, each skipped
// when the lookup finds nothing. It inherits DF_TAGGED from the mark.
int acSubtypeMark(ALStore* store, DeclEntity* subtype, const char* text, DeclEntity* mark, int line,
                  std::uint16_t column) {
  if (!subtype) return ac_Done();
  textSet(subtype, text, "acSubtype");
  ac_RelAdd(subtype, DR_DERIVE, mark, line, column);
  DeclEntity* base = nullptr;
  alBaseType(store, mark, &base);
  ac_RelAdd(subtype, DR_BASE_TYPE, base);
  DeclEntity* typeMark = nullptr;
  alTypeMarkOf(store, mark, &typeMark);
  ac_RelAdd(subtype, DR_SUBTYPE_MARK, typeMark);
  if (acFlag(mark, DF_TAGGED)) ac_DeclFlagSet(subtype, DF_TAGGED);
  return ac_Done();
}

// Like a record, a private type drops any declaration text and keeps only flags.
int acPrivateType(ALStore*, DeclEntity* type, int, int abstract, int tagged, int limited, int, DeclEntity** out) {
  kindSet(type, DK_PRIVATE_TYPE, nullptr, out, "acPrivateType");
  if (!type) return ac_Done();
  textClear(type);
  if (abstract) ac_DeclFlagSet(type, DF_ABSTRACT);
  if (tagged) ac_DeclFlagSet(type, DF_TAGGED);
  if (limited) ac_DeclFlagSet(type, DF_LIMITED);
  return ac_Done();
}

// Sets the private-extension kind, whatever the declaration's kind was before.
int acTaggedRecordKind(ALStore*, DeclEntity* decl) {
  if (decl) decl->kind = DK_PRIVATE_EXTENSION;
  return ac_Done();
}

// Retypes the given declaration as class-wide and tagged, linking it to the parent type's
// class-wide type when the lookup finds one.
int acClassWideType(ALStore* store, DeclEntity** out, DeclEntity* parentType, DeclEntity* classWide) {
  clear(out);
  if (!classWide) return ac_Done();
  classWide->kind = DK_CLASS_WIDE_TYPE;
  ac_DeclFlagSet(classWide, DF_TAGGED);
  DeclEntity* parentClass = nullptr;
  alClassWideType(store, parentType, &parentClass);
  ac_RelAdd(classWide, DR_PARENT_CLASS_WIDE, parentClass);
  give(out, classWide);
  return ac_Done();
}

// Links the specific type and its class-wide type in both directions; the class-wide side is
// marked implicit.
int acClassWideLink(ALStore*, DeclEntity* type, DeclEntity* classWide) {
  if (!type || !classWide) return ac_Done();
  ac_RelAdd(type, DR_CLASS_WIDE, classWide);
  ac_RelAdd(classWide, DR_SPECIFIC_TYPE, type);
  ac_DeclFlagSet(classWide, DF_IMPLICIT);
  return ac_Done();
}

// The parent class-wide relation is added only once: an existing relation to the same target is
// left as is.
int acClassWideParentAdd(ALStore* store, DeclEntity* type, DeclEntity* parentType) {
  if (!type) return ac_Done();
  DeclEntity* parentClass = nullptr;
  alClassWideType(store, parentType, &parentClass);
  if (parentClass && !ac_DeclRefFindTarget(type->relations, DR_PARENT_CLASS_WIDE, parentClass)) {
    ac_RelAdd(type, DR_PARENT_CLASS_WIDE, parentClass);
  }
  return ac_Done();
}

int acIndexTypeAdd(ALStore*, DeclEntity* array, DeclEntity* index) {
  ac_RelAdd(array, DR_INDEX_TYPE, index);
  return ac_Done();
}

int acTypedRelAdd(ALStore*, DeclEntity* decl, DeclEntity* type, int line, std::uint16_t column) {
  ac_RelAdd(decl, DR_TYPED, type, line, column);
  return ac_Done();
}

// The first declaration becomes the left operand and the second the right operand; a null one is
// skipped.
int acDeclPairRelAdd(ALStore*, DeclEntity* decl, DeclEntity* first, DeclEntity* second) {
  ac_RelAdd(decl, DR_OPERAND_LEFT, first);
  ac_RelAdd(decl, DR_OPERAND_RIGHT, second);
  return ac_Done();
}

int acRootIntegerSet(ALStore*, DeclEntity* type) { return predefinedType(type, DK_ROOT_INTEGER); }
int acRootRealSet(ALStore*, DeclEntity* type) { return predefinedType(type, DK_ROOT_REAL); }
int acUniversalFixedSet(ALStore*, DeclEntity* type) { return predefinedType(type, DK_UNIVERSAL_FIXED); }
int acUniversalIntegerSet(ALStore*, DeclEntity* type) { return predefinedType(type, DK_UNIVERSAL_INTEGER); }
int acUniversalFloatSet(ALStore*, DeclEntity* type) { return predefinedType(type, DK_UNIVERSAL_FLOAT); }

// Stores the value without marking it static; acStaticValueSet also sets DF_STATIC.
int acValueSet(ALStore*, DeclEntity* decl, int, int, double value) {
  if (decl) decl->value = value;
  return ac_Done();
}

int acStaticValueSet(ALStore*, DeclEntity* decl, int, int, double value) {
  if (!decl) return ac_Done();
  decl->value = value;
  ac_DeclFlagSet(decl, DF_STATIC);
  return ac_Done();
}

// Stores the value in reprWord; a null declaration is skipped.
int acReprWordSet(ALStore*, DeclEntity* decl, int value) {
  if (decl) decl->reprWord = value;
  return ac_Done();
}

// The declaration owns its instance list. The previous list is destroyed unless it is the one
// being set again, which would otherwise free the list being stored.
int acInstanceDataSet(ALStore*, DeclEntity* decl, Ls* list) {
  if (!decl) return ac_Done();
  if (decl->instanceData != list) lsDestroy(decl->instanceData);
  decl->instanceData = list;
  return ac_Done();
}

// Needs the temp part. The block is zero-filled, so the slots not set here (5–12 and 19) stay
// zero, and any earlier metrics block is freed and replaced.
int acMetrics(ALStore*, DeclEntity* unit, const AcUnitCounts* counts) {
  if (!unit || !unit->temp || !counts) return ac_Done();
  auto* m = static_cast<DeclMetrics*>(memCalloc(sizeof(DeclMetrics), "acMetrics"));
  m->words[0] = counts->cyclomatic;
  m->words[1] = counts->modifiedCyclomatic;
  m->words[2] = counts->strictCyclomatic;
  m->words[3] = counts->maxNesting;
  m->words[4] = counts->nesting;
  m->words[13] = counts->lines;
  m->words[14] = counts->commentLines;
  m->words[15] = counts->blankLines;
  m->words[16] = counts->codeLines;
  m->words[17] = counts->exeCodeLines;
  m->words[18] = counts->declCodeLines;
  m->words[20] = counts->exeStmts;
  m->words[21] = counts->declStmts;
  memFree(unit->temp->metrics, "acMetrics");
  unit->temp->metrics = m;
  return ac_Done();
}

// Entries are appended at the tail, so they keep insertion order. Null name or text is stored as
// an empty copy, and nothing is added without a temp part.
int acDeclInfoAdd(DeclEntity* decl, const char* name, const char* text) {
  if (!decl || !decl->temp) return ac_Done();
  auto* info = static_cast<DeclInfo*>(memCalloc(sizeof(DeclInfo), "acDeclInfoAdd"));
  info->name = memString(name ? name : "", "acDeclInfoAdd");
  info->text = memString(text ? text : "", "acDeclInfoAdd");
  DeclInfo** tail = &decl->temp->info;
  while (*tail) tail = &(*tail)->next;
  *tail = info;
  return ac_Done();
}

namespace {
// Example: 12.7 gives "12" and -5.5 gives "-5" (truncation toward zero); 3.9e9 gives "2147483647".
// NaN fails value == value and becomes 0.
int sizeInfo(DeclEntity* decl, const char* name, double value) {
  // Out-of-range sizes are clamped: converting them would be undefined.
  int size = 0;
  if (value >= 2147483647.0) {
    size = 2147483647;
  } else if (value <= -2147483648.0) {
    size = -2147483647 - 1;
  } else if (value == value) {
    size = static_cast<int>(value);
  }
  // Thirty-two bytes hold any int written in decimal with its sign.
  char text[32];
  std::snprintf(text, sizeof text, "%d", size);
  return acDeclInfoAdd(decl, name, text);
}
}  // namespace

// Sizes are stored as text info entries named "size", and component sizes as "cmpon_size".
int acSizeInfoAdd(ALStore*, DeclEntity* decl, int, double value) { return sizeInfo(decl, "size", value); }
int acComponentSizeInfoAdd(ALStore*, DeclEntity* decl, int, double value) {
  return sizeInfo(decl, "cmpon_size", value);
}

}  // namespace ada
