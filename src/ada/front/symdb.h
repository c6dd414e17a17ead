// The symbol store under the Ada symbol tables (module symdb).
//
// A tree of scopes (SymdbTable), each holding its symbols (SymdbSymbol) in an
// AVL tree keyed by name without regard to case, and a list of links
// (SymdbLink) to other scopes that carry Ada's visibility rules: with and use
// clauses, use type clauses, the spec seen from its body, the parent seen
// from a subunit or child unit. The store knows nothing of declarations: a
// symbol carries an opaque data word and a 16-bit kind given by its user;
// the only upward call is the load callback, which fills a scope created on
// demand for a symbol the first time a lookup enters it.
//
// All memory of a scope (the record, its symbols, bodies and copied names)
// comes from an arena of its own (util/mem_block.h), freed whole when the
// scope is destroyed. Links are allocated with the tagged allocator.
//
// Every operation sets the module status (0 on success; see SymdbStatus).
// One thread; the current scope, the load callback and the lookup context
// are module state. The lookup context of symdb_2lookup and of the dotted
// lookups is saved and restored around each call, so a lookup may run inside
// the load callback of another one.
#pragma once

#include <cstdint>

struct mem_block;

namespace ada {

struct SymdbTable;
struct SymdbSymbol;

// Status codes of the module.
enum SymdbStatus : int {
  SYMDB_OK = 0,
  SYMDB_NO_MEMORY = 1,
  SYMDB_NULL_SCOPE = 2,
  SYMDB_NO_ENCLOSING = 3,
  SYMDB_NO_NAME_SCOPE = 4,
  SYMDB_NULL_NAME = 5,
  SYMDB_NULL_SYMBOL = 6,
  SYMDB_NO_VISITOR = 7,
  SYMDB_NOT_FOUND = 9,
  SYMDB_POOL_FREE = 10,
  SYMDB_OWNED = 11,
};

// Link kinds.
enum SymdbLinkKind : int {
  SYMDB_LINK_WITH = 1,        // with of a root library unit
  SYMDB_LINK_WITH_CHILD = 2,  // with of a child library unit
  SYMDB_LINK_USE = 3,         // use of a package
  SYMDB_LINK_USE_TYPEOP = 4,  // use type: one operator symbol
  SYMDB_LINK_SPEC = 5,        // body sees its spec (head of the list)
  SYMDB_LINK_SEPARATE = 6,    // subunit or child unit of the target
};

// Scope flag word bits.
enum : unsigned {
  SYMDB_TABLE_LEVEL = 0x3,
  SYMDB_TABLE_COPY_NAMES = 0x4,
  SYMDB_TABLE_COMPLETE = 0x10,
  SYMDB_TABLE_CONTEXT_DONE = 0x20,
};

// Symbol flag word bits.
enum : unsigned {
  SYMDB_SYM_BALANCE = 0x3,  // 0 left higher, 1 balanced, 2 right higher
  SYMDB_SYM_HAS_BODY = 0x4,
  SYMDB_SYM_SHARED = 0x8,
  SYMDB_SYM_VISIBLE = 0x10,
};

struct SymdbLink {
  int kind;
  SymdbTable* target;
  SymdbSymbol* symbol;  // kind 4: the operator; kinds 1, 2: a renamed unit's symbol
  SymdbLink* next;
};

struct SymdbTable {
  char* name;  // null for an anonymous scope
  unsigned flags;
  mem_block* pool;
  SymdbTable* enclosing;
  SymdbSymbol* root;
  SymdbSymbol* owner;
  SymdbLink* links;  // in list order
};

struct SymdbBody {
  std::uint16_t kind;
  void* data;
  SymdbTable* child;       // created on demand
  SymdbTable* savedParent;  // separate-from parent of a scope replaced by symdb_symbol_body_share
  unsigned scopeFlag;      // 0 inner names by dotted name from inside only, 1 from anywhere, 2 answer the prefix
  char* separateFrom;      // dotted name of the parent unit, or null
};

struct SymdbSymbol {
  char* name;
  unsigned flags;
  std::uint16_t kind;  // without body
  void* data;          // the user's word, or the SymdbBody with SYMDB_SYM_HAS_BODY
  SymdbSymbol* left;
  SymdbSymbol* right;
};

// (holder scope, candidate, value) -> 0 accept, 1 reject and go on, 2 reject
// and stop the whole search (status 9). The value is 1 for a candidate
// reached through a use link, else 0.
using SymdbMatchCB = int (*)(SymdbTable* holder, SymdbSymbol* candidate, int value);
using SymdbLoadCB = void (*)(SymdbTable* scope);
using SymdbVisitCB = int (*)(SymdbTable* scope, SymdbSymbol* symbol);
using SymdbFreeCB = void (*)(SymdbTable* scope, SymdbSymbol* symbol);
using SymdbTableFn = void (*)(SymdbTable* scope);

int symdb_status();

// ---- scopes ----
SymdbTable* symdb_create(const char* name, int flags);
SymdbTable* symdb_table_new(SymdbTable* parent, const char* name, int flags);
const char* symdb_table_name_set(SymdbTable* scope, const char* name);
SymdbSymbol* symdb_table_owner(SymdbTable* scope);
SymdbTable* symdb_table_enclosing(SymdbTable* scope);
int symdb_table_has_db(const SymdbTable* scope);
int symdb_table_visit_once(SymdbTable* scope, SymdbTableFn fn);
int symdb_table_chain_mark(SymdbTable* scope);
int symdb_table_walk(SymdbTable* scope, SymdbVisitCB visitor, int deep);
// Returns the enclosing scope; clears *scope.
SymdbTable* symdb_table_destroy(SymdbTable** scope, SymdbFreeCB freeCB);
int symdb_cursor_set(SymdbTable* scope);
int symdb_cursor_set_db(SymdbTable* scope);
SymdbTable* symdb_cursor();
void symdb_callback_set(SymdbLoadCB load);

// ---- symbols ----
SymdbSymbol* symdb_insert(SymdbTable* scope, const char* name, void* data, int kind);
SymdbSymbol* symdb_insert_id(SymdbTable* scope, const char* name, void* data, int kind, int scopeFlag);
SymdbSymbol* symdb_insert_object(SymdbTable* scope, SymdbTable* shared, const char* name, void* data, int kind,
                                 int scopeFlag);
SymdbSymbol* symdb_symbol_new(SymdbTable* scope, void* data, int kind, int scopeFlag);
SymdbSymbol* symdb_symbol_scope_create(SymdbTable* scope, SymdbSymbol* symbol, int flags, int scopeFlag);
SymdbSymbol* symdb_symbol_body_set(SymdbTable* scope, const char* name, void* data, int kind, SymdbSymbol* existing);
SymdbSymbol* symdb_symbol_body_share(SymdbTable* scope, SymdbSymbol* symbol, SymdbSymbol* other, SymdbFreeCB freeCB);
SymdbSymbol* symdb_symbol_replace(SymdbTable* scope, const char* name, SymdbSymbol* symbol, SymdbTable* oldChild,
                                  SymdbTable* newChild, void* data, int kind, int scopeFlag);
int symdb_symbol_info(SymdbSymbol* symbol, const char** name, void** data, int* kind);
// The symbol's scope flag (0 without body).
int symdb_symbol_scope_flag(const SymdbSymbol* symbol);
SymdbTable* symdb_child_table(SymdbTable* scope, SymdbSymbol* symbol, int create);
int symdb_symbol_scope(SymdbTable* scope, SymdbSymbol* symbol, SymdbTable** outScope, SymdbSymbol** outOwner);
int symdb_copies_names(unsigned flags);
int symdb_symbol_flag3(const SymdbSymbol* symbol);
int symdb_symbol_flag4(const SymdbSymbol* symbol);
int symdb_symbol_flag4_clear(SymdbSymbol* symbol);

// ---- links ----
SymdbTable* symdb_parent_table(SymdbTable* scope);
SymdbTable* symdb_separate_parent(SymdbTable* scope);
int symdb_join_specbody(SymdbTable* spec, SymdbTable* body);
int symdb_parent_link_clear(SymdbTable* scope);
int symdb_separate_from(SymdbTable* scope, SymdbSymbol* symbol, const char* parentText, SymdbTable* parent);
// A copy tagged "symdb_lookup_sep_from_text"; the caller frees it.
char* symdb_lookup_sep_from_text(SymdbTable* scope, SymdbSymbol* symbol);
// The separate-from text of a symbol's body, not copied and not loaded.
const char* symdb_symbol_sep_text(const SymdbSymbol* symbol);
int symdb_with_table(SymdbTable* library, SymdbTable* scope, const char* unit, SymdbMatchCB cb,
                     SymdbSymbol** outSymbol, SymdbTable** outScope);
int symdb_with_parent_libs(SymdbTable* scope, SymdbTable* unitScope);
int symdb_use_table(SymdbTable* scope, SymdbTable* fallback, const char* package, SymdbMatchCB cb,
                    SymdbTable** outScope);
int symdb_use_link(SymdbTable* scope, SymdbTable* package);
int symdb_use_typeop_link(SymdbTable* scope, SymdbTable* opScope, SymdbSymbol* op);

// ---- lookups ----
SymdbSymbol* symdb_lookup(SymdbTable* scope, const char* name, SymdbTable** outScope);
SymdbSymbol* symdb_2lookup(SymdbTable* scope, const char* name, SymdbTable** outScope, SymdbMatchCB cb);
SymdbSymbol* symdb_lookup_all(SymdbTable* scope, const char* name, SymdbMatchCB cb);
SymdbSymbol* symdb_dotted_lookup(SymdbTable* scope, const char* name, SymdbMatchCB cb);
SymdbSymbol* symdb_dotted_lookup_cb(SymdbTable* scope, const char* name, SymdbMatchCB cb);
SymdbTable* symdb_lookup_selected(SymdbTable* scope, SymdbTable* unitScope, const char* parentText,
                                  const char* name);

}  // namespace ada
