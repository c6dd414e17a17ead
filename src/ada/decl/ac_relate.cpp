// Constructors of relations and references: linking a declaration to its
// place, references, renamings, operations of types, with and use clauses.
#include <cstring>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"
#include "util/containers/hsh.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// Appends a reference to the working data of from. A declaration without working data gets no
// reference, and the caller receives null. Line and column default to 0, which means no position.
DeclRef* refAdd(DeclEntity* from, int relation, DeclEntity* target, int line = 0, std::uint16_t column = 0) {
  if (!from || !from->temp) return nullptr;
  DeclRef* ref = ac_DeclRefAlloc(relation, target, line, column);
  ac_DeclRelRefsAdd(from, ref);
  return ref;
}

bool isBodyKind(const DeclEntity* d) { return alIsBody(nullptr, d) != 0; }

// The rename cycle test: 0 when following the first renames relations from
// the renamed entity reaches the declaration (or its spec).
bool renameAllowed(DeclEntity* d, DeclEntity* renamed) {
  // For a body, the spec it completes counts as the declaration too, so a body can't rename its
  // own spec.
  DeclEntity* spec = isBodyKind(d) ? al_RelTarget(d, DR_COMPLETES) : nullptr;
  DeclEntity* r = renamed;
  // The walk follows at most kAlChainLimit renames steps, so a chain that already loops still
  // ends. Example: renamed is B, B renames C, and C renames d; the loop visits B, then C, then d,
  // and returns false.
  for (int i = 0; r && i < kAlChainLimit; ++i, r = al_RelTarget(r, DR_RENAMES)) {
    if (r == d || (spec && r == spec)) return false;
  }
  return true;
}

// A refused renaming, or a declaration without working data, adds nothing. useCode is the relation
// the renamed name was recorded with when it was resolved: DR_USE for object renamings, DR_REF for
// the others.
void renameStep(DeclEntity* d, DeclEntity* renamed, int line, std::uint16_t column, int useCode) {
  if (!d || !d->temp || !renamed || !renameAllowed(d, renamed)) return;
  // Only a reference with the same target, relation, line and column is cleared. References to the
  // same entity at other places keep their relation.
  if (d->temp->refs) {
    for (DeclRef* r = d->temp->refs->first; r; r = r->next) {
      if (r->relation == useCode && r->target == renamed && r->line == line && r->column == column) {
        r->relation = DR_NONE;  // the renamed name is recorded once, by the renaming
        break;
      }
    }
  }
  ac_RelAdd(d, DR_RENAMES, renamed, line, column);
}

// The relations between a subprogram and the type of one of its parameters
// or of its result, when both are declared in the same scope.
void operationRelations(DeclEntity* s, DeclEntity* t, int line, std::uint16_t column, bool access, bool scopeOps) {
  DeclEntity* sScope = nullptr;
  DeclEntity* tScope = nullptr;
  alParent(nullptr, s, &sScope);
  alParent(nullptr, t, &tScope);
  // With access set, the scope compared is one parent further out than the type's own scope.
  if (access) alParent(nullptr, tScope, &tScope);
  // Different scopes, or a subprogram without a parent, add no relation. The same holds for a
  // declaration that is neither procedure-form nor function-form.
  if (!sScope || sScope != tScope) return;
  if (!alIsProcedureForm(nullptr, s) && !alIsFunctionForm(nullptr, s)) return;
  // Inside a package spec the pair added is the primitive-operation relations, both ways.
  // Elsewhere the scope-operation pair is added only when scopeOps is set; acParamDecl sets it and
  // acFunctionReturnType does not.
  if (alIsPackage(nullptr, sScope) && alIsSpec(nullptr, sScope)) {
    ac_RelAdd(t, DR_PRIMITIVE_OP, s, line, column);
    ac_RelAdd(s, DR_PRIMITIVE_OF, t, line, column);
  } else if (scopeOps) {
    ac_RelAdd(t, DR_SCOPE_OP, s, line, column);
    ac_RelAdd(s, DR_SCOPE_OP_OF, t, line, column);
  }
}

