// Copies of declarations for generic instances and inherited operations.
#include "ada/decl/generics/ac_copy.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ada/decl/al_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// Nesting of copies beyond this depth is not copied: a damaged tree (a unit
// holding an instance of itself, a record containing itself) must not
// exhaust the stack.
constexpr int kCopyDepthLimit = 200;

// State shared by every nested copyDecl call. copied is the list each new copy is appended to
// while a CopiedList has installed one. depth counts the copyDecl frames now running and is
// checked against kCopyDepthLimit.
struct CopyState {
  Ls* copied = nullptr;  // the copied-entities list of the running instantiation
  int depth = 0;
};
// A single file-level instance. CopiedList saves and restores copied around a run, so a run
// started inside another run records into its own list and the outer list comes back afterwards.
CopyState g_copy;

// One copy run: what every copy of one instantiation or derivation shares.
struct CopyRun {
  // Every copy made in the run gets origin stamped on it. list is the replacement list that
  // lookups consult and that registrations extend. Every copy and every relation added by the run
  // is stamped with line and column.
  ALStore* store;
  int origin;
  Ls* list;
  int line;
  std::uint16_t column;
};

// Frees one AcReplaceItem. It is installed as the list callback, so destroying a replacement list
// or removing one of its entries frees the item.
void replaceItemFree(void* item) { memFree(item, "ac_ReplaceListAdd"); }

// The type an implicit declaration stands for; the type itself where the
// chain of implicit declarations ends without one (a class-wide type).
DeclEntity* underlyingType(ALStore* store, DeclEntity* type) {
  DeclEntity* out = nullptr;
  alUnderlyingType(store, type, &out);
  return out ? out : type;
}

// Unlike underlyingType, this gives null when alTypeMarkOf reports no mark, so callers must fall
// back themselves.
DeclEntity* typeMarkOf(ALStore* store, DeclEntity* decl) {
  DeclEntity* out = nullptr;
  alTypeMarkOf(store, decl, &out);
  return out;
}

// The text substitution after a target was replaced by another declaration.
void replaceTextFor(ALStore* store, DeclEntity* copy, DeclEntity* model, DeclEntity* replacement) {
  // When the lookup returned the model itself, the text stays untouched. Otherwise the names of
  // the two underlying types are swapped in the copy's declaration text.
  if (model != replacement) ac_ReplaceText(copy, underlyingType(store, model), underlyingType(store, replacement));
}

// For these relations the target is passed through the replacement list, so the copy points at the
// run's version of it. A target that is not in the list is kept, because ac_ReplaceLookup then
// returns its argument.
bool isCopiedAsReplacement(int relation) {
  switch (relation) {
    case DR_PARTIAL_VIEW:
    case DR_PARENT_CLASS_WIDE:
    case DR_CLASS_WIDE:
    case DR_OPERAND_LEFT:
    case DR_OPERAND_RIGHT:
    case DR_INDEX_TYPE:
    case DR_DERIVE:
    case DR_RENAMES:
    case DR_COMPLETES:
      return true;
    default:
      return false;
  }
}

// Relations that the copy gets its own way (type, copy link, operations) or
// that belong to the model's place only.
bool isNotCopied(int relation) {
  switch (relation) {
    case DR_FULL_VIEW:
    case DR_SPECIFIC_TYPE:
    case DR_TYPED:
    case DR_PRIMITIVE_OP:
    case DR_PRIMITIVE_OF:
    case DR_COPY_OF:
    case DR_INSTANCE_ACTUAL:
    case DR_INSTANCE_FORMAL:
    case DR_LINK_PARAM_REF:
    case DR_LINK_PARAM:
      return true;
    default:
      return false;
  }
}

