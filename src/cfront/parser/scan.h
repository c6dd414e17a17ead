// Token stream (module `scan`): the parser's only view of the source.
//
// Tokens are pulled from the lexer on demand into a chain of records, so
// the parser can look ahead two tokens, set back-tracking marks and rewind
// to them, and capture a stretch of tokens to insert it again later (member
// function bodies parsed after their class). A token the parser examines
// through Token more than 100 times without consuming it is rejected and
// skipped, so every parsing loop ends. Examinations made in a look-ahead
// that was rewound count afresh (the same token seen from many places is no
// loop); the token rewound to keeps its count.
//
// Debug flags: scan:balance, free, reject, token, trace.
#pragma once

#include <string_view>

struct CDeclFile;

struct ScanToken {
  unsigned long serial;  // stamped by the lexer; 0 while unread
  int kind;              // token kind; 0 unread or end of input
  int line;
  int column;
  CDeclFile* file;
  const char* text;  // kept spelling (scanSpelling) for the literal kinds, else null
  const char* name;  // token-name table entry of the kind
  ScanToken* next;
  int examined;  // Token calls on this record while current
  unsigned long epoch;  // the rewind count when examined was last counted
};

// A captured stretch: a separately linked chain of copies.
struct ScanStream {
  ScanToken* first;
  ScanToken* last;
};

// Examinations after which Token rejects the current token.
constexpr int SCAN_EXAMINE_LIMIT = 100;

// The text kept once for the whole run: the same pointer for every equal
// text, never freed or changed.
const char* scanSpelling(std::string_view text);

// Reading the current token.
int Token();
int Token2();
int Token3();
const char* Literal();
int Line();
int Column();
CDeclFile* File();
void FileLineColumn(CDeclFile** file, int* line, int* column);
unsigned long Serial();
const char* TokenText(int kind);
const char* CurrentText();
// The printable name of a kind; "" for kinds without one or out of range.
const char* TokenName(int kind);

// Moving.
int Next();
void Skip();
int Next2();
void ClearExamined();

// Back-tracking.
void Push();
void Pop();
void PopIgnore();
ScanStream* Capture();
void sStreamInsert(ScanStream* stream);
// Frees a captured stream that is not inserted.
void sStreamFree(ScanStream* stream);

// Life cycle.
void scanInitOnce();
void scanInit();
void scanReset();
void scanFinish();
