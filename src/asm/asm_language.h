// The per-file language contexts: the short-lived objects that analyse one
// assembler file for one dialect.
//
// A context creates the dialect's symbol handler and preprocessor, hands the
// project's macro definitions to the handler, walks the lexemes the
// preprocessor delivers (after includes, conditionals and macro calls) and
// reports the statements that define or use names to the symbol handler.
// The MASM context recognises procedures with their parameters, include and
// the names on directive lines; the IA64 context procedures, visibility,
// sections, include, labels, assignments and branches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asm/asm_include.h"
#include "asm/asm_preprocessor.h"
#include "asm/asm_record.h"
#include "asm/asm_symbol.h"

namespace Asm {

class Language {
 public:
  Language(Asm::Message* message, Asm::Record* record) : message_(message), record_(record) {}
  virtual ~Language() = default;
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  // Appends a macro definition text ("NAME", "NAME value", "NAME=value",
  // "NAME(a, b) value").
  void AddProjectDefine(const char* text) { defines_.push_back(text ? text : ""); }
  void SetSaveMacroExpansionText(int flag) { saveExpansion_ = flag; }

 protected:
  Asm::Message* MessageSink() const { return message_; }
  // The first steps of an analysis: the dialect's symbol handler and
  // preprocessor (which opens the file), the save flag passed on, the
  // project's macros defined through the handler.
  template <class Pre, class Handler>
  void Start(const File& file, Asm::Include* include, std::unique_ptr<Pre>& preprocessor,
             std::unique_ptr<Handler>& symbol) const {
    symbol = std::make_unique<Handler>(record_);
    preprocessor = std::make_unique<Pre>(record_, message_, include, symbol.get(), file);
    Prepare(*preprocessor, *symbol);
  }

 private:
  void Prepare(Preprocessor& preprocessor, Asm::Symbol& symbol) const;

  Asm::Message* message_;
  Asm::Record* record_;
  std::vector<std::string> defines_;
  int saveExpansion_ = 0;
};

// The context of "MASM IA32".
class LanguageIA32 : public Language {
 public:
  LanguageIA32(Asm::Message* message, Asm::Record* record, Asm::Include* include)
      : Language(message, record), include_(include) {}
  ~LanguageIA32() override;

  void Analyze(const File& file);

 private:
  Lexeme* Advance(int keepWhitespace = 0);
  void RestOfStatement();
  void IdentifierStatement();
  void IncludeStatement();
  void ProcedureStatement(const Lexeme* name);
  void Parameters();

  Asm::Include* include_;
  Lexeme* current_ = nullptr;
  std::unique_ptr<PreprocessorIA32> pre_;
  std::unique_ptr<SymbolIA32> symbol_;
};

// The context of "Intel IA64".
class LanguageIA64 : public Language {
 public:
  LanguageIA64(Asm::Message* message, Asm::Record* record, Asm::Include* include)
      : Language(message, record), include_(include) {}
  ~LanguageIA64() override;

  void Analyze(const File& file);

 private:
  using NameStep = void (SymbolIA64::*)(const Position&, const char*);

  Lexeme* Advance();
  // A Newline, a lexeme beginning with ';' or the end of the input.
  bool StatementEnd() const;
  void Directive();
  // Reports every Identifier up to the end of the statement to the step.
  void EachName(NameStep step);
  void RestOfStatement() { EachName(&SymbolIA64::UseName); }
  void Endp();
  void SectionStatement(bool push);
  void FixedSection(const char* flags, const char* type);
  void IncludeStatement();
  void TypeStatement();
  void LabelStatement();
  void IdentifierStatement();

  Asm::Include* include_;
  int tabWidth_ = 8;
  bool keep_ = false;  // the loop looks at the current lexeme next
  Lexeme* current_ = nullptr;
  std::unique_ptr<PreprocessorIA64> pre_;
  std::unique_ptr<SymbolIA64> symbol_;
};

}  // namespace Asm
