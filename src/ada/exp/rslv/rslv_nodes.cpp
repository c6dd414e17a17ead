// The constructors and destructors of the resolution module's nodes.
#include <cctype>
#include <cstring>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

// ALDeclKind of a constant or deferred constant; ALTypeKind of private and
// limited private types.
constexpr int kDeclKindConstant = 6;
constexpr int kTypeKindPrivate = 12;
constexpr int kTypeKindLimitedPrivate = 13;

const char* textOf(const RslvExpr* e) { return e ? e->text : nullptr; }
const char* textOf(const RslvName* n) { return n ? n->text : nullptr; }
const char* textOf(const RslvRng* r) { return r ? r->text : nullptr; }

bool isNull(const ASYMHandle& h) { return expHandleCompare(h, ASYMHandle{}) == 0; }

Ls* typesOf(DeclEntity* type) {
  Ls* list = rslvCellListNew();
  rslvCellListAppend(list, type);
  return list;
}

Ls* typesOf(const RslvResolved* resolved) {
  return resolved ? typesOf(resolved->type) : rslvCellListNew();
}

// The type mark of a type, that of its full view for a private, limited
// private or tagged record type that has one.
DeclEntity* resolvedTypeMark(ALStore* store, DeclEntity* type) {
  // Null comes back at two points: when no type is given, or when alTypeMarkOf leaves no mark.
  if (!type) return nullptr;
  DeclEntity* mark = nullptr;
  alTypeMarkOf(store, type, &mark);
  if (!mark) return nullptr;
  std::int16_t kind = 0;
  alTypeKind(store, mark, &kind);
  // Only private, limited private or tagged record marks are swapped. If alFullView finds no full
  // view, or the full view has no mark, the partial view's mark is kept. For example, a private
  // type whose full view has mark M yields M.
  if (kind == kTypeKindPrivate || kind == kTypeKindLimitedPrivate || alIsTaggedRecord(store, mark)) {
    DeclEntity* full = nullptr;
    alFullView(store, mark, &full);
    if (full) {
      DeclEntity* fullMark = nullptr;
      alTypeMarkOf(store, full, &fullMark);
      if (fullMark) mark = fullMark;
    }
  }
  return mark;
}

// The value of a constant of the predefined type String: the text between
// the first and the last double quote of its declaration text.
char* stringConstantValue(ALStore* store, const ASYMHandle& entity, DeclEntity* type) {
  // Three gates come before any text is read: the entity must be a constant, Standard's String
  // must be found, and the given type must be that String's declaration.
  std::int16_t kind = 0;
  alDeclKind(store, entity.decl, &kind);
  if (kind != kDeclKindConstant) return nullptr;
  ASYMHandle string;
  // A failed lookup of Standard's String records RSLV_NO_STANDARD for the caller and yields no
  // value.
  if (asymStdString(&string) != 0) {
    rslv_ErrSet(RSLV_NO_STANDARD, nullptr);
    return nullptr;
  }
  if (!string.decl || string.decl != type) return nullptr;
  char* text = nullptr;
  alDeclText(store, entity.decl, &text);
  char* value = nullptr;
  // Example: for declaration text S : constant String := "ab"; the first quote opens and the last
  // closes, so the length last - first - 1 = 2 copies ab. Text with no quote gives null.
  const char* first = text ? std::strchr(text, '"') : nullptr;
  if (first) {
    const char* last = std::strrchr(text, '"');
    value = memStringN(first + 1, static_cast<int>(last - first - 1), "rslvCreateResolved");
  }
  // The declaration text from alDeclText is released here once the value has been copied out of
  // it.
  if (text) memFree(text, "rslvCreateResolved");
  return value;
}

// Shared by the expression constructors. It takes ownership of text and types, and substitutes an
// empty cell list for null types, so possibleTypes is set on every node built through it.
RslvExpr* exprNew(std::int16_t kind, const char* tag, char* text, Ls* types, const ASYMHandle& scope) {
  auto* e = rslv_NodeNew<RslvExpr>(tag);
  e->kind = kind;
  e->text = text;
  e->possibleTypes = types ? types : rslvCellListNew();
  e->scope = scope;
  return e;
}

// Works like exprNew, but for names. A null text falls back to rslv_TextCopy of null with the tag.
RslvName* nameNew(std::int16_t kind, const char* tag, char* text, const ASYMHandle& scope, int line, int column,
                  Ls* types) {
  auto* n = rslv_NodeNew<RslvName>(tag);
  n->kind = kind;
  n->text = text ? text : rslv_TextCopy(nullptr, tag);
  n->possibleTypes = types ? types : rslvCellListNew();
  n->scope = scope;
  n->line = line;
  // Only the low 16 bits of the column are kept: for example, 70000 becomes 70000 - 65536 = 4464.
  n->column = column & 0xFFFF;
  return n;
}

// Rebuilds rather than shares. The copy goes back through rslvCreateResolved, so its type is
// mapped by resolvedTypeMark again, its references are copied, and stringValue is recomputed from
// the entity instead of taken from r.
RslvResolved* resolvedCopy(const RslvResolved* r) {
  if (!r) return nullptr;
  return rslvCreateResolved(r->type, r->entity, r->component, r->references, nullptr, r->valueClass, r->value);
}

RslvAttrDsg* designatorNew(std::int16_t kind, const char* tag, const char* text, int line, int column) {
  auto* d = rslv_NodeNew<RslvAttrDsg>(tag);
  // Designator text is stored lowercased, so Range becomes range; rslvCreateAttr joins this form
  // into the attribute text.
  d->text = strLower(rslv_TextCopy(text, tag));
  d->kind = kind;
  d->line = line;
  d->column = column & 0xFFFF;
  return d;
}

// Shared shape of ranges, choices and component associations. first and second are untyped, and
// their meaning depends on kind, which the matching destructor switches on. A kind passed here
// must match a case there, or its parts are not freed.
template <class Node>
Node* partsNew(const char* tag, std::int16_t kind, char* text, void* first, void* second) {
  auto* node = rslv_NodeNew<Node>(tag);
  node->text = text;
  node->kind = kind;
  node->first = first;
  node->second = second;
  return node;
}