DeclEntity* libraryUnitOf(DeclEntity* d) {
  DeclEntity* unit = nullptr;
  // Yields null when alLibraryUnitOf finds no unit, since unit starts as null.
  alLibraryUnitOf(nullptr, d, &unit);
  return unit;
}

DeclEntity* renamedOr(DeclEntity* d) {
  // Follows a single renames step, not a chain.
  DeclEntity* renamed = al_RelTarget(d, DR_RENAMES);
  return renamed ? renamed : d;
}

void useEntryFree(void*, void* data, void*) { memFree(data, "acUseTable"); }

void useAdd(Hsh* table, DeclEntity* target, DeclRef* clause, DeclEntity* unit) {
  if (!target) return;
  auto* entry = static_cast<AcUseEntry*>(memAlloc(sizeof(AcUseEntry), "acUseTable"));
  entry->clause = clause;
  entry->unit = unit;
  // Entries are keyed by the identity of the target, so two clauses naming the same package or
  // type share one key.
  if (hshAdd(table, ac_IdKey(target), entry) != HSH_OK) memFree(entry, "acUseTable");  // the first clause stays
}

// The unit's own clauses go in before those of the spec it completes, so on a key clash the unit's
// clause is kept. The unit's targets are resolved through one renames step, and a subtype is
// resolved to its full type mark; the spec's targets are kept as written. Each entry records which
// library unit owns its clause.
void useTableFill(ALStore* store, DeclEntity* s, Hsh* table) {
  DeclEntity* unit = libraryUnitOf(s);
  DeclEntity* spec = al_RelTarget(s, DR_COMPLETES);
  DeclEntity* specUnit = libraryUnitOf(spec);
  auto each = [](DeclEntity* d, int code, auto fn) {
    if (!d) return;
    for (DeclRef* r = ac_DeclRefFind(d->relations, code, 1); r; r = ac_DeclRefFindNext(r, code, 1)) fn(r);
  };
  each(s, DR_USE_PACKAGE, [&](DeclRef* r) { useAdd(table, renamedOr(r->target), r, unit); });
  each(spec, DR_USE_PACKAGE, [&](DeclRef* r) { useAdd(table, r->target, r, specUnit); });
  each(s, DR_USE_TYPE, [&](DeclRef* r) {
    DeclEntity* t = r->target;
    if (alKindOneOf(t, {DK_SUBTYPE})) alFullTypeMarkOf(store, t, &t);
    useAdd(table, renamedOr(t), r, unit);
  });
  each(spec, DR_USE_TYPE, [&](DeclRef* r) { useAdd(table, r->target, r, specUnit); });
}

Hsh* useTable(ALStore* store, DeclEntity* s) {
  // The table is built on the first lookup. s must have working data, because temp is read without
  // a check.
  if (!s->temp->useTable) {
    s->temp->useTable = ac_IdTableCreate(100, useEntryFree);
    useTableFill(store, s, s->temp->useTable);
  }
  return s->temp->useTable;
}

void useTableRefresh(ALStore* store, DeclEntity* unit) {
  // Only a table that already exists is refilled. useAdd keeps existing keys, so a refill adds
  // only targets not seen before; this lets a new use clause reach later lookups.
  if (unit && unit->temp && unit->temp->useTable) useTableFill(store, unit, unit->temp->useTable);
}

bool isUseType(const DeclRef* r) { return r->relation == DR_USE_TYPE || r->relation == DR_USE_TYPE_NEEDED; }

