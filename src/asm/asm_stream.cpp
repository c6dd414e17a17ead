#include "asm/asm_stream.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <list>
#include <vector>

#include "asm/asm_macro.h"
#include "asm/asm_record.h"

namespace Asm {

// Kept apart from the names of the other assembler sources, which share
// one translation unit in unity builds.
namespace expansion {

namespace Tok {
enum : int {
  Paste = 1,       // ##
  Stringize = 2,   // #
  CharConst = 3,
  Comma = 4,
  Identifier = 5,
  Open = 6,
  Other = 7,       // numbers, comments, other characters
  Close = 8,
  String = 9,
  Space = 10,
};
}

// The macros whose expansion produced a token.
using HideSet = std::vector<const Macro*>;

struct Token {
  int kind;
  std::string text;
  HideSet hide;
};

using Stream = std::list<Token>;
using Cursor = Stream::iterator;

// A line with pathological macros could otherwise grow without end; past
// this many replacements in one line nothing more is expanded.
constexpr int kMaxReplacements = 20000;

struct Context {
  Symbol* symbol;
  int replacements = 0;

  const Macro* defined(const std::string& name) const {
    const Macro* m = symbol ? symbol->LookupMacro(name.c_str()) : nullptr;
    return m && m->IsDefined() ? m : nullptr;
  }
};

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f'; }

// Adds a token; an Other token or a whitespace token joins one of the same
// kind at the end of the stream.
void streamAdd(Stream& stream, int kind, const char* start, const char* end) {
  if ((kind == Tok::Other || kind == Tok::Space) && !stream.empty() && stream.back().kind == kind) {
    stream.back().text.append(start, end);
    return;
  }
  stream.push_back(Token{kind, std::string(start, end), {}});
}

// Passes a quoted text from its opening quote; a backslash takes the next
// character with it.
const char* skipQuoted(const char* p) {
  const char quote = *p++;
  while (*p && *p != quote) {
    if (*p == '\\') {
      if (!p[1]) return p + 1;
      p += 2;
    } else {
      ++p;
    }
  }
  return *p ? p + 1 : p;
}

const char* skipNumber(const char* p) {
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    while (std::isxdigit(static_cast<unsigned char>(*p))) ++p;
    while (std::strchr("uUlL", *p) && *p) ++p;
    return p;
  }
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (*p && std::strchr("uUlL", *p)) {
    while (*p && std::strchr("uUlL", *p)) ++p;
    return p;
  }
  if (*p == '.') ++p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  }
  while (*p && std::strchr("fFlL", *p)) ++p;
  return p;
}

Stream tokenize(const char* text) {
  Stream out;
  const char* p = text ? text : "";
  while (*p) {
    const char* s = p;
    int kind = Tok::Other;
    if (*p == '(') kind = Tok::Open, ++p;
    else if (*p == ')') kind = Tok::Close, ++p;
    else if (*p == ',') kind = Tok::Comma, ++p;
    else if (isIdentStart(*p)) {
      kind = Tok::Identifier;
      while (isIdentChar(*p)) ++p;
    } else if (isSpace(*p)) kind = Tok::Space, ++p;
    else if (p[0] == '#' && p[1] == '#') kind = Tok::Paste, p += 2;
    else if (*p == '#') kind = Tok::Stringize, ++p;
    else if (*p == '"') kind = Tok::String, p = skipQuoted(p);
    else if (*p == '\'') kind = Tok::CharConst, p = skipQuoted(p);
    else if (p[0] == '/' && p[1] == '*') {
      const char* e = std::strstr(p + 2, "*/");
      p = e ? e + 2 : p + std::strlen(p);
    } else if (p[0] == '/' && p[1] == '/') {
      const char* e = std::strchr(p, '\n');
      p = e ? e + 1 : p + std::strlen(p);
    } else if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.') p = skipNumber(p);
    else ++p;
    streamAdd(out, kind, s, p);
  }
  return out;
}

std::string streamText(const Stream& stream) {
  std::string out;
  for (const Token& t : stream) out += t.text;
  return out;
}

// The stringized form of an argument.
std::string streamTextString(const Stream& stream) {
  std::string out = "\"";
  for (const Token& t : stream) {
    if (t.kind == Tok::Space) {
      out += ' ';
    } else if (t.kind == Tok::String || t.kind == Tok::CharConst) {
      for (char c : t.text) {
        if (c == '\\') out += "\\\\";
        else if (c == '"' || c == '\'') out += '\\', out += c;
        else out += c;
      }
    } else {
      out += t.text;
    }
  }
  return out + "\"";
}

