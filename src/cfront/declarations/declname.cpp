// Unique parts, normalised type texts, long names and qualified identifiers.
#include "cfront/declarations/declname.h"

#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declref.h"
#include "cfront/parser/scan.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// A colon counts as a word character, so a qualified name such as "A::B" is scanned as one word
// and looked up whole.
bool isWordStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_' || c == ':';
}
bool isWordChar(char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. An empty `from` returns at once, because it would otherwise match at every
// position. Example: "a* *b" with "* " → "*" gives "a**b".
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The type marks of a normalised type text.
enum Mark { M_INT, M_BOOL, M_CHAR, M_LONG, M_VOID, M_FLOAT, M_SHORT, M_DOUBLE, M_SIGNED, M_UNSIGNED,
            M_CONST, M_VOLATILE, M_COUNT };
// Indexed by Mark, so the order of the words must match the order of the enumerators.
const char* const kMarkWords[M_COUNT] = {"int",   "bool",  "char",   "long",   "void",     "float",
                                         "short", "double", "signed", "unsigned", "const", "volatile"};

// Returns the Mark index of a built-in type word or qualifier, or -1 for any other word. Example:
// "unsigned" gives M_UNSIGNED, while "Foo" and "register" give -1.
int markOf(const std::string& word) {
  for (int m = 0; m < M_COUNT; ++m)
    if (word == kMarkWords[m]) return m;
  return -1;
}

// The part of a text from its first "*", "&", "[" or "(" on.
size_t declaratorStart(const std::string& s) {
  // With no declarator character the whole text counts as the specifier part, and the result is
  // the text's length.
  const size_t p = s.find_first_of("*&[(");
  return p == std::string::npos ? s.size() : p;
}

// A part without text, such as a keyword token, falls back to the name of its token kind.
std::string textOf(const IdPart* p) {
  if (p->text) return p->text;
  return TokenName(p->kind);
}

}  // namespace

// Matches "static" only as a whole blank-separated word: at the start followed by a blank or the
// end, between blanks, or at the end after a blank. "static int" and "int static" give 1; "statics
// int" gives 0.
int decl_typeIsStatic(const char* typeText) {
  if (!typeText) return 0;
  const std::string t = typeText;
  if (t.rfind("static", 0) == 0 && (t.size() == 6 || t[6] == ' ')) return 1;
  if (contains(t, " static ")) return 1;
  return t.size() >= 7 && t.compare(t.size() - 7, 7, " static") == 0;
}

// ---------------------------------------------------------------------------
// Type texts

char* decl_extnameTypeExpand(const char* typeText, CDeclEntity* scope, DeclVisited* visited) {
  // A null text gives an empty heap text rather than null, so the caller can always free the
  // result.
  if (!typeText) return memString("", "decl_extnameTypeExpand");
  // The top-level call uses its own set. Recursive calls share it, so each typedef is expanded at
  // most once per top-level call, and a typedef that leads back to itself ends.
  DeclVisited own;
  if (!visited) visited = &own;
  const std::string text = typeText;
  const size_t stop = declaratorStart(text);
  std::string out;
  size_t i = 0;
  // Only the specifier part is rewritten. Non-word characters are copied as they are, and the
  // declarator part is appended unchanged after the loop.
  while (i < stop) {
    if (!isWordStart(text[i])) {
      out += text[i++];
      continue;
    }
    size_t j = i + 1;
    while (j < stop && isWordChar(text[j])) ++j;
    const std::string word = text.substr(i, j - i);
    i = j;
    if (markOf(word) >= 0) {
      out += word;
      continue;
    }
    // The word is first resolved as a qualified type from the scope. If that fails and the scope
    // has a name, "scope::word" is tried as a full type name.
    CDeclEntity* e = decl_entityLookup_FullnameType(word.c_str(), scope, 0, 0, 0, nullptr);
    if (!e && scope && scope->name && *scope->name) {
      const std::string qualified = std::string(scope->name) + "::" + word;
      e = declmodel::decl_typeLookupFull(qualified.c_str());
    }
    if (!e) {
      out += word;
    } else if (decl_kindIsTypedefLike(e->kind) && e->typeText && !visited->count(e)) {
      visited->insert(e);
      char* expanded = decl_extnameTypeExpand(e->typeText, nullptr, visited);
      out += expanded;
      memFree(expanded, "decl_extnameTypeExpand");
    } else {
      // A class or other type entity is written as its long name when it has one, else as its
      // name; the word itself is the last fallback.
      out += decl_longnameOrName(e) ? decl_longnameOrName(e) : word.c_str();
    }
  }
  out += text.substr(stop);
  // A blank after a star is dropped, so "int * p" becomes "int *p" and "char * const" becomes
  // "char *const".
  replaceAll(out, "* ", "*");
  return memString(out.c_str(), "decl_extnameTypeExpand");
}

