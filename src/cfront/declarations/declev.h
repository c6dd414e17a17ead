// Declaration and reference events (module `decl`, its event surface): what
// the parser reports to the declaration layer, and the few questions it asks
// it (is this name a known type or class, what value does a constant have).
//
// Every event is a free function that forwards to the current sink, an
// object of a class derived from DeclEvents. The parser's questions (the
// current scope, type, class and value lookups) have no forwarding
// functions of their own: the layer's lookups keep those names, and the
// parser asks through declEvents(). The declaration layer installs
// its sink when an analysis starts; tests install a recording one. Without
// an installed sink the default one ignores every event, frees what it is
// handed, and answers the questions with the layer's own lookups.
//
// Ownership: an `Id*` (non-const) and a `char*` argument are handed over
// and freed by the sink, also when it makes nothing; a `const Id*` and a
// `const char*` argument stay the caller's. Values returned are the
// layer's own (entities, suspended scopes) and are never freed by callers;
// the texts of the lookups stay valid until the next call of the same kind.
//
// Codes are the layer's own numbers: entity kinds (Class 1, Enum 3,
// Enumerator 5, File 6, Function 7, LocalVariable 8, Member 11, Namespace 12,
// Parameter 13, Struct 15, Typedef 17, Union 18, Variable 20), reference
// kinds 50-92 (see DeclRefKind), class keys 1 class, 2 struct, 3 union and
// access codes 1 private, 2 protected, 3 public.
#pragma once

#include "cfront/declarations/declkinds.h"
#include "cfront/parser/id.h"

struct CDeclEntity;
struct CDeclFile;
struct CDeclScope;

// The receiver of the events. Each operation has the name and the
// arguments of the free function that forwards to it; the base class is
// the default sink.
class DeclEvents {
 public:
  virtual ~DeclEvents() = default;

  // Declarations.
  virtual CDeclEntity* decl_entity(int kind, Id* name, Id* type, CDeclEntity* typeEntity, char* parameters,
                                   int flags, int refKind, int defined, const char* value);
  virtual CDeclEntity* decl_classDeclare(int key, Id* name, int isFriend);
  virtual CDeclEntity* decl_classBegin(int key, Id* name, int isFriend);
  virtual void decl_classEnd(int line, int column);
  virtual CDeclEntity* decl_enumDeclare(Id* name);
  virtual CDeclEntity* decl_enumBegin(Id* name);
  virtual void decl_enumEnd(int line, int column);
  virtual CDeclEntity* decl_enumerator(Id* name, const char* value);
  virtual void decl_namespaceBegin(Id* name);
  virtual void decl_namespaceEnd(int line, int column);
  virtual void decl_namespaceAlias(Id* name, Id* target);
  virtual CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* parameters, int isConst, int pure,
                                            int noSignature, const Id* exceptionSpec);
  virtual CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* parameters, int isConst, int pure,
                                               int noSignature, const Id* exceptionSpec, int isFriend);
  virtual void decl_functionEnd(int line, int column);
  virtual CDeclEntity* declEntityParameter(Id* name, Id* type, const char* defaultValue);
  virtual CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tag);
  virtual CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tag, int refKind, const char* value);

  // Contexts.
  virtual void decl_contextEnter(int contextType, CDeclEntity* entity, CDeclFile* file, int line);
  virtual void decl_contextEnterLocal();
  virtual void decl_contextExit(int line, int column);
  virtual void decl_contextExitLocal();
  virtual void decl_contextSetAccess(int access);
  virtual CDeclScope* decl_scopeSuspend(int line, int column);
  virtual void decl_scopeResume(CDeclScope* scope);
  virtual CDeclEntity* decl_currentFunction();

  // Control flow, metrics and interrupt functions.
  virtual CDeclEntity* decl_cgraphNode(int kind, const char* text);
  virtual void decl_metLineCodeDecl(CDeclFile* file, int first, int last);
  virtual void decl_metLineCodeExe(CDeclFile* file, int first, int last);
  virtual void decl_metStmtDecl(CDeclFile* file, int value);
  virtual void decl_metStmtEmpty(CDeclFile* file);
  virtual void decl_metStmtExe(CDeclFile* file);
  virtual void decl_setInterrupt(CDeclEntity* entity, int on);
  virtual void decl_interruptName(char* name);

  // References.
  virtual CDeclEntity* declRefId(int refKind, int entityKind, Id* id, CDeclEntity* scope, int throughPointer,
                                 int create);
  virtual CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int throughPointer);
  virtual CDeclEntity* decl_refMemberCall(Id* id, CDeclEntity* scope);
  virtual CDeclEntity* decl_refType(int refKind, CDeclEntity* from, const Id* type);
  virtual CDeclEntity* declRefConstructor(Id* id, CDeclEntity* scope);
  virtual void declRefExceptionAllow(CDeclEntity* entity, Id* type);
  virtual void declRefExceptionThrow(const char* typeText, CDeclEntity* entity, int line, int column,
                                     CDeclFile* file);
  virtual void decRefMemberInit(Id* id);
  virtual void declRefUsingDeclaration(Id* id);
  virtual void decl_refUsingDirective(Id* id);
  virtual CDeclEntity* decl_refByName(int refKind, int entityKind, const char* name, int line, int column,
                                      CDeclFile* file, int create);
  virtual void decl_refDestructorCall(CDeclEntity* entity, int line, int column, CDeclFile* file);
  virtual void decl_delayInactive(const char* name, int line, int column, CDeclFile* file);

  // Questions of the parser, asked through declEvents(); the default sink
  // answers them with the layer's lookups (cfront/decllookup.h).
  virtual CDeclEntity* decl_currentScope();
  virtual CDeclEntity* decl_classLookupFull(const char* typeText);
  virtual CDeclEntity* decl_typeLookupFull(const char* typeText);
  virtual CDeclEntity* decl_typedefLookupFull(const char* typeText);
  virtual const char* decl_entityValueLookup(const char* name);
  // Whether the entity's type is a pointer or an array (what `p + 1` keeps);
  // the default sink knows no types and answers 0.
  virtual int decl_entityIsPointer(CDeclEntity* entity);
};

