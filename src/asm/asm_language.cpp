#include "asm/asm_language.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "asm/asm_lexer_ia32.h"

namespace Asm {

namespace {

bool startsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// The lexeme the preprocessor has current, or, when its top lexer is used
// up (an empty file just opened), the one it hands on next.
Lexeme* resume(Preprocessor& preprocessor) {
  Lexeme* l = preprocessor.Current();
  return l ? l : preprocessor.Next(0);
}

}  // namespace

void Language::Prepare(Preprocessor& preprocessor, Asm::Symbol& symbol) const {
  preprocessor.SetSaveMacroExpansionText(saveExpansion_);
  for (const std::string& d : defines_) symbol.DefineText(d.c_str());
}

// ---- MASM IA32

LanguageIA32::~LanguageIA32() = default;

Lexeme* LanguageIA32::Advance(int keepWhitespace) { return current_ = pre_->Next(keepWhitespace); }

void LanguageIA32::Analyze(const File& file) {
  Start(file, include_, pre_, symbol_);
  current_ = resume(*pre_);
  while (current_) {
    switch (current_->GetKind()) {
      case TokenKind::Directive:
        if (pre_->DirectiveId(current_) == kMasmDirectiveInclude) IncludeStatement();
        else RestOfStatement();
        break;
      case TokenKind::Identifier: IdentifierStatement(); break;
      default: Advance(); break;
    }
  }
  pre_.reset();
  symbol_.reset();
  current_ = nullptr;
}

void LanguageIA32::RestOfStatement() {
  bool continued = false;
  while (current_ && (!current_->IsNewline() || continued)) {
    if (current_->IsNewline()) {
      // A line ending in a backslash goes on on the next one.
    } else if (std::strcmp(current_->GetText(), "\\") == 0) {
      continued = true;
    } else if (!current_->IsWhitespace() && !current_->IsComment()) {
      continued = false;
      if (current_->IsIdentifier()) symbol_->UseName(current_->GetPosition(), current_->GetText());
    }
    Advance();
  }
}

void LanguageIA32::IdentifierStatement() {
  const Lexeme* name = current_;
  const Lexeme* reached = Advance();
  if (reached && reached->IsDirective()) {
    const int id = pre_->DirectiveId(reached);
    if (id == kMasmDirectiveProc) {
      ProcedureStatement(name);
    } else if (id == kMasmDirectiveEndp) {
      symbol_->Endp(reached->GetPosition());
      RestOfStatement();
    }
  }
  // The lexeme after a name that starts no procedure statement is passed
  // over without being looked at.
  if (current_ && current_ == reached) Advance();
}

void LanguageIA32::IncludeStatement() {
  const Lexeme* name = nullptr;
  if (Advance()) {
    if (current_->IsPunctuation("<")) Advance();
    if (current_ && current_->IsString()) name = current_;
  }
  RestOfStatement();
  // The file opens once its line is read: its first lexeme is the next
  // one looked at.
  if (name) {
    pre_->IncludeFile(name->GetText(), name->GetPosition());
    current_ = resume(*pre_);
  }
}

void LanguageIA32::ProcedureStatement(const Lexeme* name) {
  symbol_->Proc(name);
  Advance();
  // Attributes: distance, language and visibility words, registers after
  // 'uses', and bracketed prologue arguments.
  while (current_) {
    if (current_->TextIs("<")) {
      int depth = 0;
      do {
        if (current_->TextIs("<")) ++depth;
        else if (current_->TextIs(">")) --depth;
        Advance();
      } while (current_ && depth > 0);
    } else if (current_->IsDirective() || current_->IsRegister() || current_->TextIs("private") ||
               current_->TextIs("export") || current_->TextIs("uses")) {
      Advance();
    } else {
      break;
    }
  }
  Parameters();
  RestOfStatement();
}

void LanguageIA32::Parameters() {
  while (current_ && !current_->IsNewline() && !current_->IsComment()) {
    if (current_->IsPunctuation(",")) {
      // A line that ends with a comma goes on on the next one.
      while (Advance() && !current_->IsIdentifier() && !current_->IsLabel()) {
      }
      continue;
    }
    if (!current_->IsIdentifier() && !current_->IsLabel()) {
      // A word the statement does not provide for here ('near', 'c'):
      // passed over, so that the statement still ends at its newline.
      Advance();
      continue;
    }
    const Lexeme* parameter = current_;
    while (Advance() && !current_->IsPunctuation(":") && !current_->IsPunctuation(",") &&
           !current_->IsNewline() && !current_->IsComment()) {
    }
    std::string type;
    const Lexeme* typeLexeme = nullptr;
    const bool typed = current_ && current_->IsPunctuation(":");
    if (typed) {
      for (Advance(); current_ && !current_->IsPunctuation(",") && !current_->IsNewline() && !current_->IsComment();
           Advance(1)) {
        type += current_->GetText();
        if (current_->IsIdentifier()) typeLexeme = current_;
      }
    }
    symbol_->Parameter(parameter, typed ? type.c_str() : nullptr, typeLexeme);
  }
}

// ---- Intel IA64

LanguageIA64::~LanguageIA64() = default;

Lexeme* LanguageIA64::Advance() { return current_ = pre_->Next(0); }

bool LanguageIA64::StatementEnd() const {
  return !current_ || current_->IsNewline() || current_->GetText()[0] == ';';
}

void LanguageIA64::Analyze(const File& file) {
  tabWidth_ = file.GetTabWidth();
  Start(file, include_, pre_, symbol_);
  current_ = resume(*pre_);
  while (current_) {
    switch (current_->GetKind()) {
      case TokenKind::Directive: Directive(); break;
      case TokenKind::Mnemonic:
        if (startsWithNoCase(current_->GetText(), "br.")) {
          Advance();
          EachName(&SymbolIA64::Call);
        } else {
          RestOfStatement();
        }
        break;
      case TokenKind::Label: LabelStatement(); break;
      case TokenKind::Identifier: IdentifierStatement(); break;
      case TokenKind::Newline:
        if (MessageSink()) MessageSink()->InfoLine(current_->GetPosition().line);
        break;
      default: break;
    }
    // The lexeme a step stopped at is passed over: the end of a handled
    // statement, or what follows a label's colon.
    if (keep_) keep_ = false;
    else if (current_) Advance();
  }
  pre_.reset();
  symbol_.reset();
  current_ = nullptr;
}

void LanguageIA64::EachName(NameStep step) {
  for (; !StatementEnd(); Advance())
    if (current_->IsIdentifier()) (symbol_.get()->*step)(current_->GetPosition(), current_->GetText());
}

void LanguageIA64::Directive() {
  struct Fixed {
    const char* name;
    const char* flags;
    const char* type;
  };
  static constexpr Fixed kFixed[] = {
      {".text", "ax", "progbits"}, {".data", "wa", "progbits"},  {".sdata", "was", "progbits"},
      {".bss", "wa", "nobits"},    {".sbss", "was", "nobits"},   {".rodata", "a", "progbits"},
      {".comment", "", "progbits"},
  };
  struct Named {
    const char* name;
    NameStep step;
  };
  static constexpr Named kNamed[] = {
      {".proc", &SymbolIA64::Proc},       {".global", &SymbolIA64::Global}, {".local", &SymbolIA64::Local},
      {".weak", &SymbolIA64::Weak},       {".protected", &SymbolIA64::Protected},
      {".hidden", &SymbolIA64::Hidden},   {".export", &SymbolIA64::Export},
  };
  const char* text = current_->GetText();
  for (const Named& n : kNamed)
    if (strcasecmp(text, n.name) == 0) {
      Advance();
      EachName(n.step);
      return;
    }
  for (const Fixed& f : kFixed)
    if (strcasecmp(text, f.name) == 0) {
      FixedSection(f.flags, f.type);
      return;
    }
  if (strcasecmp(text, ".endp") == 0) {
    Endp();
  } else if (strcasecmp(text, ".section") == 0) {
    SectionStatement(false);
  } else if (strcasecmp(text, ".pushsection") == 0) {
    SectionStatement(true);
  } else if (strcasecmp(text, ".popsection") == 0 || strcasecmp(text, ".previous") == 0) {
    const Position at = current_->GetPosition();
    if (strcasecmp(text, ".popsection") == 0) symbol_->PopSection(at);
    else symbol_->Previous(at);
    Advance();
    RestOfStatement();
  } else if (strcasecmp(text, ".include") == 0) {
    IncludeStatement();
  } else if (strcasecmp(text, ".type") == 0) {
    TypeStatement();
  }
}

void LanguageIA64::Endp() {
  Position at = current_->EndPosition(tabWidth_);
  for (Advance(); !StatementEnd(); Advance()) at = current_->EndPosition(tabWidth_);
  if (current_) at = current_->GetPosition();
  symbol_->Endp(at);
}

void LanguageIA64::SectionStatement(bool push) {
  const Lexeme* name = nullptr;
  std::string flags, type, size;
  bool hasFlags = false, hasType = false, hasSize = false;
  for (Advance(); !StatementEnd(); Advance()) {
    if (!name && (current_->IsIdentifier() || (!push && current_->GetKind() == TokenKind::Directive))) {
      name = current_;
    } else if (current_->IsString()) {
      if (!hasFlags) flags = current_->GetText(), hasFlags = true;
      else if (!hasType) type = current_->GetText(), hasType = true;
    } else if (current_->GetKind() == TokenKind::Constant && !hasSize) {
      size = current_->GetText();
      hasSize = true;
    }
  }
  if (!name) return;
  const int entrySize = hasSize ? static_cast<int>(std::strtol(size.c_str(), nullptr, 0)) : 0;
  const char* f = hasFlags ? flags.c_str() : nullptr;
  const char* t = hasType ? type.c_str() : nullptr;
  if (push) symbol_->PushSection(name->GetPosition(), name->GetText(), f, t, entrySize);
  else symbol_->Section(name->GetPosition(), name->GetText(), f, t, entrySize);
}

void LanguageIA64::FixedSection(const char* flags, const char* type) {
  symbol_->Section(current_->GetPosition(), current_->GetText(), flags, type, 0);
  Advance();
  RestOfStatement();
}

void LanguageIA64::IncludeStatement() {
  for (Advance(); !StatementEnd(); Advance()) {
    if (!current_->IsString()) continue;
    // The name is written in quotes; the file is looked up without them.
    std::string name = current_->GetText();
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - (name.back() == '"' ? 2 : 1));
    const Position at = current_->GetPosition();
    RestOfStatement();
    // The file opens once its line is read; its first lexeme is looked at
    // next, not passed over by the loop.
    pre_->IncludeFile(name.c_str(), at);
    current_ = resume(*pre_);
    keep_ = true;
    return;
  }
}

