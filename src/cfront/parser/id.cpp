// Identifier lists: rings of name parts and their texts.
#include "cfront/parser/id.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/scan.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/memory/recycler.h"
#include "util/text/str.h"

namespace {

// Debug switches that idInitOnce binds to id:alloc, id:free and id:text. A nonzero value turns on
// the printf trace in part creation, idFree and idText.
int g_alloc = 0;
int g_free = 0;
int g_text = 0;

unsigned long address(const void* p) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)); }

// Parts are recycled: the parser makes and drops them by the million.
Recycler<IdPart>& parts() {
  // Allocated once and never deleted, so parts can be given back at any point in the run.
  static auto* const store = new Recycler<IdPart>;  // lives for the process
  return *store;
}

// `text` is already one of the kept spellings (or null).
IdPart* newKeptPart(const char* text, int kind, int line, int column, CDeclFile* file) {
  // Binds the debug flags before the first trace check below.
  idInitOnce();
  IdPart* part = parts().Take();
  part->text = text;
  part->kind = kind;
  part->line = line;
  part->column = column;
  part->file = file;
  if (g_alloc)
    std::printf("ID Alloc: %lX '%s' l=%d c=%d f=%lx\n", address(part), text ? text : "", line, column,
                address(file));
  return part;
}

IdPart* newPart(const char* text, int kind, int line, int column, CDeclFile* file) {
  // A non-null text is mapped through scanSpelling to a kept spelling that parts can share. A null
  // text stays null, for parts that carry only a kind or only a position.
  return newKeptPart(text ? scanSpelling(text) : nullptr, kind, line, column, file);
}

// An empty part has neither text nor kind, but it may still carry a position, as idAppendPosition
// and idRemoveToken leave it.
bool isEmptyPart(const IdPart* p) { return !p->text && p->kind == 0; }

// What a part shows: its text, or the name of its kind.
const char* shown(const IdPart* p) { return p->text ? p->text : TokenName(p->kind); }

// "*", "[", "]", "(", "~" or "::": no blank follows these.
bool bindsRight(const char* s) {
  // Only the exact tokens count: "*" binds right, but "*=" does not, because s[1] is not the
  // terminator.
  switch (s[0]) {
    case '*':
    case '[':
    case ']':
    case '(':
    case '~':
      return s[1] == '\0';
    case ':':
      return s[1] == ':' && s[2] == '\0';
    default:
      return false;
  }
}

bool isScope(const char* s) { return s[0] == ':' && s[1] == ':' && s[2] == '\0'; }

bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

// Whether one blank separates two neighbouring non-empty parts.
bool blankBetween(const IdPart* a, const IdPart* b) {
  const char* as = shown(a);
  const char* bs = shown(b);
  // Worked case: the parts char, [, 10, ] give "char [10]". A blank follows char, none follows
  // "[", and none comes before "]".
  if (bindsRight(as) || (bs[0] == ']' && bs[1] == '\0')) return false;
  // An identifier directly followed by :: joins it, giving "A::B". Since :: itself binds right, no
  // blank follows it either.
  if (a->kind == CTOK_IDENTIFIER && isScope(bs)) return false;
  // After operator, a following :: keeps a blank. A symbol that is not an identifier and does not
  // start like a name joins it ("operator+"). A word such as new keeps its blank ("operator new").
  if (strCmp(as, "operator") == 0) {
    if (isScope(bs)) return true;
    if (b->kind != CTOK_IDENTIFIER && !isNameStart(bs[0])) return false;
  }
  return true;
}

// Puts a new part between the last and the first part; it becomes the last
// part (appending) or the first part (prepending).
void insertPart(IdPart* part, Id** holder, bool last) {
  // The holder is the last part, so linking the new part right after it puts the new part in first
  // position. Moving the holder onto it makes it the last part instead. A lone part's next points
  // to itself.
  if (*holder) {
    part->next = (*holder)->next;
    (*holder)->next = part;
  } else {
    part->next = part;
    *holder = part;
  }
  if (last) *holder = part;
}

