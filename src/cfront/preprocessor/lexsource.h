// The hand-over between the preprocessor's token scanner and the lexer.
//
// The lexer pulls active tokens through ppNextToken; the inline assembler
// scanner reads raw tokens (with their class) through pp_Token and gives one
// back through ppPushBackToken; the token stream names the preprocessor's
// open file in its reject trace (ppCurrentFile). The preprocessor installs
// its four operations with lexSetSource when an analysis starts; without a
// source every read is the end of input.
//
// Token texts point into the preprocessor's text and stay valid until the
// next read. Lines and columns are those of the token's first character.
#pragma once

struct CDeclFile;

// Classes of the raw tokens of pp_Token.
enum PpTokenClass : int {
  PP_CLASS_END = 0,          // no more tokens; all outputs 0
  PP_CLASS_NEWLINE = 1,
  PP_CLASS_BLANK = 2,        // a run of blanks and tabs
  PP_CLASS_AUTOINCLUDE = 3,  // an auto-include was opened
  PP_CLASS_DIRECTIVE = 4,    // a directive line, already handled
  PP_CLASS_COMMENT = 5,
  PP_CLASS_CHARACTER = 6,
  PP_CLASS_STRING = 7,
  PP_CLASS_NUMBER = 8,
  PP_CLASS_IDENTIFIER = 9,
  PP_CLASS_OPERATOR = 10,  // operator, punctuator or other character
};

struct LexSource {
  // ppNextToken: the next active token for the lexer; its kind, 0 at the end.
  int (*nextToken)(int* line, int* column, const char** text, int* length, CDeclFile** file);
  // pp_Token: the next raw token; its class, with the token kind in *code.
  int (*token)(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length);
  // ppPushBackToken: the next pp_Token returns exactly these values.
  void (*pushBackToken)(int cls, int code, int line, int column, CDeclFile* file, const char* text,
                        int length);
  // ppCurrentFile: the path of the preprocessor's open file, or null.
  const char* (*currentFile)();
};

// Installs the token source (copied); null goes back to the empty source.
void lexSetSource(const LexSource* source);

// The installed operations; each is safe to call without a source.
int lexSourceNextToken(int* line, int* column, const char** text, int* length, CDeclFile** file);
int lexSourceToken(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length);
void lexSourcePushBack(int cls, int code, int line, int column, CDeclFile* file, const char* text, int length);
const char* lexSourceCurrentFile();
