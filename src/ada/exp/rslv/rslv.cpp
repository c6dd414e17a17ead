// The resolution module's state, switches and error state, its cell lists,
// and the services over discriminant lists and forced types.
#include "ada/exp/rslv/rslv.h"

#include <cstring>
#include <string>

#include "ada/exp/expr/exp_calls.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

// Relation codes of the references the resolver records for exceptions.
constexpr int kRelUse = 161;
constexpr int kRelRaise = 142;
constexpr int kRelHandle = 122;

// One instance of this state, g_rslv, is shared by every function in this file. rslvInit resets
// the store, error code and text, matching, endRef and unknownEntities, but it leaves
// exceptionRelation, recordComponents and stop as they were.
struct RslvState {
  ALStore* store = nullptr;
  int code = 0;
  std::string text;
  int matching = 1;
  int unknownEntities = 1;
  int endRef = 0;
  // Starts as the use relation; rslvExcptRefRaise, rslvExcptRefHandle and rslvExcptRefUse switch
  // it, and rslvExcptRefGet reports it.
  int exceptionRelation = kRelUse;
  int recordComponents = 0;
  void (*stop)() = nullptr;
};
RslvState g_rslv;

// This table goes to rslv_MessagePrint by rslvErrPrint. Codes declared in the header but not
// listed here, such as 102 and 130 to 140, have no text in this table.
constexpr ErrorMessage kRslvMessages[] = {
    {0, "No current error in the RSLV module."},
    {101, "Name or expreession is not of required type."},
    {103, "Name or expression is not resolved."},
    {104, "Name or expression is not of a scaler type."},
    {105, "Name does not refer to a visible entity."},
    {106, "Name is not an array."},
    {107, "Name is an unconstrained array where a constrained array is needed."},
    {108, "Array indices are not valid for given array."},
    {109, "Too many parameters for subprogram or entry."},
    {110, "Parameter list not valid for subprogram or entry."},
    {111, "Subprogram or entry has no parameter with name used in param association."},
    {112, "Invalid out parameter."},
    {113, "Parameter for subprogram or entry call is missing."},
    {114, "Slice is not valid"},
    {115, "Package standard not found in database."},
    {116, "Non-static expression used where static one is required."},
    {118, "Name given in discriminant constraint is not a discriminant of the record type."},
    {119, "Constraint is not compatible with type."},
    {120, "Array type appearing with constraint is already constrained."},
    {129, "Expression which is requiered to be boolean is not boolean."},
};

// Copies the fields of a discriminant record into the outs that are given.
void discrimCopy(const RslvDiscrim* d, DeclEntity** type, DeclEntity** second, std::intptr_t* third,
                 std::intptr_t* fourth) {
  // Each out that is null is skipped, so callers ask only for the fields they need.
  if (type) *type = d->type;
  if (second) *second = d->second;
  if (third) *third = d->third;
  if (fourth) *fourth = d->fourth;
}

}  // namespace

// ---- text helpers ----

char* rslv_TextJoin(const char* tag, std::initializer_list<const char*> parts) {
  // The text is built in two passes: first the lengths are summed, skipping null parts, then the
  // parts are copied into one block of that length plus the terminator. For example, {"a", null,
  // "bc"} gives length 3, a block of 4 and "abc".
  size_t length = 0;
  for (const char* p : parts) length += p ? std::strlen(p) : 0;
  auto* text = static_cast<char*>(memAlloc(static_cast<int>(length + 1), tag));
  char* at = text;
  for (const char* p : parts) {
    if (!p) continue;
    size_t n = std::strlen(p);
    std::memcpy(at, p, n);
    at += n;
  }
  *at = '\0';
  return text;
}

// A null text is copied as an empty string, so the result is always a new heap string under the
// given tag.
char* rslv_TextCopy(const char* text, const char* tag) { return memString(text ? text : "", tag); }

void rslv_TextFree(char* text, const char* tag) {
  // A null text is skipped, so callers may free without checking.
  if (text) memFree(text, tag);
}

// ---- state and switches ----

void rslvInit(ALStore* store) {
  g_rslv.store = store;
  g_rslv.code = 0;
  g_rslv.text.clear();
  g_rslv.matching = 1;
  g_rslv.endRef = 0;
  g_rslv.unknownEntities = 1;
  // Services are installed only after the state is reset, in this order: matching, calls, names,
  // then expression calls.
  rslv_MatchServicesInstall();
  rslv_CallServicesInstall();
  exp_NameServicesInstall();
  exp_CallServicesInstall();
}

void rslv_Finish() {
  g_rslv.code = 0;
  // Swapping with an empty string releases the text's buffer, which clear() alone would keep. The
  // switches are not reset here.
  std::string().swap(g_rslv.text);
  g_rslv.store = nullptr;
}

