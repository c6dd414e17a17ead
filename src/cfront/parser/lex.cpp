// C/C++ lexer: keywords by language, compiler keywords and dropped words,
// serial numbers and the metric events of the tokens that pass.
#include "cfront/parser/lex.h"

#include <cstdio>
#include <cstring>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/preprocessor/lexsource.h"
#include "cfront/parser/met.h"
#include "cfront/parser/scan.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// One token as it comes from the source or from the one-token buffer; text points into the source
// and is not owned.
struct RawToken {
  int kind = 0;
  const char* text = nullptr;
  int length = 0;
  int line = 0;
  int column = 0;
  CDeclFile* file = nullptr;
};

// A word of the compiler definition's Ignore key and its forms.
struct IgnoreEntry {
  char* text;
  int length;
  // lexCompilerIgnore sets these forms. plain makes the word vanish alone, paren makes it vanish
  // with a following ( ... ) group, and bracket with a following [ ... ] group. One word may have
  // several forms.
  int plain;
  int paren;
  int bracket;
  IgnoreEntry* next;
};

// A word of the Type key.
struct TypeEntry {
  char* text;
  int length;
  TypeEntry* next;
};

// Extension switches, set by lexCompilerExtension and lexCompilerInterrupt. interrupt is indexed
// by interrupt code, and slots 0 and 11 are never set.
struct Switches {
  bool at = false, underAt = false, atbit = false, atSign = false, casm = false, typeOf = false;
  bool interrupt[13] = {};
};

int g_trace = 0;
bool g_cplusplus = false;
Switches g_sw;
IgnoreEntry* g_ignores = nullptr;
TypeEntry* g_types = nullptr;
// One token of lookahead: applyIgnore reads the token after an ignorable word and leaves it here,
// and rawNext returns it first.
bool g_bufferFull = false;
RawToken g_buffer;
// Counts the tokens lexToken passed on since the last reset; each gets the next number in its
// record.
unsigned long g_serial = 0;

bool same(const RawToken& t, const char* word) {
  const int n = static_cast<int>(std::strlen(word));
  return t.text && t.length == n && std::memcmp(t.text, word, static_cast<size_t>(n)) == 0;
}

RawToken rawNext() {
  if (g_bufferFull) {
    g_bufferFull = false;
    return g_buffer;
  }
  RawToken t;
  t.kind = lexSourceNextToken(&t.line, &t.column, &t.text, &t.length, &t.file);
  if (!t.text) t.length = 0;
  return t;
}

// Reads raw tokens after an opener up to its matching closer or the end.
void skipBalanced(int open, int close) {
  int depth = 1;
  while (depth > 0) {
    const RawToken t = rawNext();
    if (t.kind == CTOK_EOF) break;
    if (t.kind == open) ++depth;
    if (t.kind == close) --depth;
  }
}

// --- Keywords --------------------------------------------------------------

struct Keyword {
  const char* text;
  int kind;
  bool cplusplusOnly;
};

