// Fuzz target: the C/C++ lexer, token stream and parser on random source
// text. The first byte picks C or C++; a few names are known types and
// classes, so that the type-dependent decisions are taken both ways. The
// events go to a sink that frees everything it is handed; every parse must
// end without a fault or a leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cfront/declarations/declev.h"
#include "cfront/parser/lex.h"
#include "cfront/parser/pars.h"
#include "cfront/parser/scan.h"
#include "fake_pp.h"

namespace {

struct Sink : DeclEvents {
  int known = 0;  // any non-null address stands for an entity
  CDeclEntity* entity() { return reinterpret_cast<CDeclEntity*>(&known); }
  static bool isType(const char* t) {
    return t && (std::strcmp(t, "T") == 0 || std::strcmp(t, "size_t") == 0 || std::strcmp(t, "X") == 0);
  }
  CDeclEntity* decl_currentScope() override { return nullptr; }
  CDeclEntity* decl_classLookupFull(const char* t) override {
    return t && std::strcmp(t, "X") == 0 ? entity() : nullptr;
  }
  CDeclEntity* decl_typeLookupFull(const char* t) override { return isType(t) ? entity() : nullptr; }
  CDeclEntity* decl_typedefLookupFull(const char* t) override { return isType(t) ? entity() : nullptr; }
  const char* decl_entityValueLookup(const char* name) override {
    return name && std::strcmp(name, "N") == 0 ? "4" : nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sink sink;
  static bool ready = false;
  if (!ready) {
    ready = true;
    parsSetUp();
    lexInit();
    scanInit();
    declEventsSet(&sink);
  }
  if (size == 0) return 0;
  const int cplusplus = data[0] & 1;
  fakepp::feed(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  scanReset();
  lexReset();
  lexSetCplusplus(cplusplus);
  parsSetCplusplus(cplusplus);
  pars_translationUnit();
  scanReset();
  lexReset();
  parsClear();
  fakepp::stop();
  return 0;
}