// Adds each relation of the model to the copy in one of five ways: skipped, mapped through the
// replacement list with text substitution, mapped to the replacement's base type, mapped to the
// replacement's type mark, or kept verbatim.
void copyRelations(const CopyRun& run, DeclEntity* copy, DeclEntity* model) {
  if (!model->relations) return;
  // Relations added below to the model itself (a target that is not
  // replaced) come after the last one copied and are not walked.
  const DeclRef* last = model->relations->last;
  for (const DeclRef* r = model->relations->first; r; r = r->next) {
    const int code = r->relation;
    DeclEntity* target = r->target;
    if (isNotCopied(code)) {
      // nothing
    } else if (isCopiedAsReplacement(code)) {
      DeclEntity* repl = ac_ReplaceLookup(run.store, run.list, target);
      ac_RelAdd(copy, code, repl, run.line, run.column);
      replaceTextFor(run.store, copy, target, repl);
      // A partial view that maps to a declaration beside the copy, or to one whose parent shares a
      // parent with the copy's parent, gets a DR_FULL_VIEW back link. This keeps the two views
      // joined in both directions.
      if (code == DR_PARTIAL_VIEW && repl &&
          (repl->parent == copy->parent || (repl->parent && copy->parent && repl->parent->parent == copy->parent->parent))) {
        ac_RelAdd(repl, DR_FULL_VIEW, copy);
      }
      // Only a copied class-wide type learns its specific type: the model's
      // own class-wide type keeps pointing at the model.
      if (code == DR_CLASS_WIDE && repl != target) ac_RelAdd(repl, DR_SPECIFIC_TYPE, copy);
    } else if (code == DR_BASE_TYPE) {
      // The base type of the replacement is recorded, not the replacement itself. The replacement
      // is used only when alBaseType reports no base type.
      DeclEntity* repl = ac_ReplaceLookup(run.store, run.list, target);
      DeclEntity* base = nullptr;
      alBaseType(run.store, repl, &base);
      ac_RelAdd(copy, code, base ? base : repl, run.line, run.column);
    } else if (code == DR_SUBTYPE_MARK) {
      // The same approach for subtype marks: the replacement's own type mark is recorded, falling
      // back to the replacement.
      DeclEntity* repl = ac_ReplaceLookup(run.store, run.list, target);
      DeclEntity* mark = typeMarkOf(run.store, repl);
      ac_RelAdd(copy, code, mark ? mark : repl, run.line, run.column);
    } else {
      // Every other relation keeps the model's target unchanged.
      ac_RelAdd(copy, code, target, run.line, run.column);
    }
    if (r == last) break;
  }
}

// Every reference in the model's temp data is mapped, with no filtering by relation, and the text
// is rewritten once per reference. The function does nothing when the model has no temp data or no
// reference list.
void copyReferences(const CopyRun& run, DeclEntity* copy, const DeclEntity* model) {
  if (!model->temp || !model->temp->refs) return;
  for (const DeclRef* r = model->temp->refs->first; r; r = r->next) {
    DeclEntity* repl = ac_ReplaceLookup(run.store, run.list, r->target);
    ac_RelAdd(copy, r->relation, repl, run.line, run.column);
    replaceTextFor(run.store, copy, r->target, repl);
  }
}

// Declared ahead because copyChildren and copyDecl call each other.
DeclEntity* copyDecl(const CopyRun& run, DeclEntity* parent, DeclEntity* model, bool withChildren);

