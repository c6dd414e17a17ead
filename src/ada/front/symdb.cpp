/*
 * Keeps scopes of Ada names: each SymdbTable has its own memory pool, a case-insensitive AVL tree
 * of symbols, an enclosing scope and an ordered list of links (spec, separate parent, with,
 * with-child, use, use-typeop). A symbol with a SymdbBody can own or share a child scope, which is
 * created empty and filled through the load callback the first time a lookup, walk or query needs
 * it. Lookups split a dotted name at its first '.' and SdbCore tries, in a fixed order, the
 * scope's own tree, its spec, withed units, its separate parent, the scope's own name, the found
 * symbol's child scope for the rest, the link targets, the enclosing scopes and finally
 * use-visible scopes. The module-global status, cursor scope, load callback and per-lookup
 * contexts are shared by all calls; the contexts are saved and restored around each lookup so a
 * lookup run from inside a load does not clobber the outer one. Most public calls reset the status
 * to 0 and leave a SYMDB_ code on failure for symdb_status to report.
 */
#include "ada/front/symdb.h"

#include <cstring>
#include <string>

#include "util/memory/mem.h"
#include "util/memory/mem_block.h"
#include "util/text/str.h"

namespace ada {

namespace {

// A lookup that recurses deeper than this through links and enclosing scopes
// meets a cycle of damaged links; it ends with nothing instead of
// overflowing the stack.
constexpr int kSdbMaxDepth = 256;

// Status of the last operation. Most entries reset it to 0; the lookup core returns null as soon
// as it is nonzero, so a callback answering 2 ends the whole search, not just one branch.
int g_symdbStatus = 0;
// The cursor scope: every scope made by sdbTableMake becomes current, destroying the current scope
// moves it to the enclosing one, and sdbChildLoad puts back the scope that was current before the
// load.
SymdbTable* g_symdbCurrent = nullptr;
// Called with each freshly made child scope to fill it; when null, child scopes stay empty.
SymdbLoadCB g_symdbLoad = nullptr;

// The context of one symdb_2lookup: the origin scope and the current unit's
// separate-from text and full dotted name.
struct SdbLookupContext {
  // The scope symdb_2lookup started from; step 8 checks its (and its enclosing scopes') use links
  // for with-child units.
  SymdbTable* origin = nullptr;
  // Set only when the library-level unit's owner has a separate-from text.
  bool hasSep = false;
  // That separate-from text, e.g. "P.Q".
  std::string sep;
  // The separate-from text, '.', and the library-level unit's name, e.g. "P.Q" and unit "R" give
  // "P.Q.R"; just the unit name when there is no separate-from text.
  std::string full;
};
// Read by sdbChildUnitVisible and by step 8 of the core lookup; valid only while a symdb_2lookup
// runs, otherwise it holds the default (empty) context.
SdbLookupContext g_symdbCtx;

// The context of one dotted lookup: the prefix and the caller's callback.
struct SdbDottedContext {
  // True when the dotted name had a '.' and was not the operator text "'.'".
  bool hasPrefix = false;
  // The text before the name's last '.', compared with candidates' separate-from text.
  std::string prefix;
  // The caller's callback, invoked by the dotted filters after their own checks.
  SymdbMatchCB cb = nullptr;
};
// Replaced for the duration of each sdbDotted call and restored afterwards.
SdbDottedContext g_symdbDotted;

// The filter text of symdb_lookup_selected's own-tree search.
std::string g_symdbSelectedText;

// Returns the stored code so callers can write "return sdbFail(...)".
int sdbFail(int status) { return g_symdbStatus = status; }

// Starts an operation: status 0, or 2 for a null scope and 5 for a null
// name (when one is expected), answering whether the arguments are there.
bool sdbStart(const SymdbTable* scope, const char* name = "") {
  // The default name "" makes the name check pass, so callers that take no name only test the
  // scope.
  g_symdbStatus = 0;
  if (!scope) {
    sdbFail(SYMDB_NULL_SCOPE);
    return false;
  }
  if (!name) {
    sdbFail(SYMDB_NULL_NAME);
    return false;
  }
  return true;
}

// A null on either side never matches.
bool sdbSameName(const char* a, const char* b) { return a && b && strICmp(a, b) == 0; }

// data holds a SymdbBody only when the HAS_BODY flag is set; otherwise it is the caller's raw data
// and no body is returned.
SymdbBody* sdbBodyOf(const SymdbSymbol* s) {
  return s && (s->flags & SYMDB_SYM_HAS_BODY) ? static_cast<SymdbBody*>(s->data) : nullptr;
}

bool sdbVisible(const SymdbSymbol* s) { return s && (s->flags & SYMDB_SYM_VISIBLE); }

// The first component of a dotted text and the rest after its first '.'.
void sdbSplitFirst(const char* text, std::string& first, const char*& rest) {
  // "A.B.C" gives first "A" and rest "B.C"; "A" gives rest null. rest points into text, so text
  // must outlive every use of rest.
  const char* dot = std::strchr(text, '.');
  if (dot) {
    first.assign(text, dot);
    rest = dot + 1;
  } else {
    first = text;
    rest = nullptr;
  }
}

// The copy lives until the pool is destroyed; null for a null text or when the pool cannot
// allocate.
char* sdbPoolString(mem_block* pool, const char* text) {
  if (!text) return nullptr;
  int n = static_cast<int>(std::strlen(text));
  auto* copy = static_cast<char*>(mem_block_alloc(pool, n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// Without COPY_NAMES the caller's pointer is stored, so that string must live as long as the
// scope.
char* sdbScopeName(SymdbTable* scope, const char* name) {
  return (scope->flags & SYMDB_TABLE_COPY_NAMES) ? sdbPoolString(scope->pool, name) : const_cast<char*>(name);
}

// Appends at the tail, so links are searched in the order they were added; only
// symdb_join_specbody prepends.
void sdbLinkAppend(SymdbTable* scope, SymdbLink* link) {
  SymdbLink** at = &scope->links;
  while (*at) at = &(*at)->next;
  *at = link;
}

// Links come from the general heap, not the scope's pool, and are freed one by one in
// symdb_table_destroy.
SymdbLink* sdbLinkNew(int kind, SymdbTable* target, SymdbSymbol* symbol, const char* tag) {
  auto* link = static_cast<SymdbLink*>(memAlloc(sizeof(SymdbLink), tag));
  link->kind = kind;
  link->target = target;
  link->symbol = symbol;
  link->next = nullptr;
  return link;
}

// ---- AVL tree ----

SymdbSymbol*& sdbSide(SymdbSymbol* n, bool right) { return right ? n->right : n->left; }
// The balance is kept in the symbol's flags: 0 means the left subtree is higher, 1 even, 2 the
// right subtree higher.
unsigned sdbBalance(const SymdbSymbol* n) { return n->flags & SYMDB_SYM_BALANCE; }
void sdbBalanceSet(SymdbSymbol* n, unsigned b) { n->flags = (n->flags & ~SYMDB_SYM_BALANCE) | b; }

// Inserts below *node; sets grew when the subtree got higher. An equal name
// counts as less, so a homograph goes into the left subtree. One code serves
// both sides: "heavy" is the balance of a node higher on the side inserted
// into, "light" the other.
void sdbAvlInsert(SymdbSymbol** node, SymdbSymbol* fresh, bool& grew) {
  // An empty slot takes the new node, which arrives with balance 1 (even), and the subtree grew by
  // one.
  SymdbSymbol* n = *node;
  if (!n) {
    *node = fresh;
    grew = true;
    return;
  }
  // Equal names compare as not greater, so homographs go to the left subtree.
  bool right = strICmp(fresh->name, n->name) > 0;
  unsigned heavy = right ? 2 : 0;
  unsigned light = right ? 0 : 2;
  sdbAvlInsert(&sdbSide(n, right), fresh, grew);
  // The child subtree kept its height, so this node's balance is unchanged.
  if (!grew) return;
  unsigned bal = sdbBalance(n);
  // The node leaned the other way and is now even; its height did not change, so growth stops
  // here.
  if (bal == light) {
    sdbBalanceSet(n, 1);
    grew = false;
    return;
  }
  // The node was even and now leans to the inserted side; grew stays true so the parent rebalances
  // too.
  if (bal == 1) {
    sdbBalanceSet(n, heavy);
    return;
  }
  // The node already leaned to this side and is now two levels off; a rotation restores the AVL
  // rule.
  SymdbSymbol* c = sdbSide(n, right);
  // The child leans the same way, so one rotation lifts it above n and both end even.
  if (sdbBalance(c) == heavy) {  // single rotation
    sdbSide(n, right) = sdbSide(c, !right);
    sdbSide(c, !right) = n;
    sdbBalanceSet(n, 1);
    sdbBalanceSet(c, 1);
    *node = c;
  } else {  // double rotation
    // The child leans the other way, so its inner child g becomes the root of this subtree, taking
    // c and n as children.
    SymdbSymbol* g = sdbSide(c, !right);
    unsigned b = sdbBalance(g);
    sdbSide(c, !right) = sdbSide(g, right);
    sdbSide(n, right) = sdbSide(g, !right);
    sdbSide(g, right) = c;
    sdbSide(g, !right) = n;
    // Whichever of g's subtrees was lower leaves its new parent leaning away from it; e.g.
    // inserting to the right with g leaning right (2), n gets g's lower left subtree and leans
    // left (0) while c ends even.
    sdbBalanceSet(n, b == heavy ? light : 1);
    sdbBalanceSet(c, b == light ? heavy : 1);
    sdbBalanceSet(g, 1);
    *node = g;
  }
  // After either rotation the subtree has its height from before the insert, so no ancestor needs
  // rebalancing.
  grew = false;
}

// Tree search of one scope's tree. Hidden nodes are skipped but their
// subtrees searched; with a callback every visible homograph is offered.
struct SdbTreeSearch {
  // The scope passed to the callback as the holder of each candidate.
  SymdbTable* holder;
  const char* name;
  SymdbMatchCB cb;
  int value;
  // Set when the callback answers 2; the search then unwinds and returns null with status
  // NOT_FOUND.
  bool stopped = false;

  // Walks down by name; on an equal, visible node without a callback it returns that node. With a
  // callback, answer 0 accepts, 2 aborts, and any other answer rejects it and the search goes on
  // in both subtrees, because rotations can place homographs on either side.
  SymdbSymbol* find(SymdbSymbol* n) {
    while (n && !stopped) {
      int c = strICmp(name, n->name);
      if (c < 0) {
        n = n->left;
      } else if (c > 0) {
        n = n->right;
      } else {
        if (sdbVisible(n)) {
          if (!cb) return n;
          int answer = cb(holder, n, value);
          // Answer 2 ends the search for every homograph, not only this one.
          if (answer == 2) {
            sdbFail(SYMDB_NOT_FOUND);
            stopped = true;
            return nullptr;
          }
          if (answer == 0) {
            // The subtrees are still searched so the callback sees every
            // homograph; their results are dropped.
            find(n->left);
            if (!stopped) find(n->right);
            return stopped ? nullptr : n;
          }
        }
        // Hidden or rejected nodes still have their subtrees searched, left first; the first
        // accepted homograph there wins.
        SymdbSymbol* r = find(n->left);
        if (stopped) return nullptr;
        if (r) return r;
        return find(n->right);
      }
    }
    return nullptr;
  }
};

// The result is null whenever the search was aborted, even if a match was returned before.
SymdbSymbol* sdbTreeFind(SymdbTable* scope, const char* name, SymdbMatchCB cb, int value) {
  SdbTreeSearch search{scope, name, cb, value};
  SymdbSymbol* r = search.find(scope->root);
  return search.stopped ? nullptr : r;
}

// The symbol lives in the scope's pool and enters the tree even when another symbol has the same
// name.
SymdbSymbol* sdbSymbolMake(SymdbTable* scope, const char* name, unsigned extra) {
  auto* s = static_cast<SymdbSymbol*>(mem_block_alloc(scope->pool, sizeof(SymdbSymbol)));
  if (!s) {
    sdbFail(SYMDB_NO_MEMORY);
    return nullptr;
  }
  s->name = sdbScopeName(scope, name);
  // Balance 1 (even), visible, plus the caller's extra flags (body, shared).
  s->flags = 1u | SYMDB_SYM_VISIBLE | extra;
  bool grew = false;
  sdbAvlInsert(&scope->root, s, grew);
  return s;
}

// The body is allocated from the given table's pool; only the low four bits of scopeFlag are kept.
SymdbBody* sdbBodyMake(SymdbTable* pool, int kind, void* data, SymdbTable* child, int scopeFlag) {
  auto* b = static_cast<SymdbBody*>(mem_block_alloc(pool->pool, sizeof(SymdbBody)));
  if (!b) {
    sdbFail(SYMDB_NO_MEMORY);
    return nullptr;
  }
  b->kind = static_cast<std::uint16_t>(kind);
  b->data = data;
  b->child = child;
  b->savedParent = nullptr;
  b->scopeFlag = static_cast<unsigned>(scopeFlag) & 0xF;
  b->separateFrom = nullptr;
  return b;
}

// The pool size follows the nesting level: a root gets a medium pool, a child of level 0 a large
// one, of level 1 a medium one, deeper ones small pools. The level is capped at 3, so a child of a
// level-2 or level-3 scope is level 3.
SymdbTable* sdbTableMake(SymdbTable* parent, const char* name, int flags) {
  mem_block* pool;
  unsigned level = 0;
  if (!parent) {
    pool = mem_medium_block_create();
  } else {
    unsigned pl = parent->flags & SYMDB_TABLE_LEVEL;
    pool = pl == 0 ? mem_large_block_create() : pl == 1 ? mem_medium_block_create() : mem_small_block_create();
    level = pl < 3 ? pl + 1 : 3;
  }
  auto* t = static_cast<SymdbTable*>(mem_block_alloc(pool, sizeof(SymdbTable)));
  if (!t) {
    // The pool holds nothing else yet, so destroying it releases everything this call made.
    mem_destroy_block(&pool);
    sdbFail(SYMDB_NO_MEMORY);
    return nullptr;
  }
  t->pool = pool;
  // Bit 1 of the caller's flags asks for copied names. New scopes start with CONTEXT_DONE set;
  // only sdbChildLoad clears it.
  t->flags = level | SYMDB_TABLE_CONTEXT_DONE | ((flags & 1) ? SYMDB_TABLE_COPY_NAMES : 0u);
  // The name is set after the pool and flags, since sdbScopeName reads both.
  t->name = sdbScopeName(t, name);
  t->enclosing = parent;
  t->root = nullptr;
  t->owner = nullptr;
  t->links = nullptr;
  // Every new scope becomes the cursor, which callers that do not want this must set back.
  g_symdbCurrent = t;
  return t;
}

// Creates the child scope of a scope symbol and fills it through the load
// callback; the current scope and the status survive the load.
SymdbTable* sdbChildLoad(SymdbTable* scope, SymdbSymbol* symbol) {
  // Callers pass only symbols with a body, which this function dereferences unchecked.
  SymdbBody* body = sdbBodyOf(symbol);
  SymdbTable* saved = g_symdbCurrent;
  // The child copies names exactly when its parent does.
  SymdbTable* child = sdbTableMake(scope, symbol->name, (scope->flags & SYMDB_TABLE_COPY_NAMES) ? 1 : 0);
  if (!child) return nullptr;
  body->child = child;
  // Owner and body point at each other before the load, so the callback can reach the symbol from
  // the scope.
  child->owner = symbol;
  // Cleared so symdb_table_visit_once will run its function once on this loaded scope.
  child->flags &= ~SYMDB_TABLE_CONTEXT_DONE;
  if (g_symdbLoad) {
    // A failure inside the load does not become the caller's status.
    int status = g_symdbStatus;
    g_symdbLoad(child);
    g_symdbStatus = status;
  }
  // sdbTableMake made the child current; the previous cursor is put back.
  g_symdbCurrent = saved;
  return child;
}

// True also when outer is inner; the step bound ends a walk along a looping enclosing chain.
bool sdbEncloses(const SymdbTable* outer, const SymdbTable* inner) {
  for (int i = 0; inner && i < kSdbMaxDepth * 16; inner = inner->enclosing, ++i) {
    if (inner == outer) return true;
  }
  return false;
}

// 1 when scope or any enclosing scope has a use link to target; 0 for a null target.
int sdbTableUses(const SymdbTable* scope, const SymdbTable* target) {
  if (!target) return 0;
  for (; scope; scope = scope->enclosing) {
    for (SymdbLink* l = scope->links; l; l = l->next) {
      if (l->kind == SYMDB_LINK_USE && l->target == target) return 1;
    }
  }
  return 0;
}

// Whether the separate-from text s is a prefix of the dotted unit name text,
// ending at a '.' or the end of the text.
bool sdbFamilyPrefix(const std::string& text, const char* s) {
  // "P" fits "P.Q.R" and "P.Q" fits "P.Q.R", but "P" does not fit "PX" since the character after
  // the prefix must be '.' or the end.
  std::size_t n = std::strlen(s);
  return text.size() >= n && strNICmp(text.c_str(), s, static_cast<int>(n)) == 0 &&
         (text.size() == n || text[n] == '.');
}

// A with-child unit is visible by family when its owner's separate-from text is a prefix of the
// current unit's separate-from text or full name; e.g. separate-from "P" with the current unit
// "P.Q" gives 1. Units with no separate-from text give 0.
int sdbChildUnitVisible(SymdbTable* target) {
  SymdbBody* body = sdbBodyOf(target ? target->owner : nullptr);
  if (!body || !body->separateFrom) return 0;
  if (g_symdbCtx.hasSep && sdbFamilyPrefix(g_symdbCtx.sep, body->separateFrom)) return 1;
  return sdbFamilyPrefix(g_symdbCtx.full, body->separateFrom) ? 1 : 0;
}

// The lookup core.
struct SdbCore {
  // The scope the whole lookup began in, tested in step 7 to allow descent into a unit seen from
  // inside.
  SymdbTable* start;
  SymdbMatchCB cb;
  // Counts nested run calls; at kSdbMaxDepth a branch yields nothing.
  int depth = 0;

  // Hidden symbols never match. The callback judges only the last component (no rest): answer 2
  // aborts with NOT_FOUND, any other non-zero answer rejects.
  SymdbSymbol* checked(SymdbTable* holder, SymdbSymbol* c, const char* rest, int value) {
    if (!sdbVisible(c)) return nullptr;
    if (!rest && cb) {
      int answer = cb(holder, c, value);
      if (answer == 2) {
        sdbFail(SYMDB_NOT_FOUND);
        return nullptr;
      }
      if (answer != 0) return nullptr;
    }
    return c;
  }

  // Guards the recursion depth around find, which takes the scope, the component, the rest, the
  // out scope, whether to climb to enclosing scopes, whether to follow links and the spec, the
  // callback value and whether to search the scope's own tree.
  SymdbSymbol* run(SymdbTable* t, const char* n, const char* r, SymdbTable** out, bool e, bool o, int v, bool w) {
    if (!t || depth >= kSdbMaxDepth) return nullptr;
    ++depth;
    SymdbSymbol* s = find(t, n, r, out, e, o, v, w);
    --depth;
    return s;
  }

  // Searches the next component of a rest inside a child or linked scope; its own tree is always
  // searched.
  SymdbSymbol* splitRun(SymdbTable* t, const char* r, SymdbTable** out, bool e, bool o, int v) {
    std::string first;
    const char* rest = nullptr;
    sdbSplitFirst(r, first, rest);
    return run(t, first.c_str(), rest, out, e, o, v, true);
  }

  SymdbSymbol* find(SymdbTable* t, const char* n, const char* r, SymdbTable** out, bool e, bool o, int v, bool w) {
    SymdbSymbol* s = nullptr;
    SymdbTable* holder = t;  // the scope that holds s
    bool specSearched = false;
    // 1. own tree
    if (w) {
      // A prefix component is matched without the callback; only a final component is filtered.
      s = sdbTreeFind(t, n, r ? nullptr : cb, v);
      // A nonzero status here means the callback aborted, so the lookup stops at once.
      if (g_symdbStatus) return nullptr;
    }
    // 2. the spec's tree
    if (!s && o) {
      // symdb_parent_table finds a spec only as the first link.
      if (SymdbTable* p = symdb_parent_table(t)) {
        s = sdbTreeFind(p, n, r ? nullptr : cb, v);
        holder = p;
        specSearched = true;
        if (g_symdbStatus) return nullptr;
      }
    }
    // 3. withed root units by name
    if (!s && o) {
      // A withed unit is matched by its scope's name; the symbol found is that scope's owner, held
      // by the scope enclosing it.
      for (SymdbLink* l = t->links; l && !s; l = l->next) {
        if (l->kind == SYMDB_LINK_WITH && sdbSameName(l->target->name, n)) {
          holder = l->target->enclosing;
          s = checked(holder, l->target->owner, r, v);
          if (g_symdbStatus) return nullptr;
        }
      }
    }
    // 4. the separate parent's whole search
    if (!s && o) {
      // The separate parent is searched with its links but without climbing; when found with no
      // rest, the out scope reports this scope.
      if (SymdbTable* sep = symdb_separate_parent(t)) {
        SymdbSymbol* found = run(sep, n, r, out, false, true, 0, true);
        if (g_symdbStatus) return nullptr;
        if (found) {
          if (!r && out) *out = t;
          return found;
        }
      }
    }
    // 5. the scope's own name
    if (!s && sdbSameName(t->name, n)) {
      holder = t->enclosing ? t->enclosing : t;
      s = checked(holder, t->owner, r, v);
      if (g_symdbStatus) return nullptr;
    }
    // 6. found without a rest
    if (s && !r) {
      if (out) *out = t;
      return s;
    }
    // 7. found with a rest: into the symbol's inner declarations
    if (s) {
      SymdbBody* body = sdbBodyOf(s);
      // Descent into the found symbol's scope happens when its scope flag is set, when this scope
      // encloses the starting scope, or when both climbing and links are allowed.
      if (body && (body->scopeFlag != 0 || sdbEncloses(t, start) || (e && o))) {
        SymdbTable* child = body->child ? body->child : sdbChildLoad(holder, s);
        if (child) {
          // The rest is searched only in the child's own trees and own name, without its links or
          // enclosing scopes.
          SymdbSymbol* found = splitRun(child, r, out, false, false, v);
          if (g_symdbStatus) return nullptr;
          if (found) {
            // For scope flag 2 a successful inner match returns the prefix symbol itself, not the
            // inner one.
            if (body->scopeFlag == 2) {
              if (out) *out = t;
              return s;
            }
            return found;
          }
        }
      }
      // A prefix that leads nowhere is dropped so the link and enclosing searches below get their
      // turn.
      s = nullptr;
    }
    // 8. withed and parent units by name, and the spec's links
    if (o) {
      for (SymdbLink* l = t->links; l; l = l->next) {
        SymdbSymbol* found = nullptr;
        if (l->kind == SYMDB_LINK_WITH || l->kind == SYMDB_LINK_SEPARATE || l->kind == SYMDB_LINK_WITH_CHILD) {
          bool byName;
          // A with-child unit that is not visible by family matches only by name and only when the
          // origin scope (or an enclosing one) uses its separate parent.
          if (l->kind == SYMDB_LINK_WITH_CHILD && !sdbChildUnitVisible(l->target)) {
            const SymdbTable* origin = g_symdbCtx.origin ? g_symdbCtx.origin : t;
            byName = sdbSameName(l->target->name, n) && sdbTableUses(origin, symdb_separate_parent(l->target));
          } else {
            // A link that carries a symbol (a renaming) is matched by that symbol's name rather
            // than its target scope's name.
            byName = l->symbol ? sdbSameName(l->symbol->name, n) : sdbSameName(l->target->name, n);
          }
          if (byName) {
            // Without a rest the linked unit's owner symbol is the answer, held by the unit's
            // enclosing scope.
            if (!r) {
              found = checked(l->target->enclosing, l->target->owner, r, v);
              if (found && out) *out = l->target->enclosing;
            } else {
              found = splitRun(l->target, r, out, false, false, v);
            }
          }
        } else if (l->kind == SYMDB_LINK_SPEC) {
          // A rest after the spec's own name is searched in the spec; otherwise the whole spec is
          // searched, skipping its tree when step 2 already did.
          if (r && sdbSameName(l->target->name, n)) {
            found = splitRun(l->target, r, out, false, o, v);
          } else {
            found = run(l->target, n, r, out, false, o, v, !specSearched);
          }
        }
        if (g_symdbStatus) return nullptr;
        if (found) return found;
      }
    }
    // 9. the enclosing scopes
    if (e && t->enclosing && t->enclosing->enclosing) {
      SymdbSymbol* found = run(t->enclosing, n, r, out, true, true, v, true);
      if (g_symdbStatus) return nullptr;
      if (found) return found;
    }
    // 10. use-visible declarations
    if (o) {
      for (SymdbLink* l = t->links; l; l = l->next) {
        SymdbSymbol* found = nullptr;
        if (l->kind == SYMDB_LINK_USE) {
          // Use-visible scopes are searched with callback value 1 and without their links or
          // enclosing scopes, so a use does not pass visibility further on.
          found = run(l->target, n, r, out, false, false, 1, true);
        } else if (l->kind == SYMDB_LINK_USE_TYPEOP && !r && l->symbol && sdbSameName(l->symbol->name, n)) {
          found = checked(l->target, l->symbol, r, v);
          if (found && out) *out = l->target;
        }
        if (g_symdbStatus) return nullptr;
        if (found) return found;
      }
    }
    return nullptr;
  }
};

// Top-level entry: climbing, links and the own tree are all enabled.
SymdbSymbol* sdbCoreLookup(SymdbTable* scope, const char* first, const char* rest, SymdbTable** out, SymdbMatchCB cb) {
  SdbCore core{scope, cb};
  return core.run(scope, first, rest, out, true, true, 0, true);
}

// Saves a module context on construction and puts it back on destruction.
template <typename T>
struct SdbContextGuard {
  T& slot;
  T saved;
  // The current context moves into saved and the slot restarts empty; the destructor moves it back
  // when the guarded lookup ends.
  explicit SdbContextGuard(T& s) : slot(s), saved(std::move(s)) { slot = T{}; }
  ~SdbContextGuard() { slot = std::move(saved); }
  SdbContextGuard(const SdbContextGuard&) = delete;
  SdbContextGuard& operator=(const SdbContextGuard&) = delete;
};

// In-order walk. A deep walk enters the child scopes of bodies that are not shared and have scope
// flag 1, loading them on demand, so the load callback may run during the walk.
void sdbWalk(SymdbTable* scope, SymdbSymbol* n, SymdbVisitCB visitor, bool deep) {
  if (!n) return;
  sdbWalk(scope, n->left, visitor, deep);
  visitor(scope, n);
  if (deep) {
    SymdbBody* body = sdbBodyOf(n);
    if (body && !(n->flags & SYMDB_SYM_SHARED)) {
      SymdbTable* child = body->child ? body->child : sdbChildLoad(scope, n);
      if (child && body->scopeFlag == 1) sdbWalk(child, child->root, visitor, true);
    }
  }
  sdbWalk(scope, n->right, visitor, deep);
}

void sdbWalkFree(SymdbTable* scope, SymdbSymbol* n, SymdbFreeCB cb) {
  if (!n) return;
  sdbWalkFree(scope, n->left, cb);
  // The right child is read first because the callback may free the node.
  SymdbSymbol* right = n->right;
  cb(scope, n);
  sdbWalkFree(scope, right, cb);
}

}  // namespace

int symdb_status() { return g_symdbStatus; }

// ---- scopes ----

SymdbTable* symdb_create(const char* name, int flags) {
  g_symdbStatus = 0;
  return sdbTableMake(nullptr, name, flags);
}

// Unlike symdb_create this needs a parent; a null one gives NO_ENCLOSING.
SymdbTable* symdb_table_new(SymdbTable* parent, const char* name, int flags) {
  g_symdbStatus = 0;
  if (!parent) {
    sdbFail(SYMDB_NO_ENCLOSING);
    return nullptr;
  }
  return sdbTableMake(parent, name, flags);
}

// The name is copied into the pool only when the scope copies names.
const char* symdb_table_name_set(SymdbTable* scope, const char* name) {
  if (!sdbStart(scope)) return nullptr;
  scope->name = sdbScopeName(scope, name);
  return scope->name;
}

SymdbSymbol* symdb_table_owner(SymdbTable* scope) {
  if (!sdbStart(scope)) return nullptr;
  return scope->owner;
}

SymdbTable* symdb_table_enclosing(SymdbTable* scope) {
  if (!sdbStart(scope)) return nullptr;
  // A root scope returns null with status NO_ENCLOSING.
  if (!scope->enclosing) sdbFail(SYMDB_NO_ENCLOSING);
  return scope->enclosing;
}

// 1 when the scope has an enclosing scope.
int symdb_table_has_db(const SymdbTable* scope) { return scope && scope->enclosing ? 1 : 0; }

// The function runs only while CONTEXT_DONE is clear, i.e. at most once on each scope made by
// sdbChildLoad; scopes made directly start marked and never run it.
int symdb_table_visit_once(SymdbTable* scope, SymdbTableFn fn) {
  g_symdbStatus = 0;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  if (!(scope->flags & SYMDB_TABLE_CONTEXT_DONE)) {
    if (fn) fn(scope);
    scope->flags |= SYMDB_TABLE_CONTEXT_DONE;
  }
  return 0;
}

int symdb_table_chain_mark(SymdbTable* scope) {
  g_symdbStatus = 0;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  // Marks the scope and every enclosing scope complete; sdbDottedFilterCb accepts certain
  // candidates only with this mark.
  for (; scope; scope = scope->enclosing) scope->flags |= SYMDB_TABLE_COMPLETE;
  return 0;
}

int symdb_table_walk(SymdbTable* scope, SymdbVisitCB visitor, int deep) {
  g_symdbStatus = 0;
  if (!visitor) return sdbFail(SYMDB_NO_VISITOR);
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  sdbWalk(scope, scope->root, visitor, deep != 0);
  return 0;
}

// Calls freeCB on every symbol, detaches the scope from its owner's body, moves the cursor off it,
// frees its links and then its pool, which releases its symbols, bodies and copied names. Returns
// the enclosing scope and nulls *ref.
SymdbTable* symdb_table_destroy(SymdbTable** ref, SymdbFreeCB freeCB) {
  g_symdbStatus = 0;
  if (!ref || !*ref) {
    sdbFail(SYMDB_NULL_SCOPE);
    return nullptr;
  }
  SymdbTable* scope = *ref;
  if (freeCB) sdbWalkFree(scope, scope->root, freeCB);
  // The owner's body sits in the enclosing scope's pool, so it survives and must stop pointing
  // here.
  if (SymdbBody* body = sdbBodyOf(scope->owner); body && body->child == scope) body->child = nullptr;
  SymdbTable* enclosing = scope->enclosing;
  if (g_symdbCurrent == scope) g_symdbCurrent = enclosing;
  *ref = nullptr;
  for (SymdbLink* l = scope->links; l;) {
    SymdbLink* next = l->next;
    memFree(l, "ls_data_del");
    l = next;
  }
  mem_block* pool = scope->pool;
  // A failed pool release sets POOL_FREE, yet the enclosing scope is still returned.
  if (mem_destroy_block(&pool) != 0) sdbFail(SYMDB_POOL_FREE);
  return enclosing;
}

int symdb_cursor_set(SymdbTable* scope) {
  g_symdbStatus = 0;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  g_symdbCurrent = scope;
  return 0;
}

// Makes the enclosing scope current; a root scope gives NO_ENCLOSING and leaves the cursor alone.
int symdb_cursor_set_db(SymdbTable* scope) {
  g_symdbStatus = 0;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  if (!scope->enclosing) return sdbFail(SYMDB_NO_ENCLOSING);
  g_symdbCurrent = scope->enclosing;
  return 0;
}

SymdbTable* symdb_cursor() { return g_symdbCurrent; }

// A null callback turns loading off; later child scopes stay empty.
void symdb_callback_set(SymdbLoadCB load) { g_symdbLoad = load; }

// ---- symbols ----

SymdbSymbol* symdb_insert(SymdbTable* scope, const char* name, void* data, int kind) {
  if (!sdbStart(scope, name)) return nullptr;
  SymdbSymbol* s = sdbSymbolMake(scope, name, 0);
  if (s) {
    s->kind = static_cast<std::uint16_t>(kind);
    s->data = data;
  }
  return s;
}

// A symbol with a body but no child scope yet; the child is made and loaded on first need.
SymdbSymbol* symdb_insert_id(SymdbTable* scope, const char* name, void* data, int kind, int scopeFlag) {
  if (!sdbStart(scope, name)) return nullptr;
  SymdbBody* body = sdbBodyMake(scope, kind, data, nullptr, scopeFlag);
  if (!body) return nullptr;
  SymdbSymbol* s = sdbSymbolMake(scope, name, SYMDB_SYM_HAS_BODY);
  if (s) s->data = body;
  return s;
}

// The symbol's body points at an existing scope; the SHARED flag keeps deep walks out of it and
// makes symdb_symbol_body_share leave it alive.
SymdbSymbol* symdb_insert_object(SymdbTable* scope, SymdbTable* shared, const char* name, void* data, int kind,
                                 int scopeFlag) {
  g_symdbStatus = 0;
  if (!scope || !shared) {
    sdbFail(SYMDB_NULL_SCOPE);
    return nullptr;
  }
  if (!name) {
    sdbFail(SYMDB_NULL_NAME);
    return nullptr;
  }
  SymdbBody* body = sdbBodyMake(scope, kind, data, shared, scopeFlag);
  if (!body) return nullptr;
  SymdbSymbol* s = sdbSymbolMake(scope, name, SYMDB_SYM_HAS_BODY | SYMDB_SYM_SHARED);
  if (s) s->data = body;
  return s;
}

// Creates the owner symbol of an existing named scope inside its enclosing scope, under the
// scope's name; a scope that already has an owner gives OWNED.
SymdbSymbol* symdb_symbol_new(SymdbTable* scope, void* data, int kind, int scopeFlag) {
  if (!sdbStart(scope)) return nullptr;
  if (!scope->enclosing) {
    sdbFail(SYMDB_NO_ENCLOSING);
    return nullptr;
  }
  if (!scope->name) {
    sdbFail(SYMDB_NO_NAME_SCOPE);
    return nullptr;
  }
  if (scope->owner) {
    sdbFail(SYMDB_OWNED);
    return nullptr;
  }
  SymdbTable* enclosing = scope->enclosing;
  SymdbBody* body = sdbBodyMake(enclosing, kind, data, scope, scopeFlag);
  if (!body) return nullptr;
  SymdbSymbol* s = sdbSymbolMake(enclosing, scope->name, SYMDB_SYM_HAS_BODY);
  if (!s) return nullptr;
  // The name lives in the enclosing scope's pool: the owned scope may be
  // destroyed while its hidden owner stays in the tree.
  if (s->name == scope->name) s->name = sdbPoolString(enclosing->pool, scope->name);
  s->data = body;
  scope->owner = s;
  return s;
}

// Gives an existing symbol a new child scope made under scope, keeping its kind and data (from its
// old body when it had one). The symbol becomes visible and unshared; the new scope becomes the
// cursor.
SymdbSymbol* symdb_symbol_scope_create(SymdbTable* scope, SymdbSymbol* symbol, int flags, int scopeFlag) {
  if (!sdbStart(scope)) return nullptr;
  if (!symbol) {
    sdbFail(SYMDB_NULL_SYMBOL);
    return nullptr;
  }
  int kind = symbol->kind;
  void* data = symbol->data;
  if (SymdbBody* old = sdbBodyOf(symbol)) {
    kind = old->kind;
    data = old->data;
  }
  SymdbTable* child = sdbTableMake(scope, symbol->name, flags);
  if (!child) return nullptr;
  SymdbBody* body = sdbBodyMake(scope, kind, data, child, scopeFlag);
  if (!body) return nullptr;
  symbol->data = body;
  symbol->flags = (symbol->flags & ~SYMDB_SYM_SHARED) | SYMDB_SYM_HAS_BODY | SYMDB_SYM_VISIBLE;
  return symbol;
}

SymdbSymbol* symdb_symbol_body_set(SymdbTable* scope, const char* name, void* data, int kind,
                                   SymdbSymbol* existing) {
  if (!sdbStart(scope, name)) return nullptr;
  // A null existing symbol returns null with status 0.
  if (!existing) return nullptr;
  SymdbBody* other = sdbBodyOf(existing);
  SymdbSymbol* s = symdb_insert(scope, name, data, kind);
  // When the existing symbol has no body the new symbol stays plain.
  if (!s || !other) return s;
  SymdbBody* body = sdbBodyMake(scope, kind, data, other->child, static_cast<int>(other->scopeFlag));
  if (!body) return s;
  s->data = body;
  // A shared scope is never freed through the renaming. When the renamed
  // unit's scope is not loaded yet, the renaming gets a scope of its own on
  // demand (the load callback fills it from the renamed unit) and owns it.
  s->flags |= SYMDB_SYM_HAS_BODY | (other->child ? SYMDB_SYM_SHARED : 0u);
  return s;
}

// Makes symbol use other's child scope. An owned scope of symbol's own is destroyed first, after
// its separate parent is remembered in savedParent for symdb_with_table and symdb_lookup_selected.
SymdbSymbol* symdb_symbol_body_share(SymdbTable* scope, SymdbSymbol* symbol, SymdbSymbol* other,
                                     SymdbFreeCB freeCB) {
  if (!sdbStart(scope)) return nullptr;
  if (!symbol || !other) {
    sdbFail(SYMDB_NULL_SYMBOL);
    return nullptr;
  }
  SymdbBody* mine = sdbBodyOf(symbol);
  SymdbBody* theirs = sdbBodyOf(other);
  // A symbol sharing its own body (a package renaming itself) changes
  // nothing: marking it shared would leave its scope to no owner, and
  // freeing its scope first would leave it pointing at the freed one.
  if (!mine || !theirs || mine == theirs) return symbol;
  if (mine->child && !(symbol->flags & SYMDB_SYM_SHARED)) {
    mine->savedParent = symdb_separate_parent(mine->child);
    SymdbTable* own = mine->child;
    symdb_table_destroy(&own, freeCB);
  }
  mine->child = theirs->child;
  mine->scopeFlag = theirs->scopeFlag;
  symbol->flags |= SYMDB_SYM_SHARED;
  // Destroying the old scope may have left POOL_FREE; sharing itself succeeded.
  g_symdbStatus = 0;
  return symbol;
}

// Overwrites a symbol's body fields in place; with no symbol given it is looked up by name, and
// that lookup sets the status when it fails. A symbol without a body gives NULL_SCOPE.
SymdbSymbol* symdb_symbol_replace(SymdbTable* scope, const char* name, SymdbSymbol* symbol, SymdbTable* oldChild,
                                  SymdbTable* newChild, void* data, int kind, int scopeFlag) {
  g_symdbStatus = 0;
  if (!symbol) {
    if (!scope && !name) {
      sdbFail(SYMDB_NULL_SYMBOL);
      return nullptr;
    }
    if (!scope) {
      sdbFail(SYMDB_NULL_SCOPE);
      return nullptr;
    }
    if (!name) {
      sdbFail(SYMDB_NO_NAME_SCOPE);
      return nullptr;
    }
    symbol = symdb_lookup(scope, name, nullptr);
    if (!symbol) return nullptr;
  }
  SymdbBody* body = sdbBodyOf(symbol);
  if (!body) {
    sdbFail(SYMDB_NULL_SCOPE);
    return nullptr;
  }
  body->kind = static_cast<std::uint16_t>(kind);
  body->data = data;
  body->child = newChild;
  body->scopeFlag = static_cast<unsigned>(scopeFlag) & 0xF;
  body->savedParent = nullptr;
  // The old scope loses its owner only if this symbol owned it, so a scope owned elsewhere is left
  // alone.
  if (oldChild && oldChild->owner == symbol) oldChild->owner = nullptr;
  if (newChild) newChild->owner = symbol;
  return symbol;
}

// For a symbol with a body the body's data and kind are reported, not the symbol's own fields.
int symdb_symbol_info(SymdbSymbol* symbol, const char** name, void** data, int* kind) {
  g_symdbStatus = 0;
  if (!symbol) return sdbFail(SYMDB_NULL_SYMBOL);
  SymdbBody* body = sdbBodyOf(symbol);
  if (name) *name = symbol->name;
  if (data) *data = body ? body->data : symbol->data;
  if (kind) *kind = body ? body->kind : symbol->kind;
  return 0;
}

int symdb_symbol_scope_flag(const SymdbSymbol* symbol) {
  const SymdbBody* body = sdbBodyOf(symbol);
  return body ? static_cast<int>(body->scopeFlag) : 0;
}

// Loads a missing child only when create is nonzero and a scope to create it under is given;
// otherwise a missing child gives null.
SymdbTable* symdb_child_table(SymdbTable* scope, SymdbSymbol* symbol, int create) {
  g_symdbStatus = 0;
  if (!symbol) {
    sdbFail(SYMDB_NULL_SYMBOL);
    return nullptr;
  }
  SymdbBody* body = sdbBodyOf(symbol);
  if (!body) return nullptr;
  if (!body->child && create && scope) return sdbChildLoad(scope, symbol);
  return body->child;
}

// Only for shared bodies; reports the scope enclosing the shared child and that child's owner,
// e.g. for a symbol sharing P's scope, P's enclosing scope and P's symbol.
int symdb_symbol_scope(SymdbTable* scope, SymdbSymbol* symbol, SymdbTable** outScope, SymdbSymbol** outOwner) {
  g_symdbStatus = 0;
  if (outScope) *outScope = nullptr;
  if (outOwner) *outOwner = nullptr;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  SymdbBody* body = sdbBodyOf(symbol);
  if (!body || !(symbol->flags & SYMDB_SYM_SHARED)) return sdbFail(SYMDB_NULL_SYMBOL);
  SymdbTable* child = body->child ? body->child : sdbChildLoad(scope, symbol);
  if (!child) return sdbFail(SYMDB_NULL_SYMBOL);
  if (outScope) *outScope = child->enclosing;
  if (outOwner) *outOwner = child->owner;
  return 0;
}

// Tests the value 4 in the flags word it is given.
int symdb_copies_names(unsigned flags) { return (flags & 4u) ? 1 : 0; }
// 1 when the symbol's body scope is shared.
int symdb_symbol_flag3(const SymdbSymbol* symbol) { return symbol && (symbol->flags & SYMDB_SYM_SHARED) ? 1 : 0; }
// 1 when the symbol is visible.
int symdb_symbol_flag4(const SymdbSymbol* symbol) { return sdbVisible(symbol) ? 1 : 0; }

// A hidden symbol is skipped by every lookup, though tree searches still descend through it.
int symdb_symbol_flag4_clear(SymdbSymbol* symbol) {
  g_symdbStatus = 0;
  if (!symbol) return sdbFail(SYMDB_NULL_SYMBOL);
  symbol->flags &= ~SYMDB_SYM_VISIBLE;
  return 0;
}

// ---- links ----

SymdbTable* symdb_parent_table(SymdbTable* scope) {
  if (!sdbStart(scope)) return nullptr;
  // Only a spec link at the head of the list counts; symdb_join_specbody puts it there.
  return scope->links && scope->links->kind == SYMDB_LINK_SPEC ? scope->links->target : nullptr;
}

SymdbTable* symdb_separate_parent(SymdbTable* scope) {
  if (!sdbStart(scope)) return nullptr;
  // The first separate link wins when several were added.
  for (SymdbLink* l = scope->links; l; l = l->next) {
    if (l->kind == SYMDB_LINK_SEPARATE) return l->target;
  }
  return nullptr;
}

int symdb_join_specbody(SymdbTable* spec, SymdbTable* body) {
  g_symdbStatus = 0;
  if (!spec || !body) return sdbFail(SYMDB_NULL_SCOPE);
  // Prepended, so symdb_parent_table sees the spec link first even after other links exist.
  SymdbLink* link = sdbLinkNew(SYMDB_LINK_SPEC, spec, nullptr, "symdb_join_specbody");
  link->next = body->links;
  body->links = link;
  return 0;
}

int symdb_parent_link_clear(SymdbTable* scope) {
  g_symdbStatus = 0;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  // Removes the head link only when it is a spec link.
  if (scope->links && scope->links->kind == SYMDB_LINK_SPEC) {
    SymdbLink* head = scope->links;
    scope->links = head->next;
    memFree(head, "ls_data_del");
  }
  return 0;
}

int symdb_separate_from(SymdbTable* scope, SymdbSymbol* symbol, const char* parentText, SymdbTable* parent) {
  g_symdbStatus = 0;
  SymdbBody* body = sdbBodyOf(symbol);
  if (!scope || !parentText || !parent || !body) return sdbFail(SYMDB_NULL_SCOPE);
  // The separate-from text is stored once, in the parent's pool; later calls keep the first text.
  if (!body->separateFrom) {
    body->separateFrom = sdbPoolString(parent->pool, parentText);
    if (!body->separateFrom) return sdbFail(SYMDB_NO_MEMORY);
  }
  // The separate link goes on the child scope only when it already exists; each call with a child
  // appends one more.
  if (body->child) {
    sdbLinkAppend(body->child, sdbLinkNew(SYMDB_LINK_SEPARATE, parent, nullptr, "symdb_separate_from"));
  }
  return 0;
}

// Loads the child so the load callback can set the separate-from text, then returns a heap copy
// the caller must free with memFree.
char* symdb_lookup_sep_from_text(SymdbTable* scope, SymdbSymbol* symbol) {
  g_symdbStatus = 0;
  SymdbBody* body = sdbBodyOf(symbol);
  if (!body) return nullptr;
  if (!body->child && scope) sdbChildLoad(scope, symbol);
  return body->separateFrom ? memString(body->separateFrom, "symdb_lookup_sep_from_text") : nullptr;
}

// No load: null while the child scope has not been loaded.
const char* symdb_symbol_sep_text(const SymdbSymbol* symbol) {
  const SymdbBody* body = sdbBodyOf(symbol);
  return body ? body->separateFrom : nullptr;
}

namespace {

// Recurses to the outermost separate parent first, so its link is appended before its children's.
// E.g. for R with parent Q whose parent is P: P gets a with link, then Q a with-child link, and
// the call returns 1; 0 means unitScope has no separate parent.
int sdbWithParentLibs(SymdbTable* scope, SymdbTable* unitScope, int depth) {
  SymdbTable* parent = unitScope ? symdb_separate_parent(unitScope) : nullptr;
  // A chain of parents that loops back (damaged links) ends here.
  if (!scope || !parent || depth >= kSdbMaxDepth) return 0;
  sdbWithParentLibs(scope, parent, depth + 1);
  int kind = symdb_separate_parent(parent) ? SYMDB_LINK_WITH_CHILD : SYMDB_LINK_WITH;
  sdbLinkAppend(scope, sdbLinkNew(kind, parent, nullptr, "symdb_with_parent_libs"));
  // symdb_separate_parent reset the status on each call; the result is still success.
  g_symdbStatus = 0;
  return 1;
}

}  // namespace

int symdb_with_parent_libs(SymdbTable* scope, SymdbTable* unitScope) { return sdbWithParentLibs(scope, unitScope, 0); }

// Looks the unit up in the library, loads its scope and adds a with link to it from scope,
// preceded by links to its parent units. Returns 0 on success or the status set.
int symdb_with_table(SymdbTable* library, SymdbTable* scope, const char* unit, SymdbMatchCB cb,
                     SymdbSymbol** outSymbol, SymdbTable** outScope) {
  g_symdbStatus = 0;
  if (outSymbol) *outSymbol = nullptr;
  if (outScope) *outScope = nullptr;
  if (!library || !scope) return sdbFail(SYMDB_NULL_SCOPE);
  if (!unit) return sdbFail(SYMDB_NULL_NAME);
  SymdbTable* holder = nullptr;
  SymdbSymbol* sym = symdb_2lookup(library, unit, &holder, cb);
  if (!sym) return sdbFail(SYMDB_NOT_FOUND);
  SymdbTable* child = symdb_child_table(holder ? holder : library, sym, 1);
  if (!child) return sdbFail(SYMDB_NOT_FOUND);
  int kind;
  bool shared = symdb_symbol_flag3(sym) != 0;
  if (shared) {
    SymdbBody* body = sdbBodyOf(sym);
    // For a renaming whose own scope was replaced, the parent units of the remembered unit are
    // withed instead, together with the remembered unit itself.
    if (body->savedParent) {
      symdb_with_parent_libs(scope, body->savedParent);
      sdbLinkAppend(scope, sdbLinkNew(SYMDB_LINK_WITH_CHILD, body->savedParent, nullptr, ""));
      kind = SYMDB_LINK_WITH_CHILD;
    } else {
      kind = SYMDB_LINK_WITH;
    }
  } else {
    kind = symdb_with_parent_libs(scope, child) ? SYMDB_LINK_WITH_CHILD : SYMDB_LINK_WITH;
  }
  // The renaming symbol goes on the link only when shared, so step 8 matches the renaming's name
  // instead of the renamed scope's name.
  sdbLinkAppend(scope, sdbLinkNew(kind, child, shared ? sym : nullptr, "symdb_with_table"));
  if (outSymbol) *outSymbol = sym;
  if (outScope) *outScope = child;
  g_symdbStatus = 0;
  return 0;
}

int symdb_use_link(SymdbTable* scope, SymdbTable* package) {
  g_symdbStatus = 0;
  if (!scope || !package) return sdbFail(SYMDB_NULL_SCOPE);
  sdbLinkAppend(scope, sdbLinkNew(SYMDB_LINK_USE, package, nullptr, "symdb_use_link"));
  return 0;
}

int symdb_use_typeop_link(SymdbTable* scope, SymdbTable* opScope, SymdbSymbol* op) {
  g_symdbStatus = 0;
  if (!scope || !opScope) return sdbFail(SYMDB_NULL_SCOPE);
  sdbLinkAppend(scope, sdbLinkNew(SYMDB_LINK_USE_TYPEOP, opScope, op, "symdb_use_typeop_link"));
  return 0;
}

// Resolves a package for a use clause: a lookup from scope, then with and separate links by the
// whole name, then with-child links by last component and parent text, then a lookup from
// fallback. E.g. "P.Q" matches a with-child link to a scope named "Q" whose owner is separate from
// "P".
int symdb_use_table(SymdbTable* scope, SymdbTable* fallback, const char* package, SymdbMatchCB cb,
                    SymdbTable** outScope) {
  g_symdbStatus = 0;
  if (outScope) *outScope = nullptr;
  if (!scope) return sdbFail(SYMDB_NULL_SCOPE);
  if (!package) return sdbFail(SYMDB_NULL_NAME);
  std::string whole = package;
  std::size_t dot = whole.rfind('.');
  std::string prefix = dot == std::string::npos ? std::string() : whole.substr(0, dot);
  std::string last = dot == std::string::npos ? whole : whole.substr(dot + 1);

  auto childOf = [&](SymdbTable* from) -> SymdbTable* {
    SymdbTable* holder = nullptr;
    SymdbSymbol* s = symdb_2lookup(from, package, &holder, cb);
    return s ? symdb_child_table(holder ? holder : from, s, 1) : nullptr;
  };
  SymdbTable* found = childOf(scope);
  for (SymdbLink* l = scope->links; l && !found; l = l->next) {
    if ((l->kind == SYMDB_LINK_WITH || l->kind == SYMDB_LINK_SEPARATE) && sdbSameName(l->target->name, whole.c_str())) {
      found = l->target;
    } else if (l->kind == SYMDB_LINK_WITH_CHILD && sdbSameName(l->target->name, last.c_str())) {
      const char* text = symdb_symbol_sep_text(l->target->owner);
      if (text && !prefix.empty() && strICmp(text, prefix.c_str()) == 0) found = l->target;
    }
  }
  if (!found && fallback) found = childOf(fallback);
  // Failed lookups above left NOT_FOUND; the status is reset so only the final outcome counts.
  g_symdbStatus = 0;
  if (!found) return sdbFail(SYMDB_NOT_FOUND);
  sdbLinkAppend(scope, sdbLinkNew(SYMDB_LINK_USE, found, nullptr, "symdb_use_table"));
  if (outScope) *outScope = found;
  return 0;
}

// ---- lookups ----

SymdbSymbol* symdb_lookup(SymdbTable* scope, const char* name, SymdbTable** outScope) {
  if (outScope) *outScope = nullptr;
  if (!sdbStart(scope, name)) return nullptr;
  std::string first;
  const char* rest = nullptr;
  // The rest points into this copy, which lives until the lookup ends.
  std::string copy = name;
  sdbSplitFirst(copy.c_str(), first, rest);
  return sdbCoreLookup(scope, first.c_str(), rest, outScope, nullptr);
}

SymdbSymbol* symdb_2lookup(SymdbTable* scope, const char* name, SymdbTable** outScope, SymdbMatchCB cb) {
  if (outScope) *outScope = nullptr;
  if (!sdbStart(scope, name)) return nullptr;
  std::string copy = name;
  std::string first = copy;
  const char* rest = nullptr;
  // The operator "'.'" is looked up whole instead of being split at its dot.
  if (copy != "'.'") sdbSplitFirst(copy.c_str(), first, rest);

  // The context of this lookup; an enclosing lookup's context (a lookup
  // running inside a load) comes back when this one ends.
  SdbContextGuard<SdbLookupContext> guard(g_symdbCtx);
  g_symdbCtx.origin = scope;
  SymdbTable* unit = scope;
  while (unit->enclosing && unit->enclosing->enclosing) unit = unit->enclosing;
  const char* unitName = unit->name ? unit->name : "";
  if (const char* text = symdb_symbol_sep_text(unit->owner)) {
    g_symdbCtx.hasSep = true;
    g_symdbCtx.sep = text;
    g_symdbCtx.full = g_symdbCtx.sep + "." + unitName;
  } else {
    g_symdbCtx.full = unitName;
  }
  return sdbCoreLookup(scope, first.c_str(), rest, outScope, cb);
}

// Searches only the scope's own tree, with the whole name as one component.
SymdbSymbol* symdb_lookup_all(SymdbTable* scope, const char* name, SymdbMatchCB cb) {
  if (!sdbStart(scope, name)) return nullptr;
  return sdbTreeFind(scope, name, cb, 0);
}

namespace {

// The separate-from text of a candidate, loading its scope to learn it.
SymdbTable* sdbLoadedChild(SymdbTable* holder, SymdbSymbol* candidate) {
  // Loading the child lets the load callback set the candidate's separate-from text before it is
  // read.
  SymdbBody* body = sdbBodyOf(candidate);
  if (!body) return nullptr;
  return body->child ? body->child : sdbChildLoad(holder, candidate);
}

// 0 when the candidate's separate-from text matches the stored prefix, 1
// when it does not, -1 when both are missing.
int sdbPrefixMatch(SymdbTable* holder, SymdbSymbol* candidate) {
  // Called for its load only; the returned scope is not used here.
  sdbLoadedChild(holder, candidate);
  const char* text = symdb_symbol_sep_text(candidate);
  if (!text && !g_symdbDotted.hasPrefix) return -1;
  if (!text || !g_symdbDotted.hasPrefix) return 1;
  return strICmp(text, g_symdbDotted.prefix.c_str()) == 0 ? 0 : 1;
}

// Rejects plain symbols and candidates whose parent text differs from the prefix. When neither has
// one, only a candidate with a loaded child scope that has no spec link passes; then the caller's
// callback decides.
int sdbDottedFilter(SymdbTable* holder, SymdbSymbol* candidate, int value) {
  if (!sdbBodyOf(candidate)) return 1;
  int match = sdbPrefixMatch(holder, candidate);
  if (match == 1) return 1;
  if (match == -1) {
    SymdbTable* child = sdbBodyOf(candidate)->child;
    if (!child || symdb_parent_table(child)) return 1;
  }
  return g_symdbDotted.cb ? g_symdbDotted.cb(holder, candidate, value) : 0;
}

// The caller's callback rejects first; when neither side has a parent text, the candidate's child
// scope must be loaded and marked complete by symdb_table_chain_mark.
int sdbDottedFilterCb(SymdbTable* holder, SymdbSymbol* candidate, int value) {
  if (g_symdbDotted.cb && g_symdbDotted.cb(holder, candidate, value) == 1) return 1;
  if (!sdbBodyOf(candidate)) return 1;
  int match = sdbPrefixMatch(holder, candidate);
  if (match == 1) return 1;
  if (match == -1) {
    SymdbTable* child = sdbBodyOf(candidate)->child;
    if (!child || !(child->flags & SYMDB_TABLE_COMPLETE)) return 1;
  }
  return 0;
}

// Splits at the last '.', e.g. "P.Q.R" searches the own tree for "R" among candidates separate
// from "P.Q"; a name without a dot needs candidates without a parent text.
SymdbSymbol* sdbDotted(SymdbTable* scope, const char* name, SymdbMatchCB cb, SymdbMatchCB filter) {
  if (!sdbStart(scope, name)) return nullptr;
  SdbContextGuard<SdbDottedContext> guard(g_symdbDotted);
  std::string whole = name;
  std::size_t dot = whole.rfind('.');
  std::string last = whole;
  if (dot != std::string::npos && whole != "'.'") {
    g_symdbDotted.hasPrefix = true;
    g_symdbDotted.prefix = whole.substr(0, dot);
    last = whole.substr(dot + 1);
  }
  g_symdbDotted.cb = cb;
  return symdb_lookup_all(scope, last.c_str(), filter);
}

// Accepts a candidate whose separate-from text equals the stored text, loading its scope to learn
// it; any other answer makes the tree search go on.
int sdbMatchChildTable(SymdbTable* holder, SymdbSymbol* candidate, int) {
  char* text = symdb_lookup_sep_from_text(holder, candidate);
  bool same = text && strICmp(text, g_symdbSelectedText.c_str()) == 0;
  memFree(text, "symdb_CBMatchChildTable");
  return same ? 0 : 1;
}

}  // namespace

SymdbSymbol* symdb_dotted_lookup(SymdbTable* scope, const char* name, SymdbMatchCB cb) {
  return sdbDotted(scope, name, cb, sdbDottedFilter);
}

SymdbSymbol* symdb_dotted_lookup_cb(SymdbTable* scope, const char* name, SymdbMatchCB cb) {
  return sdbDotted(scope, name, cb, sdbDottedFilterCb);
}

// Finds the scope of a child unit named name of unitScope: scope itself, a homograph in scope's
// tree with the right parent text, then separate and with-child links of each scope in the chain
// and its spec, and finally of the library-level scope's separate parents.
SymdbTable* symdb_lookup_selected(SymdbTable* scope, SymdbTable* unitScope, const char* parentText,
                                  const char* name) {
  g_symdbStatus = 0;
  if (!scope || !unitScope) {
    sdbFail(SYMDB_NULL_SCOPE);
    return nullptr;
  }
  if (!name) {
    sdbFail(SYMDB_NULL_NAME);
    return nullptr;
  }
  SymdbTable* unitSpec = symdb_parent_table(unitScope);
  auto isChildOfUnit = [&](SymdbTable* target) {
    SymdbTable* p = symdb_separate_parent(target);
    return p && (p == unitScope || (unitSpec && p == unitSpec));
  };
  auto testLinks = [&](SymdbTable* t) -> SymdbTable* {
    for (SymdbLink* l = t ? t->links : nullptr; l; l = l->next) {
      if (l->kind != SYMDB_LINK_SEPARATE && l->kind != SYMDB_LINK_WITH_CHILD) continue;
      if (!sdbSameName(l->target->name, name)) continue;
      SymdbBody* linkBody = sdbBodyOf(l->symbol);
      // A renaming whose own scope was replaced still counts when its remembered parent is
      // unitScope.
      if (isChildOfUnit(l->target) || (linkBody && linkBody->savedParent == unitScope)) return l->target;
    }
    return nullptr;
  };
  auto testWithSpec = [&](SymdbTable* t) -> SymdbTable* {
    if (SymdbTable* r = testLinks(t)) return r;
    return testLinks(symdb_parent_table(t));
  };

  if (sdbSameName(scope->name, name) && symdb_separate_parent(scope) == unitScope) return scope;
  if (!symdb_separate_parent(scope)) {
    // Saved and restored because the tree search may load scopes that run a nested lookup of this
    // kind.
    std::string saved = std::move(g_symdbSelectedText);
    g_symdbSelectedText = parentText ? parentText : (unitScope->name ? unitScope->name : "");
    SymdbSymbol* s = sdbTreeFind(scope, name, sdbMatchChildTable, 0);
    g_symdbSelectedText = std::move(saved);
    // Rejected candidates left NOT_FOUND; only the returned scope matters here.
    g_symdbStatus = 0;
    if (SymdbBody* body = sdbBodyOf(s); body && body->child) return body->child;
  }
  SymdbTable* libraryLevel = nullptr;
  for (SymdbTable* t = scope; t; t = t->enclosing) {
    if (SymdbTable* r = testWithSpec(t)) return r;
    // Ends as the last scope in the chain whose enclosing scope is the root.
    if (t->enclosing && !t->enclosing->enclosing) libraryLevel = t;
  }
  SymdbTable* p = libraryLevel ? symdb_separate_parent(libraryLevel) : nullptr;
  // Bounded so a looping chain of separate parents ends.
  for (int i = 0; p && i < kSdbMaxDepth; ++i, p = symdb_separate_parent(p)) {
    if (SymdbTable* r = testWithSpec(p)) return r;
  }
  g_symdbStatus = 0;
  return nullptr;
}

}  // namespace ada
