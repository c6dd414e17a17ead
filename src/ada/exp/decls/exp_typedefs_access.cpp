// Access type definitions: named access types and access-to-subprogram
// types, and the anonymous access definitions of objects, components,
// parameters and function results, each of which gets a type declaration of
// its own ("_anonymous_type") in the current scope.
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/decls/exp_typedefs.h"
#include "ada/exp/decls/exp_typedefs_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

using namespace typedefs;

// The type class of an access to function (alTypeKind).
constexpr std::int16_t kAccessFunctionClass = 19;

// "[not null ]access [protected ]<word>".
std::string accessProfileText(int notNull, int isProtected, const char* word) {
  // Builds the profile text word by word, e.g. notNull 1, isProtected 0 and word "procedure" give
  // "not null access procedure".
  std::string text = notNull ? "not null " : "";
  text += "access ";
  if (isProtected) text += "protected ";
  return text + word;
}

// The declaration text of a type ("" when it has none).
std::string accessDeclText(const DeclEntity* decl) {
  // The buffer alDeclText fills is copied before it goes back through memFree with the matching
  // "alDeclText" tag, so the returned string outlives it; a null text becomes "".
  char* text = nullptr;
  alDeclText(expStore(), decl, &text);
  std::string copy = text ? text : "";
  memFree(text, "alDeclText");
  return copy;
}

bool accessIsFunctionType(const DeclEntity* decl) {
  // The kind starts at 22, not the access-to-function class, so if alTypeKind leaves it unwritten
  // the answer is false.
  std::int16_t kind = 22;
  alTypeKind(expStore(), decl, &kind);
  return kind == kAccessFunctionClass;
}

// The result type of an anonymous access to function, with the text
// "<type's text> return <result's text>".
int accessResultRecord(DeclEntity* function, DeclEntity* result, int line, int column, const std::string& resultText) {
  // E.g. a function type with text "access function" and result text "Integer" gives "access
  // function return Integer".
  std::string text = accessDeclText(function) + " return " + resultText;
  // The column is narrowed to 16 bits for the store; any non-zero store status becomes
  // EXP_SERVICE_FAILED.
  if (acFunctionReturnType(expStore(), function, result, line, static_cast<std::uint16_t>(column), text.c_str()) != 0) {
    return exp_ServiceFailed();
  }
  return ok();
}

using AccessSubprogFn = int (*)(ASYMHandle, int, int, int, const char*, ASYMHandle*);

// An anonymous access to subprogram at the ACCESS keyword.
int accessAnonSubprog(AccessSubprogFn define, const char* word, ASYMHandle scope, int notNull, int isProtected,
                      int line, int column, ASYMHandle* def) {
  ASYMHandle anonymous;
  // The anonymous type takes the scope and the ACCESS keyword's position, and *def receives this
  // type's handle, not the definition handle that define writes into made.
  decAnonymousTypeCreate(scope, line, column, &anonymous);
  if (def) *def = anonymous;
  std::string text = accessProfileText(notNull, isProtected, word);
  ASYMHandle made;
  // define is expAccessProtSubprogTyDef or expAccessSubprogTyDef; both clear the DEC error and
  // return 0, so the result here is always 0 and made is not used.
  define(anonymous, isProtected, line, column, text.c_str(), &made);
  return ok();
}

}  // namespace

// The declaration module's status is dropped and its error cleared, so a failed definition still
// leaves the EXP error at 0 with "".
int expAccessTyDef(ASYMHandle type, int notNull, int accessMod, void* subtype) {
  decAccessTyDef(type, notNull, accessMod, static_cast<RslvSubtyInd*>(subtype));
  decErrClear();
  return ok();
}

int expAccessProtSubprogTyDef(ASYMHandle type, int isProtected, int line, int column, const char* text,
                              ASYMHandle* def) {
  DeclEntity* definition = nullptr;
  // Only the declaration-module call differs from expAccessSubprogTyDef; the out handle carries
  // the definition in its third word.
  decAccessProtSubprogTyDef(type, isProtected, line, column, text, &definition);
  decErrClear();
  if (def) *def = definitionHandle(definition);
  return ok();
}

int expAccessSubprogTyDef(ASYMHandle type, int isProtected, int line, int column, const char* text,
                          ASYMHandle* def) {
  DeclEntity* definition = nullptr;
  decAccessSubprogTyDef(type, isProtected, line, column, text, &definition);
  decErrClear();
  if (def) *def = definitionHandle(definition);
  return ok();
}

int expAnonAccessProcDef(ASYMHandle scope, int notNull, int isProtected, int line, int column, ASYMHandle* def) {
  return accessAnonSubprog(expAccessProtSubprogTyDef, "procedure", scope, notNull, isProtected, line, column, def);
}

int expAnonAccessFuncDef(ASYMHandle scope, int notNull, int isProtected, int line, int column, ASYMHandle* def) {
  return accessAnonSubprog(expAccessSubprogTyDef, "function", scope, notNull, isProtected, line, column, def);
}

int expAnonAccessFuncReturnMark(ASYMHandle def, void* typeMark) {
  auto* mark = static_cast<RslvName*>(typeMark);
  int status = ok();
  // A result is recorded only for a non-null mark that resolves to a type mark while def is an
  // access to function; otherwise status stays 0.
  if (mark && accessIsFunctionType(def.decl) && rslvNameIsTypeMark(mark->resolved)) {
    status = accessResultRecord(def.decl, asymHandleDecl(mark->resolved->entity), mark->line, mark->column,
                                mark->text ? mark->text : "");
  }
  // The mark is freed on every path, recorded or not.
  rslvFreeName(mark);
  return status;
}

int expAnonAccessFuncReturnAccess(ASYMHandle def, ASYMHandle access) {
  // A null access or a def that is not an access to function records nothing and succeeds.
  if (!access.decl || !accessIsFunctionType(def.decl)) return ok();
  int word = 0;
  int line = 0;
  std::uint16_t column = 0;
  // The access type's own declaration position is the result's position; the word out value is not
  // used.
  alDeclPosition(expStore(), access.decl, &word, &line, &column);
  return accessResultRecord(def.decl, access.decl, line, column, accessDeclText(access.decl));
}

int expAnonAccessObjectDef(ASYMHandle scope, int notNull, int accessMod, void* subtype, int line, int column,
                           ASYMHandle* out) {
  auto* indication = static_cast<RslvSubtyInd*>(subtype);
  ASYMHandle anonymous;
  // The anonymous type sits at the subtype indication when there is one, else at the given line
  // and column.
  decAnonymousTypeCreate(scope, indication ? indication->line : line, indication ? indication->column : column,
                         &anonymous);
  if (out) *out = anonymous;
  // The indication passes on to expAccessTyDef, so the result is always 0.
  return expAccessTyDef(anonymous, notNull, accessMod, indication);
}

}  // namespace ada