// Marks the use clause of s that makes target visible, if any; true when
// the clause belongs to the referencing unit itself.
bool useClauseMark(ALStore* store, DeclEntity* s, DeclEntity* target, DeclEntity* unit) {
  void* data = nullptr;
  // A target that no use clause of s names returns false and marks nothing.
  if (hshLookup(useTable(store, s), ac_IdKey(target), &data) != HSH_OK) return false;
  auto* entry = static_cast<AcUseEntry*>(data);
  DeclRef* clause = entry->clause;
  bool typeClause = isUseType(clause);
  // The clause is marked as needed even when it belongs to another library unit. So a spec's
  // clause that only its body relies on still counts as needed.
  clause->relation = typeClause ? DR_USE_TYPE_NEEDED : DR_USE_PACKAGE_NEEDED;
  // A clause owned by a different library unit than the referencing one gets an access relation
  // from s to the target. The relation is added once, and false is returned.
  if (unit && entry->unit && unit != entry->unit) {
    int code = typeClause ? DR_USE_TYPE_ACCESS : DR_USE_PACKAGE_ACCESS;
    if (!ac_DeclRefFindTarget(s->relations, code, target)) ac_RelAdd(s, code, target);
    return false;
  }
  return true;
}

// The nearest package enclosing d by parents, else the package d is a
// child unit or subunit of.
DeclEntity* enclosingPackage(DeclEntity* d) {
  for (DeclEntity* p = d ? d->parent : nullptr; p; p = p->parent) {
    if (alIsPackage(nullptr, p)) return p;
  }
  DeclEntity* sep = nullptr;
  // This is reached only when no parent is a package. The separate parent is returned only if it
  // is a package.
  alSeparateParent(nullptr, d, &sep);
  return alIsPackage(nullptr, sep) ? sep : nullptr;
}

bool hasRelation(const DeclEntity* d, int code, const DeclEntity* target) {
  return d && ac_DeclRefFindTarget(d->relations, code, target) != nullptr;
}

}  // namespace

int acRefOriginLink(ALStore*, DeclEntity* decl, int line, std::uint16_t column) {
  // A declaration without working data keeps no position and is not linked to its parent.
  if (!decl || !decl->temp) return ac_Done();
  decl->temp->line = line;
  decl->temp->column = column;
  DeclEntity* parent = decl->parent;
  if (parent) {
    // A reused declaration (placeholder, generic header) is linked once:
    // a second child entry would free it twice.
    DeclRef* child = decl->linked ? ac_DeclRefFindTarget(parent->children, DR_DECLARED_IN, decl) : nullptr;
    if (child) {
      child->line = line;
      child->column = column;
    } else {
      ac_DeclRelChildAdd(parent, ac_DeclRefAlloc(DR_DECLARED_IN, decl, line, column));
      decl->linked = true;
    }
    // A declaration made while its parent's generic formal part is open is flagged as in the
    // formal part.
    if (acFlag(parent, DF_FORMAL_OPEN)) ac_DeclFlagSet(decl, DF_IN_FORMAL_PART);
  }
  DeclEntity* p = parent;
  // Record, derived-type, variant and variant-part parents are skipped, for at most kAlChainLimit
  // steps. A component therefore takes the private flag from the first enclosing scope that is not
  // such a type.
  for (int i = 0; alKindOneOf(p, {DK_RECORD_TYPE, DK_DERIVED_TYPE, DK_VARIANT, DK_VARIANT_PART}) && i < kAlChainLimit;
       ++i) {
    p = p->parent;
  }
  if (acFlag(p, DF_PRIVATE_OPEN)) ac_DeclFlagSet(decl, DF_IN_PRIVATE);
  return ac_Done();
}

int acRefOriginLinkNoPos(ALStore* store, DeclEntity* decl) { return acRefOriginLink(store, decl, 0, 0); }

int acRefAdd(ALStore* store, DeclEntity* from, DeclEntity* target, int relation, DeclRef** out) {
  if (out) *out = nullptr;
  if (!from) return ac_Done();
  // A use of anything that is neither object-like nor a task or protected spec is recorded as a
  // plain reference.
  if (relation == DR_USE && !alIsObjectLike(store, target) &&
      !alKindOneOf(target, {DK_TASK_SPEC, DK_PROTECTED_SPEC})) {
    relation = DR_REF;
  }
  // A DR_HANDLES request is kept as a reference, but with DR_NONE as its relation.
  if (relation == DR_HANDLES) relation = DR_NONE;
  DeclRef* ref = refAdd(from, relation, target);
  if (out) *out = ref;
  return ac_Done();
}