// Copies the children of model under copy: class-wide types, then the other
// types, then everything else. Generic formals are left out unless
// copyFormals is set; declarations of a private part always.
void copyChildren(const CopyRun& run, DeclEntity* copy, DeclEntity* model, bool copyFormals) {
  // The filtered children are gathered into a vector, and the list from alChildDecls is freed
  // before any copy is made.
  ALStore* store = run.store;
  Ls* kids = nullptr;
  alChildDecls(store, model, 1, &kids);
  std::vector<DeclEntity*> children;
  for (int i = 1; i <= lsSize(kids); ++i) {
    auto* child = static_cast<DeclEntity*>(lsGet(kids, i));
    if (acFlag(child, DF_FORMAL) && !copyFormals) continue;
    if (acFlag(child, DF_IN_PRIVATE)) continue;
    children.push_back(child);
  }
  alListFree(store, kids);

  // Class-wide types are copied and registered first. When a type copy later meets DR_CLASS_WIDE,
  // the lookup then finds the copied class-wide type, which gains DR_SPECIFIC_TYPE.
  for (DeclEntity* x : children) {
    if (x->kind != DK_CLASS_WIDE_TYPE) continue;
    ac_ReplaceListAdd(store, run.list, x, copyDecl(run, copy, x, false));
  }
  std::vector<DeclEntity*> handled;
  // Second pass over types. Each copy is registered. A private-part other view is mapped to the
  // same copy as well, because declarations of the private part are never copied themselves.
  for (DeclEntity* x : children) {
    if (!alIsType(store, x) || x->kind == DK_CLASS_WIDE_TYPE) continue;
    DeclEntity* xCopy = copyDecl(run, copy, x, false);
    if (!xCopy) continue;
    ac_ReplaceListAdd(store, run.list, x, xCopy);
    DeclEntity* other = nullptr;
    alOtherView(store, x, &other);
    if (acFlag(other, DF_IN_PRIVATE)) ac_ReplaceListAdd(store, run.list, other, xCopy);

    DeclEntity* type = nullptr;
    alTypeOf(store, x, &type);
    // typeKind stays 22 when alTypeKind sets nothing. Only kind 9, and only when the copy is not
    // an incomplete type, goes on to the inheritance step.
    std::int16_t typeKind = 22;
    alTypeKind(store, type, &typeKind);
    if (typeKind != 9 || xCopy->kind == DK_INCOMPLETE_TYPE) continue;
    // When the other view of this type was already handled, the operations are not inherited a
    // second time for the second view.
    if (other && std::find(handled.begin(), handled.end(), other) != handled.end()) continue;
    // A derived type whose parent is replaced in the copy inherits the
    // replacement's operations: copies of them under the new parent, made
    // while the replacement's type mark stands for the derived type's copy.
    DeclEntity* parentType = nullptr;
    alParentTypeAlt(store, x, &parentType);
    DeclEntity* mark = typeMarkOf(store, parentType);
    DeclEntity* markRepl = ac_ReplaceLookup(store, run.list, mark);
    // newMark is set only when the parent's type mark was replaced. A parent that is not replaced
    // leaves nothing to inherit.
    DeclEntity* newMark = markRepl != mark ? typeMarkOf(store, markRepl) : nullptr;
    if (!newMark) continue;
    // A temporary entry. While it is in the list, copies of newMark's primitive operations are
    // typed and rewritten with xCopy wherever newMark appears.
    ac_ReplaceListAdd(store, run.list, newMark, xCopy);
    // added is the 1-based index of the temporary entry, because it was just appended.
    const int added = lsSize(run.list);
    Ls* ops = nullptr;
    alPrimitiveOps(store, newMark, &ops);
    for (int i = 1; i <= lsSize(ops); ++i) copyDecl(run, copy, static_cast<DeclEntity*>(lsGet(ops, i)), true);
    alListFree(store, ops);
    // Copies made in the loop only append to the list, so the entry is still at index added. For
    // example, with 4 items the entry becomes item 5 and added is 5. Two operations push the list
    // to 7, and item 5 is checked and removed.
    if (lsSize(run.list) >= added && added > 0) {
      auto* item = static_cast<AcReplaceItem*>(lsGet(run.list, added));
      if (item && item->model == newMark && item->replacement == xCopy) lsRemoveCB(run.list, added, replaceItemFree);
    }
    handled.push_back(x);
  }

  // Third pass. Types whose copy was registered get their own children copied under the copy,
  // formals included. Declarations whose spec is an instance are skipped, and the rest are copied
  // with their children. Constants are registered so that later references map to their copy.
  for (DeclEntity* x : children) {
    if (alIsType(store, x)) {
      DeclEntity* repl = ac_ReplaceLookup(store, run.list, x);
      if (repl != x) copyChildren(run, repl, x, true);
      continue;
    }
    DeclEntity* spec = nullptr;
    alSpecOf(store, x, &spec);
    if (alIsInstance(store, spec)) continue;
    DeclEntity* xCopy = copyDecl(run, copy, x, true);
    if (alKindOneOf(x, {DK_CONSTANT, DK_DEFERRED_CONSTANT})) ac_ReplaceListAdd(store, run.list, x, xCopy);
  }
}