void insertPart(const char* text, int kind, int line, int column, CDeclFile* file, Id** holder, bool last) {
  // A null holder drops the request without allocating a part.
  if (holder) insertPart(newPart(text, kind, line, column, file), holder, last);
}

// The text of the parts from `first` through `last`, with a blank between
// neighbours that need one and no blank doubled; `any` tells whether any
// part was non-empty.
std::string rangeText(const IdPart* first, const IdPart* last, bool& any) {
  std::string text;
  any = false;
  // Walks the ring from first through last, inclusive. The ring has no other end marker, so last
  // must be reachable from first.
  for (const IdPart* p = first;; p = p->next) {
    if (!isEmptyPart(p)) {
      any = true;
      text += shown(p);
      // The next non-empty part up to the last one.
      const IdPart* q = p;
      while (q != last) {
        q = q->next;
        if (!isEmptyPart(q)) break;
      }
      // When q is p, or q is empty, p is the last non-empty part, so no trailing blank is added.
      if (q != p && !isEmptyPart(q) && blankBetween(p, q)) text += ' ';
    }
    if (p == last) break;
  }
  // Collapses each run of blanks to a single blank, in place. out never passes i, so writes never
  // overtake the read position.
  std::string::size_type out = 0;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && out > 0 && text[out - 1] == ' ') continue;
    text[out++] = text[i];
  }
  text.resize(out);
  return text;
}

// The first part, from the first, that has a line (or a file).
const IdPart* firstPlaced(const Id* id, bool byFile) {
  if (!id) return nullptr;
  // Starts at the first part, the holder's next, so the earliest placed part wins. A line of 0, or
  // a null file, counts as no position.
  const IdPart* p = id->next;
  do {
    if (byFile ? p->file != nullptr : p->line != 0) return p;
    p = p->next;
  } while (p != id->next);
  return nullptr;
}

}  // namespace

void idInitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("id", "alloc", DEBUG_TYPE_BOOL, &g_alloc);
  debugFlagLookup("id", "free", DEBUG_TYPE_BOOL, &g_free);
  debugFlagLookup("id", "text", DEBUG_TYPE_BOOL, &g_text);
}

void id_Alloc(const char* text, int kind, int line, int column, CDeclFile* file, Id** holder) {
  insertPart(text, kind, line, column, file, holder, true);
}

void idAppendToken(Id** holder) {
  const int kind = Token();
  const char* text = Literal();  // already a kept spelling
  CDeclFile* file = nullptr;
  int line = 0;
  int column = 0;
  FileLineColumn(&file, &line, &column);
  // newKeptPart is called directly because Literal already gives a kept spelling, so scanSpelling
  // is not needed.
  if (holder) insertPart(newKeptPart(text, kind, line, column, file), holder, true);
}

void idAppendPosition(Id** holder) {
  CDeclFile* file = nullptr;
  int line = 0;
  int column = 0;
  FileLineColumn(&file, &line, &column);
  // The part has no text and kind 0 and only records the current position. idText treats it as
  // empty, but idLine, idColumn and idFile can still find it.
  id_Alloc(nullptr, 0, line, column, file, holder);
}

void idAppendPart(const IdPart* part, Id** holder) {
  // Copies the fields into a fresh part. The text pointer is shared, since kept spellings are
  // never freed or changed.
  if (part && holder)
    insertPart(newKeptPart(part->text, part->kind, part->line, part->column, part->file), holder, true);
}

void idAppendText(const char* text, Id** holder) { id_Alloc(text, CTOK_IDENTIFIER, 0, 0, nullptr, holder); }

void idAppendKind(int kind, Id** holder) { id_Alloc(nullptr, kind, 0, 0, nullptr, holder); }

void idPrepend(const char* text, int kind, int line, int column, CDeclFile* file, Id** holder) {
  insertPart(text, kind, line, column, file, holder, false);
}

