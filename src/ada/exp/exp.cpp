/*
 * Keeps the EXP module's process-wide state (the store, the file-error callback, the current error
 * code and text, and the binop trace flag) and starts and stops the modules it depends on. expInit
 * must run first: it records the store that expStore hands to every action, starts the resolver,
 * declaration, attribute and statement modules, and installs the service hooks and semantic
 * actions; exp_Finish undoes this and nulls the store. Resolver and declaration-module errors are
 * translated into EXP codes and become the current error with their text. The match-mode functions
 * switch the resolver's match flag and the symbol table's subprogram matching together.
 */
#include "ada/exp/exp.h"

#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/exp/decls/exp_typedefs.h"
#include "ada/exp/exp_actions.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/stmts/exp_stmts.h"
#include "ada/exp/tasks/exp_generics.h"
#include "ada/exp/units/exp_unitends.h"
#include "ada/front/stmt.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/system/debug.h"

namespace ada {
namespace {

// One instance, g_exp, holds the current error that every exp_ErrSet call overwrites and that the
// accessors below read.
struct ExpState {
  ALStore* store = nullptr;
  ExpFileErrorCallback stop = nullptr;
  int code = 0;
  std::string text;
  int binopTrace = 0;
};
ExpState g_exp;

// The texts expErrPrint hands to rslv_MessagePrint to look up by the current code.
constexpr ErrorMessage kExpMessages[] = {
    {0, "No current error in the  EXP module."},
    {100, "Name is an ambiguous reference"},
    {101, "Name or expression is not of required type."},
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
    {117, "Name given as type mark is not a visible type."},
    {118, "Name given in discriminant constraint is not a discriminant of the record type."},
    {119, "Constraint is not compatible with type."},
    {120, "Array type appearing with constraint is already constrained."},
    {121, "Null handle in routine which requires valid entity handle."},
    {122, "Handle invalid for current operation."},
    {123, "Name in declaration already used in current context."},
    {124, "Context given for declaration is not valid."},
    {125, "Spec for package or task body could not be found."},
    {126, "Body already given for nested spec."},
    {127, "Given aggregate not a valid index or slice of named array."},
    {129, "Expression which is requiered to be boolean is not boolean."},
    {133, "Non-static expression used where static one is required."},
    {140, "Predefined integer type not found in package standard."},
    {141, "Predefined boolean type not found in package standard."},
};

// The longest error text handed out whole, and what a longer one is cut to.
constexpr size_t kErrTextMax = 256;
// A text longer than 256 characters is cut to 254, e.g. 300 characters become 254.
constexpr size_t kErrTextCut = 254;

}  // namespace

// ---- module start, end and hooks ----

void expInit(ALStore* store, ExpErrorCallback, ExpFileErrorCallback fileError) {
  // The store and callback are recorded before the submodules start, and the same callback goes to
  // the resolver, declaration and statement modules.
  g_exp.store = store;
  g_exp.stop = fileError;
  rslvInit(store);
  rslvMsgCallbackSet(fileError);
  decInit(store);
  decMsgCallbackSet(fileError);
  // The declaration module declares the universal_fixed operators of new
  // integer types through the unit actions.
  exp_UnitServicesInstall();
  // It resolves the bounds of type definitions through the resolver.
  exp_TypeServicesInstall();
  // The statement checks resolve through the resolution module.
  exp_StmtServicesInstall();
  // Instantiations resolve actual subprograms through the resolution module.
  exp_GenericServicesInstall();
  adaattInit(store);
  stmtInit(store);
  stmtMsgCallbackSet(fileError);
  g_exp.code = 0;
  g_exp.text.clear();
  // Binds binopTrace to the boolean debug flag "trace" of "expbinop".
  debugFlagLookup("expbinop", "trace", DEBUG_TYPE_BOOL, &g_exp.binopTrace);
  // The analysis runs the semantic actions written so far, unless a caller
  // installed its own.
  expSemanticActionsInstall();
}

// Actions are removed before the submodules finish; the store is nulled last, so expStore returns
// null afterwards.
void exp_Finish() {
  expSemanticActionsRemove();
  g_exp.code = 0;
  // Swapping with an empty string releases the text's storage, which clear would keep.
  std::string().swap(g_exp.text);
  adaatt_Finish();
  rslv_Finish();
  stmt_Finish();
  dec_Finish();
  al_HashFree();
  g_exp.store = nullptr;
}

ALStore* expStore() { return g_exp.store; }
ExpFileErrorCallback expStopCallback() { return g_exp.stop; }
int expBinopTrace() { return g_exp.binopTrace; }

int exp_LibraryCreate(ALStore* store, const char* library) {
  DeclEntity* decl = nullptr;
  // Either a non-zero status from acLibarary or no declaration gives EXP_SERVICE_FAILED.
  if (acLibarary(store, library, &decl) != 0 || !decl) return exp_ServiceFailed();
  return exp_ErrSet(EXP_OK, "");
}

int exp_FileContextSet(ASYMHandle* out) {
  // A null out does nothing; otherwise it gets the library context's scope and declaration (middle
  // word null) or an empty handle.
  if (!out) return 0;
  const AsymLibrary* library = asymLibraryContext();
  *out = library ? ASYMHandle{library->scope, nullptr, library->decl} : ASYMHandle{};
  return 0;
}

void exp_FileStart(const ASYMHandle&) {
  // The file's parse is over: nodes that no action took over are garbage.
  expSemanticNodesRelease();
  decFileReset();
  exp_ErrSet(EXP_OK, "");
}

void exp_CompilationEnd() {
  // Resets lookup state for the next compilation: unknown entities back on, match mode on, then
  // the declaration module reset.
  asymCompilationEnd();
  exp_ResolveStateReset();
  exp_MatchModeSet();
  dec_Reset();
}

// ---- error state ----

int exp_ErrSet(int code, const char* text) {
  // A null text keeps the previous text; the code is always replaced and returned, so callers can
  // return this call directly.
  if (text) g_exp.text = text;
  g_exp.code = code;
  return code;
}

int exp_ServiceFailed() { return exp_ErrSet(EXP_SERVICE_FAILED, ""); }

int exp_ErrGet() { return g_exp.code; }
int expErrGet() { return g_exp.code; }
// Only the code is cleared; the text stays until the next exp_ErrSet.
void expErrClear() { g_exp.code = 0; }

const char* expErrTextGet() {
  // Cuts the stored text in place, so later reads see the shortened text as well.
  if (g_exp.text.size() > kErrTextMax) g_exp.text.resize(kErrTextCut);
  return g_exp.text.c_str();
}

int expErrPrint(const char* prefix, char** out) {
  if (out) *out = rslv_MessagePrint(prefix, g_exp.code, kExpMessages, "expErrPrint");
  return 0;
}

int exp_ErrCodeFromRslv(int code) {
  // Codes in these ranges pass unchanged (e.g. 110 stays 110); a few are renumbered (116 becomes
  // 133); any other, e.g. 117, becomes EXP_SERVICE_FAILED.
  if ((code >= 101 && code <= 115) || (code >= 118 && code <= 120) || (code >= 128 && code <= 130)) return code;
  switch (code) {
    case 116: return 133;
    case 133: return 157;
    case 134: return 158;
    case 135: return 159;
    case 137: return 100;
    case 139: return 175;
    default: return EXP_SERVICE_FAILED;
  }
}

int exp_ErrCodeFromDec(int code) {
  // Linear search of DEC-to-EXP pairs, e.g. DEC 114 gives 169; an unlisted code such as 104 gives
  // EXP_SERVICE_FAILED.
  static constexpr int kFromDec[][2] = {
      {101, 110}, {102, 113}, {103, 105}, {105, 143}, {107, 115}, {110, 123}, {111, 170}, {112, 133},
      {113, 102}, {114, 169}, {115, 120}, {116, 107}, {117, 112}, {118, 128}, {119, 119}, {120, 108},
      {122, 114}, {124, 118}, {125, 111}, {126, 129}, {127, 106}, {128, 104}, {129, 101}, {130, 103},
      {131, 133}, {132, 109}, {133, 130}, {134, 157}, {135, 158}, {136, 159}, {137, 100}, {138, 175},
  };
  for (const auto& pair : kFromDec)
    if (pair[0] == code) return pair[1];
  return EXP_SERVICE_FAILED;
}

int exp_ErrFromRslv() {
  // The resolver's error becomes the current EXP error with the resolver's text, and the
  // resolver's error is then cleared.
  int code = exp_ErrCodeFromRslv(rslvErrGet());
  exp_ErrSet(code, rslvErrTextGet());
  rslvErrClear();
  return code;
}

int exp_ErrFromDec(int decCode, const char* decText) {
  return exp_ErrSet(exp_ErrCodeFromDec(decCode), decText ? decText : "");
}

// ---- lookup modes ----

void exp_MatchModeSet() {
  rslvMatchFlagSet(1);
  asymSubprogramMatchOn();
}

void exp_MatchModeOff() {
  rslvMatchFlagSet(0);
  asymSubprogramMatchOff();
}

void exp_MatchModeContext(const ASYMHandle& handle) {
  // Lookups within one entity run with matching off and that entity as the lookup context;
  // exp_MatchModeReset reverses both steps in the opposite order.
  exp_MatchModeOff();
  asymLookupContextSet(handle.decl);
}

void exp_MatchModeReset() {
  asymLookupContextClear();
  exp_MatchModeSet();
}

void exp_ResolveStateReset() { rslvUnknownEntityOn(); }
void exp_UnknownEntitiesOff() { rslvUnknownEntityOff(); }
void exp_EndRefOn() { rslvEndRefSet(1); }
void exp_EndRefOff() { rslvEndRefSet(0); }

// ---- reference origin ----

void expRefOriginSetEntity(const ASYMHandle& handle) {
  // The one-entity list lives only for the call: it is destroyed right after exp_RefOriginsSet
  // returns.
  Ls* origins = rslvCellListNew();
  rslvCellListAppend(origins, handle.decl);
  expActions()->exp_RefOriginsSet(origins);
  lsDestroy(origins);
}

}  // namespace ada