void LanguageIA64::TypeStatement() {
  const Lexeme* symbol = nullptr;
  const Lexeme* type = nullptr;
  for (Advance(); !StatementEnd(); Advance()) {
    if (!symbol) {
      if (current_->IsIdentifier()) symbol = current_;
    } else if (current_->IsIdentifier() ||
               (current_->GetKind() == TokenKind::Constant && current_->GetText()[0] == '@')) {
      // The type word: a name, or an '@' constant such as '@function'.
      type = current_;
      Position at = type->EndPosition(tabWidth_);
      if (Advance()) at = current_->GetPosition();
      symbol_->Type(at, symbol->GetText(), type->GetText());
      // The rest of the statement is passed over.
      while (!StatementEnd()) Advance();
      return;
    }
  }
}

void LanguageIA64::LabelStatement() {
  const Lexeme* label = current_;
  Advance();
  Advance();
  int global = 0;
  if (current_ && current_->GetText()[0] == ':') {
    global = 1;
    Advance();
  }
  symbol_->Label(label->GetPosition(), label->GetText(), global);
}

void LanguageIA64::IdentifierStatement() {
  const Lexeme* name = current_;
  Advance();
  // 'foo# = bar#': the '#' that marks a name as a symbol does not hide the
  // assignment.
  if (current_ && std::strcmp(current_->GetText(), "#") == 0) Advance();
  if (!current_ || current_->GetText()[0] != '=') {
    symbol_->UseName(name->GetPosition(), name->GetText());
    RestOfStatement();
    return;
  }
  const bool equate = current_->GetText()[1] == '=';
  std::string value;
  for (Advance(); !StatementEnd(); Advance()) {
    if (current_->IsComment()) continue;
    value += current_->GetText();
    if (current_->IsIdentifier()) symbol_->UseName(current_->GetPosition(), current_->GetText());
  }
  if (equate) symbol_->Equate(name->GetPosition(), name->GetText(), value.c_str());
  else symbol_->Assign(name->GetPosition(), name->GetText(), value.c_str());
}

}  // namespace Asm
