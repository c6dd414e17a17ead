/*
 * Keeps two sets of macro tables, one for Ada-syntax and one for C-syntax preprocessor conditions,
 * and rewrites a condition line by splitting it into lexemes and replacing the names found. Each
 * set pairs a project table with a per-file table, and lookup asks the per-file table first, so a
 * per-file entry hides a project entry of the same name. Both syntaxes parse definition text with
 * one shared routine, and an empty value is stored as none, which expands to "1". Each lexer keeps
 * strings, character literals and numbers whole, so nothing inside them is ever replaced. The C
 * project table must be created by macroCInit before C definitions count, since adding to it is
 * skipped while it is absent.
 */
#include "ada/front/macro.h"

#include <cstring>
#include <map>

#include "ada/front/chars.h"

namespace ada {
namespace {

// ASCII-only case folding, enough for the case-insensitive matches of "'defined" and "defined".
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

using MacroTable = std::map<std::string, std::optional<std::string>, NoCaseLess>;

// One module's tables; a table that does not exist answers as an empty one.
struct MacroTables {
  std::optional<MacroTable> project;
  std::optional<MacroTable> file;

  // Returns a pointer to the stored optional, or null when neither table has the name; a pointer
  // to an empty optional means the name is defined without a value.
  const std::optional<std::string>* find(const std::string& name) const {
    for (const std::optional<MacroTable>* t : {&file, &project}) {
      if (!*t) continue;
      auto it = (*t)->find(name);
      if (it != (*t)->end()) return &it->second;
    }
    return nullptr;
  }
};

MacroTables g_ada;
MacroTables g_c;

bool isHexDigit(char c) { return charIsDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }

// "NAME", "NAME VALUE" or "NAME=VALUE" (the '=' only with the flag); lineEnds
// makes a line feed end the name and the value as well.
void defineParse(const std::string& text, int flag, bool lineEnds, std::string& name, std::string& value) {
  // atEqual is true only while scanning the name, so '=' can end a name but never ends a value.
  auto stops = [&](char c, bool atEqual) {
    return charIsBlank(c) || (atEqual && c == '=') || (lineEnds && c == '\n');
  };
  size_t i = 0, n = text.size();
  while (i < n && charIsBlank(text[i])) ++i;
  size_t start = i;
  while (i < n && !stops(text[i], true)) ++i;
  name = text.substr(start, i - start);
  while (i < n && charIsBlank(text[i])) ++i;
  // With the flag, "X=5" gives name "X" and value "5"; without it the '=' is not skipped, so the
  // value becomes "=5".
  if (flag && i < n && text[i] == '=') ++i;
  while (i < n && charIsBlank(text[i])) ++i;
  start = i;
  while (i < n && !stops(text[i], false)) ++i;
  value = text.substr(start, i - start);
}

// Text like "NAME" or "NAME   " leaves an empty value, which is stored as no value and so expands
// to "1".
std::optional<std::string> valueOrNone(const std::string& value) {
  if (value.empty()) return std::nullopt;
  return value;
}

std::string expansionOf(const std::optional<std::string>& value) { return value ? *value : "1"; }

// ---- Ada lexemes ----

constexpr const char* kAdaDelimiters = "\t\n \"#'()*+,-./:;<=>[]_{|}";
// The '\0' test is needed because strchr also matches the string's terminator.
bool isAdaDelimiter(char c) { return c != '\0' && std::strchr(kAdaDelimiters, c) != nullptr; }

// The end of the lexeme at i (i < text.size()); *word set when it is a word.
size_t adaLexeme(const std::string& text, size_t i, bool* word) {
  size_t n = text.size();
  char c = text[i];
  *word = false;
  // Apostrophes belong to the word, so "Debug'Defined" or "X'First" form one lexeme.
  if (charIsLetter(c) || c == '_') {
    *word = true;
    ++i;
    while (i < n && (charIsLetter(text[i]) || charIsDigit(text[i]) || text[i] == '_' || text[i] == '\'')) ++i;
    return i;
  }
  // A "--" comment takes the rest of the line, which is then copied without any replacement.
  if (c == '-' && i + 1 < n && text[i + 1] == '-') return n;  // comment: the rest of the text
  // A doubled quote inside a string is an embedded quote; an unterminated string runs to the end
  // of the text.
  if (c == '"') {
    ++i;
    while (i < n) {
      if (text[i] == '"') {
        if (i + 1 < n && text[i + 1] == '"') {
          i += 2;
          continue;
        }
        return i + 1;
      }
      ++i;
    }
    return n;
  }
  // A character literal such as 'a' is kept whole so its character is not read as a name.
  if (c == '\'' && i + 2 < n && text[i + 2] == '\'') return i + 3;
  if (isAdaDelimiter(c)) return i + 1;
  while (i < n && !isAdaDelimiter(text[i])) ++i;
  return i;
}

// The position of the first "'defined" in the word, ignoring case.
size_t definedSuffix(const std::string& word) {
  // Finds the first match at any position; the caller also requires it to end the word:
  // "Debug'Defined" gives 5, and 5 + 8 equals its 13 characters.
  static const std::string kSuffix = "'defined";
  if (word.size() < kSuffix.size()) return std::string::npos;
  for (size_t i = 0; i + kSuffix.size() <= word.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < kSuffix.size() && match; ++k) match = lower(word[i + k]) == kSuffix[k];
    if (match) return i;
  }
  return std::string::npos;
}

// ---- C lexemes ----

constexpr const char* kCDelimiters = "\t\n !\"#'()*+,-./:;<=>[]_{|}";
bool isCDelimiter(char c) { return c != '\0' && std::strchr(kCDelimiters, c) != nullptr; }
bool isCWordStart(char c) { return charIsLetter(c) || c == '_' || c == '$'; }
bool isCWordPart(char c) { return isCWordStart(c) || charIsDigit(c); }

enum class CLex { Word, Comment, Other };

// Starts at the opening quote, steps over backslash escapes, and returns the position after the
// closing quote, or the text's end when there is none.
size_t cQuoted(const std::string& text, size_t i, char quote) {
  size_t n = text.size();
  ++i;
  while (i < n && text[i] != quote) i += (text[i] == '\\' && i + 1 < n) ? 2 : 1;
  return i < n ? i + 1 : n;
}

size_t cLexeme(const std::string& text, size_t i, CLex* kind) {
  size_t n = text.size();
  char c = text[i];
  *kind = CLex::Other;
  // A wide literal such as L"x" is scanned from its quote, so the L is not taken as a name.
  if (c == 'L' && i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\'')) return cQuoted(text, i + 1, text[i + 1]);
  if (isCWordStart(c)) {
    *kind = CLex::Word;
    while (i < n && isCWordPart(text[i])) ++i;
    return i;
  }
  if (c == '/' && i + 1 < n && text[i + 1] == '*') {
    *kind = CLex::Comment;
    size_t end = text.find("*/", i + 2);
    return end == std::string::npos ? n : end + 2;
  }
  if (c == '/' && i + 1 < n && text[i + 1] == '/') {
    *kind = CLex::Comment;
    size_t end = text.find('\n', i + 2);
    // A line comment stops before the line feed, which then stays as its own lexeme.
    return end == std::string::npos ? n : end;
  }
  if (c == '"' || c == '\'') return cQuoted(text, i, c);
  if (c == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    i += 2;
    while (i < n && isHexDigit(text[i])) ++i;
    while (i < n && std::strchr("uUlL", text[i]) && text[i] != '\0') ++i;
    return i;
  }
  // An exponent is taken only when digits follow: "2.5e-3f" is one lexeme, while "1e" ends after
  // "1" and "e" is read next as a word.
  if (charIsDigit(c)) {
    while (i < n && charIsDigit(text[i])) ++i;
    if (i < n && text[i] == '.') {
      ++i;
      while (i < n && charIsDigit(text[i])) ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
      size_t k = i + 1;
      if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
      if (k < n && charIsDigit(text[k])) {
        i = k;
        while (i < n && charIsDigit(text[i])) ++i;
      }
    }
    while (i < n && text[i] != '\0' && std::strchr("uUlLfF", text[i])) ++i;
    return i;
  }
  if (isCDelimiter(c)) return i + 1;
  while (i < n && !isCDelimiter(text[i])) ++i;
  return i;
}