int acRefPositionSet(ALStore*, DeclRef* ref, int line, std::uint16_t column) {
  if (ref) {
    ref->line = line;
    ref->column = column;
  }
  return ac_Done();
}

int acRefKindSet(ALStore*, DeclRef* ref, int relation) {
  if (ref) ref->relation = relation;
  return ac_Done();
}

int acCallRefAdd(ALStore*, DeclEntity* from, DeclEntity* callee, int dispatching, int indirect, DeclRef** out) {
  if (out) *out = nullptr;
  // indirect plus dispatching gives DR_DISPATCH_INDIRECT_CALL; indirect alone gives
  // DR_INDIRECT_CALL; dispatching alone gives DR_DISPATCH_CALL; neither gives DR_CALL. The
  // reference has no position, and acRefPositionSet can add one later.
  int code = indirect ? (dispatching ? DR_DISPATCH_INDIRECT_CALL : DR_INDIRECT_CALL)
                      : (dispatching ? DR_DISPATCH_CALL : DR_CALL);
  DeclRef* ref = refAdd(from, code, callee);
  if (out) *out = ref;
  return ac_Done();
}

int acCallAccessRefAdd(ALStore*, DeclEntity* from, DeclRef* ref) {
  if (!from || !ref) return ac_Done();
  // The original reference is cleared before the DR_CALL_ACCESS reference is added. If from has no
  // working data, refAdd adds nothing, and the original stays cleared.
  ref->relation = DR_NONE;
  refAdd(from, DR_CALL_ACCESS, ref->target, ref->line, ref->column);
  return ac_Done();
}

int acLinkParamRefAdd(ALStore*, DeclEntity* from, DeclRef* ref, int line, std::uint16_t column) {
  // The relation goes from from to the reference's target, at the new position rather than the
  // reference's own.
  if (ref) ac_RelAdd(from, DR_LINK_PARAM_REF, ref->target, line, column);
  return ac_Done();
}

int acLinkParamAdd(ALStore*, DeclEntity* second, DeclRef* ref, int line, std::uint16_t column) {
  if (!ref || !ref->target || !second) return ac_Done();
  // The direction is reversed here: the relation sits on the reference's target and points at
  // second. The target is then passed to ac_TempRelationsNote, as acInstanceFormalAdd does for an
  // actual.
  ac_RelAdd(ref->target, DR_LINK_PARAM, second, line, column);
  ac_TempRelationsNote(ref->target);
  return ac_Done();
}

int acInstanceActualAdd(ALStore*, DeclEntity* instance, DeclEntity* actual, int line, std::uint16_t column) {
  ac_RelAdd(instance, DR_INSTANCE_ACTUAL, actual, line, column);
  return ac_Done();
}

int acInstanceFormalAdd(ALStore*, DeclEntity* actual, DeclEntity* formal, int line, std::uint16_t column) {
  if (!actual || !formal) return ac_Done();
  ac_RelAdd(actual, DR_INSTANCE_FORMAL, formal, line, column);
  ac_TempRelationsNote(actual);
  return ac_Done();
}

int acInstanceCopyAdd(ALStore*, DeclEntity* copy, DeclEntity* generic) {
  ac_RelAdd(copy, DR_COPY_OF, generic);
  return ac_Done();
}

int acAccessAttrAdd(ALStore*, DeclEntity* from, DeclEntity* target, int line, std::uint16_t column) {
  ac_RelAdd(from, DR_ACCESS_ATTR, target, line, column);
  return ac_Done();
}

int acAccessAttrTypedAdd(ALStore*, DeclEntity* from, DeclEntity* target, int line, std::uint16_t column) {
  ac_RelAdd(from, DR_ACCESS_ATTR_TYPED, target, line, column);
  return ac_Done();
}

