// Forwarding of the parser's and the preprocessor's events to the
// declaration model.
#include "cfront/declarations/declsink.h"

#include "cfront/declarations/declctx.h"
#include "cfront/declarations/declev.h"
#include "cfront/declarations/declfile.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declref.h"
#include "cfront/parser/pars.h"
#include "cfront/preprocessor/pp.h"
#include "util/memory/mem.h"

namespace {

namespace dm = declmodel;

// Answers each parser event it overrides by calling the declmodel function of the same name with
// the same arguments, apart from the flag cast, the type copy and the pointer test noted below. It
// holds no state of its own, so the single static instance below serves every parse.
class ModelEvents : public DeclEvents {
 public:
  CDeclEntity* decl_entity(int kind, Id* name, Id* type, CDeclEntity* typeEntity, char* parameters, int flags,
                           int refKind, int defined, const char* value) override {
    // The model takes the flags as unsigned, so a negative int wraps rather than being rejected;
    // for example -1 arrives as the all-ones mask.
    return dm::decl_entity(kind, name, type, typeEntity, parameters, static_cast<unsigned>(flags), refKind, defined,
                           value);
  }
  CDeclEntity* decl_classDeclare(int key, Id* name, int isFriend) override {
    return dm::decl_classDeclare(key, name, isFriend);
  }
  CDeclEntity* decl_classBegin(int key, Id* name, int isFriend) override {
    return dm::decl_classBegin(key, name, isFriend);
  }
  void decl_classEnd(int line, int column) override { dm::decl_classEnd(line, column); }
  CDeclEntity* decl_enumDeclare(Id* name) override { return dm::decl_enumDeclare(name); }
  CDeclEntity* decl_enumBegin(Id* name) override { return dm::decl_enumBegin(name); }
  void decl_enumEnd(int line, int column) override { dm::decl_enumEnd(line, column); }
  CDeclEntity* decl_enumerator(Id* name, const char* value) override { return dm::decl_enumerator(name, value); }
  void decl_namespaceBegin(Id* name) override { dm::decl_namespaceBegin(name); }
  void decl_namespaceEnd(int line, int column) override { dm::decl_namespaceEnd(line, column); }
  void decl_namespaceAlias(Id* name, Id* target) override { dm::decl_namespaceAlias(name, target); }
  CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* parameters, int isConst, int pure, int noSignature,
                                    const Id* exceptionSpec) override {
    return dm::decl_functionDeclare(name, type, parameters, isConst, pure, noSignature, exceptionSpec);
  }
  CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* parameters, int isConst, int pure, int noSignature,
                                       const Id* exceptionSpec, int isFriend) override {
    return dm::declEntityFunctionBegin(name, type, parameters, isConst, pure, noSignature, exceptionSpec, isFriend);
  }
  void decl_functionEnd(int line, int column) override { dm::decl_functionEnd(line, column); }
  CDeclEntity* declEntityParameter(Id* name, Id* type, const char* defaultValue) override {
    return dm::declEntityParameter(name, type, defaultValue);
  }
  CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tag) override { return dm::decl_typedef(name, type, tag); }
  CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tag, int refKind, const char* value) override {
    return dm::decl_variable(name, type, tag, refKind, value);
  }

  // Context and scope events move the model's current position; the parser has to pair each enter
  // with an exit, and each suspend with a resume that gets back the CDeclScope the suspend
  // returned.
  void decl_contextEnter(int contextType, CDeclEntity* entity, CDeclFile* file, int line) override {
    dm::decl_contextEnter(contextType, entity, file, line);
  }
  void decl_contextEnterLocal() override { dm::decl_contextEnterLocal(); }
  void decl_contextExit(int line, int column) override { dm::decl_contextExit(line, column); }
  void decl_contextExitLocal() override { dm::decl_contextExitLocal(); }
  void decl_contextSetAccess(int access) override { dm::decl_contextSetAccess(access); }
  CDeclScope* decl_scopeSuspend(int line, int column) override { return dm::decl_scopeSuspend(line, column); }
  void decl_scopeResume(CDeclScope* scope) override { dm::decl_scopeResume(scope); }
  CDeclEntity* decl_currentFunction() override { return dm::decl_currentFunction(); }
  CDeclEntity* decl_currentScope() override { return dm::decl_currentScope(); }
  // Answered here rather than in the model: a null entity gives 0, and only pointerForm values 1
  // and 2 give 1, so 0 or any other value counts as not a pointer.
  int decl_entityIsPointer(CDeclEntity* e) override {
    return e && (e->pointerForm == 1 || e->pointerForm == 2) ? 1 : 0;
  }

  // The metric events take a file and either a line range or a single value, and pass them on with
  // no checks here.
  CDeclEntity* decl_cgraphNode(int kind, const char* text) override { return dm::decl_cgraphNode(kind, text); }
  void decl_metLineCodeDecl(CDeclFile* file, int first, int last) override {
    dm::decl_metLineCodeDecl(file, first, last);
  }
  void decl_metLineCodeExe(CDeclFile* file, int first, int last) override {
    dm::decl_metLineCodeExe(file, first, last);
  }
  void decl_metStmtDecl(CDeclFile* file, int value) override { dm::decl_metStmtDecl(file, value); }
  void decl_metStmtEmpty(CDeclFile* file) override { dm::decl_metStmtEmpty(file); }
  void decl_metStmtExe(CDeclFile* file) override { dm::decl_metStmtExe(file); }
  void decl_setInterrupt(CDeclEntity* entity, int on) override { dm::decl_setInterrupt(entity, on); }
  void decl_interruptName(char* name) override { dm::decl_interruptName(name); }

  // From here on, the events report uses of names rather than declarations; they end up in the
  // reference functions declared with decl_refAlloc and the delay queue.
  CDeclEntity* declRefId(int refKind, int entityKind, Id* id, CDeclEntity* scope, int throughPointer,
                         int create) override {
    return dm::declRefId(refKind, entityKind, id, scope, throughPointer, create);
  }
  CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int throughPointer) override {
    return dm::decl_refMemberId(refKind, id, scope, throughPointer);
  }
  CDeclEntity* decl_refMemberCall(Id* id, CDeclEntity* scope) override { return dm::decl_refMemberCall(id, scope); }
  // The type list stays the parser's: the model works on a copy.
  CDeclEntity* decl_refType(int refKind, CDeclEntity* from, const Id* type) override {
    return dm::decl_refType(refKind, from, idCopy(type));
  }
  CDeclEntity* declRefConstructor(Id* id, CDeclEntity* scope) override { return dm::declRefConstructor(id, scope); }
  void declRefExceptionAllow(CDeclEntity* entity, Id* type) override { dm::declRefExceptionAllow(entity, type); }
  void declRefExceptionThrow(const char* typeText, CDeclEntity* entity, int line, int column,
                             CDeclFile* file) override {
    dm::declRefExceptionThrow(typeText, entity, line, column, file);
  }
  void decRefMemberInit(Id* id) override { dm::decRefMemberInit(id); }
  void declRefUsingDeclaration(Id* id) override { dm::declRefUsingDeclaration(id); }
  void decl_refUsingDirective(Id* id) override { dm::decl_refUsingDirective(id); }
  CDeclEntity* decl_refByName(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file,
                              int create) override {
    return dm::decl_refByName(refKind, entityKind, name, line, column, file, create);
  }
  void decl_refDestructorCall(CDeclEntity* entity, int line, int column, CDeclFile* file) override {
    dm::decl_refDestructorCall(entity, line, column, file);
  }
  // A name met in an inactive region goes straight to the delay queue, so it is handled once
  // decl_delayCheck reaches its position instead of being resolved now.
  void decl_delayInactive(const char* name, int line, int column, CDeclFile* file) override {
    dm::decl_delayInactive(name, line, column, file);
  }

  // The lookups search by the full type text and return the model's answer unchanged, so the
  // parser sees whatever result the model gives when nothing matches.
  CDeclEntity* decl_classLookupFull(const char* typeText) override { return dm::decl_classLookupFull(typeText); }
  CDeclEntity* decl_typeLookupFull(const char* typeText) override { return dm::decl_typeLookupFull(typeText); }
  CDeclEntity* decl_typedefLookupFull(const char* typeText) override { return dm::decl_typedefLookupFull(typeText); }
  const char* decl_entityValueLookup(const char* name) override { return dm::decl_entityValueLookup(name); }
};

