// The bridge from the preprocessor to the assembler analyzer: the project
// of the dialect named by the project key Assembler, the message sink that
// turns the analyzer's messages into host callback codes and progress, and
// the record writer that turns its entities, references, inactive ranges and
// macro expansions into database records of the C/C++ kinds of assembler
// entities.
#pragma once

#include <memory>
#include <string>

#include "asm/asm_project.h"
#include "asm/asm_record.h"
#include "cfront/kenc_modules.h"

// The message sink of one assembler file.
class PP_AsmMessage : public Asm::Message {
 public:
  void ErrorMissingInclude(int line, int column, const Asm::File* includer, const char* name) override;
  void InfoBeginFile(const char* path) override;
  void InfoEndFile(const char* previous) override;
  void InfoLine(int line) override;

 private:
  void Progress(bool analysed) const;

  std::string name_;
  int lineMark_ = 0;
  int depth_ = 0;
  int begun_ = 0;  // files begun so far
};

// Writes the groups of the assembler analyzer into the database file in
// progress; one for the whole process.
class AsmRecordWriter : public Asm::Record {
 public:
  void BeginFile(Asm::Entity* file) override;
  void EndFile() override;
  void Entity(Asm::Entity* entity) override;
  void Inactive(int first, int last) override;
  void MacroExpansion(const char* name, const char* text, int line, int column) override;
  void Reference(Asm::Reference* reference) override;
};

// The database kinds of an assembler entity and of an assembler reference.
int asmDatabaseEntityKind(const Asm::Entity* entity);
int asmDatabaseReferenceKind(int kind);

// The record writer, made on first use.
AsmRecordWriter* decl_assemblerSink();

// The assembler project of an analysis for the dialect ("MASM IA32" or
// "Intel IA64", any case), or null for any other name.
std::unique_ptr<KencAsmProject> kencAsmProjectCreate(const std::string& dialect);
