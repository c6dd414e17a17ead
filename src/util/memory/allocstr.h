// Growable strings and texts grown in place.
//
// An Allocstr is a tagged buffer with its capacity and the length in use; the
// text is NUL-terminated only by allocstrPeek and allocstrDecode. Growth:
// before adding k characters, needed = length + k + 1; when the capacity is
// below that, the new capacity is needed + max(needed / 10, 10).
//
// The allocstrText... operations grow a plain tagged text (util/mem.h) through
// the address of its pointer; a NULL text counts as empty.
//
// allocstrStrInt, allocstrStrHex, allocstrStrReal and allocstrStrBinary share
// one static buffer, valid until the next call of any of the four.
#pragma once

struct Allocstr {
  char* buffer;  // capacity bytes, tagged
  int capacity;  // never below 10
  int length;    // characters in use
};

Allocstr* allocstrNewMin(int minimum);   // empty, capacity max(minimum, 10)
Allocstr* allocstrNew();                 // allocstrNewMin(0)
Allocstr* allocstrReset(Allocstr* s);    // length 0; NULL gives a new buffer

void allocstrAppend(Allocstr* s, const char* text);          // NULL text: nothing
void allocstrAppendN(Allocstr* s, const char* text, int n);  // text must hold n characters
void allocstrAppendChar(Allocstr* s, int c);
void allocstrAppendInt(Allocstr* s, int value);               // "%d"
// Appends the other's text, then frees the other buffer entirely.
void allocstrAppendBuf(Allocstr* s, Allocstr* other);
void allocstrPrepend(Allocstr* s, const char* text);          // NULL text: nothing
void allocstrPrependChar(Allocstr* s, int c);

char* allocstrPeek(Allocstr* s);          // NUL-terminated text, kept in the buffer
int allocstrLength(const Allocstr* s);    // 0 for NULL
char* allocstrDecode(Allocstr* s);        // frees the header; the caller owns the text
Allocstr* allocstrDelete(Allocstr* s);    // frees text and header; returns NULL

void allocstrTextAppend(char** text, const char* addition);        // NULL addition: nothing
void allocstrTextAppendChar(char** text, int c);
void allocstrTextAppendN(char** text, const char* addition, int n);
void allocstrTextPrepend(char** text, const char* prefix);         // NULL prefix: nothing

const char* allocstrStrInt(int value);            // "%d"
const char* allocstrStrHex(unsigned value);       // "0x%x"
const char* allocstrStrReal(double value);        // "%g"
const char* allocstrStrBinary(unsigned value);    // "0b" and the base-2 digits
