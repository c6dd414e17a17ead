#include "ada/exp/expr/exp_prefix.h"

#include <cstdint>
#include <memory>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/expr/exp_primary.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// Codes of this file's actions that exp.h does not name.
constexpr int kPrefixExpNotTypeMark = 117;
constexpr int kPrefixExpIllegalRange = 156;
constexpr int kPrefixRelationUse = 161;

int prefixOk() { return exp_ErrSet(EXP_OK, ""); }
int prefixFail(int code, const char* text) { return exp_ErrSet(code, text ? text : ""); }

// Owners of the nodes an action holds until it hands them on.
struct PrefixNameFree {
  void operator()(RslvName* n) const { rslvFreeName(n); }
};
struct PrefixIdxCFree {
  void operator()(RslvIdxC* c) const { rslvFreeIdxC(c); }
};
using PrefixNamePtr = std::unique_ptr<RslvName, PrefixNameFree>;
using PrefixIdxCPtr = std::unique_ptr<RslvIdxC, PrefixIdxCFree>;

std::string prefixUnquoted(const char* text) {
  std::string s = text ? text : "";
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The operator an operator symbol used as a prefix is looked up as: "/=" has
// no declaration of its own, it is the negation of "=".
std::string prefixOperatorText(const char* text) {
  return prefixUnquoted(text) == "/=" ? std::string("\"=\"") : std::string(text ? text : "");
}

// The result subtype of a function (or of an access-to-function type) into
// the store: the typed relation from the subprogram with the text and, when
// the subprogram is the region itself, its symbol's result type.
int prefixReturnTypeRecord(const ASYMHandle& region, const ASYMHandle& function, DeclEntity* result, int line,
                     int column, const char* text) {
  ALStore* store = expStore();
  const bool self = function.decl == nullptr;
  const ASYMHandle& subprogram = self ? region : function;
  DeclEntity* type = nullptr;
  if (alTypeOf(store, result, &type) != 0) return prefixFail(EXP_SERVICE_FAILED, "");
  if (acFunctionReturnType(store, subprogram.decl, result, line, static_cast<std::uint16_t>(column), text) != 0) {
    return prefixFail(EXP_SERVICE_FAILED, "");
  }
  if (self && asymObjectTypeSet(region, type) != 0) {
    asymErrClear();
    return prefixFail(EXP_SERVICE_FAILED, "");
  }
  return prefixOk();
}

// T'Range for the type mark T of an index subtype definition: a resolved
// name M with a copy of T's resolution, the designator "range" at T's
// position, the attribute M'range, its name and the range it gives. Null
// when one of the steps fails (everything made on the way is freed).
//
// The designator and the attribute node are built here directly: for a
// resolved type-mark prefix the attribute-designator and attribute actions
// make exactly these nodes.
RslvRng* prefixTypeMarkRange(const RslvName* typeMark) {
  const RslvResolved* r = typeMark->resolved;
  RslvResolved* copy =
      rslvCreateResolved(r->type, r->entity, r->component, r->references, nullptr, 4, 0.0);
  RslvName* mark = rslvCreateNameResolved(memString(typeMark->text ? typeMark->text : "", "exp_IdxSubtyListToIdxC"),
                                          typeMark->scope, typeMark->line, typeMark->column, copy);
  RslvAttrDsg* designator = rslvCreateAttrDsgSimN("range", typeMark->line, typeMark->column);
  RslvAttr* attribute = rslvCreateAttr(mark, designator);

  // The attribute name action takes the attribute over, failing or not.
  void* name = nullptr;
  if (expNameAttr(attribute, &name) != EXP_OK) {
    rslvFreeName(static_cast<RslvName*>(name));
    return nullptr;
  }
  void* range = nullptr;
  if (expRngName(name, &range) != EXP_OK) {
    rslvFreeRng(static_cast<RslvRng*>(range));
    return nullptr;
  }
  return static_cast<RslvRng*>(range);
}

void prefixFreeNameCB(void* name) { rslvFreeName(static_cast<RslvName*>(name)); }

}  // namespace

// ---- prefix ----

int expPrefix(void* value, void** out) {
  if (out) *out = nullptr;
  PrefixNamePtr name(static_cast<RslvName*>(value));
  if (!name) return prefixOk();
  if (name->kind == RSLV_NAME_STRING) {
    std::string text = prefixOperatorText(name->text);
    RslvName* found = nullptr;
    int st = rslvNameSimN(name->scope, name->line, name->column, text.c_str(), &found);
    name.reset(found);
    if (st != RSLV_OK) return exp_ErrFromRslv();
    if (!name) return prefixOk();
  }
  if (name->kind == RSLV_NAME_SIMPLE) return prefixFail(EXP_NOT_VISIBLE, name->text);
  if (out) *out = name.release();
  return prefixOk();
}

// ---- function results ----