int acImplicitRaiseAdd(ALStore*, DeclEntity* handler, int line, std::uint16_t column) {
  // Any declaration that is not a handler is ignored.
  if (!alKindOneOf(handler, {DK_HANDLER})) return ac_Done();
  for (DeclRef* r = ac_DeclRefFind(handler->relations, DR_HANDLES, 1); r; r = ac_DeclRefFindNext(r, DR_HANDLES, 1)) {
    // Each exception the handler names through DR_HANDLES gets one implicit-raise reference at the
    // given position.
    refAdd(handler, DR_IMPLICIT_RAISE, r->target, line, column);
  }
  return ac_Done();
}

int acOverrideAdd(ALStore*, DeclEntity* subprogram, DeclEntity* overridden, int line, std::uint16_t column) {
  if (!subprogram || !overridden) return ac_Done();
  ac_RelAdd(subprogram, DR_OVERRIDES, overridden, line, column);
  // The library unit of the subprogram also records it as an overriding operation, at the same
  // position.
  ac_RelAdd(libraryUnitOf(subprogram), DR_OVERRIDING_OP, subprogram, line, column);
  return ac_Done();
}

// ---- renamings ----

int acObjectRename(ALStore*, DeclEntity* object, DeclEntity* type, int line, std::uint16_t column,
                   DeclEntity* renamed, int renamedLine, std::uint16_t renamedColumn, const char* text) {
  if (!object) return ac_Done();
  // The kind becomes object whatever it was before.
  object->kind = DK_OBJECT;
  if (text && !object->declText) object->declText = memString(text, "acObjectRename");
  // The type relation takes the object's position, while the renaming takes the renamed name's
  // position.
  ac_RelAdd(object, DR_TYPED, type, line, column);
  // DR_USE matches the way the renamed object's name was recorded, so that earlier use at the same
  // place is cleared.
  renameStep(object, renamed, renamedLine, renamedColumn, DR_USE);
  return ac_Done();
}

int acRenaming(ALStore* store, DeclEntity* decl, DeclEntity* renamed, int body, const char* text, int line,
               std::uint16_t column) {
  if (!decl) return ac_Done();
  renameStep(decl, renamed, line, column, DR_REF);
  // For a renamed predefined operator or enumeration literal, the text is kept as a "renaming"
  // info item.
  if (alKindOneOf(renamed, {DK_PREDEF_OPERATOR, DK_PREDEF_ENUM}) && text) acDeclInfoAdd(decl, "renaming", text);
  // Without body set, the renaming declares a spec. acSubprogramSpecSet converts the declaration
  // and marks it neither abstract nor null.
  if (!body) acSubprogramSpecSet(store, decl, 0, 0);
  return ac_Done();
}

int acExceptionRename(ALStore*, DeclEntity* decl, DeclEntity* renamed, int line, std::uint16_t column) {
  if (!decl) return ac_Done();
  // The kind becomes exception whatever it was before.
  decl->kind = DK_EXCEPTION;
  renameStep(decl, renamed, line, column, DR_REF);
  return ac_Done();
}

int acRenameRelAdd(ALStore*, DeclEntity* decl, DeclEntity* renamed, int line, std::uint16_t column) {
  // This uses the same cycle test as renameStep, but clears no earlier reference and needs no
  // working data.
  if (decl && renamed && renameAllowed(decl, renamed)) ac_RelAdd(decl, DR_RENAMES, renamed, line, column);
  return ac_Done();
}

// ---- parameters and results ----

int acParamDecl(ALStore*, DeclEntity* subprogram, DeclEntity* param, DeclEntity* type, int line,
                std::uint16_t column, int mode, int access, const char* text) {
  if (!param) return ac_Done();
  param->kind = mode == 2 ? DK_PARAM_IN : mode == 3 ? DK_PARAM_IN_OUT : mode == 4 ? DK_PARAM_OUT : DK_PARAM;
  if (text && !param->declText) param->declText = memString(text, "acParamDecl");
  ac_RelAdd(param, DR_TYPED, type, line, column);
  // scopeOps is true, so parameter types also relate to subprograms outside package specs.
  if (subprogram && type) operationRelations(subprogram, type, line, column, access != 0, true);
  return ac_Done();
}