// Builds a canonical type text: the non-built-in words in their order, then const and volatile,
// then the sign, then one base type word, then the declarator characters. Different spellings of
// the same type therefore give the same text.
std::string decl_typeNormal(const char* typeText, CDeclEntity* scope) {
  if (!typeText) return "";
  char* expandedText = decl_extnameTypeExpand(typeText, scope, nullptr);
  const std::string text = expandedText;
  memFree(expandedText, "decl_extnameType");

  // This is checked over the whole text. const and volatile are kept only when there is
  // indirection, so "const int" and "int" both normalise to "int", while "const char*" keeps its
  // const.
  const bool indirection = text.find_first_of("*&[") != std::string::npos;
  const size_t stop = declaratorStart(text);
  bool mark[M_COUNT] = {};
  std::vector<std::string> others;
  size_t i = 0;
  while (i < stop) {
    if (!isWordStart(text[i])) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < stop && isWordChar(text[j])) ++j;
    const std::string word = text.substr(i, j - i);
    i = j;
    const int m = markOf(word);
    if (m == M_CONST || m == M_VOLATILE) {
      if (indirection) mark[m] = true;
    } else if (m >= 0) {
      mark[m] = true;
    } else if (word != "register") {
      others.push_back(word);
    }
  }
  // With no base type word, int is implied. Example: "unsigned" becomes "unsigned int" here and is
  // then reduced to "unsigned" below.
  if (others.empty() && !mark[M_INT] && !mark[M_BOOL] && !mark[M_CHAR] && !mark[M_LONG] && !mark[M_VOID] &&
      !mark[M_FLOAT] && !mark[M_SHORT] && !mark[M_DOUBLE])
    mark[M_INT] = true;

  // Reduce the marks: the first rule that applies.
  auto clearAll = [&](std::initializer_list<int> keep) {
    for (int m : {M_INT, M_BOOL, M_CHAR, M_LONG, M_VOID, M_FLOAT, M_SHORT, M_DOUBLE, M_SIGNED, M_UNSIGNED}) {
      bool kept = false;
      for (int k : keep) kept = kept || k == m;
      if (!kept) mark[m] = false;
    }
  };
  // char takes precedence over the other base types, and its sign is kept, so "unsigned char"
  // stays "unsigned char".
  if (mark[M_CHAR]) {
    for (int m : {M_BOOL, M_DOUBLE, M_FLOAT, M_INT, M_LONG, M_SHORT, M_VOID}) mark[m] = false;
  } else if (mark[M_INT]) {
    // int is implied by long, short and unsigned, and signed int is plain int. Example: "long
    // unsigned int" becomes "unsigned long", and "signed int" becomes "int".
    if (mark[M_LONG] || mark[M_SHORT] || mark[M_UNSIGNED]) mark[M_INT] = false;
    for (int m : {M_BOOL, M_CHAR, M_DOUBLE, M_FLOAT, M_SIGNED, M_VOID}) mark[m] = false;
  } else if (mark[M_BOOL]) {
    clearAll({M_BOOL});
  } else if (mark[M_FLOAT]) {
    clearAll({M_FLOAT});
  } else if (mark[M_DOUBLE]) {
    // double keeps long, which gives "long double". The sign marks are cleared.
    clearAll({M_DOUBLE, M_LONG});
  } else if (mark[M_VOID]) {
    clearAll({M_VOID});
  }

  std::vector<std::string> words = others;
  if (mark[M_CONST]) words.push_back("const");
  if (mark[M_VOLATILE]) words.push_back("volatile");
  // When both sign words were written, unsigned wins.
  if (mark[M_UNSIGNED])
    words.push_back("unsigned");
  else if (mark[M_SIGNED])
    words.push_back("signed");
  // Exactly one base word is emitted, chosen in this order; long and double together give "long
  // double".
  if (mark[M_INT])
    words.push_back("int");
  else if (mark[M_BOOL])
    words.push_back("bool");
  else if (mark[M_CHAR])
    words.push_back("char");
  else if (mark[M_LONG] && mark[M_DOUBLE])
    words.push_back("long double");
  else if (mark[M_LONG])
    words.push_back("long");
  else if (mark[M_VOID])
    words.push_back("void");
  else if (mark[M_FLOAT])
    words.push_back("float");
  else if (mark[M_SHORT])
    words.push_back("short");
  else if (mark[M_DOUBLE])
    words.push_back("double");
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }

  // The declarator characters.
  bool firstBracket = true;
  for (size_t k = stop; k < text.size();) {
    const char c = text[k];
    // Everything from '=' on is dropped, so a default argument does not enter the signature.
    if (c == '=') break;
    if (c == '[' && firstBracket) {
      firstBracket = false;
      const size_t close = text.find(']', k);
      out += '*';
      k = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    // A const or volatile after the last '*', '&' or '[' ends the text, so "char*const" gives
    // "char*", while "char*const*" keeps the const.
    if (text.compare(k, 5, "const") == 0 || text.compare(k, 8, "volatile") == 0) {
      if (text.find_first_of("*&[", k) == std::string::npos) break;
    }
    out += c;
    ++k;
  }
  // Blanks next to parentheses are removed, so "( *f ) ( int )"-style spellings compare equal.
  replaceAll(out, "( ", "(");
  replaceAll(out, " (", "(");
  replaceAll(out, ") ", ")");
  return out;
}

