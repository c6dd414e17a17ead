// The expression module of the Ada analyzer (prefix exp): the frame that the
// semantic actions share. The module's start and end and its per-file and
// per-input hooks, the error state through which every action reports (code
// and subject text) with the translation of the resolution module's and the
// declaration module's codes, the semantic value of a grammar symbol, and the
// small records and routines the actions pass around: string references,
// name and handle lists, the aggregate record, source positions, numeric
// literal classification, the lookup modes and the reference origin.
//
// The semantic actions that the parser calls are in exp_actions.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <list>
#include <memory>

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

// ---- the semantic value of a grammar symbol ----

// Three pointer-width words. Shapes: a handle (scope, symbol, declaration);
// a text token (heap text, line, column); a position token (line, column);
// one word (a node, a list, an aggregate record, a string reference or a
// small integer).
struct ExpValue {
  std::uintptr_t word[3];

  const char* text() const { return reinterpret_cast<const char*>(word[0]); }
  ASYMHandle handle() const {
    ASYMHandle h;
    std::memcpy(&h, word, sizeof h);
    return h;
  }
  void setHandle(const ASYMHandle& h) { std::memcpy(word, &h, sizeof h); }
};
static_assert(sizeof(ASYMHandle) == sizeof(ExpValue::word), "a handle fills the three words");

// A list of heap copies of handles: the declarations made by one
// declaration.
using ExpHandleList = std::list<std::unique_ptr<ASYMHandle>>;

// One occurrence of a name: a copy of its text and its position.
struct ExpStringRef {
  char* text = nullptr;
  int line = 0;
  int column = 0;
};

// An aggregate or a list of actual parameters: an optional ancestor
// expression (RslvExpr) and a list of component associations (RslvCmponAsc).
struct ExpAggregate {
  void* ancestor = nullptr;
  Ls* associations = nullptr;
};

// A source position: the line and the column (16 bits).
struct ExpPosition {
  int line = 0;
  std::uint16_t column = 0;
};

// ---- error codes ----

enum ExpErrCode : int {
  EXP_OK = 0,
  EXP_AMBIGUOUS = 100,
  EXP_NOT_REQUIRED_TYPE = 101,
  EXP_NOT_VISIBLE = 105,
  EXP_PARAMS_NOT_VALID = 110,
  EXP_NO_STANDARD = 115,
  EXP_NOT_STATIC = 133,
  EXP_NO_INTEGER_TYPE = 140,
  EXP_SERVICE_FAILED = 187,
};

// ---- module start, end and hooks ----

// Error callback: reports a fatal error text; returns the host's answer.
using ExpErrorCallback = int (*)(const char* text);
// File error callback: reports the current file after a fatal error.
using ExpFileErrorCallback = void (*)();

// Starts the module with the declaration store: the resolution module, the
// declaration module, the attribute table, an empty error text, the
// binary-operator trace flag (expbinop:trace). The callbacks are kept and
// handed on, never called.
void expInit(ALStore* store, ExpErrorCallback error, ExpFileErrorCallback fileError);
// Releases the module: the error text, the attribute table, the resolution
// module, the declaration module, the profile cache of the declaration
// store; forgets the store.
void exp_Finish();
ALStore* expStore();
ExpFileErrorCallback expStopCallback();
int expBinopTrace();
// Creates the library declaration of that name: 0, or 187 when the store
// refuses.
int exp_LibraryCreate(ALStore* store, const char* library);
// The handle of the symbol tables' current library context into *out (the
// null handle when there is none); returns 0.
int exp_FileContextSet(ASYMHandle* out);
// After a file's parse: clears the error.
void exp_FileStart(const ASYMHandle& handle);
// At the end of a compilation's input: ends it for the symbol tables and
// returns the lookup modes to their initial state.
void exp_CompilationEnd();
// Creates the compilation context of a file from the application context;
// 0 and its handle in *out, or the error code.
int expCompilation(const ASYMHandle& application, const char* file, ASYMHandle* out);

// ---- error state ----

// A non-null text replaces the kept text (a null one keeps it); sets and
// returns the code.
int exp_ErrSet(int code, const char* text);
// A declaration service failed: EXP_SERVICE_FAILED with an empty text.
int exp_ServiceFailed();
int exp_ErrGet();
int expErrGet();
// Code 0; the text stays.
void expErrClear();
// The kept text, owned by the module; one longer than 256 characters is
// first cut to its first 254.
const char* expErrTextGet();
// *out := a new text (tag "expErrPrint"): the prefix (may be null) followed
// by the message of the current code ("No current error in the  EXP
// module." for 0, an empty message for a code without one); returns 0.
int expErrPrint(const char* prefix, char** out);
// The EXP code of a resolution-module or declaration-module code.
int exp_ErrCodeFromRslv(int rslvCode);
int exp_ErrCodeFromDec(int decCode);
// Sets the EXP code of the resolution module's current error with its text,
// clears that error and returns the EXP code.
int exp_ErrFromRslv();
// Sets the EXP code of a declaration-module error (its code and text) and
// returns it.
int exp_ErrFromDec(int decCode, const char* decText);

// ---- values and records ----

ASYMHandle* exp_HandleMake(ASYMHandle* out, SymdbTable* scope, SymdbSymbol* symbol, DeclEntity* decl);
ExpPosition exp_PositionMake(int line, int column);
// Compares the declaration words: 0 equal, 1 the first lower, 2 higher.
int expHandleCompare(const ASYMHandle& first, const ASYMHandle& second);

// Appends a heap copy of the handle.
void exp_AddToHandleList(ExpHandleList* list, const ASYMHandle& handle);

ExpStringRef* expStringRefCreate(const char* text, int line, int column);
void exp_CBStringRefFree(void* reference);
int exp_StringRefListCreate(Ls** out);
// Inserts a non-null reference at the position (an Ls position); clears the
// error and returns 0 either way.
int exp_StringRefListAdd(Ls* list, int position, ExpStringRef* reference);
// Name lists: Ls lists of RslvName nodes, freed with the list.
void exp_CBNameFree(void* name);
int exp_NameListCreate(Ls** out);
// Inserts a non-null element at the position; clears the error, returns 0.
int exp_ListAdd(Ls* list, int position, void* element);

int exp_AggrCreate(void* ancestor, ExpAggregate** out);
// Inserts a non-null association (RslvCmponAsc) at the position.
void exp_AggrAdd(ExpAggregate* aggregate, void* association, int position);

// Classifies a numeric literal: its universal type (the store's
// universal_integer or universal_real declaration), its value class (3
// integer, 1 real) and its value. Returns 0.
int exp_NumericLiteralInfo(const char* text, DeclEntity** type, std::int16_t* valueClass, double* value);

// ---- lookup modes ----

void exp_MatchModeSet();
void exp_MatchModeOff();
void exp_MatchModeContext(const ASYMHandle& handle);
void exp_MatchModeReset();
void exp_ResolveStateReset();
void exp_UnknownEntitiesOff();
void exp_EndRefOn();
void exp_EndRefOff();

// ---- reference origin ----

// Makes the handle's declaration the one origin of the references that
// follow (none for the null handle).
void expRefOriginSetEntity(const ASYMHandle& handle);

}  // namespace ada
