// Helpers shared by the sources of the resolution module.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "util/memory/mem.h"
#include "util/text/str.h"

struct Ls;

namespace ada {

struct DeclEntity;

// The names already used in one association list (the formals of a call,
// the components of an aggregate), compared without regard to case.
class RslvUsedNames {
 public:
  bool contains(const char* name) const {
    for (const std::string& n : names_)
      if (strCmpNoCase(n.c_str(), name) == 0) return true;
    return false;
  }
  void add(const char* name) { names_.emplace_back(name ? name : ""); }

 private:
  std::vector<std::string> names_;
};

// Codes of the declaration store the resolver decides by: relation codes
// (DeclRelation), type classes (ALTypeKind), declaration classes
// (ALDeclKind) and the designator kind of 'Access.
inline constexpr int kRslvRelEnd = 114;
inline constexpr int kRslvRelUse = 161;
inline constexpr short kRslvTypeInteger = 3;
inline constexpr short kRslvTypeFloat = 4;
inline constexpr short kRslvTypeFixed = 5;
inline constexpr short kRslvTypeArray = 6;
inline constexpr short kRslvTypeAccess = 8;
inline constexpr short kRslvTypePrivate = 12;
inline constexpr short kRslvTypeLimitedPrivate = 13;
inline constexpr short kRslvTypeClassWide = 18;
inline constexpr short kRslvTypeAccessFunction = 19;
inline constexpr short kRslvTypeAccessProcedure = 20;
inline constexpr short kRslvDeclConstant = 6;
inline constexpr short kRslvDeclEntry = 8;
inline constexpr short kRslvDeclEnumLiteral = 10;
inline constexpr short kRslvDeclNumber = 15;
inline constexpr short kRslvDeclProcedure = 23;
inline constexpr short kRslvDeclFunction = 24;
inline constexpr short kRslvDesignatorAccess = 1;

// The type class of a type (22 for none).
short rslv_TypeKind(DeclEntity* type);
// Whether the type is an access-to-subprogram type (19 or 20).
bool rslv_IsAccessToSubprogram(DeclEntity* type);
// Whether the type's base is an array whose component type has a character
// base type.
bool rslv_IsStringType(DeclEntity* type);

struct RslvExpr;
struct RslvName;

// Frees an expression's operands by its kind and clears them.
void rslv_ExprOperandsFree(RslvExpr* expr);
// Frees a name's possible types, text, resolved record and parts by its kind
// (the second word of an overloaded name, a name the caller passes on, only
// when asked) and clears them; the node itself stays.
void rslv_NameContentsFree(RslvName* name, bool overloadWord);

// Appends the type to a possible-types list (made when missing) unless an
// element already holds it.
void rslv_PossibleTypeAdd(Ls** list, DeclEntity* type);

struct RslvResolved;
void rslvFreeResolved(RslvResolved* resolved);

// Installs a resolved record in a name or an expression: the old record is
// freed, the new one taken over, and its type added to the possible types.
template <class Node>
void rslv_ResolvedInstall(Node* node, RslvResolved* resolved, DeclEntity* type) {
  if (!node) {
    rslvFreeResolved(resolved);
    return;
  }
  if (node->resolved != resolved) rslvFreeResolved(node->resolved);
  node->resolved = resolved;
  if (resolved) rslv_PossibleTypeAdd(&node->possibleTypes, type);
}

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