// The returned pointer points into one static buffer. The next call overwrites it, so a caller
// must copy the text before calling again.
const char* decl_extnameType(const char* typeText, CDeclEntity* scope) {
  static std::string buffer;
  buffer = decl_typeNormal(typeText, scope);
  return buffer.c_str();
}

// ---------------------------------------------------------------------------
// Unique parts

char* decl_extname(const char* name, int kind, CDeclFile* file, const char* parameterText, CDeclEntity* scope,
                   unsigned flags, const char* typeText) {
  // An unnamed entity or a local variable is numbered within its named scope, or within the file
  // entity when the scope has no name. The scope's counter is incremented each time. Example:
  // scope "f" with unique part "(int)" and counter 2 gives "f(int)@2".
  if (!name || !*name || kind == DECL_LOCAL_VARIABLE) {
    CDeclEntity* base = scope && scope->name && *scope->name ? scope : (file ? file->fileEntity : nullptr);
    if (!base) return nullptr;
    std::string unique = base->name ? base->name : "";
    if (base->uniquePart) unique += base->uniquePart;
    unique += '@';
    unique += std::to_string(base->unnamedCounter++);
    return memString(unique.c_str(), "decl_extname");
  }
  // Without a parameter text the entity is not a function. Its unique part is "#" inside an
  // unnamed namespace, and null otherwise.
  if (!parameterText) return (flags & DFLAG_UNNAMED_NAMESPACE) ? memString("#", "decl_extname") : nullptr;
  // Overloading signatures are built only for C++ files, and not when DFLAG_NO_SIGNATURE is set.
  if (!file || !file->isCpp || (flags & DFLAG_NO_SIGNATURE)) return nullptr;

  std::string unique = (flags & DFLAG_UNNAMED_NAMESPACE) ? "#(" : "(";
  const std::string params = parameterText;
  // Each parameter runs from its start to the first ';', ',' or '='. A default value is skipped by
  // jumping to the next comma. Example: "int,char*" gives "(int,char*)".
  size_t i = 0;
  while (i < params.size()) {
    if (params[i] == ',') {
      unique += ',';
      ++i;
      continue;
    }
    size_t end = params.find_first_of(";,=", i + 1);
    if (end == std::string::npos) end = params.size();
    unique += decl_typeNormal(params.substr(i, end - i).c_str(), scope);
    i = params.find(',', end);
    if (i == std::string::npos) i = params.size();
  }
  unique += ')';
  // A const member function gets "const" after the list, for example "(int)const", so it differs
  // from its non-const overload.
  if (flags & DFLAG_CONST) unique += "const";
  // A static function at file scope gets "@" and the file's long name, which keeps same-named
  // static functions of different files apart.
  if (kind == DECL_FUNCTION && decl_typeIsStatic(typeText) && scope && scope->kind == DECL_FILE &&
      scope->longname)
    unique += std::string("@") + scope->longname;
  // "(void)" and "()" compare equal, and "struct S*" and "S*" compare equal.
  replaceAll(unique, "(void)", "()");
  replaceAll(unique, "class ", "");
  replaceAll(unique, "struct ", "");
  replaceAll(unique, "union ", "");
  return memString(unique.c_str(), "decl_extname");
}

