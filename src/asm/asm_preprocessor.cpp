/*
 * Runs the lexer stack behind the analysis. Next moves the top lexer on, pops used-up lexers and
 * passes the reached lexeme through the dialect hook. PushLexer and PopLexer add and remove
 * include and expansion lexers, and PopLexer also delivers an open expansion recording.
 * IncludeFile resolves names through the include locator, and PreprocessorC::ProcessMacro consumes
 * a macro call raw and pushes its expansion text.
 */
#include "asm/asm_preprocessor.h"

#include "asm/asm_lexer_ia32.h"
#include "asm/asm_lexer_ia64.h"
#include "util/system/debug.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace Asm {

namespace {

// Expansion texts nested deeper than this expand no further macro: the
// stack check stops a macro from naming itself, this stops long chains.
constexpr int kMaxExpansionDepth = 64;

// Files nested deeper than this are not opened: a file that includes
// itself without a guard would otherwise nest without end.
constexpr int kMaxIncludeDepth = 200;

}  // namespace

// ---- Preprocessor

Preprocessor::Preprocessor(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol)
    : sink_(sink), message_(message), include_(include), symbol_(symbol) {}

// Each remaining frame is popped, so open files get their end notices and an open recording is
// delivered.
Preprocessor::~Preprocessor() {
  while (!stack_.empty()) PopLexer();
}

// A null lexer leaves the stack empty, so Current and Next then give null.
void Preprocessor::Start(const File& file) {
  if (message_) message_->InfoBeginFile(file.GetPath());
  if (symbol_) symbol_->StartFile(file, 1);
  std::unique_ptr<Lexer> lexer = CreateFileLexer(file);
  if (!lexer) return;
  Frame frame{std::move(lexer)};
  // The frame is pushed used up when the file has no lexemes, and the next call of Next pops it.
  frame.usedUp = frame.lexer->First() == nullptr;
  const bool empty = frame.usedUp;
  stack_.push_back(std::move(frame));
  if (!empty) ProcessLexeme();
}

Lexeme* Preprocessor::Current() const {
  if (stack_.empty() || stack_.back().usedUp) return nullptr;
  return stack_.back().lexer->Current();
}

int Preprocessor::DirectiveId(const Lexeme* lexeme) const {
  return stack_.empty() ? 0 : stack_.back().lexer->DirectiveId(lexeme);
}

bool Preprocessor::AdvanceRaw() {
  if (stack_.empty()) return false;
  Frame& top = stack_.back();
  // A used-up lexer is not asked again, so a frame pushed empty gives false.
  if (!top.usedUp && !top.lexer->Next()) top.usedUp = true;
  return !top.usedUp;
}

bool Preprocessor::DropUsedUp() {
  while (!stack_.empty() && stack_.back().usedUp) PopLexer();
  return !stack_.empty();
}

Lexeme* Preprocessor::Next(int keepWhitespace) {
  for (;;) {
    if (stack_.empty()) return nullptr;
    // A popped lexer's neighbour below is not advanced: the lexeme where it
    // was left is processed now.
    if (!AdvanceRaw() && !DropUsedUp()) return nullptr;
    // The hook's result is handed on, and a null from it ends Next with null.
    Lexeme* candidate = ProcessLexeme();
    if (!keepWhitespace && candidate && candidate->IsWhitespace()) continue;
    return candidate;
  }
}

void Preprocessor::PushLexer(const Position& position, std::unique_ptr<Lexer> lexer, Asm::Macro* macro) {
  if (!lexer) return;
  // Only a macro lexer pushed while no recording is open starts a recording.
  if (saveExpansion_ && macro && !recordedMacro_) {
    recordedMacro_ = macro;
    recordedPosition_ = position;
    recordedText_.clear();
  }
  if (lexer->GetFile() && message_) message_->InfoBeginFile(lexer->GetFile()->GetPath());
  Frame frame{std::move(lexer), macro};
  frame.usedUp = frame.lexer->First() == nullptr;
  const bool empty = frame.usedUp;
  stack_.push_back(std::move(frame));
  // A lexer without lexemes stays on top until the next lexeme is asked
  // for; the lexer below then goes on where it was left.
  if (!empty) ProcessLexeme();
}

