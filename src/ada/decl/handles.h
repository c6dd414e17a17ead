// Handles shared by the modules of the Ada analyzer.
//
// ASYMHandle names a place in the symbol tables: a scope, a symbol in it (or
// none) and a declaration of the declaration store. It is passed and returned
// by value; all three words zero is the null handle. ALStore is the handle of
// the declaration store. The types behind the words belong to the symbol
// tables and the declaration store; other modules only carry them.
//
// Every module of the Ada analyzer lives in namespace ada: several of their
// names (macroInit, macroFinish, fileLoadText ...) are also names of the C
// analyzer's modules, and both analyzers link into the same programs.
#pragma once

namespace ada {

struct SymdbTable;
struct SymdbSymbol;
struct DeclEntity;
struct ALStore;

struct ASYMHandle {
  SymdbTable* scope = nullptr;
  SymdbSymbol* symbol = nullptr;
  DeclEntity* decl = nullptr;

  friend bool operator==(const ASYMHandle&, const ASYMHandle&) = default;
};

inline bool asymHandleIsNull(const ASYMHandle& h) { return h == ASYMHandle{}; }

}  // namespace ada