// Searched only through ByLength. The cplusplusOnly words are identifiers unless
// lexSetCplusplus(1) was called.
const Keyword kKeywords[] = {
    {"do", CTOK_DO, false},
    {"if", CTOK_IF, false},
    {"asm", CTOK_ASM, false},
    {"for", CTOK_FOR, false},
    {"int", CTOK_INT, false},
    {"new", CTOK_NEW, true},
    {"try", CTOK_TRY, true},
    {"auto", CTOK_AUTO, false},
    {"case", CTOK_CASE, false},
    {"char", CTOK_CHAR, false},
    {"else", CTOK_ELSE, false},
    {"enum", CTOK_ENUM, false},
    {"goto", CTOK_GOTO, false},
    {"long", CTOK_LONG, false},
    {"void", CTOK_VOID, false},
    {"bool", CTOK_BOOL, true},
    {"this", CTOK_THIS, true},
    {"true", CTOK_TRUE, true},
    {"break", CTOK_BREAK, false},
    {"const", CTOK_CONST, false},
    {"float", CTOK_FLOAT, false},
    {"short", CTOK_SHORT, false},
    {"union", CTOK_UNION, false},
    {"while", CTOK_WHILE, false},
    {"catch", CTOK_CATCH, true},
    {"class", CTOK_CLASS, true},
    {"false", CTOK_FALSE, true},
    {"throw", CTOK_THROW, true},
    {"using", CTOK_USING, true},
    {"double", CTOK_DOUBLE, false},
    {"export", CTOK_EXPORT, false},
    {"extern", CTOK_EXTERN, false},
    {"return", CTOK_RETURN, false},
    {"signed", CTOK_SIGNED, false},
    {"sizeof", CTOK_SIZEOF, false},
    {"static", CTOK_STATIC, false},
    {"struct", CTOK_STRUCT, false},
    {"switch", CTOK_SWITCH, false},
    {"delete", CTOK_DELETE, true},
    {"friend", CTOK_FRIEND, true},
    {"inline", CTOK_INLINE, true},
    {"public", CTOK_PUBLIC, true},
    {"typeid", CTOK_TYPEID, true},
    {"default", CTOK_DEFAULT, false},
    {"typedef", CTOK_TYPEDEF, false},
    {"mutable", CTOK_MUTABLE, true},
    {"private", CTOK_PRIVATE, true},
    {"wchar_t", CTOK_WCHAR_T, true},
    {"virtual", CTOK_VIRTUAL, true},
    {"continue", CTOK_CONTINUE, false},
    {"register", CTOK_REGISTER, false},
    {"unsigned", CTOK_UNSIGNED, false},
    {"volatile", CTOK_VOLATILE, false},
    {"explicit", CTOK_EXPLICIT, true},
    {"operator", CTOK_OPERATOR, true},
    {"template", CTOK_TEMPLATE, true},
    {"typename", CTOK_TYPENAME, true},
    {"namespace", CTOK_NAMESPACE, true},
    {"protected", CTOK_PROTECTED, true},
    {"const_cast", CTOK_CONST_CAST, true},
    {"static_cast", CTOK_STATIC_CAST, true},
    {"dynamic_cast", CTOK_DYNAMIC_CAST, true},
    {"reinterpret_cast", CTOK_REINTERPRET_CAST, true},
};

// The keywords grouped by length, so a lookup compares only words of the
// token's length.
constexpr int kMaxKeyword = 16;
// Built on the first lookup. words[n] lists the keywords of n characters in table order. The
// longest keyword, reinterpret_cast, has 16 characters, which sets kMaxKeyword.
struct ByLength {
  const Keyword* words[kMaxKeyword + 1][16] = {};
  int count[kMaxKeyword + 1] = {};
  ByLength() {
    for (const Keyword& k : kKeywords) {
      const int n = static_cast<int>(std::strlen(k.text));
      words[n][count[n]++] = &k;
    }
  }
};

int keywordKind(const RawToken& t) {
  static const ByLength byLength;
  if (t.length >= 2 && t.length <= kMaxKeyword) {
    for (int i = 0; i < byLength.count[t.length]; ++i) {
      const Keyword* k = byLength.words[t.length][i];
      // The first character serves as a cheap filter before memcmp. No two rows share a spelling,
      // so a C++-only match outside C++ ends the search, and the word goes on to the asm and Type
      // checks.
      if (k->text[0] == t.text[0] && std::memcmp(k->text, t.text, static_cast<size_t>(t.length)) == 0) {
        if (!k->cplusplusOnly || g_cplusplus) return k->kind;
        break;
      }
    }
  }
  // The underscore spellings of asm are keywords in both languages.
  if (t.text[0] == '_' && (same(t, "_asm") || same(t, "__asm") || same(t, "__asm__"))) return CTOK_ASM;
  // The Type key's words are checked next. A keyword always wins over a Type word with the same
  // spelling.
  for (const TypeEntry* e = g_types; e; e = e->next)
    if (e->length == t.length && std::memcmp(e->text, t.text, static_cast<size_t>(t.length)) == 0)
      return CTOK_EXTENSION_TYPE;
  return CTOK_IDENTIFIER;
}