// part's type is set by kind, as in rslvFreeConstrt: 1 a range, 2 a floating point constraint, 3 a
// fixed point constraint, 4 an aggregate.
RslvConstrt* constraintNew(const char* tag, std::int16_t kind, char* text, void* part) {
  auto* c = rslv_NodeNew<RslvConstrt>(tag);
  c->text = text;
  c->kind = kind;
  c->part = part;
  return c;
}

// Unlike names, a selector copies its text. cells starts as an empty list, which rslvFreeSelector
// destroys.
RslvSelector* selectorNew(const char* tag, std::int16_t kind, const char* text, int line, int column) {
  auto* s = rslv_NodeNew<RslvSelector>(tag);
  s->text = rslv_TextCopy(text, tag);
  s->kind = kind;
  s->cells = rslvCellListNew();
  s->line = line;
  s->column = column & 0xFFFF;
  return s;
}

// lsDestroy is reached only for a non-null list, so callers may pass fields that were never set to
// a list.
void listFree(Ls* list) {
  if (list) lsDestroy(list);
}

}  // namespace

// ---- resolved records ----

RslvResolved* rslvCreateResolved(DeclEntity* type, ASYMHandle entity, ASYMHandle second, Ls* references,
                                 DeclRef* extra, std::int16_t valueClass, double value) {
  // Unlike rslvCreateResolvedRecord, the type here is replaced by its type mark (the full view's,
  // where one applies). The references are copied, so the caller keeps its list, and extra is
  // appended to that copy.
  ALStore* store = rslvStore();
  auto* r = rslv_NodeNew<RslvResolved>("rslvCreateResolved");
  r->type = resolvedTypeMark(store, type);
  r->entity = entity;
  r->component = second;
  r->references = rslvHandleListCopy(references);
  if (extra) rslvCellListAppend(r->references, extra);
  r->valueClass = valueClass;
  r->value = value;
  // A string value is looked up only for a non-null entity with a known mark. stringConstantValue
  // then yields text only for a constant of Standard's String.
  if (!isNull(entity) && r->type) r->stringValue = stringConstantValue(store, entity, r->type);
  return r;
}

// Stores type exactly as given, with no type-mark lookup and no string value. Null references stay
// null instead of being copied.
RslvResolved* rslvCreateResolvedRecord(DeclEntity* type, ASYMHandle entity, ASYMHandle second, Ls* references,
                                       std::int16_t valueClass, double value) {
  auto* r = rslv_NodeNew<RslvResolved>("rslvCreateResolvedRecord");
  r->type = type;
  r->entity = entity;
  r->component = second;
  r->references = references ? rslvHandleListCopy(references) : nullptr;
  r->valueClass = valueClass;
  r->value = value;
  return r;
}

// ---- expressions ----

RslvExpr* rslvCreateExprResolved(char* text, RslvResolved* resolved, ASYMHandle scope) {
  // Takes ownership of text and resolved. possibleTypes is a one-element list of resolved->type,
  // or empty when resolved is null.
  RslvExpr* e = exprNew(RSLV_EXPR_RESOLVED, "rslvCreateExprResolved", text ? text : rslv_TextCopy(nullptr, ""),
                        typesOf(resolved), scope);
  e->resolved = resolved;
  return e;
}

RslvExpr* rslvCreateExprNumericLiteral(const char* text, DeclEntity* type, std::int16_t valueClass, double value,
                                       ASYMHandle scope) {
  const char* tag = "rslvCreateExprNumericLiteral";
  // The literal's text is copied, while its type and value go into a resolved record with null
  // entity and component handles.
  RslvExpr* e = exprNew(RSLV_EXPR_NUMERIC, tag, rslv_TextCopy(text, tag), typesOf(type), scope);
  e->resolved = rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, valueClass, value);
  return e;
}

RslvExpr* rslvCreateExprNULL(const char* text, ASYMHandle scope) {
  const char* tag = "rslvCreateExprNULL";
  // A null literal carries no possible types, so exprNew gives it an empty list.
  return exprNew(RSLV_EXPR_NULL, tag, rslv_TextCopy(text, tag), nullptr, scope);
}

RslvExpr* rslvCreateExprAggr(ExpAggregate* aggregate, ASYMHandle scope) {
  // The aggregate becomes the operand and is freed with the expression through rslvFreeAggr in
  // rslv_ExprOperandsFree.
  RslvExpr* e = exprNew(RSLV_EXPR_AGGREGATE, "rslvCreateExprAggr", rslvTextJoinAggr(aggregate), nullptr, scope);
  e->operand = aggregate;
  return e;
}

RslvExpr* rslvCreateExprShortCircuitOp(RslvExpr* left, RslvExpr* right, std::int16_t op, Ls* possibleTypes) {
  const char* tag = "rslvCreateExprShortCircuitOp";
  // Example: op 1 with left A and right B gives A and then B; any other op value gives A or else
  // B.
  char* text = rslv_TextJoin(tag, {textOf(left), " ", op == 1 ? "and then" : "or else", " ", textOf(right)});
  // Scope comes from the left operand. Both operands become owned and are freed together in
  // rslv_ExprOperandsFree.
  RslvExpr* e = exprNew(RSLV_EXPR_SHORT_CIRCUIT, tag, text, possibleTypes, left ? left->scope : ASYMHandle{});
  e->operand = left;
  e->operandCount = 1;
  e->second = right;
  return e;
}