Lexer* Preprocessor::PopLexer() {
  if (stack_.empty()) return nullptr;
  Frame& top = stack_.back();
  const File* file = top.lexer->GetFile();
  // Popping any lexer without a file delivers and clears an open recording.
  if (recordedMacro_ && !file) {
    if (sink_)
      sink_->AddMacroExpansion(recordedMacro_->GetName(), recordedText_.c_str(), recordedPosition_.line,
                               recordedPosition_.column);
    recordedMacro_ = nullptr;
    recordedText_.clear();
    lastRecorded_ = nullptr;
  }
  if (file) {
    if (message_) message_->InfoEndFile(nullptr);
    if (symbol_) symbol_->EndFile();
  }
  // The lexer is moved out before pop_back destroys the frame, and retired_ keeps the returned
  // lexer alive.
  retired_.push_back(std::move(top.lexer));
  stack_.pop_back();
  return retired_.back().get();
}

bool Preprocessor::Expanding(const Asm::Macro* macro) const {
  // The same macro answers true at once; for other macros, 63 frames still allow one more
  // expansion and 64 do not.
  int depth = 0;
  for (const Frame& frame : stack_) {
    if (!frame.macro) continue;
    if (frame.macro == macro || ++depth >= kMaxExpansionDepth) return true;
  }
  return false;
}

void Preprocessor::RecordLexeme(const Lexeme* lexeme) {
  // A lexeme offered twice in a row is appended only once.
  if (!recordedMacro_ || !lexeme || lexeme == lastRecorded_) return;
  recordedText_ += lexeme->GetText();
  lastRecorded_ = lexeme;
}

const File* Preprocessor::Includer(const Position& position) const {
  if (position.file) return position.file;
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if (const File* file = it->lexer->GetFile()) return file;
  return nullptr;
}

void Preprocessor::IncludeFile(const char* name, const Position& position) {
  if (!name) return;
  const File* includerFile = Includer(position);
  const char* includer = includerFile ? includerFile->GetPath() : nullptr;
  char* path = include_ ? include_->Lookup(name, includer, 0) : nullptr;
  if (!path) {
    // The receiver may add include directories when it hears of the
    // missing file: one more lookup then, never more.
    const int before = include_ ? include_->UserPathCount() : 0;
    if (message_) message_->ErrorMissingInclude(position.line, position.column, includerFile, name);
    if (include_ && include_->UserPathCount() > before) path = include_->Lookup(name, includer, 0);
  }
  const int found = path != nullptr;
  // A name that is not found is reported as written, and a found path that is missing on disk is
  // reported but not opened.
  const std::string located = found ? path : name;
  if (path) memFree(path, "Lookup");
  const int projectFile = found && include_ ? include_->IsProjectFile(located.c_str()) : 0;
  if (symbol_) symbol_->Include(position, located.c_str(), found);
  if (!found || !filExists(located.c_str())) return;
  int files = 0;
  // Only file frames count, so with 200 files open the include is dropped without a message.
  for (const Frame& frame : stack_) files += frame.lexer->GetFile() != nullptr;
  if (files >= kMaxIncludeDepth) return;
  if (message_) message_->InfoBeginFile(located.c_str());
  const File file(located.c_str(), 8);
  if (symbol_) symbol_->StartFile(file, projectFile);
  PushLexer(position, CreateFileLexer(file), nullptr);
}

// ---- PreprocessorIA32

PreprocessorIA32::PreprocessorIA32(Asm::Record* sink, Asm::Message* message, Asm::Include* include,
                                   Asm::Symbol* symbol, const File& file)
    : Preprocessor(sink, message, include, symbol) {
  // Start is called here because the base constructor cannot reach this class's CreateFileLexer
  // override.
  Start(file);
}

