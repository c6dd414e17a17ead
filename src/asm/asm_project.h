// The assembler project: the object the C/C++ analyzer drives to analyse
// the assembler files of a project in one dialect, "MASM IA32" or "Intel
// IA64".
//
// A project holds the include locator (every include setting goes to it),
// the project's macro definitions and the save-macro-expansion-text flag.
// Analyze runs the dialect's language context over one file: the record
// sink receives one group per project file (innermost includes first) and
// the message sink the file and line notices and the errors. Everything an
// analysis makes lives only for that call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asm/asm_include.h"
#include "asm/asm_lexer.h"
#include "asm/asm_record.h"

namespace Asm {

class Project {
 public:
  Project() = default;
  virtual ~Project() = default;
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  // The dialect's token kinds (static for the process) and their count.
  virtual int TokenKinds(const Token** table) const = 0;
  // A new lexer of the dialect over the text, already split into lexemes;
  // state and word 0 for a fresh text; line 0 keeps every lexeme at the
  // given position.
  virtual std::unique_ptr<Lexer> CreateLexer(const char* text, int state, int word, int line, int column,
                                             int tabWidth, bool expandTabs) const = 0;
  // Analyses one file; the sinks stay the caller's.
  virtual void Analyze(const File& file, Asm::Message* message, Asm::Record* record) = 0;

  void AddProjectDefine(const char* text) { defines_.push_back(text ? text : ""); }
  void AddProjectFile(const char* path) { include_.AddProjectFile(path); }
  void AddIncludePath(const char* text) { include_.AddPath(text); }
  void AddSystemIncludePath(const char* text) { include_.AddSystemPath(text); }
  void SetSearchReplace(int count, const char* const* search, const char* const* replace) {
    include_.SetSearchReplace(count, search, replace);
  }
  void SetLazyInclude(int flag) { include_.SetLazy(flag); }
  void SetNoCaseInclude(int flag) { include_.SetNoCase(flag); }
  void SetSystemAsUserInclude(int flag) { include_.SetSystemAsUser(flag); }
  void SetSaveMacroExpansionText(int flag) { saveExpansion_ = flag; }

  const Include& GetInclude() const { return include_; }

 protected:
  // Runs the dialect's language context over the file with the project's
  // include locator, defines and save flag.
  template <class Context>
  void AnalyzeWith(const File& file, Asm::Message* message, Asm::Record* record);

 private:
  Include include_;
  std::vector<std::string> defines_;
  int saveExpansion_ = 0;
};

class ProjectIA32 : public Project {
 public:
  int TokenKinds(const Token** table) const override;
  std::unique_ptr<Lexer> CreateLexer(const char* text, int state, int word, int line, int column, int tabWidth,
                                     bool expandTabs) const override;
  void Analyze(const File& file, Asm::Message* message, Asm::Record* record) override;
};

class ProjectIA64 : public Project {
 public:
  int TokenKinds(const Token** table) const override;
  std::unique_ptr<Lexer> CreateLexer(const char* text, int state, int word, int line, int column, int tabWidth,
                                     bool expandTabs) const override;
  void Analyze(const File& file, Asm::Message* message, Asm::Record* record) override;
};

// A project of the dialect named, compared without regard to case: "Intel
// IA64" or "MASM IA32" (whether offered to users or not); null for null and
// for any other name.
std::unique_ptr<Project> CreateAssemblerProject(const char* name);

}  // namespace Asm
