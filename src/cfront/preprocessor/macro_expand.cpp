// Macro expansion over token streams.
//
// A text is cut into a stream of coarse tokens (identifiers, literals,
// parentheses, commas, '#', '##', white space and "anything else"), and the
// stream is scanned left to right: each identifier that names a macro is
// replaced by its expansion and the scan goes on at the first token of the
// replacement, so replacements are rescanned. Every identifier carries the
// set of macros whose expansion produced it (its used set); a macro in that
// set is not expanded again there, which ends recursion.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/macro_internal.h"
#include "cfront/preprocessor/macrolistener.h"
#include "util/memory/mem.h"
#include "util/memory/recycler.h"

namespace {

// Token kinds of a stream.
enum : int {
  TK_NONE = 0,     // "no previous token" in the substitution scan
  TK_PASTE = 1,    // ## with the white space around it
  TK_HASH = 2,     // #
  TK_CHAR = 3,     // character literal
  TK_COMMA = 4,
  TK_IDENT = 5,
  TK_LPAREN = 6,
  TK_OTHER = 7,    // numbers, comments, any other character; runs merge
  TK_RPAREN = 8,
  TK_STRING = 9,   // string literal
  TK_SPACE = 10,   // blanks, tabs, newlines, form feeds; runs merge
};

// A used set is an immutable chain shared by every token that carries it:
// adding a macro makes a new head, so the tokens of one replacement share
// one set and copying a token copies a pointer.
struct UsedNode;
using UsedSet = std::shared_ptr<const UsedNode>;
struct UsedNode {
  const MacroDefine* def;
  UsedSet next;
  int size;  // macros in the chain from here
};
int usedSize(const UsedSet& set) { return set ? set->size : 0; }

struct Token {
  int kind;
  std::string text;
  UsedSet used;
  int fromSource;  // 1: taken from the text being expanded or read from the source
};
// The nodes are recycled: expansion makes and drops them by the hundred
// thousand.
using Stream = std::list<Token, RecyclingAllocator<Token>>;
using Pos = Stream::iterator;

// Limits of one top-level call. Expansion is exponential in the worst case
// (each macro doubling the one below it) and nested argument lists recurse;
// past either limit no further macro is expanded and the text so far stands.
constexpr long kMaxWork = 1L << 18;  // tokens made or scanned, plus characters
constexpr int kMaxDepth = 200;       // nested argument pre-expansions
// Macros one token has come through (its used set): a name past this many is
// not expanded, so that the used-set walks stay short.
constexpr int kMaxNesting = 1000;

struct ExpandContext {
  long work = 0;
  int depth = 0;
};
ExpandContext* g_context = nullptr;

// Gives every top-level entry a fresh budget; nested entries share it.
class ContextScope {
 public:
  ContextScope() : outer_(g_context) {
    if (!outer_) g_context = &own_;
  }
  ~ContextScope() {
    if (!outer_) g_context = nullptr;
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ExpandContext own_;
  ExpandContext* outer_;
};

void budgetTake(long units) { g_context->work += units; }
bool budgetExceeded() { return g_context->work > kMaxWork; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f'; }

bool usedContains(const UsedSet& set, const MacroDefine* d) {
  for (const UsedNode* n = set.get(); n; n = n->next.get())
    if (n->def == d) return true;
  return false;
}

UsedSet usedAdd(const UsedSet& set, const MacroDefine* d) {
  if (usedContains(set, d)) return set;
  return std::make_shared<const UsedNode>(UsedNode{d, set, usedSize(set) + 1});
}

// Every member of `from` added to `to`.
UsedSet usedCopy(const UsedSet& to, const UsedSet& from) {
  if (!from || from == to) return to;
  if (!to) return from;
  UsedSet result = to;
  for (const UsedNode* n = from.get(); n; n = n->next.get()) result = usedAdd(result, n->def);
  return result;
}

// Reads one token at *p (which is not at the end) and moves *p past it.
Token macro_streamReadToken(const char** cursor, int fromSource) {
  const char* p = *cursor;
  const char* start = p;
  int kind = TK_OTHER;
  char c = *p;
  if (isSpace(c) || (c == '#' && p[1] == '#')) {
    while (isSpace(*p)) ++p;
    kind = TK_SPACE;
    if (p[0] == '#' && p[1] == '#') {
      p += 2;
      while (isSpace(*p)) ++p;
      kind = TK_PASTE;
    }
  } else if (c == '#') {
    ++p;
    kind = TK_HASH;
  } else if (c == '\'' || c == '"') {
    ++p;
    while (*p != '\0' && *p != c) p += (p[0] == '\\' && p[1] != '\0') ? 2 : 1;
    if (*p == c) ++p;
    kind = c == '"' ? TK_STRING : TK_CHAR;
  } else if (c == ',' || c == '(' || c == ')') {
    ++p;
    kind = c == ',' ? TK_COMMA : c == '(' ? TK_LPAREN : TK_RPAREN;
  } else if (macroIsIdentStart(c)) {
    while (macroIsIdentChar(*p)) ++p;
    kind = TK_IDENT;
  } else if (macroIsDigit(c)) {
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
      p += 2;
      auto hex = [](char h) { return macroIsDigit(h) || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'); };
      while (hex(*p)) ++p;
      // A hexadecimal floating constant: 0x1.8p-3.
      const char* q = p;
      if (*q == '.')
        for (++q; hex(*q);) ++q;
      if (*q == 'p' || *q == 'P') {
        p = q + 1;
        if (*p == '+' || *p == '-') ++p;
        while (macroIsDigit(*p)) ++p;
      }
    } else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B') && (p[2] == '0' || p[2] == '1')) {
      p += 2;
      while (*p == '0' || *p == '1') ++p;
    } else {
      while (macroIsDigit(*p)) ++p;
      if (*p == '.') {
        ++p;
        while (macroIsDigit(*p)) ++p;
      }
      if ((*p == 'e' || *p == 'E') &&
          (macroIsDigit(p[1]) || ((p[1] == '+' || p[1] == '-') && macroIsDigit(p[2])))) {
        p += 2;
        while (macroIsDigit(*p)) ++p;
      }
    }
    while (*p != '\0' && std::strchr("uUlLfF", *p)) ++p;
  } else if (c == '/' && p[1] == '*') {
    p += 2;
    while (*p != '\0' && !(p[0] == '*' && p[1] == '/')) ++p;
    if (*p != '\0') p += 2;
  } else if (c == '/' && p[1] == '/') {
    while (*p != '\0' && *p != '\n') ++p;
  } else {
    ++p;
  }
  *cursor = p;
  budgetTake(1 + (p - start));
  return Token{kind, std::string(start, p), {}, fromSource};
}

// The tokens of a text, leading white space skipped; runs of "other"
// tokens and of white space share one node.
Stream macro_streamFromText(const char* text, int fromSource) {
  Stream s;
  if (!text) return s;
  while (isSpace(*text)) ++text;
  while (*text != '\0') {
    Token t = macro_streamReadToken(&text, fromSource);
    if (!s.empty() && s.back().kind == t.kind && (t.kind == TK_OTHER || t.kind == TK_SPACE)) {
      s.back().text += t.text;
    } else {
      s.push_back(std::move(t));
    }
  }
  return s;
}

std::string macro_streamText(const Stream& s) {
  std::string out;
  for (const Token& t : s) out += t.text;
  return out;
}

// A copy of a token range: copies are not from source, used sets are kept.
Stream copyRange(Pos first, Pos last) {
  Stream out;
  for (Pos p = first; p != last; ++p) {
    out.push_back(Token{p->kind, p->text, p->used, 0});
    budgetTake(1 + static_cast<long>(p->text.size()));
  }
  return out;
}

// The argument as a string literal: white space as one blank, and inside
// string and character literals backslashes and quotes escaped. An argument
// without tokens stringifies to nothing.
std::string macro_streamTextString(const Stream& arg) {
  if (arg.empty()) return std::string();
  std::string out = "\"";
  for (const Token& t : arg) {
    if (t.kind == TK_SPACE) {
      out += ' ';
    } else if (t.kind == TK_STRING || t.kind == TK_CHAR) {
      for (char c : t.text) {
        if (c == '\\' || c == '"' || c == '\'') out += '\\';
        out += c;
      }
    } else {
      out += t.text;
    }
  }
  out += '"';
  budgetTake(static_cast<long>(out.size()));
  return out;
}

// Replaces [first, last) by the replacement and answers where the scan goes
// on: the first token of the replacement, else the token after the range.
// The stream is a ring, so after a range that ended the stream the scan
// goes on at its first token.
Pos replaceRange(Stream& s, Pos first, Pos last, Stream&& replacement) {
  Pos after = s.erase(first, last);
  if (!replacement.empty()) {
    Pos begin = replacement.begin();
    s.splice(after, replacement);
    return begin;
  }
  if (after == s.end()) {
    budgetTake(static_cast<long>(s.size()));  // the scan runs once more
    return s.begin();
  }
  return after;
}

Stream single(int kind, const char* text) {
  Stream s;
  s.push_back(Token{kind, text, {}, 0});
  return s;
}

// defined NAME, defined(NAME): replaced by 1 or 0. Reads white space,
// parentheses and identifiers; the first identifier is the one tested.
// Returns the replacement token.
Pos macro_streamExpandDefined(Stream& s, Pos at, MacroRefListener* listener) {
  Pos p = std::next(at);
  int depth = 0;
  bool found = false;
  int value = 0;
  while (p != s.end()) {
    int kind = p->kind;
    if (kind == TK_SPACE) {
      ++p;
    } else if (kind == TK_LPAREN) {
      ++depth;
      ++p;
    } else if (kind == TK_IDENT) {
      if (!found) {
        found = true;
        value = macroCheckDefined(p->text.c_str());
        if (listener) listener->MacroName(p->text.c_str(), p->fromSource, 0);
      }
      ++p;
      if (depth == 0) break;
    } else if (kind == TK_RPAREN && depth > 0) {
      ++p;
      if (--depth == 0) break;
    } else {
      break;
    }
  }
  Pos after = s.erase(at, p);
  return s.insert(after, Token{TK_OTHER, value ? "1" : "0", {}, 0});
}

struct ScanResult {
  bool expanded = false;  // a macro or system name was replaced
  bool changed = false;   // a defined test was replaced
};

void macro_expandStream(Stream& s, const char** textCursor, MacroRefListener* listener, ScanResult& result);

// Object-like macro: the name token becomes the body.
bool macro_expandObject(const MacroDefine* d, Stream& s, Pos at, Pos* next) {
  Stream body = macro_streamFromText(d->body, 0);
  if (budgetExceeded()) return false;
  UsedSet used = usedAdd(at->used, d);
  for (Token& t : body)
    if (t.kind == TK_IDENT) t.used = used;
  if (macroTraceExpand2()) std::printf("Macro: Expand2 '%s'\n", d->name);
  *next = replaceRange(s, at, std::next(at), std::move(body));
  return true;
}

// One argument of an invocation: its raw tokens and, computed when first
// needed, the fully expanded copy.
struct Argument {
  Stream raw;
  Stream expanded;
  bool haveExpanded = false;
};

bool preExpand(Argument& a) {
  if (a.haveExpanded) return true;
  if (g_context->depth >= kMaxDepth) return false;
  a.expanded = copyRange(a.raw.begin(), a.raw.end());
  ++g_context->depth;
  ScanResult ignored;
  macro_expandStream(a.expanded, nullptr, nullptr, ignored);
  --g_context->depth;
  a.haveExpanded = true;
  return true;
}

int paramIndex(const MacroDefine* d, const std::string& name) {
  for (int k = 0; k < d->paramCount; ++k)
    if (name == d->params[k]) return k;
  return -1;
}

// Removes the white space next to each ## and after each #, then the # and
// ## tokens; an identifier pasted to a name or number is joined into one
// token.
void pasteAndStringifyCleanup(Stream& r) {
  for (Pos q = r.begin(); q != r.end(); ++q) {
    if (q->kind != TK_PASTE && q->kind != TK_HASH) continue;
    if (q->kind == TK_PASTE) {
      while (q != r.begin() && std::prev(q)->kind == TK_SPACE) r.erase(std::prev(q));
    }
    while (std::next(q) != r.end() && std::next(q)->kind == TK_SPACE) r.erase(std::next(q));
  }
  for (Pos q = r.begin(); q != r.end();) {
    if (q->kind == TK_HASH) {
      q = r.erase(q);
      continue;
    }
    if (q->kind != TK_PASTE) {
      ++q;
      continue;
    }
    Pos right = r.erase(q);
    q = right;
    if (right == r.end() || right == r.begin()) continue;
    Pos left = std::prev(right);
    const std::string& l = left->text;
    const std::string& rt = right->text;
    if (l.empty() || rt.empty() || !macroIsIdentStart(l[0]) || !macroIsIdentChar(rt[0])) continue;
    std::string joined = l + rt;
    Stream tokens = macro_streamFromText(joined.c_str(), 0);
    Pos after = r.erase(left, std::next(right));
    r.splice(after, tokens);
    q = after;
  }
}

// Function-like macro: collects the argument list (reading on from the
// source text when the stream ends inside it), substitutes the arguments
// into the body and replaces the invocation.
bool macro_expandArgs(const MacroDefine* d, Stream& s, Pos at, const char** textCursor,
                      MacroRefListener* listener, Pos* next) {
  // 1. The argument list. Tokens read from the text are appended to the
  // stream and taken out again when no invocation is found.
  const char* textPos = textCursor ? *textCursor : nullptr;
  Pos firstAppended = s.end();
  bool usedText = false;
  auto available = [&](Pos& p) {
    if (p != s.end()) return true;
    if (!textPos || *textPos == '\0') return false;
    s.push_back(macro_streamReadToken(&textPos, 1));
    p = std::prev(s.end());
    if (!usedText) firstAppended = p;
    usedText = true;
    return true;
  };
  auto fail = [&]() {
    if (usedText) s.erase(firstAppended, s.end());
    return false;
  };
  // Past a limit at the top level the invocation stands unexpanded as far
  // as it was read, and the scan ends: the names inside it are not tried
  // again one by one, each with a fresh budget.
  auto limit = [&]() {
    if (g_context->depth > 0) return fail();
    macro_warnTooDeep();
    if (usedText) *textCursor = textPos;
    *next = s.end();
    return true;
  };

  Pos p = std::next(at);
  while (available(p) && p->kind == TK_SPACE) ++p;
  if (p == s.end() || p->kind != TK_LPAREN) return fail();
  // The '(', the commas at depth 0 and the ')'; each argument lies between
  // two of them. (Tokens read from the text are appended only as needed, so
  // the argument ranges are formed once the list is complete.)
  std::vector<Pos> separators{p};
  int depth = 0;
  for (++p;; ++p) {
    budgetTake(1);
    if (budgetExceeded()) return limit();
    if (!available(p)) return fail();
    if (p->kind == TK_LPAREN) {
      ++depth;
    } else if (p->kind == TK_RPAREN) {
      if (depth == 0) break;
      --depth;
    } else if (p->kind == TK_COMMA && depth == 0) {
      separators.push_back(p);
    }
  }
  separators.push_back(p);
  Pos closing = p;
  std::vector<std::pair<Pos, Pos>> ranges;
  for (size_t k = 0; k + 1 < separators.size(); ++k) {
    ranges.emplace_back(std::next(separators[k]), separators[k + 1]);
  }

  // 2, 5, 6. The used set of the name, dropped when the invocation reached
  // into the source text, plus this macro.
  UsedSet used = usedAdd(usedText ? UsedSet() : at->used, d);

  // 3. Arguments beyond the parameters are dropped, missing ones are empty;
  // the listener hears every identifier inside any of them.
  if (listener) {
    for (const auto& range : ranges)
      for (Pos t = range.first; t != range.second; ++t)
        if (t->kind == TK_IDENT) listener->ArgumentIdentifier(t->text.c_str(), t->fromSource);
  }
  std::vector<Argument> args(static_cast<size_t>(d->paramCount));
  for (size_t k = 0; k < args.size() && k < ranges.size(); ++k) {
    // The variadic parameter takes the rest of the list, commas included.
    const bool rest = d->variadic && k + 1 == args.size();
    args[k].raw = copyRange(ranges[k].first, rest ? ranges.back().second : ranges[k].second);
  }

  // 7. Substitution.
  Stream body = macro_streamFromText(d->body, 0);
  Stream result;
  int previous = TK_NONE;  // kind of the previous token other than white space
  for (Pos b = body.begin(); b != body.end();) {
    Pos following = std::next(b);
    int k = b->kind == TK_IDENT ? paramIndex(d, b->text) : -1;
    if (k < 0) {
      if (b->kind != TK_SPACE) previous = b->kind;
      result.splice(result.end(), body, b);
      b = following;
      continue;
    }
    Argument& a = args[static_cast<size_t>(k)];
    Stream inserted;
    if (d->variadic && k + 1 == d->paramCount && previous == TK_PASTE &&
        std::all_of(a.raw.begin(), a.raw.end(), [](const Token& t) { return t.kind == TK_SPACE; })) {
      // `, ## __VA_ARGS__` with no variable arguments drops the comma.
      while (!result.empty() && result.back().kind == TK_SPACE) result.pop_back();
      if (!result.empty() && result.back().kind == TK_PASTE) result.pop_back();
      while (!result.empty() && result.back().kind == TK_SPACE) result.pop_back();
      if (!result.empty() && result.back().kind == TK_COMMA) result.pop_back();
      previous = TK_NONE;
      b = following;
      continue;
    }
    if (previous == TK_HASH) {
      inserted = single(TK_STRING, macro_streamTextString(a.raw).c_str());
    } else if (previous == TK_PASTE || (following != body.end() && following->kind == TK_PASTE)) {
      inserted = copyRange(a.raw.begin(), a.raw.end());
    } else {
      if (!preExpand(a)) return limit();
      inserted = copyRange(a.expanded.begin(), a.expanded.end());
    }
    if (inserted.empty()) {
      previous = TK_NONE;
    } else if (inserted.back().kind != TK_SPACE) {
      previous = inserted.back().kind;
    }
    result.splice(result.end(), inserted);
    b = following;
    if (budgetExceeded()) return limit();
  }

  // 8. Pasting and stringifying.
  pasteAndStringifyCleanup(result);

  // 9. Every identifier of the result carries the used set; the invocation
  // from the name through ')' is replaced.
  for (Token& t : result)
    if (t.kind == TK_IDENT) t.used = usedCopy(t.used, used);
  if (usedText) *textCursor = textPos;
  if (macroTraceExpand2()) std::printf("Macro: Expand2 '%s()'\n", d->name);
  *next = replaceRange(s, at, std::next(closing), std::move(result));
  return true;
}

// Tries to expand the identifier at `at`. On success *next is where the scan
// goes on.
bool macro_expand(Stream& s, Pos at, const char** textCursor, MacroRefListener* listener, Pos* next) {
  const std::string name = at->text;
  const int fromSource = at->fromSource;
  bool ok = false;
  if (MacroDefine* d = macro_lookup(name.c_str())) {
    if (usedSize(at->used) >= kMaxNesting) {
      macro_warnTooDeep();
    } else if (!usedContains(at->used, d) && !budgetExceeded()) {
      budgetTake(1);
      ok = d->paramText ? macro_expandArgs(d, s, at, textCursor, listener, next)
                        : macro_expandObject(d, s, at, next);
      if (ok && listener) listener->MacroName(name.c_str(), fromSource, 0);
    }
  } else {
    char* text = nullptr;
    if (macro_lookupSystem(name.c_str(), &text)) {
      *next = replaceRange(s, at, std::next(at), macro_streamFromText(text, 0));
      memFree(text, "macro_lookupSystem");
      ok = true;
    } else if (listener) {
      listener->MacroName(name.c_str(), fromSource, 1);
    }
  }
  if (!ok && macroTraceExpand3()) std::printf("Macro: Expand3 FAIL '%s'\n", name.c_str());
  return ok;
}

void macro_expandStream(Stream& s, const char** textCursor, MacroRefListener* listener, ScanResult& result) {
  Pos p = s.begin();
  while (p != s.end()) {
    if (p->kind != TK_IDENT) {
      ++p;
      continue;
    }
    if (p->text == "defined") {
      Pos replaced = macro_streamExpandDefined(s, p, listener);
      result.changed = true;
      p = std::next(replaced);
      if (p == s.end()) {
        // Replaced at the very end: the ring's next token is the first.
        budgetTake(static_cast<long>(s.size()));
        p = s.begin();
      }
      continue;
    }
    Pos next;
    if (macro_expand(s, p, textCursor, listener, &next)) {
      result.expanded = true;
      p = next;
    } else {
      ++p;
    }
  }
}

// sizeof with its operand becomes 1: a parenthesised operand through its
// ')', an identifier operand through the end of the line.
Pos expandSizeof(Stream& s, Pos at) {
  Pos p = std::next(at);
  if (p != s.end() && p->kind == TK_SPACE) ++p;
  if (p != s.end() && p->kind == TK_LPAREN) {
    int depth = 0;
    for (; p != s.end(); ++p) {
      if (p->kind == TK_LPAREN) {
        ++depth;
      } else if (p->kind == TK_RPAREN && --depth == 0) {
        ++p;
        break;
      }
    }
  } else if (p != s.end() && p->kind == TK_IDENT) {
    p = s.end();
  } else {
    p = std::next(at);
  }
  Pos after = s.erase(at, p);
  return s.insert(after, Token{TK_OTHER, "1", {}, 0});
}

// #name(value): 1 when the assertion is defined. The test text grows by the
// name, "(", the value and ")" as long as they follow without white space.
Pos expandAssertion(Stream& s, Pos at, MacroRefListener* listener) {
  std::string test = "#";
  Pos p = std::next(at);
  if (p != s.end() && p->kind == TK_IDENT) {
    test += (p++)->text;
    if (p != s.end() && p->kind == TK_LPAREN) {
      test += '(';
      ++p;
      if (p != s.end() && p->kind == TK_IDENT) {
        test += (p++)->text;
        if (p != s.end() && p->kind == TK_RPAREN) {
          test += ')';
          ++p;
        }
      }
    }
  }
  if (listener) listener->MacroName(test.c_str(), 1, 0);
  int value = macroCheckDefined(test.c_str());
  Pos after = s.erase(at, p);
  return s.insert(after, Token{TK_OTHER, value ? "1" : "0", {}, 0});
}

}  // namespace

char* macroExpand(const char** cursor, MacroRefListener* listener) {
  if (!cursor || !*cursor || **cursor == '\0') return nullptr;
  ContextScope scope;
  const char* start = *cursor;
  const char* textPos = start;
  Token first = macro_streamReadToken(&textPos, 1);
  if (first.kind != TK_IDENT) return nullptr;
  Stream s;
  s.push_back(std::move(first));
  ScanResult result;
  macro_expandStream(s, &textPos, listener, result);
  if (!result.expanded) return nullptr;
  std::string text = macro_streamText(s);
  if (macroTraceExpand()) {
    std::printf("Macro: Expand '%s' -> '%s'\n", std::string(start, textPos).c_str(), text.c_str());
  }
  *cursor = textPos;
  return memString(text.c_str(), "macroExpand");
}

char* macroExpandLine(const char* text, MacroRefListener* listener, int assertions) {
  ContextScope scope;
  Stream s = macro_streamFromText(text, 1);
  if (s.empty()) return memString("", "macroExpandLine");
  bool changed = false;
  for (Pos p = s.begin(); p != s.end();) {
    if (p->kind == TK_HASH && assertions) {
      p = std::next(expandAssertion(s, p, listener));
      changed = true;
      continue;
    }
    if (p->kind != TK_IDENT) {
      ++p;
      continue;
    }
    if (p->text == "defined") {
      p = std::next(macro_streamExpandDefined(s, p, listener));
      changed = true;
      continue;
    }
    if (p->text == "sizeof") {
      p = std::next(expandSizeof(s, p));
      changed = true;
      continue;
    }
    MacroDefine* d = macro_lookup(p->text.c_str());
    if (d && (!d->body || d->body[0] == '\0')) {
      // An empty macro in a condition counts as 1; the listener hears it
      // as undefined, which raises the undefined-macro warning.
      if (listener) listener->MacroName(p->text.c_str(), p->fromSource, 1);
      p = std::next(replaceRange(s, p, std::next(p), single(TK_OTHER, "1")));
      changed = true;
      continue;
    }
    ++p;
  }
  ScanResult result;
  macro_expandStream(s, nullptr, listener, result);
  changed = changed || result.expanded || result.changed;
  std::string out = changed ? macro_streamText(s) : std::string(text);
  if (g_macroDebug.expandline) {
    if (changed) {
      std::printf("Macro: ExpandLine '%s' -> '%s'\n", text, out.c_str());
    } else {
      std::printf("Macro: ExpandLine '%s' [NONE]\n", text);
    }
  }
  return memString(out.c_str(), "macroExpandLine");
}

void macroRefLine(const char* text, MacroRefListener* listener, int assertions) {
  memFree(macroExpandLine(text, listener, assertions), "macroExpandLine");
}
