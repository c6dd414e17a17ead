// The C-style preprocessor's hook: '#' directives, conditional assembly with
// its inactive regions, and macro calls.
#include <cstdio>
#include <cstring>

#include "asm/asm_eval.h"
#include "asm/asm_preprocessor.h"
#include "asm/asm_stream.h"
#include "util/system/debug.h"

namespace Asm {

namespace {

int g_tracePreprocessor = 0;

bool isBackslash(const Lexeme* l) { return l && std::strcmp(l->GetText(), "\\") == 0; }

// A range that holds no line (a group left on the line after it opened) is
// not reported.
void addInactive(Asm::Record* sink, int first, int last) {
  if (sink && first <= last) sink->AddInactive(first, last);
}

}  // namespace

// ---- Conditional

void Conditional::SetState(int newState, int line) {
  if (state_ != Active && newState == Active) {
    addInactive(sink_, start_, line - 1);
    start_ = line;
  } else if (state_ == Active) {
    start_ = line;
  }
  state_ = newState;
}

std::unique_ptr<Conditional> Conditional::Pop(int line) {
  if (state_ != Active) addInactive(sink_, start_, line - 1);
  return std::move(outer_);
}

// ---- PreprocessorC

PreprocessorC::PreprocessorC(Asm::Record* sink, Asm::Message* message, Asm::Include* include, Asm::Symbol* symbol)
    : Preprocessor(sink, message, include, symbol) {
  debugFlagLookup("kenasm", "preprocessor", DEBUG_TYPE_BOOL, &g_tracePreprocessor);
}

PreprocessorC::~PreprocessorC() = default;

Lexeme* PreprocessorC::ProcessLexeme() {
  using Handler = Lexeme* (PreprocessorC::*)();
  struct Directive {
    const char* word;
    Handler handler;
  };
  static constexpr Directive kDirectives[] = {
      {"#define", &PreprocessorC::DoDefine}, {"#elif", &PreprocessorC::DoElif},
      {"#else", &PreprocessorC::DoElse},     {"#endif", &PreprocessorC::DoEndif},
      {"#error", &PreprocessorC::SkipLine},  {"#if", &PreprocessorC::DoIf},
      {"#ifdef", &PreprocessorC::DoIfdef},   {"#ifndef", &PreprocessorC::DoIfndef},
      {"#include", &PreprocessorC::DoInclude}, {"#line", &PreprocessorC::SkipLine},
      {"#pragma", &PreprocessorC::SkipLine}, {"#undef", &PreprocessorC::DoUndef},
  };
  Asm::Symbol* symbol = SymbolHandler();
  // Set once a '#' word of an inactive region was dropped: what comes then
  // is handed on as Next would, whitespace passed over.
  bool dropped = false;
  for (;;) {
    // A lexer whose last lexeme was used up (by a macro call, a directive or
    // an inactive region) gives way to the lexer below, which goes on where
    // it was left.
    if (!DropUsedUp()) return nullptr;
    Lexeme* cur = Current();
    // Inactive lines: names become inactive uses; only newlines and
    // directives go on.
    while (cur && InInactiveRegion() && cur->GetText()[0] != '#' && !cur->IsNewline()) {
      if (symbol) {
        Asm::Macro* macro = symbol->LookupMacro(cur->GetText());
        if (macro && macro->IsDefined()) symbol->UseMacro(cur->GetPosition(), macro, 1);
        else symbol->InactiveUse(cur->GetPosition(), cur->GetText());
      }
      if (!AdvanceRaw() && !DropUsedUp()) return nullptr;
      cur = Current();
    }
    if (!cur) continue;
    if (!Recording() && cur->GetText()[0] == '#') {
      for (const Directive& d : kDirectives)
        if (std::strcmp(cur->GetText(), d.word) == 0) return (this->*d.handler)();
      if (InInactiveRegion()) {
        AdvanceRaw();
        dropped = true;
        continue;
      }
    }
    if (ProcessMacro() && !Current()) continue;
    cur = Current();
    if (dropped && cur && cur->IsWhitespace()) {
      AdvanceRaw();
      continue;
    }
    RecordLexeme(cur);
    return cur;
  }
}

Lexeme* PreprocessorC::Resume() {
  if (Lexeme* cur = Current()) return cur;
  return ProcessLexeme();
}

bool PreprocessorC::AdvanceRawToWord() {
  for (;;) {
    if (!AdvanceRaw()) return false;
    const Lexeme* l = Current();
    // A directive line that ends here has no word: no nameless macro.
    if (l->IsNewline()) return false;
    if (!l->IsWhitespace() && !l->IsComment()) return true;
  }
}

Lexeme* PreprocessorC::NextWithin(int depth) {
  for (;;) {
    if (!AdvanceRaw()) {
      if (Depth() <= depth) return nullptr;
      // An expansion text read within the line ran out: the lexer below
      // goes on where it was left.
      PopLexer();
    }
    Lexeme* l = ProcessLexeme();
    if (!l || Depth() < depth) return nullptr;
    if (!l->IsWhitespace() && !l->IsComment()) return l;
  }
}

Lexeme* PreprocessorC::SkipLine() {
  Lexeme* l = Current();
  if (!l) return Resume();
  while (l && !l->IsNewline()) {
    if (isBackslash(l) && !(l = Next())) break;
    l = Next();
  }
  return l;
}

std::string PreprocessorC::LineText() {
  std::string text;
  Asm::Symbol* symbol = SymbolHandler();
  for (Lexeme* l = Current(); l && !l->IsNewline(); l = Current()) {
    lastLine_ = l->GetPosition().line;
    if (isBackslash(l)) {
      if (!AdvanceRaw()) {
        text += "\\";
        break;
      }
      Lexeme* after = Current();
      if (after->IsNewline()) {
        lastLine_ = after->GetPosition().line;
        if (!AdvanceRaw()) break;
        continue;
      }
      text += "\\";
      continue;  // the lexeme after it is taken as it is
    }
    // 'defined' is the operator of the condition, not a macro name.
    if (l->IsIdentifier() && symbol && std::strcmp(l->GetText(), "defined") != 0)
      symbol->Use(l->GetPosition(), l->GetText(), 0);
    text += l->GetText();
    if (!AdvanceRaw()) break;
  }
  if (const Lexeme* end = Current()) lastLine_ = end->GetPosition().line;
  return text;
}

int PreprocessorC::Condition(const std::string& text) { return Eval(macroExpandLine(text.c_str(), SymbolHandler())); }

Lexeme* PreprocessorC::DoDefine() {
  if (InInactiveRegion()) return SkipLine();
  const Position at = Current()->GetPosition();
  if (!AdvanceRawToWord()) {
    if (MessageSink()) MessageSink()->ErrorBadDirectiveFormat(at.line, "#define");
    return Resume();
  }
  const Position name = Current()->GetPosition();
  std::string text;
  for (Lexeme* l = Current(); l && !l->IsNewline(); l = Current()) {
    if (isBackslash(l)) {
      if (!AdvanceRaw()) {
        text += "\\";
        break;
      }
      if (Current()->IsNewline()) {
        // The definition goes on on the next line, the newline kept.
        text += Current()->GetText();
        if (!AdvanceRaw()) break;
      } else {
        text += "\\";
      }
      continue;
    }
    if (!l->IsComment()) text += l->GetText();
    if (!AdvanceRaw()) break;
  }
  if (Asm::Symbol* symbol = SymbolHandler()) symbol->Define(name, text.c_str());
  return Resume();
}

Lexeme* PreprocessorC::DoUndef() {
  if (!InInactiveRegion()) {
    const Position at = Current()->GetPosition();
    if (!AdvanceRawToWord()) {
      if (MessageSink()) MessageSink()->ErrorBadDirectiveFormat(at.line, "#undef");
    } else if (Asm::Symbol* symbol = SymbolHandler()) {
      symbol->Undef(Current()->GetPosition(), Current()->GetText());
    }
  }
  return SkipLine();
}

Lexeme* PreprocessorC::DoInclude() {
  if (InInactiveRegion()) return SkipLine();
  const Position at = Current()->GetPosition();
  const int depth = Depth();
  Lexeme* l = NextWithin(depth);
  if (!l || l->IsNewline()) {
    if (MessageSink()) MessageSink()->ErrorBadDirectiveFormat(at.line, "#include");
    return l ? l : Resume();
  }
  std::string name;
  if (l->IsString()) {
    const std::string quoted = l->GetText();
    name = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
    AdvanceRaw();
  } else if (l->GetText()[0] == '<') {
    // The name may come in several lexemes ('sys', '/', 'x.h'); it ends
    // at '>' on the same line.
    bool closed = false;
    while (AdvanceRaw()) {
      const Lexeme* part = Current();
      if (part->IsNewline()) break;
      if (part->GetText()[0] == '>') {
        closed = true;
        AdvanceRaw();
        break;
      }
      name += part->GetText();
    }
    if (!closed) return SkipLine();
  } else {
    return SkipLine();
  }
  SkipLine();
  if (g_tracePreprocessor) std::printf("Preprocessor: Include '%s' at line %d\n", name.c_str(), at.line);
  IncludeFile(name.c_str(), at);
  return Resume();
}

Lexeme* PreprocessorC::OpenConditional(const char* prefix, bool swap) {
  const int line = Current()->GetPosition().line;
  lastLine_ = line;
  AdvanceRaw();
  if (InInactiveRegion()) {
    conditional_ = std::make_unique<Conditional>(Sink(), Conditional::Skipping, line, std::move(conditional_));
  } else {
    const int value = Condition(prefix + LineText());
    const int end = lastLine_;
    const bool taken = (value != 0) != swap;
    conditional_ = std::make_unique<Conditional>(Sink(), taken ? Conditional::Active : Conditional::Waiting,
                                                 taken ? end : end + 1, std::move(conditional_));
  }
  return SkipLine();
}

Lexeme* PreprocessorC::DoIf() { return OpenConditional("", false); }
Lexeme* PreprocessorC::DoIfdef() { return OpenConditional("defined ", false); }
Lexeme* PreprocessorC::DoIfndef() { return OpenConditional("defined ", true); }

Lexeme* PreprocessorC::DoElif() {
  const int line = Current()->GetPosition().line;
  lastLine_ = line;
  AdvanceRaw();
  if (conditional_) {
    switch (conditional_->State()) {
      case Conditional::Active: conditional_->SetState(Conditional::Skipping, line); break;
      case Conditional::Waiting:
        conditional_->SetState(Conditional::Active, line);
        if (Condition(LineText()) == 0) conditional_->SetState(Conditional::Waiting, lastLine_ + 1);
        break;
      default: break;
    }
  }
  return SkipLine();
}

Lexeme* PreprocessorC::DoElse() {
  const int line = Current()->GetPosition().line;
  AdvanceRaw();
  if (conditional_) {
    if (conditional_->State() == Conditional::Active) conditional_->SetState(Conditional::Skipping, line);
    else if (conditional_->State() == Conditional::Waiting) conditional_->SetState(Conditional::Active, line);
  }
  return SkipLine();
}

Lexeme* PreprocessorC::DoEndif() {
  const int line = Current()->GetPosition().line;
  AdvanceRaw();
  if (conditional_) conditional_ = conditional_->Pop(line);
  return SkipLine();
}

}  // namespace Asm