DeclEntity* copyDecl(const CopyRun& run, DeclEntity* parent, DeclEntity* model, bool withChildren) {
  // Returns null without changing depth. Callers skip a null copy.
  if (!parent || !model || g_copy.depth >= kCopyDepthLimit) return nullptr;
  ALStore* store = run.store;
  ++g_copy.depth;

  // The copy gets its own duplicate of the name. Its long name is built from the new parent.
  DeclEntity* copy =
      ac_DeclEntityAlloc(model->kind, parent, model->name ? memString(model->name, "ac_CopyEntity") : nullptr);
  copy->longName = ac_LongnameBuild(parent, model->name);
  copy->origin = run.origin;
  copy->reprWord = model->reprWord;
  if (model->declText) copy->declText = memString(model->declText, "ac_CopyEntity");
  copy->temp->line = run.line;
  copy->temp->column = run.column;

  // With the DO_UNWRITTEN origin, the type's mark is looked up in place of the type. The text
  // substitution still uses the underlying type of the original type.
  if (DeclEntity* type = al_RelTarget(model, DR_TYPED)) {
    DeclEntity* looked = type;
    if (run.origin == DO_UNWRITTEN) {
      if (DeclEntity* mark = typeMarkOf(store, type)) looked = mark;
    }
    DeclEntity* repl = ac_ReplaceLookup(store, run.list, looked);
    ac_RelAdd(copy, DR_TYPED, repl, run.line, run.column);
    if (repl != looked) ac_ReplaceText(copy, underlyingType(store, type), underlyingType(store, repl));
  }

  // The copy is linked to its model and recorded as declared in the parent. It is appended to the
  // run's copied list when one is installed.
  ac_RelAdd(copy, DR_COPY_OF, model, run.line, run.column);
  ac_DeclRelChildAdd(parent, ac_DeclRefAlloc(DR_DECLARED_IN, copy, run.line, run.column));
  copy->linked = true;
  if (g_copy.copied) lsInsert(g_copy.copied, LS_LAST, copy);

  // Children come before relations, so relations that target the model's registered children find
  // those children's copies.
  if (withChildren) copyChildren(run, copy, model, true);
  copyRelations(run, copy, model);
  copyReferences(run, copy, model);
  // The model's flags are taken wholesale here. The parent's private and formal flags are set only
  // afterwards, so this assignment does not wipe them.
  copy->flags = model->flags;

  // For an operation, each profile type whose replacement sits beside the copy becomes its
  // primitive owner, linked in both directions.
  if (alIsFunctionForm(store, model) || alIsProcedureForm(store, model)) {
    Ls* types = nullptr;
    alOperationTypes(store, model, 0, &types);
    for (int i = 1; i <= lsSize(types); ++i) {
      DeclEntity* repl = ac_ReplaceLookup(store, run.list, static_cast<DeclEntity*>(lsGet(types, i)));
      if (repl && repl->parent == copy->parent) {
        ac_RelAdd(repl, DR_PRIMITIVE_OP, copy);
        ac_RelAdd(copy, DR_PRIMITIVE_OF, repl, run.line, run.column);
      }
    }
    alListFree(store, types);
  } else if (alIsType(store, model)) {
    // Uses the base type of the copy, which copyRelations has already pointed at the replaced
    // base.
    DeclEntity* base = nullptr;
    alBaseType(store, copy, &base);
    if (base) copy->reprWord = base->reprWord;
  }
  // A copy made while the parent has its private part or formal part open is marked as lying in
  // that part.
  if (acFlag(parent, DF_PRIVATE_OPEN)) ac_DeclFlagSet(copy, DF_IN_PRIVATE);
  if (acFlag(parent, DF_FORMAL_OPEN)) ac_DeclFlagSet(copy, DF_IN_FORMAL_PART);

  --g_copy.depth;
  return copy;
}

