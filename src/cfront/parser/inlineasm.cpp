// Inline assembler scanner: reads assembler text as raw preprocessor tokens
// and makes an Asm reference for every name in it.
#include "cfront/parser/inlineasm.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/preprocessor/lexsource.h"
#include "cfront/parser/scan.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// g_underscore is the asm(_) mode, which asmReset leaves alone. asmReset resets g_endasm and
// g_pragmaBlocks for each analysis. g_sink receives each name found.
int g_trace = 0;
bool g_underscore = false;
bool g_endasm = false;
bool g_pragmaBlocks = true;
AsmRefSink g_sink = nullptr;

struct PpTok {
  int cls = PP_CLASS_END;
  int code = 0;
  int line = 0;
  int column = 0;
  CDeclFile* file = nullptr;
  const char* text = nullptr;
  int length = 0;
};

// Reads one raw token from the lexical source. A null text forces the length to 0, so the length
// checks elsewhere guard every read of the text.
PpTok read() {
  PpTok t;
  t.cls = lexSourceToken(&t.code, &t.line, &t.column, &t.file, &t.text, &t.length);
  if (!t.text) t.length = 0;
  return t;
}

// Pushes the token back, so the next read from the source returns it again.
void giveBack(const PpTok& t) { lexSourcePushBack(t.cls, t.code, t.line, t.column, t.file, t.text, t.length); }

void trace(const PpTok& t, const char* format) {
  if (g_trace && t.text && t.length > 0)
    std::printf(format, t.length, t.text, static_cast<unsigned long>(t.line), static_cast<unsigned long>(t.column));
}

void references(const PpTok& t) {
  if (t.code == CTOK_IDENTIFIER)
    asm_refId(t.text, t.length, t.line, t.column, t.file);
  else if (t.code == CTOK_STRING_LITERAL)
    asm_refString(t.text, t.length, t.line, t.column, t.file);
}

// Reads a token of a statement or pragma block, traced and referenced.
PpTok take() {
  PpTok t = read();
  trace(t, "Asm: '%.*s' [%lu,%lu]\n");
  references(t);
  return t;
}

// After an opener: reads up to its matching closer or the end of input.
void group(int open, int close) {
  // Only nesting of the same opener is counted, and a closer of another kind does not end the
  // group. Example: in ( a ( b ) c ) the group ends at the second ).
  int depth = 1;
  while (depth > 0) {
    const PpTok t = take();
    if (t.cls == PP_CLASS_END) return;
    if (t.code == open) ++depth;
    if (t.code == close) --depth;
  }
}

bool startsNoCase(const PpTok& t, const char* prefix) {
  const int n = static_cast<int>(std::strlen(prefix));
  return t.text && t.length >= n && strNICmp(t.text, prefix, n) == 0;
}

// "#pragma endasm" with any blanks between the words, any case.
bool isPragmaEndasm(const PpTok& t) {
  if (t.cls != PP_CLASS_DIRECTIVE || !t.text) return false;
  const char* p = t.text;
  const char* end = t.text + t.length;
  auto blanks = [&] {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  };
  auto word = [&](const char* w) {
    const int n = static_cast<int>(std::strlen(w));
    if (end - p < n || strNICmp(p, w, n) != 0) return false;
    p += n;
    return true;
  };
  if (!word("#")) return false;
  blanks();
  if (!word("pragma")) return false;
  blanks();
  return word("endasm");
}

void endasmScan() {
  for (;;) {
    const PpTok t = read();
    if (g_trace) {
      if (t.cls == PP_CLASS_NEWLINE)
        std::printf("Asm: '\\n' [%lu, %lu]\n", static_cast<unsigned long>(t.line), static_cast<unsigned long>(t.column));
      else if (t.text && t.length > 0)
        std::printf("Asm: '%.*s' [%lu, %lu]\n", t.length, t.text, static_cast<unsigned long>(t.line),
                    static_cast<unsigned long>(t.column));
      else
        std::printf("Asm: %d %d [%lu, %lu]\n", t.cls, t.code, static_cast<unsigned long>(t.line),
                    static_cast<unsigned long>(t.column));
    }
    if (t.cls == PP_CLASS_END) return;
    // This match is case-sensitive and needs exactly these seven characters.
    if (t.code == CTOK_IDENTIFIER && t.length == 7 && std::memcmp(t.text, "_endasm", 7) == 0) {
      read();
      return;
    }
    references(t);
  }
}

bool nameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

void asmInitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("asm", "trace", DEBUG_TYPE_BOOL, &g_trace);
}

void asmReset() {
  asmInitOnce();
  g_endasm = false;
  g_pragmaBlocks = true;
}

void asmOption(const char* value) {
  if (!value) return;
  if (std::strcmp(value, "asm()") == 0) g_underscore = false;
  else if (std::strcmp(value, "asm(_)") == 0 || std::strcmp(value, "_") == 0) g_underscore = true;
  else if (std::strcmp(value, "no_pragma_block") == 0) g_pragmaBlocks = false;
}

void asmEndasmExtension(const char* value) {
  if (value && strICmp(value, "_endasm") == 0) g_endasm = true;
}

