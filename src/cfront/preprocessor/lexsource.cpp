// The installed token source of the lexer; the empty source ends at once.
#include "cfront/preprocessor/lexsource.h"

namespace {

// Every operation stays null until lexSetSource installs a source, and each wrapper checks its own
// pointer, so a source may leave any of them null.
LexSource g_source{};

}  // namespace

// The struct is copied, so the caller's LexSource need not outlive the call; null resets all four
// operations.
void lexSetSource(const LexSource* source) { g_source = source ? *source : LexSource{}; }

int lexSourceNextToken(int* line, int* column, const char** text, int* length, CDeclFile** file) {
  if (g_source.nextToken) return g_source.nextToken(line, column, text, length, file);
  *line = *column = *length = 0;
  *text = nullptr;
  *file = nullptr;
  return 0;
}

int lexSourceToken(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length) {
  if (g_source.token) return g_source.token(code, line, column, file, text, length);
  *code = *line = *column = *length = 0;
  *text = nullptr;
  *file = nullptr;
  // Without a token operation every output is zeroed, as PP_CLASS_END promises.
  return PP_CLASS_END;
}

void lexSourcePushBack(int cls, int code, int line, int column, CDeclFile* file, const char* text, int length) {
  // Without a pushBackToken operation the token is dropped.
  if (g_source.pushBackToken) g_source.pushBackToken(cls, code, line, column, file, text, length);
}

const char* lexSourceCurrentFile() { return g_source.currentFile ? g_source.currentFile() : nullptr; }
