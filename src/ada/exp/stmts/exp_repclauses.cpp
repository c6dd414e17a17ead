// Representation clauses: record alignment and component clauses,
// enumeration representation clauses and attribute definition clauses.
#include <strings.h>

#include <cstdint>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/stmts/exp_pragmas.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// The codes the type-mark check reports (105 for an unresolved name, 117 for a resolved name that
// is no type mark) and the relation passed to decRefAdd for a component clause's reference.
constexpr int kRepNotVisible = 105;
constexpr int kRepNotTypeMark = 117;
constexpr int kRepRelRef = 171;

// A static number of an expression, truncated toward zero.
bool repStaticNumber(const RslvExpr* expr, int* out) {
  // A value class of 4 counts as having no number, so no information is recorded.
  if (!expr || !expr->resolved || expr->resolved->valueClass == 4) return false;
  *out = static_cast<int>(expr->resolved->value);
  return true;
}

void repInfoNumber(DeclEntity* decl, const char* name, const RslvExpr* expr) {
  int value = 0;
  // The number is stored as decimal text. When the expression has no number, nothing is added.
  if (repStaticNumber(expr, &value)) acDeclInfoAdd(decl, name, std::to_string(value).c_str());
}

// The EXP code of an attribute evaluator failure, and whether its subject
// is the attribute's text (else the expression's).
int repAttributeCode(int code, bool* attributeText) {
  *attributeText = true;
  // Evaluator codes 101, 103 and 104 take the attribute's text as their subject: 104, for example,
  // gives 148.
  switch (code) {
    case 101: return 147;
    case 103: return 144;
    case 104: return 148;
    default: break;
  }
  *attributeText = false;
  // These codes take the expression's text instead: 112, for example, gives 130. Any other code
  // gives EXP_SERVICE_FAILED, with attributeText false.
  switch (code) {
    case 110: return 133;
    case 111: return 102;
    case 112: return 130;
    case 113: return 103;
    case 119: return 101;
    default: return EXP_SERVICE_FAILED;
  }
}

// The enumeration literal that a choice names, found among the literals of
// the clause's type (its declaration, or the type it resolved to) by the
// choice's text: the aggregate's name actions do not look a name before
// "=>" up, and bind it to an unknown entity.
DeclEntity* repLiteralOfType(const RslvExpr* choice, const RslvResolved* type) {
  if (!choice->text) return nullptr;
  // Searches the type entity's declaration first and then the resolved type. The first literal
  // whose name matches without case wins, so the choice "red" finds the literal RED.
  for (const DeclEntity* owner : {asymHandleDecl(type->entity), type->type}) {
    for (const DeclRef* c = owner && owner->children ? owner->children->first : nullptr; c; c = c->next) {
      DeclEntity* literal = c->target;
      if (literal && literal->kind == DK_ENUM_LITERAL && literal->name && strcasecmp(literal->name, choice->text) == 0)
        return literal;
    }
  }
  return nullptr;
}

}  // namespace

int expRecordRepTypeMark(void* nameNode, ASYMHandle* out) {
  // Clears *out first so that every failure path leaves a null handle.
  if (out) *out = ASYMHandle{};
  auto* name = static_cast<RslvName*>(nameNode);
  if (!name) return exp_ErrSet(EXP_OK, "");
  if (name->resolved && rslvNameIsTypeMark(name->resolved) && !asymHandleIsNull(name->resolved->entity)) {
    if (out) *out = name->resolved->entity;
    rslvFreeName(name);
    return exp_ErrSet(EXP_OK, "");
  }
  // An unresolved name gives 105 and a name resolved to something other than a type mark gives
  // 117, both with the name's text; the name is freed either way.
  const int code = name->resolved ? kRepNotTypeMark : kRepNotVisible;
  exp_ErrSet(code, name->text ? name->text : "");
  rslvFreeName(name);
  return code;
}

int expRecordRepClause(ASYMHandle type, void* exprNode) {
  auto* expr = static_cast<RslvExpr*>(exprNode);
  // record_align is recorded only when the handle has a declaration and the expression is static.
  if (DeclEntity* decl = asymHandleDecl(type)) repInfoNumber(decl, "record_align", expr);
  rslvFreeExpr(expr);
  return exp_ErrSet(EXP_OK, "");
}