// The current sink; declEventsSet(nullptr) goes back to the default one.
// The setter's argument stays the caller's.
DeclEvents* declEvents();
void declEventsSet(DeclEvents* sink);

// The events, each forwarding to the current sink.

// A declaration of any kind; defined: 1 definition, 0 declaration, -1 decided
// by the layer.
CDeclEntity* decl_entity(int kind, Id* name, Id* type, CDeclEntity* typeEntity, char* parameters, int flags,
                         int refKind, int defined, const char* value);
CDeclEntity* decl_classDeclare(int key, Id* name, int isFriend);
CDeclEntity* decl_classBegin(int key, Id* name, int isFriend);
void decl_classEnd(int line, int column);
CDeclEntity* decl_enumDeclare(Id* name);
CDeclEntity* decl_enumBegin(Id* name);
void decl_enumEnd(int line, int column);
CDeclEntity* decl_enumerator(Id* name, const char* value);
// A null name opens an unnamed namespace.
void decl_namespaceBegin(Id* name);
void decl_namespaceEnd(int line, int column);
void decl_namespaceAlias(Id* name, Id* target);
// exceptionSpec: the exception specification (only its presence counts; an
// empty `throw()` is a position part) or null for none.
CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* parameters, int isConst, int pure, int noSignature,
                                  const Id* exceptionSpec);
CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* parameters, int isConst, int pure,
                                     int noSignature, const Id* exceptionSpec, int isFriend);
void decl_functionEnd(int line, int column);
CDeclEntity* declEntityParameter(Id* name, Id* type, const char* defaultValue);
CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tag);
CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tag, int refKind, const char* value);

void decl_contextEnter(int contextType, CDeclEntity* entity, CDeclFile* file, int line);
void decl_contextEnterLocal();
void decl_contextExit(int line, int column);
void decl_contextExitLocal();
void decl_contextSetAccess(int access);
CDeclScope* decl_scopeSuspend(int line, int column);
void decl_scopeResume(CDeclScope* scope);
CDeclEntity* decl_currentFunction();

// A control-flow node of the current function (node kinds of lang/cgraph.h);
// for a goto the text is its target label.
CDeclEntity* decl_cgraphNode(int kind, const char* text);
void decl_metLineCodeDecl(CDeclFile* file, int first, int last);
void decl_metLineCodeExe(CDeclFile* file, int first, int last);  // last 0: first alone
void decl_metStmtDecl(CDeclFile* file, int value);
void decl_metStmtEmpty(CDeclFile* file);
void decl_metStmtExe(CDeclFile* file);
void decl_setInterrupt(CDeclEntity* entity, int on);
void decl_interruptName(char* name);

CDeclEntity* declRefId(int refKind, int entityKind, Id* id, CDeclEntity* scope, int throughPointer, int create);
CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int throughPointer);
CDeclEntity* decl_refMemberCall(Id* id, CDeclEntity* scope);
CDeclEntity* decl_refType(int refKind, CDeclEntity* from, const Id* type);
CDeclEntity* declRefConstructor(Id* id, CDeclEntity* scope);
void declRefExceptionAllow(CDeclEntity* entity, Id* type);
void declRefExceptionThrow(const char* typeText, CDeclEntity* entity, int line, int column, CDeclFile* file);
void decRefMemberInit(Id* id);
void declRefUsingDeclaration(Id* id);
void decl_refUsingDirective(Id* id);
CDeclEntity* decl_refByName(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file,
                            int create);
void decl_refDestructorCall(CDeclEntity* entity, int line, int column, CDeclFile* file);
void decl_delayInactive(const char* name, int line, int column, CDeclFile* file);