bool hides(const HideSet& set, const Macro* macro) {
  return std::find(set.begin(), set.end(), macro) != set.end();
}

void addHideSet(Stream& stream, const HideSet& set) {
  for (Token& t : stream)
    if (t.kind == Tok::Identifier) t.hide.insert(t.hide.end(), set.begin(), set.end());
}

// Replaces first..last (inclusive) by one Other token; returns it.
Cursor replaceByValue(Stream& stream, Cursor first, Cursor last, const char* value) {
  Cursor after = stream.erase(first, std::next(last));
  return stream.insert(after, Token{Tok::Other, value, {}});
}

Cursor streamExpandDefined(Stream& stream, Cursor at, const Context& cx) {
  Cursor last = at;
  int depth = 0;
  bool decided = false;
  bool value = false;
  for (Cursor j = std::next(at); j != stream.end(); ++j) {
    last = j;
    if (j->kind == Tok::Space) continue;
    if (j->kind == Tok::Open) {
      ++depth;
      continue;
    }
    if (j->kind == Tok::Close && depth > 0) {
      if (--depth == 0) break;
      continue;
    }
    if (j->kind == Tok::Identifier && !decided) {
      decided = true;
      value = cx.defined(j->text) != nullptr;
      if (depth == 0) break;
      continue;
    }
    break;  // any other token ends the operand and goes with it
  }
  return replaceByValue(stream, at, last, value ? "1" : "0");
}

Cursor streamExpandSizeof(Stream& stream, Cursor at) {
  Cursor last = at;
  Cursor j = std::next(at);
  if (j != stream.end() && j->kind == Tok::Space && std::next(j) != stream.end()) ++j;
  if (j != stream.end() && j->kind != Tok::Space) {
    if (j->kind == Tok::Open) {
      int depth = 0;
      for (; j != stream.end(); ++j) {
        last = j;
        if (j->kind == Tok::Open) ++depth;
        else if (j->kind == Tok::Close && --depth == 0) break;
      }
    } else if (j->kind == Tok::Identifier) {
      last = std::prev(stream.end());
    } else {
      last = j;
    }
  }
  return replaceByValue(stream, at, last, "1");
}

bool expandAll(Stream& stream, Context& cx);

// Replaces first..last (inclusive) by the body; the cursor goes to the
// first body token, or to the token after the call for an empty body.
Cursor splice(Stream& stream, Cursor first, Cursor last, Stream& body) {
  Cursor after = stream.erase(first, std::next(last));
  if (body.empty()) return after;
  Cursor head = body.begin();
  stream.splice(after, body);
  return head;
}

// The tokens of a function-like call's arguments, or false when the name is
// not followed by a balanced parenthesised group.
bool collectArguments(Stream& stream, Cursor name, std::vector<Stream>& args, Cursor& close) {
  Cursor j = std::next(name);
  while (j != stream.end() && j->kind == Tok::Space) ++j;
  if (j == stream.end() || j->kind != Tok::Open) return false;
  int depth = 0;
  Stream current;
  for (++j; j != stream.end(); ++j) {
    if (depth == 0 && (j->kind == Tok::Comma || j->kind == Tok::Close)) {
      args.push_back(std::move(current));
      current.clear();
      if (j->kind == Tok::Close) {
        close = j;
        return true;
      }
      continue;
    }
    if (j->kind == Tok::Open) ++depth;
    else if (j->kind == Tok::Close) --depth;
    current.push_back(*j);
  }
  return false;
}

// Pastes and stringize marks of a substituted body: blanks around '##' and
// after '#' go, '#' goes, and '##' joins the texts of its neighbours into
// new tokens ('a ## b ## c' gives "abc"); a mark without a neighbour just
// goes.
void pasteBody(Stream& body) {
  for (Cursor it = body.begin(); it != body.end();) {
    if (it->kind == Tok::Stringize) {
      Cursor after = std::next(it);
      while (after != body.end() && after->kind == Tok::Space) after = body.erase(after);
      it = body.erase(it);
      continue;
    }
    if (it->kind != Tok::Paste) {
      ++it;
      continue;
    }
    while (it != body.begin() && std::prev(it)->kind == Tok::Space) body.erase(std::prev(it));
    Cursor right = std::next(it);
    while (right != body.end() && right->kind == Tok::Space) right = body.erase(right);
    if (it == body.begin() || right == body.end()) {
      it = body.erase(it);
      continue;
    }
    const Cursor left = std::prev(it);
    const std::string joined = left->text + right->text;
    Stream pasted = tokenize(joined.c_str());
    const Cursor next = body.erase(left, std::next(right));
    const bool empty = pasted.empty();
    body.splice(next, pasted);
    if (empty) {
      it = next;
    } else {
      it = std::prev(next);  // the walk goes on from the last new token
      if (it->kind != Tok::Paste) ++it;
      else it = next;  // a pasted "##" is text, not a mark
    }
  }
}