void idPrependText(const char* text, Id** holder) { idPrepend(text, CTOK_IDENTIFIER, 0, 0, nullptr, holder); }

void idPrependKind(int kind, Id** holder) { idPrepend(nullptr, kind, 0, 0, nullptr, holder); }

int idLine(const Id* id) {
  const IdPart* p = firstPlaced(id, false);
  return p ? p->line : 0;
}

int idColumn(const Id* id) {
  const IdPart* p = firstPlaced(id, false);
  return p ? p->column : 0;
}

CDeclFile* idFile(const Id* id) {
  const IdPart* p = firstPlaced(id, true);
  return p ? p->file : nullptr;
}

// Appends a copy of each part, in ring order, to a new ring; a null id gives null.
Id* idCopy(const Id* id) {
  Id* copy = nullptr;
  if (!id) return copy;
  const IdPart* p = id->next;
  do {
    idAppendPart(p, &copy);
    p = p->next;
  } while (p != id->next);
  return copy;
}

// Splices two rings in constant time. a's last part is linked to b's first, b's last to a's first,
// and b's last part becomes the holder. Example: a = [x,y] and b = [z] give [x,y,z], held by z.
// Both inputs are taken over by the result.
Id* idJoin(Id* a, Id* b) {
  if (!a) return b;
  if (!b) return a;
  IdPart* firstA = a->next;
  a->next = b->next;
  b->next = firstA;
  return b;
}

char* idText(const Id* id) {
  if (!id) return nullptr;
  const IdPart* first = id->next;
  bool any = false;
  const std::string text = rangeText(first, id, any);
  // When every part is empty the result is null rather than an empty string, so callers can tell
  // that a name has no text.
  if (!any) return nullptr;
  char* result = memString(text.c_str(), "idText");
  if (g_text)
    std::printf("ID Text:  %lX '%s' [%d,%d]\n", address(first), result, first->line, first->column);
  return result;
}

std::string idTailText(const Id* id, const IdPart* from) {
  if (!id || !from) return {};
  bool any = false;
  return rangeText(from, id, any);
}

// Compares the rendered texts, so Ids built from different parts that render alike compare equal.
// Both texts are freed before returning.
int idCompare(const Id* a, const Id* b) {
  char* ta = idText(a);
  char* tb = idText(b);
  const int result = strCmp(ta, tb);
  memFree(ta, "idCompare");
  memFree(tb, "idCompare");
  return result;
}

// True for a null holder, or for a ring of one part that is empty.
int idIsEmpty(const Id* id) { return !id || (id->next == id && isEmptyPart(id)); }

void idRemove(IdPart* part) {
  if (!part) return;
  part->text = nullptr;
  part->kind = 0;
  part->line = 0;
}

// Matching parts are emptied in place rather than unlinked, so the ring and any pointers into it
// stay valid and positions remain. Returns how many parts were emptied.
int idRemoveToken(Id* id, int kind) {
  if (!id) return 0;
  int count = 0;
  IdPart* p = id->next;
  do {
    if (p->kind == kind) {
      p->text = nullptr;
      p->kind = 0;
      ++count;
    }
    p = p->next;
  } while (p != id->next);
  return count;
}

void id_Free(Id* id) {
  if (!id) return;
  IdPart* p = id->next;
  // Cutting the ring turns it into a list that ends at the old holder, so the loop stops after
  // giving back that last part.
  id->next = nullptr;  // break the ring
  while (p) {
    IdPart* next = p->next;
    parts().Give(p);
    p = next;
  }
}

void idFree(Id** holder) {
  if (!holder || !*holder) return;
  if (g_free)
    std::printf("ID Free:  %lX '%s' [%d,%d]\n", address(*holder), (*holder)->text ? (*holder)->text : "",
                (*holder)->line, (*holder)->column);
  id_Free(*holder);
  *holder = nullptr;
}
