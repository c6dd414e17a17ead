// In-place text operations on caller-owned buffers: padding, justifying,
// cutting, trimming and searching.
//
// Operations that lengthen a text take the buffer's size in bytes (with room
// for the terminator); when the result would not fit they leave the text
// unchanged and give -1, else 0. A NULL text gives -1 and changes nothing.
#pragma once

// Inserts prefix before the text.
int txtInsertFront(char* text, int size, const char* prefix);
// When n > 0, shifts the text right by n and fills the n places with spaces.
int txtPadLeft(char* text, int size, int n);
// Appends n spaces (none when n <= 0).
int txtPadRight(char* text, int size, int n);
// Pads on the left (right) to the width.
int txtJustifyRight(char* text, int size, int width);
int txtJustifyLeft(char* text, int size, int width);
// Pads on the left with half the missing width, then on the right to the width.
int txtCenter(char* text, int size, int width);
// Copies source[from..to] (inclusive; from below 0 reads as 0, a negative to
// gives an empty text, to past the end stops at the end) into target.
int txtSubstr(char* target, int size, const char* source, int from, int to);
// Appends one character.
int txtAppendChar(char* text, int size, char c);

// Index of the first occurrence of the pattern, or the text's length.
int txtIndexText(const char* text, const char* pattern);
// Address of the first occurrence, or of the terminating NUL.
char* txtFindText(char* text, const char* pattern);
int txtIndexChar(const char* text, char c);
char* txtFindChar(char* text, char c);
// Address of the first occurrence; NULL when absent, for a NULL text or NUL.
char* txtChr(char* text, char c);
// Index of the first character not in the set; 0 when the text or the set is
// NULL or empty, or when every character is in the set.
int txtSpanSet(const char* text, const char* set);
// Removes leading and trailing characters of the set (NULL: white space).
void txtTrim(char* text, const char* set);
// Cuts the text at its first line feed.
void txtCutNewline(char* text);
// Cuts the text at its first semicolon; gives ';' or NUL when there was none.
char txtCutSemicolon(char* text);
