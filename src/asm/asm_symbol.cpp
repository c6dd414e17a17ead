/*
 * Turns what the preprocessor and the dialect parsers report into entities and references for the
 * record sink. The base handler keeps the stack of open files, the open procedure, one table
 * shared by symbols and files (keyed by name or path) and a table of macros, and wraps each event
 * in a Reference. StartFile and EndFile must pair up, because EndFile flushes the record sink's
 * group for the file before restoring its includer. The IA32 handler adds procedures with
 * parameters; the IA64 handler adds assignments, calls, visibility directives, labels, types and a
 * section stack. Lookups create missing entries marked unresolved, and some definitions clear that
 * mark.
 */
#include "asm/asm_symbol.h"

#include <cstdio>
#include <cstring>

#include "util/system/debug.h"

namespace Asm {

namespace {

// One flag for every handler in the process; each constructor registers it again under
// kenasm:symbol, and Trace and the file events test it.
int g_traceSymbol = 0;

}  // namespace

// ---- SymbolHandler

SymbolHandler::SymbolHandler(Asm::Record* record) : Symbol(record) {
  debugFlagLookup("kenasm", "symbol", DEBUG_TYPE_BOOL, &g_traceSymbol);
}

SymbolHandler::~SymbolHandler() = default;

bool SymbolHandler::Tracing() const { return g_traceSymbol != 0; }

// The value is printed only when non-null, so callers pass "" to show an empty value and null to
// leave out the " = ..." part.
void SymbolHandler::Trace(const Position& position, const char* word, const char* name, const char* value) const {
  if (!g_traceSymbol) return;
  std::printf("Symbol: [%d,%d] %s", position.line, position.column, word);
  if (name) std::printf(" '%s'", name);
  if (value) std::printf(" = '%s'", value);
  std::printf("\n");
  std::fflush(stdout);
}

// A procedure opened by OpenProcedure wins over the file; with neither open the scope is null, and
// Submit then drops any reference built from it.
Entity* SymbolHandler::CurrentScope() const { return procedure_ ? procedure_ : file_; }

// With create 0 a missing name gives null and nothing is entered; with create 1 the new entity is
// Unknown and unresolved until a definition gives it a kind.
Entity* SymbolHandler::LookupSymbol(const char* name, int create) {
  const std::string key = name ? name : "";
  if (auto it = symbols_.find(key); it != symbols_.end()) return it->second.get();
  if (!create) return nullptr;
  Entity* entity = CreateSymbol(name);
  entity->SetUnresolved(1);
  return entity;
}

// The entity is entered under its own name only if that name is free; otherwise the table keeps
// the old one and the new entity is owned by outside_, so it lives as long as the handler but no
// lookup ever finds it.
Entity* SymbolHandler::CreateSymbol(const char* name) {
  std::unique_ptr<Entity> entity = NewEntity(name, EntityKind::Unknown);
  Entity* made = entity.get();
  auto [it, entered] = symbols_.try_emplace(made->GetName(), nullptr);
  if (entered) it->second = std::move(entity);
  else outside_.push_back(std::move(entity));
  return made;
}

// Files share the symbol table with names, so a path and a symbol with the same text are the same
// entity. A new file entry starts unresolved; StartFile clears that when the file is actually
// read.
Entity* SymbolHandler::LookupFile(const char* path) {
  const std::string key = path ? path : "";
  if (auto it = symbols_.find(key); it != symbols_.end()) return it->second.get();
  std::unique_ptr<Entity> entity = NewEntity(key.c_str(), EntityKind::File);
  entity->SetUnresolved(1);
  Entity* made = entity.get();
  symbols_.emplace(key, std::move(entity));
  return made;
}

// Mirrors the record sink's own check, so references without scope or entity never reach it; with
// no record sink the reference is destroyed here.
void SymbolHandler::Submit(std::unique_ptr<Reference> reference) {
  if (!reference || !reference->Scope() || !reference->Entity()) return;
  if (Asm::Record* record = GetRecord()) record->AddReference(std::move(reference));
}

void SymbolHandler::Refer(int kind, Entity* scope, Entity* entity, const Position& position) {
  Submit(std::make_unique<Reference>(kind, scope, entity, position.line, position.column));
}

// The current file is pushed before the new one is looked up, so a non-empty stack after the push
// means this file is included and becomes a HeaderFile rather than a File.
void SymbolHandler::StartFile(const File& file, int projectFile) {
  if (g_traceSymbol) {
    std::printf("Symbol: StartFile '%s'%s\n", file.GetPath(), projectFile ? "" : " (non-project)");
    std::fflush(stdout);
  }
  if (file_) files_.push_back(file_);
  file_ = LookupFile(file.GetPath());
  file_->SetUnresolved(0);
  if (!files_.empty()) file_->SetKind(EntityKind::HeaderFile);
  if (Asm::Record* record = GetRecord()) record->StartFile(file_, projectFile);
}

void SymbolHandler::EndFile() {
  if (g_traceSymbol) {
    std::printf("Symbol: EndFile\n");
    std::fflush(stdout);
  }
  // Flush comes before the file is popped, so the closing file's group is delivered while the
  // includer is still saved in the record sink.
  if (Asm::Record* record = GetRecord()) record->Flush();
  if (files_.empty()) {
    file_ = nullptr;
  } else {
    file_ = files_.back();
    files_.pop_back();
  }
}

void SymbolHandler::Include(const Position& position, const char* name, int found) {
  Trace(position, "include", name ? name : "");
  Entity* entity = LookupFile(name);
  // The mark is set again even for a file that was already read, so an include seen after the
  // file's own StartFile leaves the entity unresolved.
  entity->SetKind(found ? EntityKind::HeaderFile : EntityKind::UnknownFile);
  entity->SetUnresolved(1);
  Refer(ReferenceKind::Include, entity, position);
}

Asm::Macro* SymbolHandler::LookupMacro(const char* name) {
  auto it = macros_.find(name ? name : "");
  return it == macros_.end() ? nullptr : it->second.get();
}

// The kind follows whether the macro takes arguments; an entry of the same name is replaced, but
// the callers here only enter names that LookupMacro did not find.
Macro* SymbolHandler::EnterMacro(std::unique_ptr<Macro> macro) {
  macro->SetKind(macro->IsFunctional() ? EntityKind::MacroFunctional : EntityKind::Macro);
  Macro* made = macro.get();
  macros_[made->GetName()] = std::move(macro);
  return made;
}

// An existing macro is redefined in place, so the pointer that earlier references and expansion
// lookups hold stays the same object; only a new name enters a new macro.
Asm::Macro* SymbolHandler::DefineText(const char* definition) {
  std::unique_ptr<Macro> macro = NewMacro(definition);
  Macro* result = LookupMacro(macro->GetName());
  if (result) result->Redefine(std::move(macro));
  else result = EnterMacro(std::move(macro));
  result->SetUnresolved(0);
  result->SetDefined(1);
  return result;
}

void SymbolHandler::Define(const Position& position, const char* definition) {
  Macro* macro = DefineText(definition);
  Trace(position, "define", macro->GetName(), macro->Value() ? macro->Value() : "");
  Refer(ReferenceKind::Define, macro, position);
}

// Undefining a name never defined still enters it, unresolved and not defined, so the #undef can
// be recorded as a Use of something.
void SymbolHandler::Undef(const Position& position, const char* name) {
  Macro* macro = LookupMacro(name);
  if (!macro) {
    macro = EnterMacro(NewMacro(name));
    macro->SetKind(EntityKind::Macro);
    macro->SetUnresolved(1);
  }
  macro->SetDefined(0);
  Trace(position, "undef", macro->GetName(), macro->Value() ? macro->Value() : "");
  Refer(ReferenceKind::Use, macro, position);
}

// Unlike Undef, clears the defined flag without recording a reference and without entering an
// unknown name; the result is null for such a name.
Asm::Macro* SymbolHandler::Forget(const char* name) {
  Macro* macro = LookupMacro(name);
  if (macro) macro->SetDefined(0);
  return macro;
}

void SymbolHandler::InactiveUse(const Position& position, const char* name) {
  Entity* entity = LookupSymbol(name, 0);
  if (!entity) return;
  Trace(position, "inactive use", name);
  Refer(ReferenceKind::InactiveUse, entity, position);
}

// Any name used this way is taken as a macro: an unknown one is entered unresolved and undefined,
// so expansion still ignores it until a Define.
void SymbolHandler::Use(const Position& position, const char* name, int inactive) {
  if (!name) return;
  Macro* macro = LookupMacro(name);
  if (!macro) {
    macro = EnterMacro(NewMacro(name));
    macro->SetUnresolved(1);
    macro->SetDefined(0);
  }
  UseMacro(position, macro, inactive);
}

void SymbolHandler::UseMacro(const Position& position, Asm::Macro* macro, int inactive) {
  if (!macro) return;
  Trace(position, inactive ? "inactive use macro" : "use macro", macro->GetName());
  Refer(inactive ? ReferenceKind::InactiveUse : ReferenceKind::Use, macro, position);
}

// procedure_ is set only after the Define reference, so the procedure is not yet the current scope
// while its own definition is recorded.
void SymbolHandler::OpenProcedure(const Position& position, const char* name) {
  Trace(position, "proc", name);
  Entity* entity = LookupSymbol(name, 1);
  entity->SetKind(EntityKind::Procedure);
  entity->SetUnresolved(0);
  Refer(ReferenceKind::Define, entity, position);
  procedure_ = entity;
}

void SymbolHandler::CloseProcedure(const Position& position) {
  Trace(position, "endp", nullptr);
  // With no procedure open both scope and entity are null and Submit drops the End reference.
  Refer(ReferenceKind::End, procedure_, procedure_, position);
  procedure_ = nullptr;
}

void SymbolHandler::UseSymbol(const Position& position, const char* name) {
  Trace(position, "use", name);
  Refer(ReferenceKind::Use, LookupSymbol(name, 1), position);
}

// ---- SymbolIA32

std::unique_ptr<Entity> SymbolIA32::NewEntity(const char* text, int kind) const {
  return std::make_unique<EntityIA32>(text, kind);
}

std::unique_ptr<Macro> SymbolIA32::NewMacro(const char* definition) const {
  return std::make_unique<MacroIA32>(definition);
}

void SymbolIA32::Proc(const Lexeme* name) {
  if (!name) return;
  // MASM nests no procedures: a PROC while one is open comes from the
  // branches of conditional assembly ('IFDEF X / a PROC / ELSE / b PROC'),
  // which are not evaluated, and is defined in the file like the first.
  SetOpenProcedure(nullptr);
  OpenProcedure(name->GetPosition(), name->GetText());
}

void SymbolIA32::Endp(const Position& position) { CloseProcedure(position); }

void SymbolIA32::Parameter(const Lexeme* name, const char* typeText, const Lexeme* /*typeLexeme*/) {
  Entity* procedure = OpenProcedure();
  if (!name || !procedure) return;
  const Position position = name->GetPosition();
  Trace(position, "parameter", name->GetText());
  // CreateSymbol rather than LookupSymbol: each parameter is a new entity even when a symbol or
  // another procedure's parameter has the same name; the reference ties it to its procedure.
  auto* entity = static_cast<EntityIA32*>(CreateSymbol(name->GetText()));
  entity->SetKind(EntityKind::Parameter);
  entity->SetUnresolved(0);
  entity->SetTypetext(typeText ? std::optional<std::string>(typeText) : std::nullopt);
  Refer(ReferenceKind::Define, procedure, entity, position);
}

void SymbolIA32::UseName(const Position& position, const char* name) { UseSymbol(position, name); }

// ---- SymbolIA64

std::unique_ptr<Entity> SymbolIA64::NewEntity(const char* text, int kind) const {
  return std::make_unique<EntityIA64>(text, kind);
}

std::unique_ptr<Macro> SymbolIA64::NewMacro(const char* definition) const {
  return std::make_unique<MacroC>(definition);
}

// A procedure wins over a section, and a section over the file, so a label after '.section' and
// outside any procedure is scoped to that section.
Entity* SymbolIA64::CurrentScope() const {
  if (Entity* procedure = OpenProcedure()) return procedure;
  if (section_) return section_;
  return CurrentFile();
}

void SymbolIA64::Assign(const Position& position, const char* name, const char* value) {
  Trace(position, "assign", name, value ? value : "");
  Entity* entity = LookupSymbol(name, 1);
  entity->SetKind(EntityKind::Symbol);
  Refer(ReferenceKind::Define, entity, position);
}

void SymbolIA64::Equate(const Position& position, const char* name, const char* value) {
  Trace(position, "equate", name, value ? value : "");
  Entity* entity = LookupSymbol(name, 1);
  entity->SetKind(EntityKind::Symbol);
  Refer(ReferenceKind::Define, entity, position);
}

void SymbolIA64::Call(const Position& position, const char* name) {
  Trace(position, "call", name);
  Entity* entity = LookupSymbol(name, 1);
  // A name already defined as a label keeps that kind; any other becomes a Procedure but stays
  // unresolved, so a later label can still claim it.
  if (entity->GetKind() != EntityKind::Label) entity->SetKind(EntityKind::Procedure);
  Refer(ReferenceKind::Call, entity, position);
}

void SymbolIA64::Endp(const Position& position) { CloseProcedure(position); }

void SymbolIA64::Visibility(const Position& position, const char* word, const char* name, int global, int kind) {
  Trace(position, word, name);
  Entity* entity = LookupSymbol(name, 1);
  // global 1 sets and 0 clears the flag, and any other value (Weak passes -1) leaves it as it was.
  if (global == 1) entity->SetGlobal();
  else if (global == 0) entity->ClearGlobal();
  Refer(kind, entity, position);
}

void SymbolIA64::Export(const Position& position, const char* name) {
  Visibility(position, "export", name, 1, ReferenceKind::Use);
}
void SymbolIA64::Global(const Position& position, const char* name) {
  Visibility(position, "global", name, 1, ReferenceKind::Declare);
}
void SymbolIA64::Hidden(const Position& position, const char* name) {
  Visibility(position, "hidden", name, 0, ReferenceKind::Use);
}
void SymbolIA64::Local(const Position& position, const char* name) {
  Visibility(position, "local", name, 0, ReferenceKind::Declare);
}
void SymbolIA64::Protected(const Position& position, const char* name) {
  Visibility(position, "protected", name, 1, ReferenceKind::Use);
}
void SymbolIA64::Weak(const Position& position, const char* name) {
  Visibility(position, "weak", name, -1, ReferenceKind::Use);
}

void SymbolIA64::Label(const Position& position, const char* name, int global) {
  Trace(position, global ? "global-label" : "label", name);
  Entity* entity = LookupSymbol(name, 1);
  // 'call foo' then 'foo:' gives an unresolved Procedure, which the label turns into a Label with
  // a Define; after a proc has defined foo, 'foo:' only adds a Declare and the kind stays
  // Procedure.
  if (entity->GetKind() != EntityKind::Procedure || entity->IsUnresolved()) {
    entity->SetKind(EntityKind::Label);
    if (global) entity->SetGlobal();
    Refer(ReferenceKind::Define, entity, position);
  } else {
    Refer(ReferenceKind::Declare, entity, position);
  }
}

void SymbolIA64::Proc(const Position& position, const char* name) { OpenProcedure(position, name); }

void SymbolIA64::Enter(EntityIA64* section) {
  section->SetKind(EntityKind::Section);
  // The section left behind becomes this one's previous, which is what Previous switches back to.
  section->SetPreviousSection(section_);
  section_ = section;
}

void SymbolIA64::Section(const Position& position, const char* name, const char* /*flags*/, const char* /*type*/,
                         int /*entrySize*/) {
  Trace(position, "section", name);
  EntityIA64* section = LookupSection(name);
  section->SetKind(EntityKind::Section);
  // Unlike PushSection, the scope here is the file itself, not the current procedure or section.
  Refer(ReferenceKind::Declare, CurrentFile(), section, position);
  Enter(section);
}

Entity* SymbolIA64::PushSection(const Position& position, const char* name, const char* /*flags*/,
                                const char* /*type*/, int /*entrySize*/) {
  Trace(position, "pushsection", name);
  EntityIA64* section = LookupSection(name);
  section->SetKind(EntityKind::Section);
  Refer(ReferenceKind::Define, section, position);
  // The current section is saved even when it is null, so a PopSection returns to having no
  // section.
  sections_.push_back(section_);
  Enter(section);
  return section;
}

// An unmatched PopSection leaves the current section as it is.
void SymbolIA64::PopSection(const Position& position) {
  Trace(position, "popsection", nullptr);
  if (sections_.empty()) return;
  section_ = sections_.back();
  sections_.pop_back();
}

void SymbolIA64::Previous(const Position& position) {
  Trace(position, "previous", nullptr);
  if (!section_) return;
  EntityIA64* previous = section_->GetPreviousSection();
  if (!previous) return;  // nothing to go back to: the section stays
  // The two sections swap roles: after '.section A', '.section B', '.previous' the current is A
  // with B as its previous, so a second '.previous' returns to B.
  previous->SetPreviousSection(section_);
  section_ = previous;
}

void SymbolIA64::Type(const Position& position, const char* name, const char* type) {
  Trace(position, "type", name, type ? type : "");
  Entity* entity = LookupSymbol(name, 1);
  // Only the "@function" type changes the kind; any other type just records the Declare.
  if (type && std::strcmp(type, "@function") == 0) entity->SetKind(EntityKind::Procedure);
  Refer(ReferenceKind::Declare, entity, position);
}

void SymbolIA64::UseName(const Position& position, const char* name) { UseSymbol(position, name); }

}  // namespace Asm