PreprocessorIA32::~PreprocessorIA32() = default;

std::unique_ptr<Lexer> PreprocessorIA32::CreateTextLexer(const char* text, int line, int column, int tabWidth) {
  return std::make_unique<LexerIA32>(text, MasmScan::StatementStart, 0, line, column, tabWidth, true);
}

std::unique_ptr<Lexer> PreprocessorIA32::CreateFileLexer(const File& file) {
  return std::make_unique<LexerIA32>(file, true);
}

Lexeme* PreprocessorIA32::ProcessLexeme() {
  Lexeme* cur = Current();
  if (!cur) return nullptr;
  // Every lexeme is handed on unchanged, and a newline also reports its line.
  if (cur->IsNewline() && MessageSink()) MessageSink()->InfoLine(cur->GetPosition().line);
  return cur;
}

// ---- PreprocessorC

int PreprocessorC::ProcessMacro() {
  // Returns 0 and consumes nothing when there is no current lexeme or symbol handler, when the
  // name is not a defined macro, or when that macro is already expanding.
  Lexeme* cur = Current();
  Asm::Symbol* symbol = SymbolHandler();
  if (!cur || !symbol) return 0;
  Asm::Macro* macro = symbol->LookupMacro(cur->GetText());
  if (!macro || !macro->IsDefined()) return 0;
  // A macro met again inside its own expansion is plain text.
  if (Expanding(macro)) return 0;
  const Position position = cur->GetPosition();
  symbol->UseMacro(position, macro, 0);
  // The name is consumed raw; left turns false once the top lexer runs out, as AdvanceRaw never
  // crosses to a lower lexer.
  bool left = AdvanceRaw();
  std::optional<std::string> arguments;
  if (macro->IsFunctional()) {
    while (left && (Current()->IsComment() || Current()->IsNewline() || Current()->IsWhitespace())) left = AdvanceRaw();
    // Without '(' Expand gets no argument text, unlike '()', which gives an empty string.
    if (left && Current()->GetText()[0] == '(') {
      int depth = 1;
      std::string text;
      left = AdvanceRaw();
      // For 'M(a, (b))' the text is 'a,(b)': inner parentheses stay, whitespace and comments are
      // dropped, and the closing ')' is not kept. Lexemes running out end the loop early.
      while (depth > 0 && left) {
        Lexeme* l = Current();
        const char* t = l->GetText();
        if (t[0] == '(') {
          ++depth;
        } else if (t[0] == ')') {
          --depth;
        } else if (Asm::Macro* inner = symbol->LookupMacro(t); inner && inner->IsDefined()) {
          symbol->UseMacro(l->GetPosition(), inner, 0);
        }
        if (depth > 0 && !l->IsComment() && !l->IsWhitespace()) text += t;
        left = AdvanceRaw();
      }
      arguments = std::move(text);
    }
  }
  // An empty result still consumes the call and returns 1; otherwise the expansion is pushed as a
  // frame of this macro at the call's position.
  if (std::optional<std::string> text = macro->Expand(symbol, arguments))
    PushLexer(position, CreateTextLexer(text->c_str(), position.line, position.column, 8), macro);
  return 1;
}

// ---- PreprocessorIA64

PreprocessorIA64::PreprocessorIA64(Asm::Record* sink, Asm::Message* message, Asm::Include* include,
                                   Asm::Symbol* symbol, const File& file)
    : PreprocessorC(sink, message, include, symbol) {
  Start(file);
}

PreprocessorIA64::~PreprocessorIA64() = default;

std::unique_ptr<Lexer> PreprocessorIA64::CreateTextLexer(const char* text, int line, int column, int tabWidth) {
  return std::make_unique<LexerIA64>(text, line, column, tabWidth, true);
}

std::unique_ptr<Lexer> PreprocessorIA64::CreateFileLexer(const File& file) {
  return std::make_unique<LexerIA64>(file, true);
}

}  // namespace Asm