// Consumes name: it is either freed here or becomes the new expression's operand, so the caller
// must not use it afterwards. A null name gives null.
RslvExpr* rslvCreateExprName(RslvName* name) {
  if (!name) return nullptr;
  const char* tag = "rslvCreateExprName";
  // Text and possible types are copied because rslvFreeName releases the name's own text and list.
  char* text = rslv_TextCopy(name->text, tag);
  Ls* types = rslvHandleListCopy(name->possibleTypes);
  switch (name->kind) {
    case RSLV_NAME_RESOLVED_ATTRIBUTE:
    case RSLV_NAME_STRING:
    case RSLV_NAME_RESOLVED: {
      // RSLV_NAME_STRING maps to RSLV_EXPR_STRING, a resolved attribute name to
      // RSLV_EXPR_ATTRIBUTE, and a resolved name to RSLV_EXPR_RESOLVED.
      std::int16_t kind = name->kind == RSLV_NAME_RESOLVED_ATTRIBUTE ? RSLV_EXPR_ATTRIBUTE
                          : name->kind == RSLV_NAME_STRING           ? RSLV_EXPR_STRING
                                                                     : RSLV_EXPR_RESOLVED;
      RslvExpr* e = exprNew(kind, tag, text, types, name->scope);
      e->resolved = resolvedCopy(name->resolved);
      if (kind == RSLV_EXPR_ATTRIBUTE) {
        // The attribute moves to the expression and name->first is cleared; otherwise rslvFreeName
        // would free it as part of a resolved attribute name.
        e->operand = name->first;
        name->first = nullptr;
      }
      // The copy made by resolvedCopy recomputed stringValue from the entity. The name's own value
      // is moved over instead and cleared in the name, so it is freed exactly once.
      if (kind == RSLV_EXPR_STRING && e->resolved && name->resolved) {
        rslv_TextFree(e->resolved->stringValue, tag);
        e->resolved->stringValue = name->resolved->stringValue;
        name->resolved->stringValue = nullptr;
      }
      rslvFreeName(name);
      return e;
    }
    default: {
      RslvExpr* e = exprNew(RSLV_EXPR_NAME, tag, text, types, name->scope);
      // The resolved record moves to the expression and is cleared in the name. Freeing the
      // expression then frees it once, not again through the operand.
      e->resolved = name->resolved;
      name->resolved = nullptr;
      e->operand = name;
      return e;
    }
  }
}

// Like rslvCreateExprResolved, but with the allocator kind; rslv_ExprOperandsFree finds no
// operands to free for it.
RslvExpr* rslvCreateExprAllocator(char* text, RslvResolved* resolved, ASYMHandle scope) {
  RslvExpr* e = exprNew(RSLV_EXPR_ALLOCATOR, "rslvCreateExprAllocator", text ? text : rslv_TextCopy(nullptr, ""),
                        typesOf(resolved), scope);
  e->resolved = resolved;
  return e;
}

// ---- names ----

RslvName* rslv_CreateName(ASYMHandle scope, int line, int column, char* text, Ls* possibleTypes) {
  // A plain name with kind 0 and no resolved record; possibleTypes is empty when null is passed.
  return nameNew(0, "rslv_CreateName", text, scope, line, column, possibleTypes);
}

RslvName* rslvCreateNameResolved(char* text, ASYMHandle scope, int line, int column, RslvResolved* resolved) {
  // Takes ownership of resolved; the possible types are a one-element list of its type.
  RslvName* n = nameNew(RSLV_NAME_RESOLVED, "rslvCreateNameResolved", text, scope, line, column, typesOf(resolved));
  n->resolved = resolved;
  return n;
}

RslvName* rslvCreateNameOverload(char* text, ASYMHandle scope, int line, int column, Ls* possibleTypes,
                                 Ls* candidates, void* word) {
  RslvName* n = nameNew(RSLV_NAME_OVERLOADED, "rslvCreateNameOverload", text, scope, line, column, possibleTypes);
  // first holds the candidate list, or an empty one when none is given. second holds word, which
  // rslvFreeName leaves alone because it passes false for overloadWord.
  n->first = candidates ? candidates : rslvCandidateListNew();
  n->second = word;
  return n;
}

RslvName* rslvCreateNameCall(char* text, ASYMHandle scope, int line, int column, Ls* possibleTypes,
                             RslvName* prefix, ExpAggregate* actuals) {
  // Owns prefix and actuals, which are freed as a name and an aggregate when this name is freed.
  RslvName* n = nameNew(RSLV_NAME_CALL, "rslvCreateNameCall", text, scope, line, column, possibleTypes);
  n->first = prefix;
  n->second = actuals;
  return n;
}

RslvName* rslvCreateNameSelected(char* text, Ls* possibleTypes, RslvName* prefix, RslvSelector* selector) {
  // Scope, line and column are taken from the prefix; without one they fall back to a null handle
  // and 0.
  RslvName* n = nameNew(RSLV_NAME_SELECTED, "rslvCreateNameSelected", text, prefix ? prefix->scope : ASYMHandle{},
                        prefix ? prefix->line : 0, prefix ? prefix->column : 0, possibleTypes);
  n->first = prefix;
  n->second = selector;
  return n;
}

RslvName* rslvCreateNameAttr(RslvAttr* attribute) {
  const char* tag = "rslvCreateNameAttr";
  const RslvName* prefix = attribute ? attribute->prefix : nullptr;
  // Text is copied from the attribute. The attribute itself is owned and freed with the name
  // through rslvFreeAttr.
  RslvName* n = nameNew(RSLV_NAME_ATTRIBUTE, tag, rslv_TextCopy(attribute ? attribute->text : nullptr, tag),
                        prefix ? prefix->scope : ASYMHandle{}, prefix ? prefix->line : 0, prefix ? prefix->column : 0,
                        nullptr);
  n->first = attribute;
  return n;
}

RslvName* rslvCreateNameResolvedAttr(RslvAttr* attribute, RslvExpr* first, std::int16_t valueClass, double value,
                                     DeclEntity* type, std::intptr_t designatorWord) {
  const char* tag = "rslvCreateNameResolvedAttr";
  // Without an attribute, first is still consumed: it is freed and null is returned.
  if (!attribute) {
    rslvFreeExpr(first);
    return nullptr;
  }
  const RslvName* prefix = attribute->prefix;
  const RslvResolved* prefixResolved = prefix ? prefix->resolved : nullptr;
  ASYMHandle entity;
  // Only the base attribute, matched case-insensitively, on a resolved prefix carries the prefix's
  // entity. Any other attribute resolves with a default, null entity.
  if (attribute->designator && strICmp(attribute->designator->text, "base") == 0 && prefixResolved)
    entity = prefixResolved->entity;
  // The prefix's references go with the result only while actual parameters
  // are linked to their formals, which this build does not do.
  RslvResolved* resolved = rslvCreateResolved(type, entity, ASYMHandle{}, nullptr, nullptr, valueClass, value);
  // designatorWord is written onto the designator only when one exists.
  if (attribute->designator) attribute->designator->word = designatorWord;
  // The old operands are freed unless one of them is the very expression being installed, which
  // would otherwise be freed and then stored. Afterwards first holds the new expression and second
  // is empty.
  if (attribute->first != first) rslvFreeExpr(attribute->first);
  if (attribute->second != first) rslvFreeExpr(attribute->second);
  attribute->first = first;
  attribute->second = nullptr;
  // The attribute is owned by the new name, and its possible types are the single given type.
  RslvName* n = nameNew(RSLV_NAME_RESOLVED_ATTRIBUTE, tag, rslv_TextCopy(attribute->text, tag),
                        prefix ? prefix->scope : ASYMHandle{}, prefix ? prefix->line : 0, prefix ? prefix->column : 0,
                        typesOf(type));
  n->resolved = resolved;
  n->first = attribute;
  return n;
}