// ---------------------------------------------------------------------------
// Long names

char* decl_longname(const CDeclEntity* e) {
  // Only members, and entities whose parent is a namespace, get a long name; any other entity gets
  // null.
  if (!e || !e->name || !e->parent) return nullptr;
  if (!(e->flags & DFLAG_MEMBER) && e->parent->kind != DECL_NAMESPACE) return nullptr;
  // An enumerator is qualified by the enum's parent, not by the enum itself. Example: enumerator E
  // of enum Color in namespace N gives "N::E".
  const CDeclEntity* q = e->kind == DECL_ENUMERATOR ? e->parent->parent : e->parent;
  if (!q) return nullptr;
  std::string text = std::string(q->name ? q->name : "") + "::" + e->name;
  // Climbs while each level is a member or sits in a namespace, and stops at a parent without a
  // name. At most 256 steps are taken, so a parent cycle ends. Example: f, a member of B, which is
  // a member of A in namespace N, gives "N::A::B::f".
  for (int steps = 0; steps < 256; ++steps) {
    const CDeclEntity* up = q->parent;
    if (!up || !up->name) break;
    if (!(q->flags & DFLAG_MEMBER) && up->kind != DECL_NAMESPACE) break;
    text = std::string(up->name) + "::" + text;
    q = up;
  }
  return memString(text.c_str(), "decl_longname");
}

// Takes ownership of `text`, which is freed when there is no entity. Any previous long name is
// freed first.
void decl_entitySetLongname(CDeclEntity* e, char* text) {
  if (!e) {
    memFree(text, "decl_entitySetLongname");
    return;
  }
  memFree(e->longname, "decl_entitySetLongname");
  e->longname = text;
}

// The long name is computed once and cached in the entity, which keeps owning it; the caller must
// not free the result.
const char* decl_longnameOrName(CDeclEntity* e) {
  if (!e) return nullptr;
  if (!e->longname) e->longname = decl_longname(e);
  return e->longname ? e->longname : e->name;
}

// ---------------------------------------------------------------------------
// Qualified identifiers