// --- Compiler keywords -----------------------------------------------------

bool interruptWord(const RawToken& t) {
  // on[i] is switched on by interrupt code i, and some spellings are shared: codes 4 and 9 both
  // enable __interrupt.
  const bool* on = g_sw.interrupt;
  return ((on[1] || on[2]) && same(t, "interrupt")) || (on[3] && same(t, "_interrupt")) ||
         ((on[4] || on[9]) && same(t, "__interrupt")) ||
         (on[5] && (same(t, "__interrupt_brk") || same(t, "__rtos_interrupt"))) ||
         (on[6] && (same(t, "_IH") || same(t, "_SWI"))) || (on[7] && same(t, "__regbank_interrupt")) ||
         (on[8] && same(t, "__irq")) || (on[10] && same(t, "__ctl_interrupt")) ||
         (on[12] && same(t, "__interrupt__"));
}

// May replace the token (an address placement after '@' disappears and the
// token that ends it takes its place).
int compilerKeyword(RawToken& t) {
  if (!t.text || t.length == 0) return t.kind;
  // Each switch turns one exact, case-sensitive spelling into its token kind.
  if (g_sw.at && same(t, "at")) return CTOK_PLACEMENT;
  if (g_sw.underAt && same(t, "_at")) return CTOK_PLACEMENT;
  if (g_sw.atbit && same(t, "_atbit")) return CTOK_PLACEMENT;
  if (g_sw.casm && same(t, "_ASM")) return CTOK_ASM_FUNCTION;
  if (g_sw.casm && same(t, "_CASM")) return CTOK_CASM;
  // With @ placement on, the tokens after @ are read. A string literal makes the @ vanish.
  // Otherwise tokens are skipped until one that starts with =, ;, { or , and that token replaces
  // t. Example: x @ 0x100; comes out as x ;.
  if (g_sw.atSign && t.text[0] == '@') {
    RawToken next = rawNext();
    if (next.kind == CTOK_STRING_LITERAL) return CTOK_IGNORED;
    while (next.text && next.length > 0 && !std::strchr("=;{,", next.text[0])) next = rawNext();
    t = next;
    return t.kind;
  }
  if (interruptWord(t)) return CTOK_INTERRUPT;
  if (g_sw.typeOf && same(t, "__typeof__")) return CTOK_TYPEOF;
  return t.kind;
}

IgnoreEntry* findIgnore(const char* text, int length) {
  for (IgnoreEntry* e = g_ignores; e; e = e->next)
    if (e->length == length && std::memcmp(e->text, text, static_cast<size_t>(length)) == 0) return e;
  return nullptr;
}

// The Ignore forms of a word: it may vanish alone or with the group after it.
int applyIgnore(const RawToken& t, int kind) {
  if (!t.text || t.length == 0) return kind;
  // Every ignorable word costs one token of lookahead. The next token stays buffered unless a
  // group form consumes it.
  const IgnoreEntry* e = findIgnore(t.text, t.length);
  if (!e) return kind;
  g_buffer = rawNext();
  g_bufferFull = true;
  // Example with the paren form set for __attr: __attr (x) vanishes along with its group, and the
  // buffer is emptied because the ( was consumed.
  if (e->paren && g_buffer.kind == CTOK_LPAREN) {
    g_bufferFull = false;
    skipBalanced(CTOK_LPAREN, CTOK_RPAREN);
    kind = CTOK_IGNORED;
  }
  // The bracket form is tried only while the lookahead is still buffered, so one word swallows
  // either a (...) group or a [...] group, never both. When no group was taken, the plain form
  // decides whether the word alone vanishes.
  if (e->bracket && g_bufferFull && g_buffer.kind == CTOK_LBRACKET) {
    g_bufferFull = false;
    skipBalanced(CTOK_LBRACKET, CTOK_RBRACKET);
    kind = CTOK_IGNORED;
  } else if (e->plain) {
    kind = CTOK_IGNORED;
  }
  return kind;
}

