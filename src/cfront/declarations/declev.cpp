// The event surface of the declaration layer: the default sink and the
// forwarding functions.
#include "cfront/declarations/declev.h"

#include "cfront/declarations/decllookup.h"
#include "util/memory/mem.h"

namespace {

// The built-in sink is a plain DeclEvents object, so every call reaches the base-class bodies
// below. It has static storage, so declEvents() can hand out its address at any time.
DeclEvents g_default;
// A null value means that no sink is installed. The pointer is not owned here: whoever passes a
// sink to declEventsSet must keep it alive until another sink, or null, replaces it.
DeclEvents* g_sink = nullptr;

}  // namespace

// Every forwarding function and every parser question goes through this single check, so a sink
// swap takes effect on the very next event. The result is never null, because &g_default stands in
// whenever g_sink is null.
DeclEvents* declEvents() { return g_sink ? g_sink : &g_default; }
// The old sink is neither deleted nor notified. Events already delivered to it are not replayed to
// the new one.
void declEventsSet(DeclEvents* sink) { g_sink = sink; }

// The default sink: nothing is kept, what is handed over is freed.

CDeclEntity* DeclEvents::decl_entity(int /*kind*/, Id* name, Id* type, CDeclEntity* /*typeEntity*/,
                                     char* parameters, int /*flags*/, int /*refKind*/, int /*defined*/,
                                     const char* /*value*/) {
  // idFree receives the address of the parameter, so only this local copy is cleared. The caller's
  // own pointer still holds the old address, which is why name and type must not be used after the
  // event.
  idFree(&name);
  idFree(&type);
  // parameters is a handed-over char*, so it is released even though no entity is made from it.
  memFree(parameters, "decl_entity");
  // A null result means no entity was made. Every caller of an entity-returning event must cope
  // with null, because that is all it gets while no analysis sink is installed.
  return nullptr;
}

// The class key and the friend flag are ignored; only the handed-over name needs releasing.
CDeclEntity* DeclEvents::decl_classDeclare(int /*key*/, Id* name, int /*isFriend*/) {
  idFree(&name);
  return nullptr;
}

// The opening of a class body creates nothing here, so the matching decl_classEnd has nothing to
// close.
CDeclEntity* DeclEvents::decl_classBegin(int /*key*/, Id* name, int /*isFriend*/) {
  idFree(&name);
  return nullptr;
}

// End events carry only a position and own nothing, so the default has no work to do.
void DeclEvents::decl_classEnd(int /*line*/, int /*column*/) {}

CDeclEntity* DeclEvents::decl_enumDeclare(Id* name) {
  idFree(&name);
  return nullptr;
}

CDeclEntity* DeclEvents::decl_enumBegin(Id* name) {
  idFree(&name);
  return nullptr;
}

void DeclEvents::decl_enumEnd(int /*line*/, int /*column*/) {}

// value is const and stays the caller's, unlike name, which is released.
CDeclEntity* DeclEvents::decl_enumerator(Id* name, const char* /*value*/) {
  idFree(&name);
  return nullptr;
}

// No namespace scope is tracked here. Scope questions fall through to ::decl_currentScope, which
// walks the layer's own context stack.
void DeclEvents::decl_namespaceBegin(Id* name) { idFree(&name); }

void DeclEvents::decl_namespaceEnd(int /*line*/, int /*column*/) {}

// Both the alias and its target are handed over, so both are released.
void DeclEvents::decl_namespaceAlias(Id* name, Id* target) {
  idFree(&name);
  idFree(&target);
}

// exceptionSpec is a const Id* and stays the caller's. name, type and the parameter text are
// freed.
CDeclEntity* DeclEvents::decl_functionDeclare(Id* name, Id* type, char* parameters, int /*isConst*/,
                                              int /*pure*/, int /*noSignature*/,
                                              const Id* /*exceptionSpec*/) {
  idFree(&name);
  idFree(&type);
  memFree(parameters, "decl_functionDeclare");
  return nullptr;
}

// Behaves like decl_functionDeclare, with isFriend ignored as well. No body is opened, so
// decl_functionEnd has nothing to close and decl_currentFunction keeps answering null.
CDeclEntity* DeclEvents::declEntityFunctionBegin(Id* name, Id* type, char* parameters, int /*isConst*/,
                                                 int /*pure*/, int /*noSignature*/,
                                                 const Id* /*exceptionSpec*/, int /*isFriend*/) {
  idFree(&name);
  idFree(&type);
  memFree(parameters, "declEntityFunctionBegin");
  return nullptr;
}