void decl_idDecode(Id* id, CDeclEntity* scope, char** nameOut, CDeclEntity** qualifierOut, int* lineOut,
                   int* columnOut, CDeclFile** fileOut, int* globalOut) {
  // Every output is reset first, so each early return still leaves defined values.
  if (nameOut) *nameOut = nullptr;
  if (qualifierOut) *qualifierOut = nullptr;
  if (lineOut) *lineOut = 0;
  if (columnOut) *columnOut = 0;
  if (fileOut) *fileOut = nullptr;
  if (globalOut) *globalOut = 0;
  if (idIsEmpty(id)) {
    id_Free(id);
    return;
  }
  // The name is global only for a single leading "::": "::f" gives 1, while "::A::f" gives 0.
  const std::string whole = idTailText(id, id->next);
  const bool global = whole.rfind("::", 0) == 0 && whole.find("::", 2) == std::string::npos;
  if (globalOut) *globalOut = global ? 1 : 0;

  CDeclEntity* from = declmodel::decl_currentScope();
  CDeclEntity* lookupScope = scope ? scope : from;
  CDeclEntity* qualifier = nullptr;
  bool globalFirst = false;
  // The parts form a circular list in which `id` is the last part and id->next the first, so `p ==
  // id` means the last part.
  IdPart* p = id->next;
  const IdPart* first = p;
  // A leading "::" makes the lookup of the first qualifier global-only.
  if (p->kind == CTOK_COLONCOLON) {
    globalFirst = true;
    p = p == id ? nullptr : p->next;
  }
  std::string name;
  bool built = false;
  while (p) {
    // An operator takes the rest of the id as its name. For a conversion operator, the type name
    // is replaced by its long name after any leading "const " and "virtual ". Example: "operator
    // const Foo*", with Foo in N, gives "operator const N::Foo*".
    if (p->kind == CTOK_OPERATOR) {
      name = idTailText(id, p);
      if (name.rfind("operator ", 0) == 0) {
        std::string rest = name.substr(9);
        std::string rebuilt = "operator ";
        // Strips the leading words repeatedly and in any order, so "virtual const " is handled as
        // well as "const virtual ".
        for (bool again = true; again;) {
          again = false;
          for (const char* w : {"const ", "virtual "}) {
            if (rest.rfind(w, 0) == 0) {
              rebuilt += w;
              rest = rest.substr(strLen(w));
              again = true;
            }
          }
        }
        // The type name ends at the first '*', '&' or blank. The remainder loses one leading
        // blank, and a blank is put back only when the remainder started with one.
        const size_t end = rest.find_first_of("*& ");
        const std::string typeName = rest.substr(0, end);
        CDeclEntity* t = decl_entityLookup_FullnameType(typeName.c_str(), lookupScope, 0, 0, 0, nullptr);
        rebuilt += t && decl_longnameOrName(t) ? decl_longnameOrName(t) : typeName;
        if (end != std::string::npos) {
          std::string more = rest.substr(end);
          if (more[0] == ' ') more = more.substr(1);
          if (!more.empty()) rebuilt += (rest[end] == ' ' ? " " : "") + more;
        }
        name = rebuilt;
      }
      built = true;
      break;
    }
    // An identifier that is not the last part and is followed by a "::" that is not the last part
    // is a qualifier.
    if (p->kind == CTOK_IDENTIFIER && p != id && p->next->kind == CTOK_COLONCOLON && p->next != id) {
      IdPart* after = p->next->next;
      const std::string text = textOf(p);
      const int globalHere = globalFirst && !qualifier;
      CDeclEntity* cls = decl_classLookup(text.c_str(), lookupScope, qualifier, globalHere, 0);
      CDeclEntity* found = cls;
      // When the class has no member named by the next part (constructors counted), a namespace of
      // the same name is tried instead. A namespace is also tried when no class was found.
      const bool preferNamespace =
          cls && after->kind == CTOK_IDENTIFIER &&
          !decl_memberLookup(textOf(after).c_str(), 0, nullptr, cls, 1, nullptr);
      if (preferNamespace || !cls) {
        CDeclEntity* ns = decl_namespaceLookup(text.c_str(), lookupScope, qualifier, globalHere);
        if (ns) found = ns;
      }
      // An unresolved qualifier becomes a new unknown class under the previous qualifier, the
      // lookup scope or the top file's entity, so the parts after it still have a qualifier.
      if (!found) {
        CDeclEntity* home = qualifier ? qualifier : (lookupScope ? lookupScope : nullptr);
        if (!home && decl_fileTop()) home = decl_fileTop()->fileEntity;
        found = decl_entityAlloc(DECL_CLASS, DFLAG_UNKNOWN | DFLAG_UNRESOLVED, home, nullptr,
                                 memString(text.c_str(), "decl_idDecode"), nullptr,
                                 p->file ? p->file : decl_fileTop(), nullptr);
      }
      // Each qualifier gets a Name reference from the current scope, at the qualifier's own
      // position.
      if (found) decl_refAlloc(DREF_NAME, from, found, p->line, p->column, p->file ? p->file : decl_fileTop(), 0);
      qualifier = found;
      p = after;
      continue;
    }
    // Parts without kind and text are skipped. At the last part the loop ends with no name part.
    if (p->kind == 0 && !p->text) {
      if (p == id) {
        p = nullptr;
        break;
      }
      p = p->next;
      continue;
    }
    // Any other part ends the qualifier scan, and the rest of the id is the name.
    break;
  }
  // The position comes from the name part, or from the first part when there is none. The id's own
  // position is used when that part has no line.
  const IdPart* at = p ? p : first;
  if (!built && p) name = p == id->next ? whole : idTailText(id, p);
  if (nameOut) *nameOut = name.empty() ? nullptr : memString(name.c_str(), "decl_idDecode");
  if (qualifierOut) *qualifierOut = qualifier;
  if (lineOut) *lineOut = at->line ? at->line : idLine(id);
  if (columnOut) *columnOut = at->line ? at->column : idColumn(id);
  if (fileOut) *fileOut = at->file ? at->file : idFile(id);
  // The id is freed on every path, so the caller must not use it afterwards.
  id_Free(id);
}