int expFunctionReturnMark(ASYMHandle region, ASYMHandle function, int notNull, void* typeMark) {
  PrefixNamePtr name(static_cast<RslvName*>(typeMark));
  if (!name) return prefixOk();
  if (!rslvNameIsTypeMark(name->resolved)) return prefixFail(kPrefixExpNotTypeMark, name->text);
  std::string text = name->text ? name->text : "";
  if (notNull && !text.empty()) text = "not null " + text;
  return prefixReturnTypeRecord(region, function, asymHandleDecl(name->resolved->entity), name->line, name->column,
                          text.c_str());
}

int expFunctionReturnAccess(ASYMHandle region, ASYMHandle function, ASYMHandle access) {
  if (access.decl == nullptr) return prefixOk();
  ALStore* store = expStore();
  int word = 0;
  int line = 0;
  std::uint16_t column = 0;
  alDeclPosition(store, access.decl, &word, &line, &column);
  char* declText = nullptr;
  alDeclText(store, access.decl, &declText);
  std::string text = declText ? declText : "";
  if (declText) memFree(declText, "alDeclText");
  return prefixReturnTypeRecord(region, function, access.decl, line, column, text.c_str());
}

// ---- index constraints ----

int exp_IdxCCreate(void** out) {
  if (out) *out = rslvCreateIdxC();
  return prefixOk();
}

int exp_IdxCAdd(void* constraint, void* range) {
  auto* c = static_cast<RslvIdxC*>(constraint);
  auto* r = static_cast<RslvDscrRng*>(range);
  if (c && r) {
    lsInsert(c->ranges, LS_LAST, r);
  } else {
    rslvFreeDscrRng(r);
  }
  return prefixOk();
}

int exp_IdxSubtyListToIdxC(void* value, void** out) {
  if (out) *out = nullptr;
  Ls* names = static_cast<Ls*>(value);
  if (!names) return prefixOk();
  // The names are taken out one by one: each becomes part of a discrete
  // range or is freed, so that no path leaves one behind.
  PrefixIdxCPtr constraint(lsSize(names) > 0 ? rslvCreateIdxC() : nullptr);
  void* item = nullptr;
  while (lsPopFirst(names, &item)) {
    PrefixNamePtr name(static_cast<RslvName*>(item));
    if (!name || !rslvNameIsTypeMark(name->resolved)) continue;
    RslvRng* range = prefixTypeMarkRange(name.get());
    if (!range) {
      lsDestroyCB(names, prefixFreeNameCB);
      return prefixFail(EXP_SERVICE_FAILED, "");
    }
    // The index subtype stands for its whole range: the discrete range's
    // text is the type mark's followed by a blank.
    memFree(range->text, "exp_IdxSubtyListToIdxC");
    range->text = memString("", "exp_IdxSubtyListToIdxC");
    exp_IdxCAdd(constraint.get(), rslvDscrRngNameRngC(name.release(), range));
  }
  lsDestroyCB(names, nullptr);
  if (out) *out = constraint.release();
  return prefixOk();
}

// ---- records ----

int expNullComponents(ASYMHandle) { return prefixOk(); }

// ---- ranges ----

int expRngName(void* value, void** out) {
  if (out) *out = nullptr;
  PrefixNamePtr name(static_cast<RslvName*>(value));
  if (!name) return prefixOk();

  if (name->kind == RSLV_NAME_ATTRIBUTE) {
    // Evaluated statically as a primary's attribute name is.
    if (int st = exp_AttrNameEvaluate(name.get())) return st;
  } else if (name->kind != RSLV_NAME_RESOLVED_ATTRIBUTE && name->resolved &&
             !asymHandleIsNull(name->resolved->entity) && !rslvNameIsTypeMark(name->resolved)) {
    return prefixFail(kPrefixExpIllegalRange, name->text);
  }

  if (name->kind == RSLV_NAME_SIMPLE) {
    ASYMHandle unknown;
    if (decUnknownEntity(name->scope, ASYMHandle{}, memString(name->text ? name->text : "", "expRngName"),
                         &unknown) != 0) {
      return exp_ErrFromDec(decErrGet(), decErrTextGet());
    }
    DeclRef* ref = decRefAdd(name->scope, unknown.decl, name->line, name->column, kPrefixRelationUse, nullptr);
    DeclEntity* type = nullptr;
    if (alTypeOf(expStore(), unknown.decl, &type) != 0) return prefixFail(EXP_SERVICE_FAILED, "");
    rslvMakeNameResolved(name.get(), rslvCreateResolved(type, unknown, ASYMHandle{}, nullptr, ref, 4, 0.0));
  }
  if (!name->resolved) return prefixFail(kPrefixExpIllegalRange, name->text);
  if (out) *out = rslvCreateRngName(name.release());
  return prefixOk();
}

}  // namespace ada
