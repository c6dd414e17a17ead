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

// One open conditional (#if ... #endif) of the C-style preprocessor,
// chained from the innermost outwards. While its state is not Active the
// lines are inactive; each inactive range goes to the record sink when the
// conditional becomes Active again or is closed.
class Conditional {
 public:
  enum : int { Active = 0, Waiting = 1, Skipping = 2 };

  Conditional(Asm::Record* sink, int state, int start, std::unique_ptr<Conditional> outer)
      : sink_(sink), state_(state), outer_(std::move(outer)), start_(start) {}

  int State() const { return state_; }
  int Start() const { return start_; }
  const Conditional* Outer() const { return outer_.get(); }
  // Moves to the state at the line: leaving an inactive state for Active
  // reports the range up to the line before; between inactive states the
  // range goes on.
  void SetState(int newState, int line);
  // Closes the conditional at the line (reporting an open range) and hands
  // back the enclosing one.
  std::unique_ptr<Conditional> Pop(int line);

 private:
  Asm::Record* sink_;
  int state_;
  std::unique_ptr<Conditional> outer_;
  int start_;
};

// The C-style preprocessor: the '#' directives (#define, #undef, #include,
// the conditionals; #error, #line and #pragma are passed over), inactive
// regions and macro calls.
class PreprocessorC : public Preprocessor {
 public:
  PreprocessorC(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol);
  ~PreprocessorC() override;

  Lexeme* ProcessLexeme() override;
  // Expands a call of the defined macro named by the current lexeme: the
  // call (with its parenthesised arguments) is consumed and the expansion
  // pushed as a text lexer. 1 when the lexeme named a defined macro.
  int ProcessMacro();

  // The directive handlers, entered with the directive lexeme current; each
  // gives the lexeme to hand on (normally the newline ending the line).
  Lexeme* DoDefine();
  Lexeme* DoUndef();
  Lexeme* DoInclude();
  Lexeme* DoIf();
  Lexeme* DoIfdef();
  Lexeme* DoIfndef();
  Lexeme* DoElif();
  Lexeme* DoElse();
  Lexeme* DoEndif();
  // Reads on through Next up to the newline ending the line (a '\' lexeme
  // carries the line over the next newline) and gives that newline.
  Lexeme* SkipLine();
  // The rest of the directive line read raw from the current lexeme, up to
  // (not including) its newline: a '\' before a newline joins the next
  // line, comments stay; each identifier is reported as a macro use.
  std::string LineText();

  // Whether the current lines are inactive: the innermost conditional is
  // not Active.
  bool InInactiveRegion() const { return conditional_ && conditional_->State() != Conditional::Active; }
  const Conditional* InnermostConditional() const { return conditional_.get(); }

 private:
  // #if, #ifdef and #ifndef: prefix goes before the condition text, and
  // swap exchanges the outcomes (#ifndef).
  Lexeme* OpenConditional(const char* prefix, bool swap);
  // The value of a condition text after macro expansion.
  int Condition(const std::string& text);
  // The current lexeme, or, when the top lexer is used up, the lexeme the
  // lexer below hands on.
  Lexeme* Resume();
  // Advances the top lexer raw past whitespace and comments; false when its
  // lexemes run out.
  bool AdvanceRawToWord();
  // The next lexeme through the hook, whitespace passed over, while the
  // lexer of the directive (at stack depth) has lexemes left; null when
  // they ran out.
  Lexeme* NextWithin(int depth);

  std::unique_ptr<Conditional> conditional_;
  int lastLine_ = 0;  // the line of the last lexeme LineText read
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