RslvName* rslvCreateNameSimN(char* text, ASYMHandle scope, int line, int column) {
  // A simple name starts with no possible types and no resolved record.
  return nameNew(RSLV_NAME_SIMPLE, "rslvCreateNameSimN", text, scope, line, column, nullptr);
}

RslvName* rslvCreateNameString(DeclEntity* type, char* text, ASYMHandle scope, int line, int column) {
  // With a null entity, rslvCreateResolved looks up no constant's value, so the string value is
  // taken from rslvRemoveQuotes on the literal text instead.
  RslvResolved* resolved = rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  resolved->stringValue = rslvRemoveQuotes(text);
  // The name takes ownership of text and resolved.
  RslvName* n = nameNew(RSLV_NAME_STRING, "rslvCreateNameString", text, scope, line, column, typesOf(resolved));
  n->resolved = resolved;
  return n;
}

RslvName* rslvCreateNameFromHandle(ASYMHandle scope, int line, int column, ASYMHandle entity) {
  const char* name = nullptr;
  // The entity's name is copied into text; when asymHandleName gives none, nameNew supplies the
  // fallback.
  asymHandleName(entity, &name);
  char* text = name ? memString(name, "rslvCreateNameFromHandle") : nullptr;
  DeclEntity* type = nullptr;
  alTypeOf(rslvStore(), entity.decl, &type);
  RslvName* n = nameNew(RSLV_NAME_RESOLVED, "rslvCreateNameFromHandle", text, scope, line, column,
                        typesOf(entity.decl));
  // The resolved record's type is the one alTypeOf gives for the entity, mapped to its mark inside
  // rslvCreateResolved.
  n->resolved = rslvCreateResolved(type, entity, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  return n;
}

RslvNameExpr* rslvCreateNameExpr(char* text, std::intptr_t word) {
  auto* n = rslv_NodeNew<RslvNameExpr>("rslvCreateNameExpr");
  // A null text falls back to rslv_TextCopy of null, the same as for names.
  n->text = text ? text : rslv_TextCopy(nullptr, "rslvCreateNameExpr");
  n->word = word;
  return n;
}

// ---- attributes ----

RslvAttr* rslvCreateAttr(RslvName* prefix, RslvAttrDsg* designator) {
  const char* tag = "rslvCreateAttr";
  auto* a = rslv_NodeNew<RslvAttr>(tag);
  // Example: prefix text X and designator text first give X'first. The designator text has already
  // been lowercased by designatorNew.
  a->text = rslv_TextJoin(tag, {textOf(prefix), "'", designator ? designator->text : nullptr});
  // Prefix and designator are owned and freed by rslvFreeAttr.
  a->prefix = prefix;
  a->designator = designator;
  return a;
}

RslvAttrDsg* rslvCreateAttrDsgACCESS(const char* text, int line, int column) {
  // The five designator constructors differ only in the stored kind, 1 to 5, and the allocation
  // tag.
  return designatorNew(1, "rslvCreateAttrDsgACCESS", text, line, column);
}
RslvAttrDsg* rslvCreateAttrDsgDIGITS(const char* text, int line, int column) {
  return designatorNew(2, "rslvCreateAttrDsgDIGITS", text, line, column);
}
RslvAttrDsg* rslvCreateAttrDsgDELTA(const char* text, int line, int column) {
  return designatorNew(3, "rslvCreateAttrDsgDELTA", text, line, column);
}
RslvAttrDsg* rslvCreateAttrDsgRANGE(const char* text, int line, int column) {
  return designatorNew(4, "rslvCreateAttrDsgRANGE", text, line, column);
}
RslvAttrDsg* rslvCreateAttrDsgSimN(const char* text, int line, int column) {
  return designatorNew(5, "rslvCreateAttrDsgSimN", text, line, column);
}

// ---- ranges and constraints ----

RslvRng* rslvCreateRngName(RslvName* name) {
  const char* tag = "rslvCreateRngName";
  // Kind 1: first is the name and second is null, as rslvFreeRng expects. The name's text is
  // copied, not taken.
  return partsNew<RslvRng>(tag, 1, rslv_TextCopy(textOf(name), tag), name, nullptr);
}

RslvRng* rslvCreateRngSimExprSimExpr(RslvExpr* low, RslvExpr* high) {
  const char* tag = "rslvCreateRngSimExprSimExpr";
  // Kind 2: the text is low and high joined around two dots, for example 1 .. 10.
  return partsNew<RslvRng>(tag, 2, rslv_TextJoin(tag, {textOf(low), " .. ", textOf(high)}), low, high);
}

RslvDscrRng* rslvCreateDscrRngRng(RslvRng* range) {
  const char* tag = "rslvCreateDscrRngRng";
  auto* d = rslv_NodeNew<RslvDscrRng>(tag);
  // Kind 1 holds a range in first, which rslvFreeDscrRng frees as a range.
  d->text = rslv_TextCopy(textOf(range), tag);
  d->kind = 1;
  d->first = range;
  return d;
}

RslvDscrRng* rslvDscrRngNameRngC(RslvName* name, RslvRng* range) {
  const char* tag = "rslvDscrRngNameRngC";
  auto* d = rslv_NodeNew<RslvDscrRng>(tag);
  // Kind 2 is a name followed by a range; without a range, the text is just the name's.
  d->text = range ? rslv_TextJoin(tag, {textOf(name), " ", range->text}) : rslv_TextCopy(textOf(name), tag);
  d->kind = 2;
  d->first = name;
  d->second = range;
  return d;
}

RslvConstrt* rslvConstrtRngC(RslvRng* range) {
  const char* tag = "rslvConstrtRngC";
  return constraintNew(tag, 1, rslv_TextCopy(textOf(range), tag), range);
}

RslvConstrt* rslvCreateConstrtFltgPointC(RslvFltgPointC* constraint) {
  const char* tag = "rslvCreateConstrtFltgPointC";
  return constraintNew(tag, 2, rslv_TextCopy(constraint ? constraint->text : nullptr, tag), constraint);
}

RslvConstrt* rslvCreateConstrtFixedPointC(RslvFixedPointC* constraint) {
  const char* tag = "rslvCreateConstrtFixedPointC";
  return constraintNew(tag, 3, rslv_TextCopy(constraint ? constraint->text : nullptr, tag), constraint);
}

RslvConstrt* rslvCreateConstrtAggr(ExpAggregate* aggregate) {
  // The aggregate's text comes from rslvTextJoinAggr rather than from a copy of an existing text.
  return constraintNew("rslvCreateConstrtAggr", 4, rslvTextJoinAggr(aggregate), aggregate);
}

RslvFltgPointC* rslvCreateFltgPointC(RslvExpr* digits, RslvRng* range) {
  const char* tag = "rslvCreateFltgPointC";
  auto* c = rslv_NodeNew<RslvFltgPointC>(tag);
  // Example: digits 6 with range text R gives digits 6 R. With no range, the text ends after the
  // digits expression.
  c->text = range ? rslv_TextJoin(tag, {"digits", " ", textOf(digits), " ", range->text})
                  : rslv_TextJoin(tag, {"digits", " ", textOf(digits)});
  c->digits = digits;
  c->range = range;
  return c;
}

RslvFixedPointC* rslvCreateFixedPointC(RslvExpr* delta, RslvExpr* digits, RslvRng* range) {
  const char* tag = "rslvCreateFixedPointC";
  auto* c = rslv_NodeNew<RslvFixedPointC>(tag);
  // Each optional part adds its words only when present, giving delta D digits N R, delta D digits
  // N, delta D R or delta D.
  if (digits && range)
    c->text = rslv_TextJoin(tag, {"delta", " ", textOf(delta), " ", "digits", " ", digits->text, " ", range->text});
  else if (digits)
    c->text = rslv_TextJoin(tag, {"delta", " ", textOf(delta), " ", "digits", " ", digits->text});
  else if (range)
    c->text = rslv_TextJoin(tag, {"delta", " ", textOf(delta), " ", range->text});
  else
    c->text = rslv_TextJoin(tag, {"delta", " ", textOf(delta)});
  c->delta = delta;
  c->digits = digits;
  c->range = range;
  return c;
}

RslvIdxC* rslvCreateIdxC() {
  auto* c = rslv_NodeNew<RslvIdxC>("rslvCreateIdxC");
  // The ranges list is created with rslv_CBFreeDscrRng, the discrete-range destructor, as its
  // callback.
  c->ranges = lsCBNew(rslv_CBFreeDscrRng);
  return c;
}

// ---- choices and associations ----

RslvChoice* rslvCreateChoiceSimExpr(RslvExpr* expr) {
  const char* tag = "rslvCreateChoiceSimExpr";
  // Choice kinds follow rslvFreeChoice: 1 is one expression, 2 a name and a range, 3 two
  // expressions, and 4 others with no parts.
  return partsNew<RslvChoice>(tag, 1, rslv_TextCopy(textOf(expr), tag), expr, nullptr);
}

RslvChoice* rslvCreateChoiceNameRngC(RslvName* name, RslvRng* range) {
  const char* tag = "rslvCreateChoiceNameRngC";
  char* text = range ? rslv_TextJoin(tag, {textOf(name), " ", range->text}) : rslv_TextCopy(textOf(name), tag);
  return partsNew<RslvChoice>(tag, 2, text, name, range);
}

RslvChoice* rslvCreateChoiceSimExprSimExpr(RslvExpr* low, RslvExpr* high) {
  const char* tag = "expChoiceSimExprSimExpr";
  return partsNew<RslvChoice>(tag, 3, rslv_TextJoin(tag, {textOf(low), " .. ", textOf(high)}), low, high);
}

RslvChoice* rslvCreateChoiceOthers() {
  const char* tag = "rslvCreateChoiceOthers";
  // The others choice has fixed text and no parts to free.
  return partsNew<RslvChoice>(tag, 4, rslv_TextCopy("others", tag), nullptr, nullptr);
}

RslvCmponAsc* rslvCreateCmponAscChoiceExpr(Ls* choices, RslvExpr* expr) {
  const char* tag = "rslvCreateCmponAscChoiceExpr";
  char* text = nullptr;
  if (choices) {
    // The joined choices end in a blank, and the format adds another.
    char* joined = rslv_TextJoinChoices(choices);
    text = rslv_TextJoin(tag, {joined, " ", textOf(expr)});
    // The joined choice text is only an intermediate and is released once it has been joined into
    // the association's text.
    rslv_TextFree(joined, tag);
  } else {
    text = rslv_TextCopy(textOf(expr), tag);
  }
  // Kind 1: first holds the choice list and second the expression. A null choice list gives text
  // from the expression alone.
  return partsNew<RslvCmponAsc>(tag, 1, text, choices, expr);
}

RslvCmponAsc* rslvCreateCmponAscSimExprSimExpr(RslvExpr* low, RslvExpr* high) {
  const char* tag = "rslvCreateCmponAscSimExprSimExpr";
  return partsNew<RslvCmponAsc>(tag, 2, rslv_TextJoin(tag, {textOf(low), " .. ", textOf(high)}), low, high);
}

RslvCmponAsc* rslvCreateCmponAscNameRngC(RslvName* name, RslvRng* range) {
  const char* tag = "rslvCreateCmponAscNameRngC";
  // Kind 3: the name is in first and the range in second, freed as such by rslvFreeCmponAsc.
  return partsNew<RslvCmponAsc>(tag, 3, rslv_TextJoin(tag, {textOf(name), " ", textOf(range)}), name, range);
}

// ---- selectors ----

RslvSelector* rslvCreateSelectorSimN(const char* text, int line, int column) {
  // Simple names, operator symbols and character literals share kind 1; only the ALL selector uses
  // kind 2.
  return selectorNew("rslvCreateSelectorSimN", 1, text, line, column);
}
RslvSelector* rslvCreateSelectorOpSymbol(const char* text, int line, int column) {
  return selectorNew("rslvCreateSelectorOpSymbol", 1, text, line, column);
}
RslvSelector* rslvCreateSelectorCharacterLiteral(const char* text, int line, int column) {
  return selectorNew("rslvCreateSelectorCharacterLiteral", 1, text, line, column);
}
RslvSelector* rslvCreateSelectorALL(const char* text, int line, int column) {
  return selectorNew("rslvCreateSelectorALL", 2, text, line, column);
}

// ---- other nodes ----

RslvGenAsc* rslvCreateGenAsc(const char* formal, int line, int column, RslvExpr* actual) {
  const char* tag = "rslvCreateGenAsc";
  auto* g = rslv_NodeNew<RslvGenAsc>(tag);
  // A null formal leaves the field untouched; otherwise the stored formal is a fresh copy made
  // without its quotes.
  if (formal) g->formal = rslv_TextWithoutQuotes(formal, tag);
  g->line = line;
  g->column = column & 0xFFFF;
  g->actual = actual;
  return g;
}

RslvSubtyInd* rslvCreateSubtyIndTyMkConstrt(RslvName* typeMark, std::intptr_t word, RslvConstrt* constraint,
                                            Ls* list) {
  // Without a resolved type mark nothing is built, and typeMark stays the caller's. On success the
  // name is consumed.
  if (!typeMark || !typeMark->resolved) return nullptr;
  const char* tag = "rslvCreateSubtyIndTyMkConstrt";
  auto* s = rslv_NodeNew<RslvSubtyInd>(tag);
  s->text = constraint ? rslv_TextJoin(tag, {typeMark->text, " ", constraint->text})
                       : rslv_TextCopy(typeMark->text, tag);
  s->typeMarkText = rslv_TextCopy(typeMark->text, tag);
  s->word = word;
  // Only the resolved entity, the text and the position survive from the type mark, which is freed
  // below.
  s->typeMark = typeMark->resolved->entity;
  s->line = typeMark->line;
  s->column = typeMark->column;
  s->list = list;
  s->constraint = constraint;
  rslvFreeName(typeMark);
  return s;
}

RslvCArrDef* rslvCreateCArrDef(char* text, char* indexText, Ls* ranges, char* furtherText, std::intptr_t aliased,
                               RslvSubtyInd* component, ASYMHandle handle) {
  // Takes ownership of the three texts, the ranges list and the component; the handle is stored by
  // value.
  auto* d = rslv_NodeNew<RslvCArrDef>("rslvCreateCArrDef");
  d->text = text;
  d->indexText = indexText;
  d->ranges = ranges;
  d->furtherText = furtherText;
  d->aliased = aliased;
  d->component = component;
  d->handle = handle;
  return d;
}

RslvContextItem* rslvCreateContextItemWith(Ls* names) {
  auto* c = rslv_NodeNew<RslvContextItem>("rslvCreateContextItemWith");
  c->kind = 1;
  c->names = names;
  return c;
}

RslvContextItem* rslvCreateContextItemUse(Ls* names, int useType) {
  auto* c = rslv_NodeNew<RslvContextItem>("rslvCreateContextItemUse");
  // Kind 1 is a with clause; a use clause is kind 2, or kind 3 when useType is nonzero.
  c->kind = useType ? 3 : 2;
  c->names = names;
  return c;
}

RslvIterScheme* rslvCreateIterSchemeWhile(int line, int column, RslvExpr* condition) {
  auto* s = rslv_NodeNew<RslvIterScheme>("rslvCreateIterSchemeWhile");
  // Kind 1 sets only condition. rslvFreeIterScheme passes both condition and range to their
  // destructors, and each of those accepts null.
  s->kind = 1;
  s->line = line;
  s->column = column & 0xFFFF;
  s->condition = condition;
  return s;
}

RslvIterScheme* rslvCreateIterSchemeFor(int line, int column, const char* name, RslvDscrRng* range,
                                        ASYMHandle scope) {
  const char* tag = "rslvCreateIterSchemeFor";
  auto* s = rslv_NodeNew<RslvIterScheme>(tag);
  // Kind 2: the loop name is copied, and the discrete range and scope are stored.
  s->kind = 2;
  s->line = line;
  s->column = column & 0xFFFF;
  s->name = rslv_TextCopy(name, tag);
  s->range = range;
  s->scope = scope;
  return s;
}

RslvDiscrim* rslvCreateDiscrim(char* name, DeclEntity* type, DeclEntity* second, std::intptr_t third,
                               std::intptr_t fourth) {
  // Owns name only; type and second are stored, but rslvFreeDiscrim does not free them.
  auto* d = rslv_NodeNew<RslvDiscrim>("rslvCreateDiscrim");
  d->name = name;
  d->type = type;
  d->second = second;
  d->third = third;
  d->fourth = fourth;
  return d;
}

RslvComponent* rslvCreateComponent(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d,
                                   std::intptr_t e) {
  // Stores the five words in order; rslvFreeComponent frees only the node.
  auto* node = rslv_NodeNew<RslvComponent>("rslvCreateComponent");
  node->word[0] = a;
  node->word[1] = b;
  node->word[2] = c;
  node->word[3] = d;
  node->word[4] = e;
  return node;
}

RslvSubprogram* rslvCreateSubprogram(ASYMHandle handle, DeclEntity* resultType) {
  auto* s = rslv_NodeNew<RslvSubprogram>("rslvCreateSubprogram");
  s->handle = handle;
  s->resultType = resultType;
  return s;
}

// ---- destructors ----

void rslvFreeResolved(RslvResolved* r) {
  // Frees the copied references and the string value. The type and the handles are not owned.
  if (!r) return;
  listFree(r->references);
  rslv_TextFree(r->stringValue, "rslvFreeResolved");
  rslv_NodeFree(r, "rslvFreeResolved");
}

// Only aggregate, short-circuit, name and attribute expressions own operands here. Afterwards
// operand and second are null, so a repeat call frees nothing twice.
void rslv_ExprOperandsFree(RslvExpr* e) {
  switch (e->kind) {
    case RSLV_EXPR_AGGREGATE: rslvFreeAggr(static_cast<ExpAggregate*>(e->operand)); break;
    case RSLV_EXPR_SHORT_CIRCUIT:
      rslvFreeExpr(static_cast<RslvExpr*>(e->operand));
      rslvFreeExpr(e->second);
      break;
    case RSLV_EXPR_NAME: rslvFreeName(static_cast<RslvName*>(e->operand)); break;
    case RSLV_EXPR_ATTRIBUTE: rslvFreeAttr(static_cast<RslvAttr*>(e->operand)); break;
    default: break;
  }
  e->operand = nullptr;
  e->second = nullptr;
}

// The resolved record is freed before the operands. For a name operand, rslvCreateExprName moved
// the record out of the name, so it is not freed a second time.
void rslvFreeExpr(RslvExpr* e) {
  if (!e) return;
  const char* tag = "rslvFreeExpr";
  rslv_TextFree(e->text, tag);
  listFree(e->possibleTypes);
  rslvFreeResolved(e->resolved);
  rslv_ExprOperandsFree(e);
  rslv_NodeFree(e, tag);
}

// overloadWord decides whether an overloaded name's second field is freed as a name; rslvFreeName
// passes false. All fields are nulled after freeing, so a second call finds nothing to free.
void rslv_NameContentsFree(RslvName* n, bool overloadWord) {
  const char* tag = "rslvFreeName";
  listFree(n->possibleTypes);
  rslv_TextFree(n->text, tag);
  rslvFreeResolved(n->resolved);
  switch (n->kind) {
    case RSLV_NAME_OVERLOADED:
      // For an overloaded name, first is the candidate list built in rslvCreateNameOverload.
      listFree(static_cast<Ls*>(n->first));
      if (overloadWord) rslvFreeName(static_cast<RslvName*>(n->second));
      break;
    case RSLV_NAME_CALL:
      rslvFreeName(static_cast<RslvName*>(n->first));
      rslvFreeAggr(static_cast<ExpAggregate*>(n->second));
      break;
    case RSLV_NAME_SELECTED:
      rslvFreeName(static_cast<RslvName*>(n->first));
      rslvFreeSelector(static_cast<RslvSelector*>(n->second));
      break;
    case RSLV_NAME_ATTRIBUTE:
    case RSLV_NAME_RESOLVED_ATTRIBUTE: rslvFreeAttr(static_cast<RslvAttr*>(n->first)); break;
    default: break;
  }
  n->possibleTypes = nullptr;
  n->text = nullptr;
  n->resolved = nullptr;
  n->first = nullptr;
  n->second = nullptr;
}

// Null is accepted; the contents are freed first, then the node itself.
void rslvFreeName(RslvName* n) {
  if (!n) return;
  rslv_NameContentsFree(n, false);
  rslv_NodeFree(n, "rslvFreeName");
}

// Frees the association list and the ancestor expression, then the node.
void rslvFreeAggr(ExpAggregate* a) {
  if (!a) return;
  listFree(a->associations);
  rslvFreeExpr(static_cast<RslvExpr*>(a->ancestor));
  rslv_NodeFree(a, "rslvFreeAggr");
}

// Owns the prefix, the designator and both operand expressions; rslvCreateNameResolvedAttr keeps
// first and second consistent with this.
void rslvFreeAttr(RslvAttr* a) {
  if (!a) return;
  rslv_TextFree(a->text, "rslvFreeAttr");
  rslvFreeName(a->prefix);
  rslvFreeAttrDsg(a->designator);
  rslvFreeExpr(a->first);
  rslvFreeExpr(a->second);
  rslv_NodeFree(a, "rslvFreeAttr");
}

void rslvFreeAttrDsg(RslvAttrDsg* d) {
  if (!d) return;
  rslv_TextFree(d->text, "rslvFreeAttrDsg");
  rslv_NodeFree(d, "rslvFreeAttrDsg");
}

void rslvFreeRng(RslvRng* r) {
  if (!r) return;
  rslv_TextFree(r->text, "rslvFreeRng");
  // Kinds follow the constructors: 1 owns a name, and 2 owns two expressions. Any other kind frees
  // only the text and the node.
  if (r->kind == 1) {
    rslvFreeName(static_cast<RslvName*>(r->first));
  } else if (r->kind == 2) {
    rslvFreeExpr(static_cast<RslvExpr*>(r->first));
    rslvFreeExpr(static_cast<RslvExpr*>(r->second));
  }
  rslv_NodeFree(r, "rslvFreeRng");
}

void rslvFreeDscrRng(RslvDscrRng* d) {
  if (!d) return;
  rslv_TextFree(d->text, "rslvFreeDscrRng");
  // Kind 1 owns a range; kind 2 owns a name and an optional range.
  if (d->kind == 1) {
    rslvFreeRng(static_cast<RslvRng*>(d->first));
  } else if (d->kind == 2) {
    rslvFreeName(static_cast<RslvName*>(d->first));
    rslvFreeRng(d->second);
  }
  rslv_NodeFree(d, "rslvFreeDscrRng");
}

void rslvFreeConstrt(RslvConstrt* c) {
  if (!c) return;
  rslv_TextFree(c->text, "rslvFreeConstrt");
  // The kind picks part's type, matching the four constraint constructors.
  switch (c->kind) {
    case 1: rslvFreeRng(static_cast<RslvRng*>(c->part)); break;
    case 2: rslvFreeFltgPointC(static_cast<RslvFltgPointC*>(c->part)); break;
    case 3: rslvFreeFixedPointC(static_cast<RslvFixedPointC*>(c->part)); break;
    case 4: rslvFreeAggr(static_cast<ExpAggregate*>(c->part)); break;
    default: break;
  }
  rslv_NodeFree(c, "rslvFreeConstrt");
}

void rslvFreeFltgPointC(RslvFltgPointC* c) {
  if (!c) return;
  rslv_TextFree(c->text, "rslvFreeFltgPointC");
  rslvFreeExpr(c->digits);
  rslvFreeRng(c->range);
  rslv_NodeFree(c, "rslvFreeFltgPointC");
}

void rslvFreeFixedPointC(RslvFixedPointC* c) {
  if (!c) return;
  rslv_TextFree(c->text, "rslvFreeFixedPointC");
  rslvFreeExpr(c->delta);
  rslvFreeExpr(c->digits);
  rslvFreeRng(c->range);
  rslv_NodeFree(c, "rslvFreeFixedPointC");
}

void rslvFreeIdxC(RslvIdxC* c) {
  if (!c) return;
  // ranges was created by rslvCreateIdxC with the discrete-range destructor as its callback.
  listFree(c->ranges);
  rslv_NodeFree(c, "rslvFreeIdxC");
}

void rslvFreeChoice(RslvChoice* c) {
  if (!c) return;
  rslv_TextFree(c->text, "rslvFreeChoice");
  // Kind 4, others, has no parts, so it falls to the default.
  switch (c->kind) {
    case 1: rslvFreeExpr(static_cast<RslvExpr*>(c->first)); break;
    case 2:
      rslvFreeName(static_cast<RslvName*>(c->first));
      rslvFreeRng(static_cast<RslvRng*>(c->second));
      break;
    case 3:
      rslvFreeExpr(static_cast<RslvExpr*>(c->first));
      rslvFreeExpr(static_cast<RslvExpr*>(c->second));
      break;
    default: break;
  }
  rslv_NodeFree(c, "rslvFreeChoice");
}

void rslvFreeCmponAsc(RslvCmponAsc* a) {
  if (!a) return;
  rslv_TextFree(a->text, "rslvFreeCmponAsc");
  switch (a->kind) {
    case 1:
      listFree(static_cast<Ls*>(a->first));
      rslvFreeExpr(static_cast<RslvExpr*>(a->second));
      break;
    case 2:
      rslvFreeExpr(static_cast<RslvExpr*>(a->first));
      rslvFreeExpr(static_cast<RslvExpr*>(a->second));
      break;
    case 3:
      rslvFreeName(static_cast<RslvName*>(a->first));
      rslvFreeRng(static_cast<RslvRng*>(a->second));
      break;
    default: break;
  }
  rslv_NodeFree(a, "rslvFreeCmponAsc");
}

void rslvFreeSelector(RslvSelector* s) {
  if (!s) return;
  rslv_TextFree(s->text, "rslvFreeSelector");
  listFree(s->cells);
  rslv_NodeFree(s, "rslvFreeSelector");
}

void rslvFreeGenAsc(RslvGenAsc* g) {
  if (!g) return;
  rslv_TextFree(g->formal, "rslvFreeGenAsc");
  rslvFreeExpr(g->actual);
  rslv_NodeFree(g, "rslvFreeGenAsc");
}

void rslvFreeSubtyInd(RslvSubtyInd* s) {
  if (!s) return;
  rslv_TextFree(s->text, "rslvFreeSubtyInd");
  rslv_TextFree(s->typeMarkText, "rslvFreeSubtyInd");
  // list is destroyed and the constraint freed; typeMark is a stored handle and is not freed.
  listFree(s->list);
  rslvFreeConstrt(s->constraint);
  rslv_NodeFree(s, "rslvFreeSubtyInd");
}

void rslvFreeCArrDef(RslvCArrDef* d) {
  if (!d) return;
  rslv_TextFree(d->text, "rslvFreeCArrDef");
  rslv_TextFree(d->indexText, "rslvFreeCArrDef");
  rslv_TextFree(d->furtherText, "rslvFreeCArrDef");
  listFree(d->ranges);
  rslvFreeSubtyInd(d->component);
  rslv_NodeFree(d, "rslvFreeCArrDef");
}

void rslvFreeContextItem(RslvContextItem* c) {
  if (!c) return;
  // The names list is destroyed; the node owns nothing else.
  listFree(c->names);
  rslv_NodeFree(c, "rslvFreeContextItem");
}

void rslvFreeIterScheme(RslvIterScheme* s) {
  if (!s) return;
  rslvFreeExpr(s->condition);
  rslvFreeDscrRng(s->range);
  // The loop name is owned only for kind 2; a while scheme holds none.
  rslv_TextFree(s->name, "rslvFreeIterScheme");
  rslv_NodeFree(s, "rslvFreeIterScheme");
}

void rslvFreeDiscrim(RslvDiscrim* d) {
  if (!d) return;
  rslv_TextFree(d->name, "rslvFreeDiscrim");
  rslv_NodeFree(d, "rslvFreeDiscrim");
}

void rslvFreeComponent(RslvComponent* c) {
  if (c) rslv_NodeFree(c, "rslvFreeComponent");
}

void rslvFreeSubprogram(RslvSubprogram* s) {
  if (s) rslv_NodeFree(s, "rslvFreeSubprogram");
}

void rslvFreeNameExpr(RslvNameExpr* n) {
  if (!n) return;
  rslv_TextFree(n->text, "rslvFreeNameExpr");
  rslv_NodeFree(n, "rslvFreeNameExpr");
}

// Adapters with the void* signature that list callbacks take, as used by rslvCreateIdxC for
// discrete ranges.
void rslv_CBFreeChoice(void* choice) { rslvFreeChoice(static_cast<RslvChoice*>(choice)); }
void rslv_CBFreeCmponAsc(void* association) { rslvFreeCmponAsc(static_cast<RslvCmponAsc*>(association)); }
void rslv_CBFreeDscrRng(void* range) { rslvFreeDscrRng(static_cast<RslvDscrRng*>(range)); }
void rslv_CBFreeNameExpr(void* name) { rslvFreeNameExpr(static_cast<RslvNameExpr*>(name)); }

}  // namespace ada