// Only the token kinds the metric module counts map to an event, and each event carries the
// token's line.
void reportMetric(int kind, int line) {
  int event = -1;
  switch (kind) {
    case CTOK_AMPAMP: event = MET_LINE_AND; break;
    case CTOK_BARBAR: event = MET_LINE_OR; break;
    case CTOK_CASE: event = MET_LINE_CASE; break;
    case CTOK_DO: event = MET_LINE_DO; break;
    case CTOK_FOR: event = MET_LINE_FOR; break;
    case CTOK_IF: event = MET_LINE_IF; break;
    case CTOK_QUESTION: event = MET_LINE_QUESTION; break;
    case CTOK_SEMICOLON: event = MET_LINE_SEMICOLON; break;
    case CTOK_SWITCH: event = MET_LINE_SWITCH; break;
    case CTOK_WHILE: event = MET_LINE_WHILE; break;
    default: break;
  }
  if (event >= 0) MetLine(line, event);
}

// Skips blanks and tabs at the front and cuts trailing blanks and tabs.
void trimmed(const char* value, const char** start, int* length) {
  // A null value is treated as empty.
  const char* p = value ? value : "";
  while (*p == ' ' || *p == '\t') ++p;
  int n = static_cast<int>(std::strlen(p));
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
  *start = p;
  *length = n;
}