// The preprocessor's side; the parser's entries keep the base behaviour.
class ModelPartners : public PpPartners {
 public:
  // File events go to the unqualified decl_file functions rather than to the declmodel namespace;
  // the value returned is the CDeclFile the preprocessor then passes back with later events.
  CDeclFile* FileBegin(const char* path, const char* library, int lineCount, int cplusplus) override {
    return decl_fileBegin(path, library, lineCount, cplusplus);
  }
  // The write flag is passed on; per the header note, only files that are written keep their
  // references.
  CDeclFile* FileBeginInclude(CDeclEntity* fileEntity, const char* path, const char* library, CDeclFile* includer,
                              int lineCount, int write) override {
    return decl_fileBeginInclude(fileEntity, path, library, includer, lineCount, write);
  }
  // Must follow the matching FileBeginInclude so that the model returns to the includer's file
  // record.
  void FileEndInclude() override { decl_fileEndInclude(); }
  int FileFinish() override { return decl_fileFinish(); }
  int FileCached(const char* path) override { return decl_fileCached(path); }
  void InactiveLines(int first, int last, CDeclFile* file) override { decl_inactiveLines(first, last, file); }
  CDeclEntity* MacroDefine(const char* name, const char* params, const char* body, int active, int line, int column,
                           CDeclFile* file) override {
    return dm::decl_macroDefine(name, params, body, active, line, column, file);
  }
  CDeclEntity* RefInclude(const char* name, int line, int column, CDeclFile* file, int notFound,
                          int inactive) override {
    return dm::decl_refInclude(name, line, column, file, notFound, inactive);
  }
  CDeclEntity* RefByName(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file,
                         int create) override {
    return dm::decl_refByName(refKind, entityKind, name, line, column, file, create);
  }
  void RefMacroName(CDeclEntity* from, const char* name, int line, int column, CDeclFile* file,
                    int inactive) override {
    dm::decl_refMacroName(from, name, line, column, file, inactive);
  }
  // Macro uses that cannot be resolved yet are queued with their text and inactive flag, and are
  // settled when the parser passes their position.
  void DelayMacro(int refKind, const char* name, int line, int column, CDeclFile* file, int create, int project,
                  const char* text, int inactive) override {
    dm::decl_delayMacro(refKind, name, line, column, file, create, project, text, inactive);
  }
  void SaveMacroExpansion(CDeclFile* file, const char* name, const char* text, int line, int column) override {
    // An expansion with null text is dropped here, so the model only ever gets expansions that
    // carry text.
    if (text) dm::decl_saveMacroExpansion(file, name, text, line, column);
  }
  // The preprocessor's name is const, so it goes through memString to get the char* that
  // decl_interruptName takes; the string is labelled "InterruptName".
  void InterruptName(const char* name) override { dm::decl_interruptName(memString(name, "InterruptName")); }

