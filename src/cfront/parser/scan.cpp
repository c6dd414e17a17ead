// Token stream: a chain of token records between the lexer and the parser.
//
// The chain runs from its head to its last record. Without marks the head is
// the current record, and every record the parser moves past is recycled to
// the end of the chain at once, so a file is parsed with a handful of
// records. While marks are set every record from the oldest mark on stays in
// the chain, so the parser can rewind to any mark.
#include "cfront/parser/scan.h"

#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/lexsource.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

const char* const kTokenNames[CTOK_COUNT] = {
    "EOF", "&", "&&", "&=", "->", "->*", "asm", "auto", "|", "||",                     // 0-9
    "|=", "bool", "break", "^", "^=", "case", "catch", "char", "character-literal",    // 10-18
    "class", ":", "::", ",", "", "const", "const_cast", "continue", "default",         // 19-27
    "delete", "do", ".", "...", ".*", "double", "dynamic_cast", "else", "enum",        // 28-36
    "=", "==", "!", "explicit", "export", "extern", "false", "float",                  // 37-44
    "floating-literal", "for", "friend", "goto", ">", ">=", ">>", ">>=",               // 45-52
    "identifier-literal", "if", "inline", "int", "integer-literal", "{", "<", "",      // 53-60
    "<=", "<<", "<<=", "long", "(", "[", "-", "-=", "--", "mutable", "namespace",      // 61-71
    "new", "!=", "operator", "%", "%=", "+", "+=", "++", "private", "protected",       // 72-81
    "public", "?", "}", "register", "reinterpret_cast", "return", ")", "]", ";",       // 82-90
    "short", "signed", "sizeof", "/", "/=", "*", "*=", "static", "static_cast",        // 91-99
    "string-literal", "struct", "switch", "template", "this", "throw", "~", "true",    // 100-107
    "try", "typedef", "typeid", "typename", "union", "", "unsigned", "using",          // 108-115
    "virtual", "void", "volatile", "wchar_t", "while", "_ASM", "", "_CASM", "", "",    // 116-125
    "extension-type", "", "",                                                          // 126-128
};

struct Flags {
  int balance = 0, free = 0, reject = 0, token = 0, trace = 0;
};
Flags g_flag;

ScanToken* g_head = nullptr;     // first record of the chain
ScanToken* g_current = nullptr;  // the token the parser looks at
ScanToken* g_last = nullptr;     // last record of the chain
std::vector<ScanToken*> g_marks;  // back-tracking marks, newest last
unsigned long g_epoch = 0;        // rewinds so far