int acFunctionReturnType(ALStore*, DeclEntity* function, DeclEntity* type, int line, std::uint16_t column,
                         const char* text) {
  if (!function) return ac_Done();
  ac_RelAdd(function, DR_TYPED, type, line, column);
  if (text && !function->declText) function->declText = memString(text, "acFunctionReturnType");
  // The typed relation and the text are stored before these checks. A missing parent on the
  // function or the type returns AC_PARENT_NOT_FOUND after that.
  if (!type) return ac_Done();
  if (!function->parent || !type->parent) return ac_ErrSet(AC_PARENT_NOT_FOUND);
  // A result type gives only the primitive-operation pair, never the scope-operation pair.
  operationRelations(function, type, line, column, false, false);
  return ac_Done();
}

// ---- with and use clauses ----

int acUsePackage(ALStore* store, DeclEntity* unit, DeclEntity* package, int line, std::uint16_t column) {
  if (!unit) return ac_Done();
  // A null or unknown package is treated as unknown. An unknown one gets its clause in the needed
  // form at once.
  bool unknown = !package || alKindOneOf(package, {DK_UNKNOWN, DK_UNKNOWN_UNIT});
  DeclEntity* target = package;
  if (target) {
    ac_DeclRelationAdd(unit, ac_DeclRefAlloc(unknown ? DR_USE_PACKAGE_NEEDED : DR_USE_PACKAGE, target, line, column));
  }
  // The refresh runs even when nothing was added, so an existing use table picks up the new
  // clause.
  useTableRefresh(store, unit);
  return ac_Done();
}

int acUseType(ALStore* store, DeclEntity* unit, DeclEntity* type, int line, std::uint16_t column) {
  if (!unit) return ac_Done();
  // Only DK_UNKNOWN counts as unknown here; the unknown-unit kind is not checked.
  bool unknown = !type || alKindOneOf(type, {DK_UNKNOWN});
  if (type) ac_DeclRelationAdd(unit, ac_DeclRefAlloc(unknown ? DR_USE_TYPE_NEEDED : DR_USE_TYPE, type, line, column));
  useTableRefresh(store, unit);
  return ac_Done();
}

int acWithRelAdd(ALStore*, DeclEntity* unit, DeclEntity* libraryUnit, int line, std::uint16_t column) {
  if (!unit || !libraryUnit) return ac_Done();
  // A with of an unknown unit is stored as needed from the start.
  int code = libraryUnit->kind == DK_UNKNOWN_UNIT ? DR_WITH_NEEDED : DR_WITH;
  ac_RelAdd(unit, code, libraryUnit, line, column);
  return ac_Done();
}