bool equalsNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// After "defined" ending at i: "( NAME )" without blanks, or one delimiter
// and NAME. The name and the end of the construct, or false.
bool cDefinedOperand(const std::string& text, size_t i, std::string& name, size_t* end) {
  size_t n = text.size();
  if (i >= n) return false;
  CLex kind;
  size_t e1 = cLexeme(text, i, &kind);
  if (text[i] == '(' && e1 == i + 1 && e1 < n) {
    size_t e2 = cLexeme(text, e1, &kind);
    if (kind == CLex::Word && e2 < n && text[e2] == ')') {
      name = text.substr(e1, e2 - e1);
      *end = e2 + 1;
      return true;
    }
  }
  if (e1 == i + 1 && isCDelimiter(text[i]) && e1 < n) {
    size_t e2 = cLexeme(text, e1, &kind);
    if (kind == CLex::Word) {
      name = text.substr(e1, e2 - e1);
      *end = e2;
      return true;
    }
  }
  return false;
}

}  // namespace

// ---- Ada syntax ----

void macroInit() {
  // emplace replaces any existing project table with an empty one.
  g_ada.project.emplace();
  g_ada.file.reset();
}

void macroFinish() {
  g_ada.project.reset();
  g_ada.file.reset();
}

void macro_DefineParse(const std::string& text, int flag, std::string& name, std::string& value) {
  defineParse(text, flag, false, name, value);
}

