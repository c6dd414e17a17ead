// Runs a scanner over a text the way the database lexer does: from line 1,
// column 0, one scanner call per lexeme until the end lexeme, columns
// advanced with tab stops of 8. Lexemes are rendered compactly for tables.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lang/scan/lang_scan.h"

namespace scantest {

struct Lexeme {
  int kind;
  std::string text;
};

struct Options {
  int dialect = LANG_DIALECT_C;
  int fixedForm = 0;
  int truncateColumn = 0;
  int octalQuotes = 0;
  std::set<int> inactiveLines;
};

// The text as the lexer hands it over: ending with a line feed.
inline std::string lexerText(std::string text) {
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

// Scans the whole text; on a fault (a cursor moving back or past the end, a
// call budget exceeded) a test failure is recorded and what was scanned so
// far is returned.
inline std::vector<Lexeme> scanAll(const std::string& source, const Options& options) {
  std::string text = lexerText(source);
  LexScanState state;
  state.dialect = options.dialect;
  state.fixedForm = options.fixedForm;
  state.truncateColumn = options.truncateColumn;
  state.ftnOctalQuotes = options.octalQuotes;
  LexScanner scan = langScanner(options.dialect);
  std::vector<Lexeme> out;
  if (!scan) {
    ADD_FAILURE() << "no scanner for dialect " << options.dialect;
    return out;
  }
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  const char* cursor = begin;
  int line = 1;
  int column = 0;
  // Every call but an end of statement consumes a character, and an end of
  // statement is always followed by a line feed.
  std::size_t budget = 2 * text.size() + 4;
  for (std::size_t calls = 0;; ++calls) {
    if (calls > budget) {
      ADD_FAILURE() << "scanner does not end";
      return out;
    }
    const char* start = cursor;
    int inactive = options.inactiveLines.count(line) ? 1 : 0;
    int kind = scan(&state, &cursor, inactive, column);
    if (cursor < start || cursor > end) {
      ADD_FAILURE() << "cursor out of the text after kind " << kind;
      return out;
    }
    out.push_back({kind, std::string(start, cursor)});
    for (const char* p = start; p < cursor; ++p) {
      if (*p == '\n') {
        ++line;
        column = 0;
      } else if (*p == '\t') {
        column = (column / 8 + 1) * 8;
      } else {
        ++column;
      }
    }
    if (kind == LEX_EOF) return out;
  }
}

inline const char* shortName(int kind) {
  static const char* const names[] = {"EOF", "Com", "Cont", "EOS", "Id",  "Kw",  "Lab",
                                      "Lit", "NL",  "Op",   "Pp",  "Pun", "Str", "WS"};
  return kind >= 0 && kind < LEX_KIND_COUNT ? names[kind] : "?";
}

inline std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// "Kw[if] WS Pun[(] ... NL": whitespace, plain line feeds and ends of
// statement without their text; the end lexeme left out (checked instead).
inline std::string render(const std::vector<Lexeme>& lexemes) {
  std::string out;
  for (const Lexeme& l : lexemes) {
    if (l.kind == LEX_EOF) {
      if (!l.text.empty()) out += " EOF[" + escaped(l.text) + "]";
      continue;
    }
    if (!out.empty()) out += ' ';
    out += shortName(l.kind);
    bool plain = l.kind == LEX_WHITESPACE || l.kind == LEX_END_OF_STATEMENT ||
                 (l.kind == LEX_NEWLINE && l.text == "\n");
    if (!plain) out += "[" + escaped(l.text) + "]";
  }
  if (lexemes.empty() || lexemes.back().kind != LEX_EOF) out += " <no end lexeme>";
  return out;
}

inline std::string lex(const std::string& source, const Options& options) {
  return render(scanAll(source, options));
}

struct Case {
  const char* source;
  const char* expected;
};

inline void expectTable(const Options& options, std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(lex(c.source, options), c.expected) << "source: " << escaped(c.source);
}

}  // namespace scantest