int acWithNeeded(ALStore* store, DeclEntity* unit, DeclEntity* libraryUnit) {
  if (!unit || !libraryUnit) return ac_Done();
  DeclRef* found = nullptr;
  // This finds the first with or needed-with relation that names the library unit, either directly
  // or through one renames step.
  for (DeclRef* r = unit->relations ? unit->relations->first : nullptr; r && !found; r = r->next) {
    if (r->relation != DR_WITH && r->relation != DR_WITH_NEEDED) continue;
    if (r->target == libraryUnit || (r->target && al_RelTarget(r->target, DR_RENAMES) == libraryUnit)) found = r;
  }
  if (!found) {
    // With no with clause for it, the unit reached the library unit some other way. That is
    // recorded once as DR_WITH_ACCESS.
    if (!hasRelation(unit, DR_WITH_ACCESS, libraryUnit)) ac_RelAdd(unit, DR_WITH_ACCESS, libraryUnit);
    return ac_Done();
  }
  // A clause already marked as needed stays as it is.
  if (found->relation != DR_WITH) return ac_Done();
  // A with clause is redundant when the spec this body completes already has a needed with of the
  // same unit. The same holds when any separate parent up the chain has one, checked for at most
  // kAlChainLimit steps.
  bool redundant = alIsBody(store, unit) && hasRelation(al_RelTarget(unit, DR_COMPLETES), DR_WITH_NEEDED, libraryUnit);
  DeclEntity* up = nullptr;
  alSeparateParent(store, unit, &up);
  for (int i = 0; up && !redundant && i < kAlChainLimit; ++i) {
    redundant = hasRelation(up, DR_WITH_NEEDED, libraryUnit);
    alSeparateParent(store, up, &up);
  }
  if (redundant) {
    found->relation = DR_WITH_REDUNDANT;
    return ac_Done();
  }
  const char* u = unit->longName;
  const char* l = libraryUnit->longName;
  std::size_t ll = l ? std::strlen(l) : 0;
  // The clause is needed unless the library unit is an ancestor by name. For unit A.B.C with A, ll
  // is 1 and u[1] is a dot, so the clause stays DR_WITH. For unit A.B.C with AB, the first two
  // characters differ, so the clause becomes DR_WITH_NEEDED.
  bool ancestor = u && l && std::strlen(u) > ll && strNICmp(u, l, static_cast<int>(ll)) == 0 && u[ll] == '.';
  if (!ancestor) found->relation = DR_WITH_NEEDED;
  return ac_Done();
}

int acUseNeededMark(ALStore* store, DeclEntity* context, DeclEntity* referenced, DeclEntity* type,
                    const char* prefix) {
  // A name written with a prefix marks no use clause.
  if (prefix || !context || !referenced) return ac_Done();
  DeclEntity* s = context;
  // A context that is neither spec, body nor loop block is replaced by its enclosing unit.
  if (!alIsSpec(store, s) && !alIsBody(store, s) && s->kind != DK_LOOP_BLOCK) alEnclosingUnit(store, context, &s);
  if (!s) return ac_Done();
  DeclEntity* unit = libraryUnitOf(s);
  // Without an explicit type, the type that the referenced declaration is a primitive operation of
  // is used, so its use type clause can be marked.
  if (!type) type = al_RelTarget(referenced, DR_PRIMITIVE_OF);
  DeclEntity* subject = type ? type : referenced;
  // The walk goes outward through enclosing units and blocks, for at most kAlChainLimit steps, and
  // stops at a level without working data. At each level, every package around the subject is
  // tried first. The use type clause is tried only when no package clause of the referencing unit
  // itself matched.
  for (int i = 0; s && s->temp && i < kAlChainLimit; ++i) {
    bool satisfied = false;
    DeclEntity* package = enclosingPackage(subject);
    for (int j = 0; package && j < kAlChainLimit; ++j) {
      if (useClauseMark(store, s, package, unit)) satisfied = true;
      package = enclosingPackage(package);
    }
    if (!satisfied && type) useClauseMark(store, s, type, unit);
    alEnclosingUnitOrBlock(store, s, &s);
  }
  return ac_Done();
}

int acParamChildrenDrop(DeclEntity* decl) {
  if (!decl || !decl->children) return ac_Done();
  // next is saved first, because r is freed inside the loop.
  for (DeclRef* r = decl->children->first; r;) {
    DeclRef* next = r->next;
    // Only children of kinds 34 to 37 are dropped; all other children stay.
    if (alKindIn(r->target, 34, 37)) {
      // Out of the profile, but not freed: the subprogram's own relations
      // (Set Init of a default, references from default expressions) may
      // still point at the parameter.
      ac_DeclRefUnlink(decl->children, r);
      ac_DeclEntityRetire(r->target);
      ac_DeclRefFree(r, 0);
    }
    r = next;
  }
  return ac_Done();
}

}  // namespace ada
