// The preprocessor between the dialect lexers and the analysis loop of one
// assembler file.
//
// It keeps a stack of lexers: the analysed file at the bottom, included
// files and macro expansion texts above it. The analysis asks for the
// current and the next lexeme; each lexeme passes the dialect's hook
// (ProcessLexeme) first. A lexer that runs out is popped and retired (kept
// until the preprocessor goes, so every lexeme handed out stays valid), and
// the lexer below goes on at the lexeme where it was left. On request the
// text a macro call expanded to is recorded for the record sink.
//
// Debug flag: kenasm:preprocessor (C-style preprocessor).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asm/asm_include.h"
#include "asm/asm_lexer.h"
#include "asm/asm_macro.h"
#include "asm/asm_record.h"

namespace Asm {

class Preprocessor {
 public:
  Preprocessor(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol);
  virtual ~Preprocessor();
  Preprocessor(const Preprocessor&) = delete;
  Preprocessor& operator=(const Preprocessor&) = delete;

  virtual std::unique_ptr<Lexer> CreateTextLexer(const char* text, int line, int column, int tabWidth) = 0;
  virtual std::unique_ptr<Lexer> CreateFileLexer(const File& file) = 0;
  // The dialect's hook for the current lexeme; gives the lexeme to hand on.
  virtual Lexeme* ProcessLexeme() = 0;

  void SetSaveMacroExpansionText(int flag) { saveExpansion_ = flag; }

  // The current lexeme of the top lexer; null when there is none.
  Lexeme* Current() const;
  // The next lexeme for the analysis, whitespace passed over unless
  // keepWhitespace is set; null at the end of the input.
  Lexeme* Next(int keepWhitespace = 0);
  // The top lexer's directive number of the lexeme.
  int DirectiveId(const Lexeme* lexeme) const;

  // Puts the lexer on the stack (nothing for null) and processes its first
  // lexeme; macro: the macro whose expansion the lexer reads, or null.
  void PushLexer(const Position& position, std::unique_ptr<Lexer> lexer, Asm::Macro* macro);
  // Takes the top lexer off the stack (ending its file, delivering an open
  // recording when it reads an expansion) and retires it.
  Lexer* PopLexer();
  // Opens the include file named in the source at the position.
  void IncludeFile(const char* name, const Position& position);

  int Depth() const { return static_cast<int>(stack_.size()); }
  bool Recording() const { return recordedMacro_ != nullptr; }

 protected:
  // Announces and opens the analysed file; called by the dialects'
  // constructors, which supply the lexer factory.
  void Start(const File& file);

  // Moves the top lexer on without the hook; false when it has no lexeme
  // left (it is then marked used up and popped when next asked).
  bool AdvanceRaw();
  // Pops the lexers that have nothing left to offer; false when the stack
  // is then empty.
  bool DropUsedUp();
  // Whether a lexer of this macro's expansion is on the stack, or the
  // expansions are nested too deep to expand another.
  bool Expanding(const Asm::Macro* macro) const;
  // Appends the lexeme's text to an open recording, once per lexeme.
  void RecordLexeme(const Lexeme* lexeme);

  Asm::Record* Sink() const { return sink_; }
  Asm::Message* MessageSink() const { return message_; }
  Asm::Include* Includes() const { return include_; }
  Asm::Symbol* SymbolHandler() const { return symbol_; }

 private:
  struct Frame {
    std::unique_ptr<Lexer> lexer;
    Asm::Macro* macro = nullptr;  // the macro whose expansion it reads
    bool usedUp = false;          // its last lexeme is consumed
  };

  // The file that includes from this position are looked up from: the
  // position's file, else (a lexeme of an expansion text) the file of the
  // nearest file lexer on the stack.
  const File* Includer(const Position& position) const;

  Asm::Record* sink_;
  Asm::Message* message_;
  Asm::Include* include_;
  Asm::Symbol* symbol_;
  std::vector<Frame> stack_;  // the top last
  int saveExpansion_ = 0;
  Asm::Macro* recordedMacro_ = nullptr;
  Position recordedPosition_;
  std::string recordedText_;
  const Lexeme* lastRecorded_ = nullptr;
  std::vector<std::unique_ptr<Lexer>> retired_;
};

// The "MASM IA32" preprocessor: no macro calls, no conditionals; its hook
// reports line progress.
class PreprocessorIA32 : public Preprocessor {
 public:
  PreprocessorIA32(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol,
                   const File& file);
  ~PreprocessorIA32() override;

  std::unique_ptr<Lexer> CreateTextLexer(const char* text, int line, int column, int tabWidth) override;
  std::unique_ptr<Lexer> CreateFileLexer(const File& file) override;
  Lexeme* ProcessLexeme() override;
};

// The C-style preprocessor: macro calls (and, in its hook, the '#'
// directives).
class PreprocessorC : public Preprocessor {
 public:
  PreprocessorC(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol);
  ~PreprocessorC() override;

  Lexeme* ProcessLexeme() override;
  // Expands a call of the defined macro named by the current lexeme: the
  // call (with its parenthesised arguments) is consumed and the expansion
  // pushed as a text lexer. 1 when the lexeme named a defined macro.
  int ProcessMacro();
};

// The "Intel IA64" preprocessor.
class PreprocessorIA64 : public PreprocessorC {
 public:
  PreprocessorIA64(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol,
                   const File& file);
  ~PreprocessorIA64() override;

  std::unique_ptr<Lexer> CreateTextLexer(const char* text, int line, int column, int tabWidth) override;
  std::unique_ptr<Lexer> CreateFileLexer(const File& file) override;
};

}  // namespace Asm