Cursor expandFunction(Stream& stream, Cursor name, const Macro* macro, Context& cx, bool& expanded) {
  std::vector<Stream> args;
  Cursor close;
  if (!collectArguments(stream, name, args, close)) return std::next(name);
  const size_t n = macro->Parameters().size();
  args.resize(n);
  std::vector<Stream> expandedArgs = args;
  for (Stream& a : expandedArgs) expandAll(a, cx);

  Stream body = tokenize(macro->Value());
  int prev = 0;
  for (Cursor it = body.begin(); it != body.end();) {
    if (it->kind == Tok::Identifier) {
      const auto& params = macro->Parameters();
      const auto p = std::find(params.begin(), params.end(), it->text);
      if (p != params.end()) {
        const size_t i = static_cast<size_t>(p - params.begin());
        const Cursor after = std::next(it);
        Stream insert;
        if (prev == Tok::Stringize) insert.push_back(Token{Tok::String, streamTextString(args[i]), {}});
        else if (prev == Tok::Paste || (after != body.end() && after->kind == Tok::Paste)) insert = args[i];
        else insert = expandedArgs[i];
        if (insert.empty()) prev = 0;
        else if (insert.back().kind != Tok::Space) prev = insert.back().kind;
        it = body.erase(it);
        body.splice(it, insert);
        continue;
      }
    }
    if (it->kind != Tok::Space) prev = it->kind;
    ++it;
  }
  pasteBody(body);
  HideSet hs = name->hide;
  hs.push_back(macro);
  addHideSet(body, hs);
  expanded = true;
  return splice(stream, name, close, body);
}

Cursor expandObject(Stream& stream, Cursor name, const Macro* macro, bool& expanded) {
  Stream body = tokenize(macro->Value());
  HideSet hs = name->hide;
  hs.push_back(macro);
  addHideSet(body, hs);
  expanded = true;
  return splice(stream, name, name, body);
}

// Expands the macro named at the cursor; gives the cursor to go on from.
Cursor expand(Stream& stream, Cursor at, Context& cx, bool& expanded) {
  expanded = false;
  const Macro* macro = cx.defined(at->text);
  if (!macro || hides(at->hide, macro) || cx.replacements >= kMaxReplacements) return std::next(at);
  ++cx.replacements;
  return macro->IsFunctional() ? expandFunction(stream, at, macro, cx, expanded)
                               : expandObject(stream, at, macro, expanded);
}

bool expandAll(Stream& stream, Context& cx) {
  bool any = false;
  Cursor it = stream.begin();
  while (it != stream.end()) {
    if (it->kind != Tok::Identifier) {
      ++it;
      continue;
    }
    bool expanded = false;
    Cursor next = expand(stream, it, cx, expanded);
    any = any || expanded;
    // The call at the end of the stream left no token after it: the walk
    // starts over, so a name that now meets its '(' is expanded.
    if (expanded && next == stream.end() && !stream.empty() && cx.replacements < kMaxReplacements)
      next = stream.begin();
    it = next;
  }
  return any;
}

std::string expandLine(const char* text, Symbol* symbolHandler, bool foldEmpty) {
  Stream stream = tokenize(text);
  if (stream.empty()) return std::string();
  Context cx{symbolHandler};
  bool changed = false;
  for (Cursor it = stream.begin(); it != stream.end(); ++it) {
    if (it->kind != Tok::Identifier) continue;
    if (it->text == "defined") {
      changed = true;
      it = streamExpandDefined(stream, it, cx);
    } else if (it->text == "sizeof") {
      changed = true;
      it = streamExpandSizeof(stream, it);
    } else if (const Macro* m = cx.defined(it->text); foldEmpty && m && (!m->Value() || !*m->Value())) {
      changed = true;
      *it = Token{Tok::Other, "1", {}};
    }
  }
  if (expandAll(stream, cx)) changed = true;
  return changed ? streamText(stream) : std::string(text ? text : "");
}

}  // namespace expansion

std::string macroExpandLine(const char* text, Symbol* symbolHandler) {
  return expansion::expandLine(text, symbolHandler, true);
}

std::string macroExpandCall(const char* text, Symbol* symbolHandler) {
  return expansion::expandLine(text, symbolHandler, false);
}

}  // namespace Asm