// Entries and their texts came from memCalloc and memStringN, and both are released here.
void freeLists() {
  while (g_ignores) {
    IgnoreEntry* e = g_ignores;
    g_ignores = e->next;
    memFree(e->text, "lex_compIgnoreFree");
    memFree(e, "lex_compIgnoreFree");
  }
  while (g_types) {
    TypeEntry* e = g_types;
    g_types = e->next;
    memFree(e->text, "lex_compTypeFree");
    memFree(e, "lex_compTypeFree");
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void lexInitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("lex", "trace", DEBUG_TYPE_BOOL, &g_trace);
}

void lexInit() {
  lexInitOnce();
  lexReset();
}

void lexFinish() { lexReset(); }

void lexReset() {
  freeLists();
  // Resets the extension switches and the serial count, but keeps g_cplusplus, which only
  // lexSetCplusplus changes.
  g_sw = Switches{};
  g_serial = 0;
  // The buffered token points into a text that may be gone.
  g_bufferFull = false;
  g_buffer = RawToken{};
}

// Only the value 1 turns the C++ keywords on; any other value turns them off.
void lexSetCplusplus(int flag) { g_cplusplus = flag == 1; }

// Names are compared ignoring case, and unknown names do nothing. A switch, once on, stays on
// until lexReset.
void lexCompilerExtension(const char* name) {
  if (!name) return;
  if (strICmp(name, "at") == 0) g_sw.at = true;
  else if (strICmp(name, "_at") == 0) g_sw.underAt = true;
  else if (strICmp(name, "_atbit") == 0) g_sw.atbit = true;
  else if (strICmp(name, "iar_at") == 0 || strICmp(name, "@") == 0) g_sw.atSign = true;
  else if (strICmp(name, "_CASM") == 0) g_sw.casm = true;
  else if (strICmp(name, "__typeof__") == 0) g_sw.typeOf = true;
  else if (strICmp(name, "iar_interrupt") == 0) g_sw.interrupt[1] = true;
}

void lexCompilerIgnore(const char* value) {
  const char* p = value ? value : "";
  while (*p == ' ' || *p == '\t') ++p;
  // A blank value, or one starting with (, has no word and is dropped.
  if (*p == '\0' || *p == '(') return;
  const char* paren = std::strchr(p, '(');
  const char* bracket = std::strchr(p, '[');
  // The word ends at the first ( or [, with trailing blanks cut: "__far (" gives __far with the
  // paren form. The forms depend on whether ( or [ appears anywhere in the value.
  int n = static_cast<int>(std::strcspn(p, "(["));
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
  if (n == 0) return;
  // A repeated word reuses its entry and gains forms: "x" followed by "x()" gives x both the plain
  // and the paren form.
  IgnoreEntry* e = findIgnore(p, n);
  if (!e) {
    e = static_cast<IgnoreEntry*>(memCalloc(sizeof(IgnoreEntry), "lex_compIgnoreAlloc"));
    e->text = memStringN(p, n, "lex_compIgnoreAlloc");
    e->length = n;
    e->next = g_ignores;
    g_ignores = e;
  }
  if (paren) e->paren = 1;
  if (bracket) e->bracket = 1;
  if (!paren && !bracket) e->plain = 1;
}

void lexCompilerType(const char* value) {
  const char* p = nullptr;
  int n = 0;
  trimmed(value, &p, &n);
  if (n == 0) return;
  // New Type words are pushed at the front. A duplicate adds another entry, but lookups stop at
  // the first match.
  auto* e = static_cast<TypeEntry*>(memCalloc(sizeof(TypeEntry), "lex_compTypeAlloc"));
  e->text = memStringN(p, n, "lex_compTypeAlloc");
  e->length = n;
  e->next = g_types;
  g_types = e;
}

void lexCompilerInterrupt(int code) {
  // Codes outside 1 to 10 and 12 are ignored, so the index stays within the array's 13 slots.
  if ((code >= 1 && code <= 10) || code == 12) g_sw.interrupt[code] = true;
}

int lexIsKeyword(const char* text, int length) {
  if (!text || length <= 0) return 0;
  RawToken t;
  t.kind = CTOK_IDENTIFIER;
  t.text = text;
  t.length = length;
  // A word counts if it would not come back as a plain identifier (a keyword, an asm spelling or a
  // Type word), or if it has an Ignore entry.
  return keywordKind(t) != CTOK_IDENTIFIER || findIgnore(text, length) != nullptr;
}

int lexToken(int* line, int* column, ScanToken* record, const char** text, int* length, CDeclFile** file) {
  for (;;) {
    RawToken t = rawNext();
    // Compiler keywords come first, so a compiler word keeps its compiler kind. compilerKeyword
    // may replace t with the token that ends an @ placement.
    int kind = compilerKeyword(t);
    // Only identifiers go through the keyword table; the compiler kinds skip it.
    if (kind == CTOK_IDENTIFIER && t.text && t.length > 0) kind = keywordKind(t);
    // Ignore looks at the token text whatever its kind, so a keyword listed under Ignore vanishes
    // too.
    kind = applyIgnore(t, kind);
    // Dropped tokens get no serial number and no metric event.
    if (kind == CTOK_COMMENT || kind == CTOK_UNKNOWN_CHAR || kind == CTOK_IGNORED) continue;

    // Serials start at 1 and also count the asm token and EOF.
    ++g_serial;
    if (record) record->serial = g_serial;
    reportMetric(kind, t.line);
    if (g_trace) {
      if (kind == CTOK_EOF)
        std::printf("lex: [EOF]\n");
      else
        std::printf("lex: '%.*s' [%lu,%lu] #%lu\n", t.length, t.text ? t.text : "",
                    static_cast<unsigned long>(t.line), static_cast<unsigned long>(t.column), g_serial);
    }
    // The asm keyword is consumed here. asmStatement reads its text straight from the source, and
    // the loop then moves on to the next token, so the parser never sees asm.
    if (kind == CTOK_ASM) {
      asmStatement();
      continue;
    }
    // Every output is optional, and a null pointer is skipped.
    if (line) *line = t.line;
    if (column) *column = t.column;
    if (text) *text = t.text;
    if (length) *length = t.length;
    if (file) *file = t.file;
    return kind;
  }
}