void DeclEvents::decl_functionEnd(int /*line*/, int /*column*/) {}

// defaultValue is const, so only name and type are released.
CDeclEntity* DeclEvents::declEntityParameter(Id* name, Id* type, const char* /*defaultValue*/) {
  idFree(&name);
  idFree(&type);
  return nullptr;
}

// The tag entity belongs to the layer and is left untouched.
CDeclEntity* DeclEvents::decl_typedef(Id* name, Id* type, CDeclEntity* /*tag*/) {
  idFree(&name);
  idFree(&type);
  return nullptr;
}

// refKind and value are ignored; value is const and stays with the caller.
CDeclEntity* DeclEvents::decl_variable(Id* name, Id* type, CDeclEntity* /*tag*/, int /*refKind*/,
                                       const char* /*value*/) {
  idFree(&name);
  idFree(&type);
  return nullptr;
}

// The default sink keeps no context stack of its own, so none of the context events changes any
// state.
void DeclEvents::decl_contextEnter(int /*contextType*/, CDeclEntity* /*entity*/, CDeclFile* /*file*/,
                                   int /*line*/) {}

void DeclEvents::decl_contextEnterLocal() {}

void DeclEvents::decl_contextExit(int /*line*/, int /*column*/) {}

void DeclEvents::decl_contextExitLocal() {}

void DeclEvents::decl_contextSetAccess(int /*access*/) {}

// No scope is suspended, so a caller that later hands this result to decl_scopeResume passes null
// back, which the default also ignores.
CDeclScope* DeclEvents::decl_scopeSuspend(int /*line*/, int /*column*/) { return nullptr; }

void DeclEvents::decl_scopeResume(CDeclScope* /*scope*/) {}

// Always null, because the default sink never opens a function body.
CDeclEntity* DeclEvents::decl_currentFunction() { return nullptr; }

// 0 means neither pointer nor array, so the result of an expression such as p + 1 is not treated
// as keeping a pointer form.
int DeclEvents::decl_entityIsPointer(CDeclEntity* /*entity*/) { return 0; }

// Unlike the events, the questions are answered from the layer's data even with no sink installed.
// The :: prefix calls the free lookup of decllookup.h instead of recursing into this member of the
// same name.
CDeclEntity* DeclEvents::decl_currentScope() { return ::decl_currentScope(); }

// No control-flow node is made; text is const and stays the caller's.
CDeclEntity* DeclEvents::decl_cgraphNode(int /*kind*/, const char* /*text*/) { return nullptr; }

// Metric events are dropped, and the file record is not changed.
void DeclEvents::decl_metLineCodeDecl(CDeclFile* /*file*/, int /*first*/, int /*last*/) {}

void DeclEvents::decl_metLineCodeExe(CDeclFile* /*file*/, int /*first*/, int /*last*/) {}

void DeclEvents::decl_metStmtDecl(CDeclFile* /*file*/, int /*value*/) {}

void DeclEvents::decl_metStmtEmpty(CDeclFile* /*file*/) {}

void DeclEvents::decl_metStmtExe(CDeclFile* /*file*/) {}

void DeclEvents::decl_setInterrupt(CDeclEntity* /*entity*/, int /*on*/) {}

// The interrupt name is a handed-over char*, so it is freed even though nothing records it.
void DeclEvents::decl_interruptName(char* name) { memFree(name, "decl_interruptName"); }

// The handed-over id is released even when create asks for a new entity, because the default sink
// never creates one.
CDeclEntity* DeclEvents::declRefId(int /*refKind*/, int /*entityKind*/, Id* id, CDeclEntity* /*scope*/,
                                   int /*throughPointer*/, int /*create*/) {
  idFree(&id);
  return nullptr;
}

CDeclEntity* DeclEvents::decl_refMemberId(int /*refKind*/, Id* id, CDeclEntity* /*scope*/,
                                          int /*throughPointer*/) {
  idFree(&id);
  return nullptr;
}

CDeclEntity* DeclEvents::decl_refMemberCall(Id* id, CDeclEntity* /*scope*/) {
  idFree(&id);
  return nullptr;
}

// type is a const Id* here, so unlike the neighbouring reference events nothing is freed.
CDeclEntity* DeclEvents::decl_refType(int /*refKind*/, CDeclEntity* /*from*/, const Id* /*type*/) {
  return nullptr;
}