// Each spelling once for the run, shared by every record and name part
// that shows it: reading, copying and dropping tokens allocates no text.
class Spellings {
 public:
  const char* Keep(std::string_view text) {
    auto found = kept_.find(text);
    if (found != kept_.end()) return found->data();
    auto* copy = static_cast<char*>(store_.allocate(text.size() + 1, 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    kept_.insert(std::string_view(copy, text.size()));
    return copy;
  }

 private:
  std::pmr::monotonic_buffer_resource store_;
  std::unordered_set<std::string_view> kept_;
};

Spellings& spellings() {
  static Spellings* const kept = new Spellings;  // lives for the process
  return *kept;
}

bool isLiteralKind(int kind) {
  return kind == CTOK_CHARACTER_LITERAL || kind == CTOK_FLOATING_LITERAL || kind == CTOK_IDENTIFIER ||
         kind == CTOK_INTEGER_LITERAL || kind == CTOK_STRING_LITERAL || kind == CTOK_EXTENSION_TYPE;
}

ScanToken* s_Alloc() { return static_cast<ScanToken*>(memCalloc(sizeof(ScanToken), "s_Alloc")); }

// Appends a fresh record at the end of the chain.
ScanToken* appendFresh() {
  ScanToken* t = s_Alloc();
  if (g_last)
    g_last->next = t;
  else
    g_head = g_current = t;
  g_last = t;
  return t;
}

void createRecords() {
  for (int i = 0; i < 5; ++i) appendFresh();
}

// Reads a record from the lexer.
void s_Token(ScanToken* t) {
  const char* text = nullptr;
  int length = 0;
  t->kind = lexToken(&t->line, &t->column, t, &text, &length, &t->file);
  t->name = TokenName(t->kind);
  t->text = isLiteralKind(t->kind) && text ? scanSpelling(std::string_view(text, static_cast<std::size_t>(length)))
                                           : nullptr;
  // A record read is never "unread", whatever the lexer stamped.
  if (t->serial == 0) t->serial = static_cast<unsigned long>(-1);
}

bool isUnread(const ScanToken* t) { return t->serial == 0; }

ScanToken* current() {
  if (!g_current) {
    scanInitOnce();
    if (!g_current) createRecords();
  }
  if (isUnread(g_current)) s_Token(g_current);
  return g_current;
}

// Clears a record and moves it to the end of the chain; r must be the head.
void s_Reuse(ScanToken* r) {
  g_head = r->next;
  r->text = nullptr;
  r->kind = 0;
  r->serial = 0;
  r->examined = 0;
  r->name = nullptr;
  r->next = nullptr;
  g_last->next = r;
  g_last = r;
}

// Recycles every record in front of the current one (no marks remain).
void recycleBeforeCurrent() {
  while (g_head && g_head != g_current) s_Reuse(g_head);
}

// The record after t, appended fresh when t is the last one.
ScanToken* following(ScanToken* t) { return t->next ? t->next : appendFresh(); }

const char* shownText(const ScanToken* t) { return t->text ? t->text : (t->name ? t->name : ""); }

void freeChain(ScanToken* t, int* count) {
  while (t) {
    ScanToken* next = t->next;
    memFree(t, "s_Free");
    if (count) ++*count;
    t = next;
  }
}

void advance(bool readNew) {
  ScanToken* old = g_current;
  ScanToken* next = following(old);
  g_current = next;
  if (g_marks.empty()) recycleBeforeCurrent();
  if (readNew && isUnread(g_current)) s_Token(g_current);
}

}  // namespace

// ---------------------------------------------------------------------------

const char* scanSpelling(std::string_view text) {
  // A NUL ends the text, as it ends the copy of a C string.
  return spellings().Keep(text.substr(0, text.find('\0')));
}

const char* TokenName(int kind) { return kind >= 0 && kind < CTOK_COUNT ? kTokenNames[kind] : ""; }

int Token() {
  ScanToken* t = current();
  if (t->epoch != g_epoch) {
    t->epoch = g_epoch;
    t->examined = 0;
  }
  ++t->examined;
  if (t->examined <= SCAN_EXAMINE_LIMIT) {
    if (g_flag.token)
      std::printf("Scan: #%-5lu L%-5d C%-2d  '%s'\n", t->serial, t->line, t->column, shownText(t));
    else if (g_flag.trace)
      std::printf("Scan: Token -> '%s'\n", shownText(t));
    return t->kind;
  }
  if (g_flag.token || g_flag.trace || g_flag.reject) {
    const char* file = lexSourceCurrentFile();
    std::printf("Scan: #%-5lu L%-5d C%-2d  '%s'  F='%s'  REJECT\n", t->serial, t->line, t->column, shownText(t),
                file ? file : "");
  }
  return Next();
}

int Token2() {
  ScanToken* t = current();
  if (t->kind == CTOK_EOF) return 0;
  ScanToken* t2 = following(t);
  if (isUnread(t2)) s_Token(t2);
  if (g_flag.trace) std::printf("Scan: Token2 -> '%s'\n", shownText(t2));
  return t2->kind;
}

int Token3() {
  ScanToken* t = current();
  if (t->kind == CTOK_EOF) return 0;
  ScanToken* t2 = following(t);
  if (isUnread(t2)) s_Token(t2);
  if (t2->kind == CTOK_EOF) return 0;
  ScanToken* t3 = following(t2);
  if (isUnread(t3)) s_Token(t3);
  if (g_flag.trace) std::printf("Scan: Token3 -> '%s'\n", shownText(t3));
  return t3->kind;
}

const char* Literal() {
  ScanToken* t = current();
  if (g_flag.trace) {
    if (t->text)
      std::printf("Scan: Literal -> '%s'\n", t->text);
    else
      std::printf("Scan: Literal -> NULL\n");
  }
  return t->text;
}

int Line() { return current()->line; }
int Column() { return current()->column; }
CDeclFile* File() { return current()->file; }

void FileLineColumn(CDeclFile** file, int* line, int* column) {
  ScanToken* t = current();
  if (file) *file = t->file;
  if (line) *line = t->line;
  if (column) *column = t->column;
}

unsigned long Serial() {
  ScanToken* t = current();
  if (g_flag.trace) std::printf("Scan: Serial -> '%lu'\n", t->serial);
  return t->serial;
}

const char* TokenText(int kind) {
  ScanToken* t = current();
  if (isLiteralKind(kind) && t->text) return t->text;
  return TokenName(kind);
}

const char* CurrentText() { return TokenText(Token()); }

int Next() {
  ScanToken* t = current();
  if (t->kind != CTOK_EOF) advance(true);
  if (g_flag.trace) std::printf("Scan: Next -> '%s'\n", shownText(g_current));
  return g_current->kind;
}

void Skip() {
  current();
  advance(false);
}

int Next2() {
  Next();
  return Next();
}

void ClearExamined() {
  if (g_current) g_current->examined = 0;
}

void Push() {
  current();
  if (g_flag.trace) std::printf("Scan: Push\n");
  g_marks.push_back(g_current);
}

void Pop() {
  if (g_flag.trace) std::printf("Scan: Pop\n");
  if (g_marks.empty()) return;
  g_current = g_marks.back();
  g_marks.pop_back();
  ++g_epoch;
  g_current->epoch = g_epoch;
}

void PopIgnore() {
  if (g_flag.trace) std::printf("Scan: PopIgnore\n");
  if (g_marks.empty()) return;
  g_marks.pop_back();
  if (g_marks.empty()) recycleBeforeCurrent();
}

ScanStream* Capture() {
  if (g_marks.empty()) return nullptr;
  current();
  auto* stream = static_cast<ScanStream*>(memCalloc(sizeof(ScanStream), "s_StreamAlloc"));
  for (ScanToken* t = g_marks.back(); t; t = t->next) {
    ScanToken* copy = s_Alloc();
    copy->serial = t->serial;
    copy->kind = t->kind;
    copy->line = t->line;
    copy->column = t->column;
    copy->file = t->file;
    copy->name = t->name;
    copy->text = t->text;
    if (stream->last)
      stream->last->next = copy;
    else
      stream->first = copy;
    stream->last = copy;
    if (t == g_current) break;
  }
  PopIgnore();
  return stream;
}

void sStreamInsert(ScanStream* stream) {
  if (!stream) return;
  if (stream->first) {
    current();
    // Link the stream behind the record in front of the current one. The
    // search runs over the whole chain, so the inserted records always stay
    // in it (and are freed with it).
    ScanToken* before = nullptr;
    for (ScanToken* t = g_head; t && t != g_current; t = t->next) before = t;
    if (before)
      before->next = stream->first;
    else
      g_head = stream->first;
    stream->last->next = g_current;
    g_current = stream->first;
  }
  memFree(stream, "sStreamInsert");
}

void sStreamFree(ScanStream* stream) {
  if (!stream) return;
  freeChain(stream->first, nullptr);
  memFree(stream, "sStreamFree");
}

// ---------------------------------------------------------------------------

void scanInitOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("scan", "balance", DEBUG_TYPE_BOOL, &g_flag.balance);
  debugFlagLookup("scan", "free", DEBUG_TYPE_BOOL, &g_flag.free);
  debugFlagLookup("scan", "reject", DEBUG_TYPE_BOOL, &g_flag.reject);
  debugFlagLookup("scan", "token", DEBUG_TYPE_BOOL, &g_flag.token);
  debugFlagLookup("scan", "trace", DEBUG_TYPE_BOOL, &g_flag.trace);
  if (!g_head) createRecords();
}

void scanInit() {
  scanInitOnce();
  scanReset();
}

void scanReset() {
  if (g_flag.balance && !g_marks.empty()) std::printf("Scan: Unbalanced\n");
  while (!g_marks.empty()) Pop();
  g_marks = std::vector<ScanToken*>();
  int count = 0;
  freeChain(g_head, &count);
  g_head = g_current = g_last = nullptr;
  createRecords();
  if (g_flag.free) std::printf("Scan: free nodes = %d\n", count);
}

void scanFinish() { scanReset(); }
