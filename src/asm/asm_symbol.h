// The symbol handlers of the two dialects.
//
// Both keep their entities in a symbol table (names, and files under their
// full path) and a macro table, both compared case-sensitively, where a name
// keeps the entity first entered for it. Every entity a handler makes lives
// until the handler is destroyed. Each operation that finds something builds
// a reference from the current scope and hands it to the record sink.
//
// Debug flag: kenasm:symbol prints one line per operation,
// "Symbol: [line,column] word 'name' = 'value'".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "asm/asm_lexer.h"
#include "asm/asm_macro.h"
#include "asm/asm_record.h"

namespace Asm {

// The operations both handlers share, on their own tables.
class SymbolHandler : public Symbol {
 public:
  explicit SymbolHandler(Asm::Record* record);
  ~SymbolHandler() override;

  void EndFile() override;
  void Include(const Position& position, const char* name, int found) override;
  Asm::Macro* LookupMacro(const char* name) override;
  void Define(const Position& position, const char* definition) override;
  Asm::Macro* DefineText(const char* definition) override;
  void Undef(const Position& position, const char* name) override;
  Asm::Macro* Forget(const char* name) override;
  void StartFile(const File& file, int projectFile) override;
  void InactiveUse(const Position& position, const char* name) override;
  void Use(const Position& position, const char* name, int inactive) override;
  void UseMacro(const Position& position, Asm::Macro* macro, int inactive) override;

  // The entity references are made from: the open procedure, else (IA64)
  // the current section, else the current file.
  virtual Entity* CurrentScope() const;
  // The entity of the name; with create, a new unresolved one when there is
  // none, else null.
  Entity* LookupSymbol(const char* name, int create);
  // A new entity of kind Unknown, entered under its name unless the name is
  // taken (then it stays outside the table, still the handler's).
  Entity* CreateSymbol(const char* name);
  // The file entity of the path; a new unresolved one when there is none.
  Entity* LookupFile(const char* path);
  // Hands the reference to the record sink when it has a scope and an
  // entity; drops it otherwise.
  void Submit(std::unique_ptr<Reference> reference);

  Entity* CurrentFile() const { return file_; }
  Entity* OpenProcedure() const { return procedure_; }

 protected:
  virtual std::unique_ptr<Entity> NewEntity(const char* text, int kind) const = 0;
  virtual std::unique_ptr<Macro> NewMacro(const char* definition) const = 0;

  // A reference of the kind from the scope to the entity at the position.
  void Refer(int kind, Entity* scope, Entity* entity, const Position& position);
  void Refer(int kind, Entity* entity, const Position& position) { Refer(kind, CurrentScope(), entity, position); }
  // The trace line of an operation (name and value may be null).
  void Trace(const Position& position, const char* word, const char* name, const char* value = nullptr) const;
  bool Tracing() const;

  void SetOpenProcedure(Entity* procedure) { procedure_ = procedure; }
  // Opens the procedure of the name (Define from the scope before it opens).
  void OpenProcedure(const Position& position, const char* name);
  // Ends the open procedure (an End reference, dropped when none is open).
  void CloseProcedure(const Position& position);
  // The Use of a name, entered when new.
  void UseSymbol(const Position& position, const char* name);

 private:
  Macro* EnterMacro(std::unique_ptr<Macro> macro);

  Entity* file_ = nullptr;
  Entity* procedure_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Entity>> symbols_;
  std::unordered_map<std::string, std::unique_ptr<Macro>> macros_;
  std::vector<std::unique_ptr<Entity>> outside_;  // made while the name was taken
  std::vector<Entity*> files_;                    // the enclosing files
};

// The handler of "MASM IA32".
class SymbolIA32 : public SymbolHandler {
 public:
  explicit SymbolIA32(Asm::Record* record) : SymbolHandler(record) {}

  // name PROC
  void Proc(const Lexeme* name);
  // name ENDP
  void Endp(const Position& position);
  // A parameter name:type of the open procedure; ignored outside one.
  void Parameter(const Lexeme* name, const char* typeText, const Lexeme* typeLexeme);
  // A name in a directive statement.
  void UseName(const Position& position, const char* name);

 protected:
  std::unique_ptr<Entity> NewEntity(const char* text, int kind) const override;
  std::unique_ptr<Macro> NewMacro(const char* definition) const override;
};

// The handler of "Intel IA64": labels, procedures, calls, assignments,
// visibility, types and sections.
class SymbolIA64 : public SymbolHandler {
 public:
  explicit SymbolIA64(Asm::Record* record) : SymbolHandler(record) {}

  Entity* CurrentScope() const override;

  void Assign(const Position& position, const char* name, const char* value);
  void Equate(const Position& position, const char* name, const char* value);
  void Call(const Position& position, const char* name);
  void Endp(const Position& position);
  void Export(const Position& position, const char* name);
  void Global(const Position& position, const char* name);
  void Hidden(const Position& position, const char* name);
  void Local(const Position& position, const char* name);
  void Protected(const Position& position, const char* name);
  void Weak(const Position& position, const char* name);
  void Label(const Position& position, const char* name, int global);
  void PopSection(const Position& position);
  // Returns to the section that was current before this one; with none
  // recorded the current section stays.
  void Previous(const Position& position);
  void Proc(const Position& position, const char* name);
  Entity* PushSection(const Position& position, const char* name, const char* flags, const char* type,
                      int entrySize);
  void Section(const Position& position, const char* name, const char* flags, const char* type, int entrySize);
  void Type(const Position& position, const char* name, const char* type);
  void UseName(const Position& position, const char* name);

  EntityIA64* CurrentSection() const { return section_; }

 protected:
  std::unique_ptr<Entity> NewEntity(const char* text, int kind) const override;
  std::unique_ptr<Macro> NewMacro(const char* definition) const override;

 private:
  EntityIA64* LookupSection(const char* name) { return static_cast<EntityIA64*>(LookupSymbol(name, 1)); }
  // A visibility statement: global 1 sets the flag, 0 clears it, -1 keeps it.
  void Visibility(const Position& position, const char* word, const char* name, int global, int kind);
  // Enters the section, which remembers the one it follows.
  void Enter(EntityIA64* section);

  EntityIA64* section_ = nullptr;
  std::vector<EntityIA64*> sections_;  // pushed sections, the latest last
};

}  // namespace Asm
