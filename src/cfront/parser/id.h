// Identifier lists (module `id`): the parser's names.
//
// An Id is a ring of parts, each remembering a token's text or kind and its
// source position; it stands for a simple or qualified name, an operator or
// destructor name, the tokens of a declarator or of a type. It is held by a
// pointer to its last part (the first part is the last part's next), so
// appending takes constant time; a null holder is the empty Id. Whoever
// holds the pointer owns every part; handing an Id to the declaration layer
// hands it over. A part's text is a spelling kept for the whole run and
// shared between parts: it is read, never freed or changed.
//
// Debug flags: id:alloc, id:free, id:text.
#pragma once

#include <string>

struct CDeclFile;

struct IdPart {
  const char* text;  // kept spelling, or null
  int kind;    // token kind, or 0
  int line;
  int column;
  CDeclFile* file;
  IdPart* next;  // the last part's next is the first part
};
using Id = IdPart;

void idInitOnce();

// Appending (holder: the address of the pointer to the last part).
void id_Alloc(const char* text, int kind, int line, int column, CDeclFile* file, Id** holder);
void idAppendToken(Id** holder);     // the token stream's current token
void idAppendPosition(Id** holder);  // an empty part at the current token
void idAppendPart(const IdPart* part, Id** holder);
void idAppendText(const char* text, Id** holder);  // kind 53, no position
void idAppendKind(int kind, Id** holder);
// Prepending: the new part becomes the first one.
void idPrepend(const char* text, int kind, int line, int column, CDeclFile* file, Id** holder);
void idPrependText(const char* text, Id** holder);
void idPrependKind(int kind, Id** holder);

// Position of the first part that has one; 0 or null when none has.
int idLine(const Id* id);
int idColumn(const Id* id);
CDeclFile* idFile(const Id* id);

Id* idCopy(const Id* id);
// The parts of a followed by those of b; either may be empty.
Id* idJoin(Id* a, Id* b);
// A new heap text of the name (free with memFree), or null when every part
// is empty: "A::B", "operator+", "operator new", "char [10]", "int *".
char* idText(const Id* id);
// The same text of the parts from `from` through the last one ("" when
// every one is empty).
std::string idTailText(const Id* id, const IdPart* from);
int idCompare(const Id* a, const Id* b);
int idIsEmpty(const Id* id);
void idRemove(IdPart* part);
int idRemoveToken(Id* id, int kind);

void id_Free(Id* id);
void idFree(Id** holder);