void macroDefine(const std::string& text, int flag) {
  std::string name, value;
  macro_DefineParse(text, flag, name, value);
  macroDefineAdd(name, valueOrNone(value));
}

void macroDefineAdd(const std::string& name, const std::optional<std::string>& value) {
  // Unlike the C module, adding creates the project table when it does not exist.
  if (!g_ada.project) g_ada.project.emplace();
  (*g_ada.project)[name] = value;
}

// Replaces any per-file table still present with an empty one.
void macroFileBegin() { g_ada.file.emplace(); }
void macroFileEnd() { g_ada.file.reset(); }

void macroFileDefine(const std::string& name, const std::optional<std::string>& value) {
  if (!g_ada.file) g_ada.file.emplace();
  (*g_ada.file)[name] = value;
}

// Only the first lexeme is tested: "DEBUG and X" answers for DEBUG alone.
int macroIsDefined(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && charIsBlank(text[i])) ++i;
  if (i >= text.size()) return 0;
  bool word = false;
  size_t end = adaLexeme(text, i, &word);
  return word && g_ada.find(text.substr(i, end - i)) ? 1 : 0;
}

std::string macroExpandLine(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool word = false;
    size_t end = adaLexeme(text, i, &word);
    std::string lexeme = text.substr(i, end - i);
    i = end;
    // Delimiters, literals and comments are copied unchanged.
    if (!word) {
      out += lexeme;
      continue;
    }
    size_t suffix = definedSuffix(lexeme);
    // "'defined" must end the word; otherwise the whole word is looked up as a name.
    if (suffix != std::string::npos && suffix + 8 == lexeme.size()) {
      out += g_ada.find(lexeme.substr(0, suffix)) ? "1" : "0";
    } else if (const std::optional<std::string>* value = g_ada.find(lexeme)) {
      // A known name becomes its value, or "1" when it has none; an unknown name is copied
      // unchanged.
      out += expansionOf(*value);
    } else {
      out += lexeme;
    }
  }
  return out;
}

// ---- C syntax ----

void macroCInit() {
  g_c.project.emplace();
  g_c.file.reset();
}

void macroCFinish() {
  g_c.project.reset();
  g_c.file.reset();
}

void macroC_DefineParse(const std::string& text, int flag, std::string& name, std::string& value) {
  defineParse(text, flag, true, name, value);
}

void macroCDefine(const std::string& text, int flag) {
  // C definitions are ignored until macroCInit has created the project table.
  if (!g_c.project) return;
  std::string name, value;
  macroC_DefineParse(text, flag, name, value);
  macroC_DefineAdd(name, valueOrNone(value));
}

void macroC_DefineAdd(const std::string& name, const std::optional<std::string>& value) {
  if (g_c.project) (*g_c.project)[name] = value;
}

void macroCFileBegin() { g_c.file.emplace(); }
void macroCFileEnd() { g_c.file.reset(); }

int macroCIsDefined(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && charIsBlank(text[i])) ++i;
  if (i >= text.size()) return 0;
  CLex kind;
  size_t end = cLexeme(text, i, &kind);
  return kind == CLex::Word && g_c.find(text.substr(i, end - i)) ? 1 : 0;
}

std::string macroCExpandLine(const std::string& text, int definedFlag) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    CLex kind;
    size_t end = cLexeme(text, i, &kind);
    std::string lexeme = text.substr(i, end - i);
    i = end;
    if (kind == CLex::Comment) continue;
    if (kind == CLex::Other) {
      out += lexeme;
      continue;
    }
    std::string name;
    size_t constructEnd = 0;
    // "defined" matches in any case; when its operand is not recognised, the word is looked up as
    // an ordinary name. On a match, i moves past the operand so NAME itself is not expanded.
    if (definedFlag && equalsNoCase(lexeme, "defined") && cDefinedOperand(text, i, name, &constructEnd)) {
      out += g_c.find(name) ? "1" : "0";
      i = constructEnd;
    } else if (const std::optional<std::string>* value = g_c.find(lexeme)) {
      out += expansionOf(*value);
    } else {
      out += lexeme;
    }
  }
  return out;
}

}  // namespace ada