CDeclEntity* DeclEvents::declRefConstructor(Id* id, CDeclEntity* /*scope*/) {
  idFree(&id);
  return nullptr;
}

// Only the type Id is owned by the sink; the entity stays the layer's.
void DeclEvents::declRefExceptionAllow(CDeclEntity* /*entity*/, Id* type) { idFree(&type); }

// typeText is const, so there is nothing to free.
void DeclEvents::declRefExceptionThrow(const char* /*typeText*/, CDeclEntity* /*entity*/, int /*line*/,
                                       int /*column*/, CDeclFile* /*file*/) {}

void DeclEvents::decRefMemberInit(Id* id) { idFree(&id); }

void DeclEvents::declRefUsingDeclaration(Id* id) { idFree(&id); }

void DeclEvents::decl_refUsingDirective(Id* id) { idFree(&id); }

// name is a const char*, so nothing is freed, and create is ignored.
CDeclEntity* DeclEvents::decl_refByName(int /*refKind*/, int /*entityKind*/, const char* /*name*/,
                                        int /*line*/, int /*column*/, CDeclFile* /*file*/, int /*create*/) {
  return nullptr;
}

void DeclEvents::decl_refDestructorCall(CDeclEntity* /*entity*/, int /*line*/, int /*column*/,
                                        CDeclFile* /*file*/) {}

void DeclEvents::decl_delayInactive(const char* /*name*/, int /*line*/, int /*column*/, CDeclFile* /*file*/) {
}

// These lookups pass create 0 down to decl_entityLookup_FullnameType, so answering a parser
// question never creates entities.
CDeclEntity* DeclEvents::decl_classLookupFull(const char* typeText) {
  return ::decl_classLookupFull(typeText);
}

CDeclEntity* DeclEvents::decl_typeLookupFull(const char* typeText) { return ::decl_typeLookupFull(typeText); }

CDeclEntity* DeclEvents::decl_typedefLookupFull(const char* typeText) {
  return ::decl_typedefLookupFull(typeText);
}

// The text returned is an entity's valueText, owned by the layer.
const char* DeclEvents::decl_entityValueLookup(const char* name) { return ::decl_entityValueLookup(name); }

// Forwarding.