ALStore* rslvStore() { return g_rslv.store; }
void rslvOptionSet(int value) { g_rslv.recordComponents = value; }
int rslvOptionGet() { return g_rslv.recordComponents; }
void rslvMsgCallbackSet(void (*callback)()) { g_rslv.stop = callback; }
void rslvUnknownEntityOn() { g_rslv.unknownEntities = 1; }
void rslvUnknownEntityOff() { g_rslv.unknownEntities = 0; }
int rslvUnknownEntityGet() { return g_rslv.unknownEntities; }
void rslvMatchFlagSet(int value) { g_rslv.matching = value; }
int rslvMatchFlagGet() { return g_rslv.matching; }
void rslvEndRefSet(int value) { g_rslv.endRef = value; }
int rslvEndRefGet() { return g_rslv.endRef; }
void rslvExcptRefRaise() { g_rslv.exceptionRelation = kRelRaise; }
void rslvExcptRefHandle() { g_rslv.exceptionRelation = kRelHandle; }
void rslvExcptRefUse() { g_rslv.exceptionRelation = kRelUse; }
int rslvExcptRefGet() { return g_rslv.exceptionRelation; }

// ---- error state ----

int rslv_ErrSet(int code, const char* text) {
  // A null text keeps the previous text. rslv_ErrSet(RSLV_OK, nullptr) therefore leaves an old
  // message in place, while "" empties it.
  if (text) g_rslv.text = text;
  g_rslv.code = code;
  return code;
}

int rslv_ErrGet() { return g_rslv.code; }
int rslvErrGet() { return g_rslv.code; }
// Only the code is reset; the text stays until the next call with a non-null text.
void rslvErrClear() { g_rslv.code = 0; }
const char* rslvErrTextGet() { return g_rslv.text.c_str(); }

int rslvErrPrint(const char* prefix, char** out) {
  // With a null out, no message is built and only the current code is returned.
  if (!out) return g_rslv.code;
  *out = rslv_MessagePrint(prefix, g_rslv.code, kRslvMessages, "rslvErrPrint");
  return g_rslv.code;
}

// ---- cell lists ----

Ls* rslvCellListNew() { return lsCBNew(lsCBFree); }

void rslvCellListAppend(Ls* list, void* value) {
  // With a null list, the value is dropped and nothing is allocated.
  if (!list) return;
  // Each value gets its own one-word cell. The list's free callback releases the cells, not the
  // values they point to.
  auto* cell = static_cast<void**>(memAlloc(sizeof(void*), "rslvCellListAppend"));
  *cell = value;
  lsInsert(list, LS_LAST, cell);
}

void* rslvCellGet(Ls* list, int position) {
  auto* cell = static_cast<void**>(list ? lsGet(list, position) : nullptr);
  // A null cell gives null, so a stored null value and an empty position look the same to callers.
  return cell ? *cell : nullptr;
}

Ls* rslvHandleListCopy(Ls* list) {
  Ls* copy = rslvCellListNew();
  // Positions run from 1 to the size. The copy holds the same pointers in new cells, and a null
  // list gives an empty list.
  for (int i = 1, n = list ? lsSize(list) : 0; i <= n; ++i) rslvCellListAppend(copy, rslvCellGet(list, i));
  return copy;
}

Ls* rslvCandidateListNew() { return lsCBNew(lsCBFree); }

// ---- discriminant lists ----

int rslvDiscrimAtPosition(Ls* list, int position, char** name, DeclEntity** type, DeclEntity** second,
                          std::intptr_t* third, std::intptr_t* fourth) {
  auto* d = static_cast<RslvDiscrim*>(list ? lsGet(list, position) : nullptr);
  // A null list or no record at the position gives 118 with an empty text.
  if (!d) return rslv_ErrSet(RSLV_NOT_DISCRIMINANT, "");
  if (name) *name = rslv_TextCopy(d->name, "rslvDiscrimAtPosition");
  discrimCopy(d, type, second, third, fourth);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslvDiscrimByName(Ls* list, const char* name, DeclEntity** type, DeclEntity** second, std::intptr_t* third,
                      std::intptr_t* fourth) {
  // The name of the last record compared becomes the error text on failure. For example, searching
  // "c" in a list holding "A" and "B" gives 118 with text "B". Null records are skipped.
  const char* last = "";
  for (int i = 1, n = list ? lsSize(list) : 0; i <= n; ++i) {
    auto* d = static_cast<RslvDiscrim*>(lsGet(list, i));
    if (!d) continue;
    if (strICmp(d->name, name) == 0) {
      discrimCopy(d, type, second, third, fourth);
      return rslv_ErrSet(RSLV_OK, nullptr);
    }
    last = d->name ? d->name : "";
  }
  return rslv_ErrSet(RSLV_NOT_DISCRIMINANT, last);
}

// ---- forced types ----

void rslvExprTypeForce(RslvExpr* expr, DeclEntity* type) {
  if (!expr) return;
  // A record already of this type is kept whole, with its entity and static value.
  if (expr->resolved && expr->resolved->type == type) return;
  rslvFreeResolved(expr->resolved);
  // Otherwise the replacement has no entity or component, no references, and value class 4 (no
  // static value).
  expr->resolved = rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  lsDestroy(expr->possibleTypes);
  // The possible types shrink to a single cell holding the forced type.
  expr->possibleTypes = rslvCellListNew();
  rslvCellListAppend(expr->possibleTypes, expr->resolved->type);
}

void rslvNameTypeForce(RslvName* name, DeclEntity* type) {
  if (!name) return;
  // Unlike rslvExprTypeForce, this always replaces the record, even when it already has this type.
  rslvFreeResolved(name->resolved);
  name->resolved = rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  lsDestroy(name->possibleTypes);
  name->possibleTypes = rslvCellListNew();
  rslvCellListAppend(name->possibleTypes, name->resolved->type);
}

}  // namespace ada
