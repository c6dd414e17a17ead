/*
 * Edits caller-owned text buffers in place. Each lengthening operation builds its result in a
 * std::string, and store copies that back only when it fits, so a failed call leaves the buffer as
 * it was. The searches give an index, or the text's length when nothing matches, and the Find
 * forms turn that index into an address. Trimming and cutting only shorten a text, so they take no
 * size.
 */
#include "util/text/txt.h"

#include <cstring>
#include <string>

namespace {

// Writes the result back when it fits the buffer.
int store(char* text, int size, const std::string& result) {
  // The result needs size - 1 characters at most, to leave room for the terminator: with size 5,
  // "abcd" fits and "abcde" gives -1.
  if (size < 1 || result.size() >= static_cast<size_t>(size)) return -1;
  std::memcpy(text, result.c_str(), result.size() + 1);
  return 0;
}

int padded(char* text, int size, int left, int right) {
  if (!text) return -1;
  // Negative counts become zero, so justifying to a width shorter than the text leaves it as it
  // is.
  std::string result(left > 0 ? left : 0, ' ');
  result += text;
  result.append(right > 0 ? right : 0, ' ');
  return store(text, size, result);
}

int length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace

int txtInsertFront(char* text, int size, const char* prefix) {
  if (!text) return -1;
  return store(text, size, std::string(prefix ? prefix : "") + text);
}

int txtPadLeft(char* text, int size, int n) { return padded(text, size, n, 0); }

int txtPadRight(char* text, int size, int n) { return padded(text, size, 0, n); }

// For "ab" and width 5, width - length is 3, so three spaces go on the left.
int txtJustifyRight(char* text, int size, int width) { return padded(text, size, width - length(text), 0); }

int txtJustifyLeft(char* text, int size, int width) { return padded(text, size, 0, width - length(text)); }

int txtCenter(char* text, int size, int width) {
  int missing = width - length(text);
  // A text already at least as wide is left untouched and gives 0.
  if (missing <= 0) return text ? 0 : -1;
  // The odd space goes to the right: "ab" at width 7 leaves 5 missing, so 2 go left and 3 go
  // right.
  return padded(text, size, missing / 2, missing - missing / 2);
}

int txtSubstr(char* target, int size, const char* source, int from, int to) {
  if (!target) return -1;
  std::string result;
  int n = length(source);
  if (from < 0) from = 0;
  // An empty or NULL source makes to -1, so to < from and the result is empty; a from past the end
  // ends the same way.
  if (to >= n) to = n - 1;
  if (to >= from) result.assign(source + from, static_cast<size_t>(to - from + 1));
  return store(target, size, result);
}

int txtAppendChar(char* text, int size, char c) {
  if (!text) return -1;
  return store(text, size, std::string(text) + c);
}

int txtIndexText(const char* text, const char* pattern) {
  if (!text) return 0;
  const char* p = pattern ? std::strstr(text, pattern) : nullptr;
  // A NULL pattern or a pattern not found gives the length, so txtFindText then points at the
  // terminator.
  return p ? static_cast<int>(p - text) : length(text);
}

char* txtFindText(char* text, const char* pattern) {
  return text ? text + txtIndexText(text, pattern) : nullptr;
}

int txtIndexChar(const char* text, char c) {
  if (!text) return 0;
  const char* p = std::strchr(text, c);
  return p ? static_cast<int>(p - text) : length(text);
}

char* txtFindChar(char* text, char c) { return text ? text + txtIndexChar(text, c) : nullptr; }

char* txtChr(char* text, char c) {
  // Without this check strchr would find the terminator for NUL.
  if (!text || c == '\0') return nullptr;
  return std::strchr(text, c);
}

int txtSpanSet(const char* text, const char* set) {
  if (!text || !set || !*text || !*set) return 0;
  size_t n = std::strspn(text, set);
  // A text made wholly of set characters gives 0, the same as a text whose first character is
  // outside the set.
  return text[n] ? static_cast<int>(n) : 0;
}

void txtTrim(char* text, const char* set) {
  if (!text) return;
  if (!set) set = " \t\n\v\r\f";
  size_t start = std::strspn(text, set);
  size_t n = std::strlen(text);
  while (n > start && std::strchr(set, text[n - 1])) --n;
  // memmove, because the source and target ranges overlap.
  std::memmove(text, text + start, n - start);
  text[n - start] = '\0';
}

void txtCutNewline(char* text) {
  if (char* p = text ? std::strchr(text, '\n') : nullptr) *p = '\0';
}

char txtCutSemicolon(char* text) {
  char* p = text ? std::strchr(text, ';') : nullptr;
  if (!p) return '\0';
  *p = '\0';
  // The returned ';' tells the caller that a cut took place.
  return ';';
}