// The copied-entities list of one run, installed for its duration.
class CopiedList {
 public:
  // Saves the list installed by any outer run and installs a fresh one for this run.
  CopiedList() : saved_(g_copy.copied), list_(lsNew()) { g_copy.copied = list_; }
  ~CopiedList() {
    g_copy.copied = saved_;
    lsDestroy(list_);
  }
  CopiedList(const CopiedList&) = delete;
  CopiedList& operator=(const CopiedList&) = delete;
  // Hands the list over; the store keeps no pointer to it.
  Ls* take() {
    // The caller now owns the list. copied is restored at once, so copies made after take are not
    // recorded in it.
    Ls* list = list_;
    list_ = nullptr;
    g_copy.copied = saved_;
    return list;
  }

 private:
  Ls* saved_;
  Ls* list_;
};

// The cast keeps std::isalnum defined for chars with the high bit set.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// A word counts only where neither neighbour continues it: another word
// character, or a '.' of a dotted name.
bool isBoundary(char c) { return !isWordChar(c) && c != '.'; }

// Copies the record's components under `under`. It recurses into record-typed components, into
// arrays whose component type mark is a record, and into variant parts and variants. path holds
// the records on the current chain, so a record that contains itself stops the recursion. Each
// record is popped on the way out, so it can be walked again on another branch.
void recordComponentsCopy(const CopyRun& run, DeclEntity* under, DeclEntity* record,
                          std::vector<const DeclEntity*>& path) {
  if (!record || std::find(path.begin(), path.end(), record) != path.end()) return;
  path.push_back(record);
  ALStore* store = run.store;
  Ls* kids = nullptr;
  alChildDecls(store, record, 1, &kids);
  for (int i = 1; i <= lsSize(kids); ++i) {
    auto* x = static_cast<DeclEntity*>(lsGet(kids, i));
    DeclEntity* copy = copyDecl(run, under, x, false);
    if (!copy) continue;
    DeclEntity* type = nullptr;
    alTypeOf(store, x, &type);
    if (alKindOneOf(type, {DK_RECORD_TYPE})) {
      recordComponentsCopy(run, copy, type, path);
    } else if (alKindOneOf(type, {DK_ARRAY_TYPE})) {
      DeclEntity* component = typeMarkOf(store, al_RelTarget(type, DR_TYPED));
      if (alKindOneOf(component, {DK_RECORD_TYPE})) recordComponentsCopy(run, copy, component, path);
    }
    if (alKindOneOf(x, {DK_VARIANT_PART, DK_VARIANT})) recordComponentsCopy(run, copy, x, path);
  }
  alListFree(store, kids);
  path.pop_back();
}

}  // namespace

// ---- replacement lists ----

Ls* acReplaceListCreate() { return lsCBNew(replaceItemFree); }

void acReplaceListDestroy(Ls* list) { lsDestroy(list); }

// Model and replacement are both normalised to their declaration ids. When either id is missing,
// or list is null, nothing is added and success is still returned. The types and marks of both are
// cached in the item.
int ac_ReplaceListAdd(ALStore* store, Ls* list, DeclEntity* model, DeclEntity* replacement) {
  DeclEntity* modelId = nullptr;
  DeclEntity* replId = nullptr;
  alIdOfDecl(store, model, &modelId);
  alIdOfDecl(store, replacement, &replId);
  if (!list || !modelId || !replId) return ac_Done();
  auto* item = static_cast<AcReplaceItem*>(memCalloc(sizeof(AcReplaceItem), "ac_ReplaceListAdd"));
  item->model = modelId;
  item->replacement = replId;
  alTypeOf(store, modelId, &item->modelType);
  alTypeOf(store, replId, &item->replacementType);
  item->modelMark = typeMarkOf(store, item->modelType);
  item->replacementMark = typeMarkOf(store, item->replacementType);
  lsInsert(list, LS_LAST, item);
  return ac_Done();
}

int acReplaceAdd(ALStore* store, Ls* list, DeclEntity* model, DeclEntity* replacement) {
  return ac_ReplaceListAdd(store, list, model, replacement);
}

// Linear search that returns the earliest entry whose stored model equals decl. It returns decl
// itself when there is no match, and when list or decl is null.
DeclEntity* ac_ReplaceLookup(ALStore*, Ls* list, DeclEntity* decl) {
  if (!list || !decl) return decl;
  for (int i = 1; i <= lsSize(list); ++i) {
    auto* item = static_cast<AcReplaceItem*>(lsGet(list, i));
    if (item->model == decl) return item->replacement;
  }
  return decl;
}