void asmSetRefSink(AsmRefSink sink) { g_sink = sink; }

void asmStatement() {
  // In _endasm mode the statement runs up to the _endasm word instead of being bounded by
  // punctuation.
  if (g_endasm) {
    endasmScan();
    return;
  }
  PpTok t;
  for (;;) {
    t = read();
    // A closer met before any opener belongs to the surrounding code, such as asm inside a
    // parenthesised expression. It is returned to the source without being referenced.
    if (t.code == CTOK_RPAREN || t.code == CTOK_RBRACE) {
      giveBack(t);
      return;
    }
    trace(t, "Asm: '%.*s' [%lu,%lu]\n");
    references(t);
    // Stops at the first ';', opener or end of input; that token has already been referenced.
    if (t.cls == PP_CLASS_END || t.code == CTOK_LPAREN || t.code == CTOK_LBRACE || t.code == CTOK_SEMICOLON)
      break;
  }
  if (t.code == CTOK_LBRACE) {
    group(CTOK_LBRACE, CTOK_RBRACE);
    return;
  }
  if (t.code != CTOK_LPAREN) return;  // ';' or the end of input
  group(CTOK_LPAREN, CTOK_RPAREN);
  // A brace group may follow the parenthesised part.
  PpTok next;
  // Blanks and newlines between the ) and a possible { are read and dropped. Only a token other
  // than { is given back.
  do {
    next = read();
  } while (next.cls == PP_CLASS_BLANK || next.cls == PP_CLASS_NEWLINE);
  if (next.code == CTOK_LBRACE && next.cls != PP_CLASS_END) {
    trace(next, "Asm: '%.*s' [%lu,%lu]\n");
    group(CTOK_LBRACE, CTOK_RBRACE);
  } else if (next.cls != PP_CLASS_END) {
    giveBack(next);
  }
}

void asmHashBlock() {
  bool oneLine = false;  // set once a '(' or a string was met
  for (;;) {
    const PpTok t = read();
    if (t.cls == PP_CLASS_END) return;
    if (t.cls == PP_CLASS_DIRECTIVE && startsNoCase(t, "#endasm")) return;
    // Once a ( or a string has been seen, the block is a one-line form that ends at the newline or
    // at a // comment. Before that, newlines are read through until #endasm.
    if (oneLine && (t.cls == PP_CLASS_NEWLINE || (t.cls == PP_CLASS_COMMENT && startsNoCase(t, "//")))) return;
    trace(t, "Asm: '%.*s' [%lu, %lu]\n");
    references(t);
    if (t.code == CTOK_LPAREN || t.code == CTOK_STRING_LITERAL) oneLine = true;
  }
}

void asmPragmaBlock() {
  if (!g_pragmaBlocks) return;
  for (;;) {
    const PpTok t = read();
    if (t.cls == PP_CLASS_END || isPragmaEndasm(t)) return;
    trace(t, "Asm: '%.*s' [%lu,%lu]\n");
    references(t);
  }
}

void asm_functionBody(int* endLine, int* endColumn) {
  // Only a body starting at { is scanned; otherwise the token stream is left untouched.
  if (Token() != CTOK_LBRACE) return;
  Next();
  int kind;
  while ((kind = Token()) != CTOK_EOF && kind != CTOK_RBRACE) {
    if (kind == CTOK_IDENTIFIER) {
      const char* text = Literal();
      asm_refId(text, strLen(text), Line(), Column(), File());
    }
    Next();
    // After each step the outputs hold the position of the token about to be examined. At a } they
    // end on that }'s position, and the } is then consumed.
    if (endLine) *endLine = Line();
    if (endColumn) *endColumn = Column();
  }
  if (kind == CTOK_RBRACE) {
    if (endLine) *endLine = Line();
    if (endColumn) *endColumn = Column();
    Next();
  }
}

void asm_refId(const char* text, int length, int line, int column, CDeclFile* file) {
  if (!text || length <= 0) return;
  // In underscore mode only names starting with _ are referenced, without the underscore: _foo
  // becomes foo, and a lone _ gives nothing.
  if (g_underscore) {
    if (text[0] != '_') return;
    ++text;
    --length;
    if (length == 0) return;
  }
  // The name is copied so the sink gets a terminated string. The copy is freed right after the
  // call, so a sink that keeps the name must copy it.
  char* name = memStringN(text, length, "asm_refId");
  if (g_sink) g_sink(name, line, column, file);
  memFree(name, "asm_refId");
}

void asm_refString(const char* text, int length, int line, int column, CDeclFile* file) {
  // Strings are skipped in underscore mode. Otherwise each run of letters, digits, _ or $ in the
  // literal becomes a reference at the string's position: "mov r1, _x" gives mov, r1 and _x.
  if (!text || length <= 0 || g_underscore) return;
  char* copy = memStringN(text, length, "asm_refString");
  for (char* p = copy; *p;) {
    if (!nameChar(*p)) {
      ++p;
      continue;
    }
    char* start = p;
    while (*p && nameChar(*p)) ++p;
    const char saved = *p;
    *p = '\0';
    if (g_sink) g_sink(start, line, column, file);
    *p = saved;
  }
  memFree(copy, "asm_refString");
}