int expCmponClause(ASYMHandle type, void* nameNode, void* positionNode, void* rangeNode) {
  auto* name = static_cast<RslvName*>(nameNode);
  auto* position = static_cast<RslvExpr*>(positionNode);
  auto* range = static_cast<RslvRng*>(rangeNode);
  DeclEntity* record = asymHandleDecl(type);
  if (name && record) {
    // A temporary selector for the component's name, used for the lookup and freed whatever the
    // lookup's result.
    RslvSelector* selector = rslvCreateSelectorSimN(name->text, name->line, name->column);
    DeclEntity* componentType = nullptr;
    DeclEntity* component = nullptr;
    // Only a lookup result of 1 with a component adds the reference and the information; otherwise
    // the clause is ignored without an error.
    if (exp_RecordCmponLookup(record, selector, &componentType, &component) == 1 && component) {
      decRefAdd(type, component, name->line, name->column, kRepRelRef, nullptr);
      repInfoNumber(component, "position", position);
      int first = 0;
      int last = 0;
      // The bits are recorded only for a range of kind 2 whose two bounds are both static, and
      // then both are recorded: C at 0 range 0 .. 7 gives position 0, first_bit 0 and last_bit 7.
      if (range && range->kind == 2 && repStaticNumber(static_cast<RslvExpr*>(range->first), &first) &&
          repStaticNumber(static_cast<RslvExpr*>(range->second), &last)) {
        acDeclInfoAdd(component, "first_bit", std::to_string(first).c_str());
        acDeclInfoAdd(component, "last_bit", std::to_string(last).c_str());
      }
    }
    rslvFreeSelector(selector);
  }
  // All three inputs are freed on every path, even when the name or the record is missing.
  rslvFreeName(name);
  rslvFreeExpr(position);
  rslvFreeRng(range);
  return exp_ErrSet(EXP_OK, "");
}

int expEnumRepClause(void* nameNode, void* aggregateNode) {
  auto* name = static_cast<RslvName*>(nameNode);
  auto* aggregate = static_cast<ExpAggregate*>(aggregateNode);
  if (name && aggregate && aggregate->associations && name->resolved) {
    // Resolves the choices, then clears the error state, so failures from that step do not reach
    // the clause's result.
    rslvAggrChoicesResolve(aggregate);
    rslvErrClear();
    for (int i = 1, n = lsSize(aggregate->associations); i <= n; ++i) {
      auto* association = static_cast<RslvCmponAsc*>(lsGet(aggregate->associations, i));
      if (!association || association->kind != 1) continue;
      auto* choices = static_cast<Ls*>(association->first);
      if (!choices || lsSize(choices) == 0) continue;
      // Only the first choice of each association is used, so A | B => 1 records A alone.
      auto* choice = static_cast<RslvChoice*>(lsGet(choices, 1));
      auto* literal = choice && choice->kind == 1 ? static_cast<RslvExpr*>(choice->first) : nullptr;
      auto* value = static_cast<RslvExpr*>(association->second);
      if (!literal || !value) continue;
      // A literal resolved by the choice's own name: declared as such, or
      // as the function-like symbol that keeps the literal's declaration.
      DeclEntity* decl = nullptr;
      // A literal resolved against the clause type's type gives its declaration directly, or a
      // function's declaration through the subprogram extra; a resolution of any other kind leaves
      // decl null.
      if (rslvResolveExprToType(literal, name->resolved->type) == 0 && literal->resolved) {
        const ASYMHandle entity = literal->resolved->entity;
        if (asymHandleKind(entity) == ASYM_ENUM_LITERAL) {
          decl = asymHandleDecl(entity);
        } else if (asymHandleKind(entity) == ASYM_FUNCTION) {
          void* extra = nullptr;
          asymSubprogramExtra(entity, &extra);
          asymErrClear();
          decl = static_cast<DeclEntity*>(extra);
        }
      } else {
        // On failure the error is cleared and the literal is looked up among the type's literals
        // by its text.
        rslvErrClear();
        decl = repLiteralOfType(literal, name->resolved);
      }
      // Stores the value's text, not a number: A => 16#10# stores "16#10#".
      if (decl && value->text) acDeclInfoAdd(decl, "enum_rep", value->text);
    }
  }
  rslvFreeName(name);
  rslvFreeAggr(aggregate);
  return exp_ErrSet(EXP_OK, "");
}

int expRepresentationClause(void* attributeNode, void* exprNode) {
  auto* attribute = static_cast<RslvAttr*>(attributeNode);
  auto* expr = static_cast<RslvExpr*>(exprNode);
  int code = EXP_OK;
  std::string subject;
  // The evaluator runs only when both inputs are present, and a non-zero result counts as a
  // failure whose code is mapped by repAttributeCode.
  if (attribute && expr && adaatt_Representation(attribute, expr) != 0) {
    bool attributeText = false;
    code = repAttributeCode(adaattErrGet(), &attributeText);
    // EXP_SERVICE_FAILED keeps an empty subject.
    if (code != EXP_SERVICE_FAILED) {
      const char* text = attributeText ? attribute->text : expr->text;
      subject = text ? text : "";
    }
    // Clears the evaluator's error so that later clauses start from a clean state.
    adaattErrClear();
  }
  rslvFreeAttr(attribute);
  rslvFreeExpr(expr);
  // code stays EXP_OK when an input is null or the evaluator succeeds.
  return exp_ErrSet(code, subject.c_str());
}

}  // namespace ada