// Each pair goes back through ac_ReplaceListAdd, so both of its sides are normalised to ids again.
int acReplacePairsAdd(ALStore* store, Ls* pairs, Ls* list) {
  for (int i = 1; i <= lsSize(pairs); ++i) {
    auto* item = static_cast<AcReplaceItem*>(lsGet(pairs, i));
    ac_ReplaceListAdd(store, list, item->model, item->replacement);
  }
  return ac_Done();
}

// ---- copying ----

int ac_CopyPackSpec(ALStore* store, DeclEntity* parent, DeclEntity* model, int origin, Ls* list, int line,
                    std::uint16_t column, int copyChildren, DeclEntity** out) {
  // A single copyDecl. A null result is passed out as it is, and the return value is ac_Done
  // either way.
  const CopyRun run{store, origin, list, line, column};
  DeclEntity* copy = copyDecl(run, parent, model, copyChildren != 0);
  if (out) *out = copy;
  return ac_Done();
}

int acCopyForInstance(ALStore* store, DeclEntity* parent, DeclEntity* model, int instance, Ls* list, int line,
                      std::uint16_t column, DeclEntity** out) {
  // Only unit kinds are accepted: the alKindIn range 13 to 22, or the listed kinds. A nonzero
  // instance selects DO_COPY, otherwise DO_UNWRITTEN, which makes copyDecl look types up through
  // their marks.
  if (out) *out = nullptr;
  const bool unit = alKindIn(model, 13, 22) ||
                    alKindOneOf(model, {DK_PACKAGE_SPEC, DK_PROCEDURE_SPEC, DK_PROCEDURE_BODY, DK_TASK_SPEC,
                                        DK_TASK_TYPE_SPEC, DK_PROTECTED_SPEC, DK_PROTECTED_TYPE_SPEC});
  if (!unit) return ac_ErrSet(AC_NOT_INSTANTIABLE);
  return ac_CopyPackSpec(store, parent, model, instance ? DO_COPY : DO_UNWRITTEN, list, line, column, 1, out);
}

int acInstantiate(ALStore* store, DeclEntity* instance, DeclEntity* generic, int copyFormals, Ls* list, int line,
                  std::uint16_t column, Ls** out) {
  if (out) *out = nullptr;
  // The copied list is installed for the whole call. On the early error return, the destructor
  // restores the outer list and destroys this one, and out stays null.
  CopiedList copied;
  const CopyRun run{store, DO_COPY, list, line, column};
  if (instance && generic) {
    if (alKindIn(generic, DK_PACKAGE_SPEC, DK_PACKAGE_SUBUNIT) && alIsSpec(store, generic)) {
      copyChildren(run, instance, generic, copyFormals != 0);
    } else if (alIsFunctionForm(store, generic) || alIsProcedureForm(store, generic)) {
      // Anonymous access types of the profile first, so that the parameters'
      // copies are typed by their copies.
      Ls* kids = nullptr;
      alChildDecls(store, generic, 1, &kids);
      for (int i = 1; i <= lsSize(kids); ++i) {
        auto* x = static_cast<DeclEntity*>(lsGet(kids, i));
        DeclEntity* type = nullptr;
        alTypeOf(store, x, &type);
        std::int16_t typeKind = 22;
        alTypeKind(store, type, &typeKind);
        // Only implicit children whose type kind reports 8 are copied here. Each copy is
        // registered before the parameters are copied.
        if (alIsImplicit(store, x) && typeKind == 8) ac_ReplaceListAdd(store, list, x, copyDecl(run, instance, x, true));
      }
      alListFree(store, kids);
      Ls* params = nullptr;
      alParams(store, generic, 1, &params);
      // Any copies made in the loop above stay in place when this error is returned.
      if (!params) return ac_ErrSet(AC_PARENT_NOT_FOUND);
      for (int i = 1; i <= lsSize(params); ++i) {
        auto* p = static_cast<DeclEntity*>(lsGet(params, i));
        // Formals are skipped unless copyFormals is set, and parameters flagged DF_PRIVATE_OPEN
        // are always skipped.
        if (acFlag(p, DF_FORMAL) && !copyFormals) continue;
        if (acFlag(p, DF_PRIVATE_OPEN)) continue;
        copyDecl(run, instance, p, true);
      }
      alListFree(store, params);
      if (alIsFunctionForm(store, generic)) {
        // The instance's text is replaced by the generic's text, then the result type's name is
        // substituted in it.
        if (generic->declText) {
          memFree(instance->declText, "ac_CopyEntity");
          instance->declText = memString(generic->declText, "ac_CopyEntity");
        }
        DeclEntity* result = nullptr;
        alResultType(store, generic, &result);
        DeclEntity* repl = ac_ReplaceLookup(store, list, result);
        ac_RelAdd(instance, DR_TYPED, repl);
        replaceTextFor(store, instance, result, repl);
      }
    }
    // Reached for any instance and generic pair, even when neither branch matched the generic's
    // kind.
    ac_RelAdd(instance, DR_COPY_OF, generic);
  }
  if (out) *out = copied.take();
  return ac_Done();
}