CDeclEntity* decl_entity(int kind, Id* name, Id* type, CDeclEntity* typeEntity, char* parameters, int flags,
                         int refKind, int defined, const char* value) {
  // Each forwarding function fetches the sink anew, so a swap between two events is honoured.
  // Arguments pass unchanged, ownership of Id* and char* values included.
  return declEvents()->decl_entity(kind, name, type, typeEntity, parameters, flags, refKind, defined, value);
}
CDeclEntity* decl_classDeclare(int key, Id* name, int isFriend) {
  return declEvents()->decl_classDeclare(key, name, isFriend);
}
CDeclEntity* decl_classBegin(int key, Id* name, int isFriend) {
  return declEvents()->decl_classBegin(key, name, isFriend);
}
void decl_classEnd(int line, int column) { declEvents()->decl_classEnd(line, column); }
CDeclEntity* decl_enumDeclare(Id* name) { return declEvents()->decl_enumDeclare(name); }
CDeclEntity* decl_enumBegin(Id* name) { return declEvents()->decl_enumBegin(name); }
void decl_enumEnd(int line, int column) { declEvents()->decl_enumEnd(line, column); }
CDeclEntity* decl_enumerator(Id* name, const char* value) {
  return declEvents()->decl_enumerator(name, value);
}
// A null name reaches the sink unchanged.
void decl_namespaceBegin(Id* name) { declEvents()->decl_namespaceBegin(name); }
void decl_namespaceEnd(int line, int column) { declEvents()->decl_namespaceEnd(line, column); }
void decl_namespaceAlias(Id* name, Id* target) { declEvents()->decl_namespaceAlias(name, target); }
CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* parameters, int isConst, int pure,
                                  int noSignature, const Id* exceptionSpec) {
  return declEvents()->decl_functionDeclare(name, type, parameters, isConst, pure, noSignature,
                                            exceptionSpec);
}
CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* parameters, int isConst, int pure,
                                     int noSignature, const Id* exceptionSpec, int isFriend) {
  return declEvents()->declEntityFunctionBegin(name, type, parameters, isConst, pure, noSignature,
                                               exceptionSpec, isFriend);
}
void decl_functionEnd(int line, int column) { declEvents()->decl_functionEnd(line, column); }
CDeclEntity* declEntityParameter(Id* name, Id* type, const char* defaultValue) {
  return declEvents()->declEntityParameter(name, type, defaultValue);
}
CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tag) {
  return declEvents()->decl_typedef(name, type, tag);
}
CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tag, int refKind, const char* value) {
  return declEvents()->decl_variable(name, type, tag, refKind, value);
}
void decl_contextEnter(int contextType, CDeclEntity* entity, CDeclFile* file, int line) {
  declEvents()->decl_contextEnter(contextType, entity, file, line);
}
void decl_contextEnterLocal() { declEvents()->decl_contextEnterLocal(); }
void decl_contextExit(int line, int column) { declEvents()->decl_contextExit(line, column); }
void decl_contextExitLocal() { declEvents()->decl_contextExitLocal(); }
void decl_contextSetAccess(int access) { declEvents()->decl_contextSetAccess(access); }
// The scope returned is the sink's own. The caller only hands it back later through
// decl_scopeResume.
CDeclScope* decl_scopeSuspend(int line, int column) { return declEvents()->decl_scopeSuspend(line, column); }
void decl_scopeResume(CDeclScope* scope) { declEvents()->decl_scopeResume(scope); }
CDeclEntity* decl_currentFunction() { return declEvents()->decl_currentFunction(); }
CDeclEntity* decl_cgraphNode(int kind, const char* text) { return declEvents()->decl_cgraphNode(kind, text); }
void decl_metLineCodeDecl(CDeclFile* file, int first, int last) {
  declEvents()->decl_metLineCodeDecl(file, first, last);
}
void decl_metLineCodeExe(CDeclFile* file, int first, int last) {
  declEvents()->decl_metLineCodeExe(file, first, last);
}
void decl_metStmtDecl(CDeclFile* file, int value) { declEvents()->decl_metStmtDecl(file, value); }
void decl_metStmtEmpty(CDeclFile* file) { declEvents()->decl_metStmtEmpty(file); }
void decl_metStmtExe(CDeclFile* file) { declEvents()->decl_metStmtExe(file); }
void decl_setInterrupt(CDeclEntity* entity, int on) { declEvents()->decl_setInterrupt(entity, on); }
void decl_interruptName(char* name) { declEvents()->decl_interruptName(name); }
// The reference events forward every flag untouched; whether create really creates anything is up
// to the installed sink.
CDeclEntity* declRefId(int refKind, int entityKind, Id* id, CDeclEntity* scope, int throughPointer,
                       int create) {
  return declEvents()->declRefId(refKind, entityKind, id, scope, throughPointer, create);
}
CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int throughPointer) {
  return declEvents()->decl_refMemberId(refKind, id, scope, throughPointer);
}
CDeclEntity* decl_refMemberCall(Id* id, CDeclEntity* scope) {
  return declEvents()->decl_refMemberCall(id, scope);
}
CDeclEntity* decl_refType(int refKind, CDeclEntity* from, const Id* type) {
  return declEvents()->decl_refType(refKind, from, type);
}
CDeclEntity* declRefConstructor(Id* id, CDeclEntity* scope) {
  return declEvents()->declRefConstructor(id, scope);
}
void declRefExceptionAllow(CDeclEntity* entity, Id* type) {
  declEvents()->declRefExceptionAllow(entity, type);
}
void declRefExceptionThrow(const char* typeText, CDeclEntity* entity, int line, int column, CDeclFile* file) {
  declEvents()->declRefExceptionThrow(typeText, entity, line, column, file);
}
// The spelling decRefMemberInit is kept as it stands, matching the member it forwards to.
void decRefMemberInit(Id* id) { declEvents()->decRefMemberInit(id); }
void declRefUsingDeclaration(Id* id) { declEvents()->declRefUsingDeclaration(id); }
void decl_refUsingDirective(Id* id) { declEvents()->decl_refUsingDirective(id); }
CDeclEntity* decl_refByName(int refKind, int entityKind, const char* name, int line, int column,
                            CDeclFile* file, int create) {
  return declEvents()->decl_refByName(refKind, entityKind, name, line, column, file, create);
}
void decl_refDestructorCall(CDeclEntity* entity, int line, int column, CDeclFile* file) {
  declEvents()->decl_refDestructorCall(entity, line, column, file);
}
void decl_delayInactive(const char* name, int line, int column, CDeclFile* file) {
  declEvents()->decl_delayInactive(name, line, column, file);
}
