// The declaration module's state and error convention: the store, the
// declared entities of the declaration being analysed, the array types that
// wait for the type now being declared, the error code and text, and the
// resolution services.
#include "ada/decl/dec.h"

#include <cstring>
#include <string>

#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs_internal.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

// Module state shared by the declaration module's files.
DecState g_dec;

namespace {

// Resolution-module codes and the DEC codes they become.
constexpr std::pair<int, int> kRslvToDec[] = {
    {101, 129}, {102, 113}, {103, 130}, {104, 128}, {105, 103}, {106, 127}, {107, 116},
    {108, 120}, {109, 132}, {110, 101}, {111, 125}, {112, 117}, {113, 102}, {114, 122},
    {115, 107}, {116, 112}, {118, 124}, {119, 119}, {120, 115}, {128, 118}, {129, 126},
    {130, 133}, {133, 134}, {134, 135}, {135, 136}, {137, 137}, {139, 138},
};

constexpr const char* kNoError = "No current error in the  DEC module.";

}  // namespace

void dec_PendingArraysDrop() {
  // The list is nulled after it is freed, so repeated calls free nothing twice.
  if (g_dec.pendingArrays) asymHandleListFree(g_dec.pendingArrays);
  g_dec.pendingArrays = nullptr;
}

int decRslvCodeMap(int rslvCode) {
  // Linear scan of the table: 110 gives 101, and a code that is absent, such as 117, gives 0.
  for (const auto& [rslv, dec] : kRslvToDec) {
    if (rslv == rslvCode) return dec;
  }
  return 0;
}

void decResolverSet(const DecResolver& resolver) { g_dec.resolver = resolver; }
const DecResolver& decResolver() { return g_dec.resolver; }

void decInit(ALStore* store) {
  // dec_Finish runs first, so re-initialising releases the previous state. The reference state is
  // set up last.
  dec_Finish();
  g_dec.store = store;
  g_dec.errText = memString("", "decInit");
  g_dec.errCode = 0;
  g_dec.declared = lsNew();
  dec_RefsInit();
}

void dec_Finish() {
  // Each pointer is nulled after it is freed, so a second call frees nothing again.
  dec_RefsFinish();
  if (g_dec.errText) memFree(g_dec.errText, "dec_ErrSet");
  g_dec.errText = nullptr;
  g_dec.store = nullptr;
  if (g_dec.declared) lsDestroy(g_dec.declared);
  g_dec.declared = nullptr;
  dec_PendingArraysDrop();
}

ALStore* decStore() { return g_dec.store; }

void decFileReset() {
  // Only per-file lists are renewed; the store and error state stay.
  if (g_dec.declared) lsDestroy(g_dec.declared);
  g_dec.declared = lsNew();
  dec_PendingArraysDrop();
  dec_RefsFileReset();
}

void decDeclaredEntitiesReset() { decFileReset(); }

void dec_Reset() { dec_PendingArraysDrop(); }

void decAddDeclaredEntity(DeclEntity* decl) {
  // The list is created on demand when decInit has not run.
  if (!g_dec.declared) g_dec.declared = lsNew();
  lsInsert(g_dec.declared, LS_LAST, decl);
}

Ls* decDeclaredEntities() { return g_dec.declared; }

void decMsgCallbackSet(DecMsgCallback callback) { g_dec.msgCallback = callback; }

int dec_ErrSet(int code, const char* text) {
  // A null text changes only the code. The copy is made before the old text is freed, so text may
  // point at the current text. Returning the code lets callers write return dec_ErrSet(...).
  if (text) {
    char* copy = memString(text, "dec_ErrSet");
    if (g_dec.errText) memFree(g_dec.errText, "dec_ErrSet");
    g_dec.errText = copy;
  }
  g_dec.errCode = code;
  return code;
}

int decErrGet() { return g_dec.errCode; }
void decErrClear() { g_dec.errCode = 0; }
const char* decErrTextGet() { return g_dec.errText ? g_dec.errText : ""; }

int decErrPrint(const char* prefix, char** out) {
  if (!out) return g_dec.errCode;
  // Writes only into an empty *out: the prefix plus the fixed message when there is no error, or
  // the prefix alone otherwise.
  if (!*out) {
    const char* message = g_dec.errCode == 0 ? kNoError : "";
    std::string text = std::string(prefix ? prefix : "") + message;
    *out = memString(text.c_str(), "decErrPrint");
  }
  return g_dec.errCode;
}

int decRslvErrTranslate() {
  int rslv = rslvErrGet();
  int code = decRslvCodeMap(rslv);
  // An unmapped code sets DEC_FAILED and leaves the resolver's error in place. A mapped code
  // copies its text and then clears it.
  if (code == 0) return dec_ErrSet(DEC_FAILED, "");
  dec_ErrSet(code, rslvErrTextGet());
  rslvErrClear();
  return code;
}

// The empty text is non-null, so it also replaces the error text with "".
int dec_Failed() { return dec_ErrSet(DEC_FAILED, ""); }

}  // namespace ada