int acInstanceChildrenCopy(ALStore* store, DeclEntity* instance, DeclEntity* generic, Ls* list, int line,
                           std::uint16_t column) {
  // No copied list is installed here, so the copies go to any list an outer run has installed.
  // Formals are left out.
  if (!instance || !generic) return ac_Done();
  copyChildren(CopyRun{store, DO_COPY, list, line, column}, instance, generic, false);
  return ac_Done();
}

int acRecordComponentsCopy(ALStore* store, DeclEntity* decl, DeclEntity* record, int line, std::uint16_t column,
                           Ls** out) {
  if (out) *out = nullptr;
  CopiedList copied;
  // A scratch replacement list serves this run only and is destroyed afterwards. Only the copied
  // list is returned.
  Ls* list = acReplaceListCreate();
  std::vector<const DeclEntity*> path;
  if (decl) recordComponentsCopy(CopyRun{store, DO_SOURCE, list, line, column}, decl, record, path);
  acReplaceListDestroy(list);
  if (out) *out = copied.take();
  return ac_Done();
}

// ---- text substitution ----

char* ac_ReplaceWord(const char* text, const char* word, const char* replacement) {
  // Null text gives null. An empty or null word, or a null replacement, gives a plain duplicate.
  // Matching ignores case and needs a boundary on both sides. For example, word "T" and
  // replacement "U" turn "T'Class + P.T + Tx" into "U'Class + P.T + Tx".
  if (!text) return nullptr;
  const std::size_t n = word ? std::strlen(word) : 0;
  if (n == 0 || !replacement) return memString(text, "ac_ReplaceText");
  std::string out;
  out.reserve(std::strlen(text) + 1);
  for (std::size_t i = 0; text[i];) {
    // A successful compare of n characters means text[i+n] is at most the terminator, and the
    // terminator counts as a boundary. The inserted replacement is never rescanned.
    if ((i == 0 || isBoundary(text[i - 1])) && strNICmp(text + i, word, static_cast<int>(n)) == 0 &&
        isBoundary(text[i + n])) {
      out += replacement;
      i += n;
    } else {
      out += text[i++];
    }
  }
  return memString(out.c_str(), "ac_ReplaceText");
}

// Does nothing unless the copy has text and both declarations are given. Each pass frees the old
// text.
void ac_ReplaceText(DeclEntity* copy, const DeclEntity* formal, const DeclEntity* actual) {
  if (!copy || !formal || !actual || !copy->declText) return;
  auto replace = [copy](const char* word, const char* replacement) {
    if (!word || !replacement) return;
    char* text = ac_ReplaceWord(copy->declText, word, replacement);
    memFree(copy->declText, "ac_ReplaceText");
    copy->declText = text;
  };
  // The long name is replaced first so a dotted name goes whole. The short-name pass cannot then
  // touch the last part of any dotted name, because a '.' is not a boundary.
  replace(formal->longName, actual->longName);
  replace(formal->name, actual->name);
}

}  // namespace ada
