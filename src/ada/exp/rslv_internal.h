// Helpers shared by the sources of the resolution module.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>

#include "util/memory/mem.h"

namespace ada {

// A new node of the tagged allocator, value-initialised.
template <class T>
T* rslv_NodeNew(const char* tag) {
  return new (memCalloc(sizeof(T), tag)) T{};
}

// Releases a node made by rslv_NodeNew (its fields are released first by
// the caller).
template <class T>
void rslv_NodeFree(T* node, const char* tag) {
  node->~T();
  memFree(node, tag);
}

// A new text of the parts one after another (a null part is empty),
// allocated to its length.
char* rslv_TextJoin(const char* tag, std::initializer_list<const char*> parts);
// A new copy of a text (an empty one for null).
char* rslv_TextCopy(const char* text, const char* tag);
// A new copy of a text without any double quote.
char* rslv_TextWithoutQuotes(const char* text, const char* tag);
// Releases a text (null is allowed).
void rslv_TextFree(char* text, const char* tag);

// A module's error message of a code.
struct ErrorMessage {
  int code;
  const char* text;
};

// A new text: the prefix (may be null) followed by the message of the code
// (an empty message for a code the table does not have).
template <std::size_t N>
char* rslv_MessagePrint(const char* prefix, int code, const ErrorMessage (&table)[N], const char* tag) {
  const char* message = "";
  for (const ErrorMessage& m : table)
    if (m.code == code) message = m.text;
  return rslv_TextJoin(tag, {prefix, message});
}

}  // namespace ada