  // The parser reads the translation units and the inactive regions.
  void TranslationUnit() override { pars_translationUnit(); }
  // Both calls run the parser itself, not the model: the preprocessor asks it to read inactive
  // code, and store is passed through unchanged.
  void Inactive(int store) override { parserInactive(store); }
  void InterruptPragma(int mode) override { parsInterruptPragma(mode); }
};

// Both receivers have static storage, so the addresses handed out below stay valid for the whole
// run whether or not they are installed.
ModelEvents g_events;
ModelPartners g_partners;

}  // namespace

// Gives the built-in receivers even when declInstallSinks has not installed them, which lets
// callers forward to them or compare against them.
DeclEvents* declModelEvents() { return &g_events; }
PpPartners* declPpPartners() { return &g_partners; }

// A receiver another party installed (a test's recording one) stays.
void declInstallSinks(int on) {
  // Clearing the receiver and reading it back shows whether the current one is the fallback that
  // declEvents reports when none is set: if the same pointer comes back, eventsBuiltIn is true.
  DeclEvents* events = declEvents();
  declEventsSet(nullptr);
  const bool eventsBuiltIn = events == declEvents();
  // Turning on replaces only that fallback with g_events, so a recorder installed by a test is put
  // back. Turning off clears g_events, restores a foreign receiver, and sets null over a fallback.
  // For example, with on and a recorder set, clearing yields the fallback rather than the
  // recorder, so the recorder is reinstalled.
  if (on)
    declEventsSet(eventsBuiltIn ? &g_events : events);
  else if (events != &g_events)
    declEventsSet(eventsBuiltIn ? nullptr : events);

  // The same probe and choice are applied to the preprocessor partners, so the two sides can keep
  // different foreign receivers, with g_partners taking the place of g_events.
  PpPartners* partners = ppPartners();
  ppSetPartners(nullptr);
  const bool partnersBuiltIn = partners == ppPartners();
  if (on)
    ppSetPartners(partnersBuiltIn ? &g_partners : partners);
  else if (partners != &g_partners)
    ppSetPartners(partnersBuiltIn ? nullptr : partners);
}
