// Fuzz target: arbitrary bytes as assembler text for both dialect lexers.
//
// Without tab expansion the lexemes must give the text back exactly (up to
// its first NUL), every lexeme must have a token kind, and each lexeme must
// end where the next begins. A broken rule stops the run with a trap.
#include <cstdint>
#include <string>

#include "asm/asm_lexer_ia32.h"
#include "asm/asm_lexer_ia64.h"

namespace {

void check(Asm::Lexer& lexer, const std::string& text, int tabWidth) {
  std::string joined;
  Asm::Position expected{1, 1, nullptr};
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) {
    const Asm::Position at = l->GetPosition();
    if (l->GetKind() == 0 || at.line != expected.line || at.column != expected.column) __builtin_trap();
    joined += l->GetText();
    expected = l->EndPosition(tabWidth);
  }
  if (joined != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the IA32 scan state and the tab width.
  const int state = data[0] % 5;
  const int tabWidth = data[0] / 5 % 9;  // 0 is taken as 1
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string upToNul = text.c_str();

  Asm::LexerIA32 ia32(text.c_str(), state, 0, 1, 1, tabWidth, false);
  check(ia32, upToNul, tabWidth < 1 ? 1 : tabWidth);
  Asm::LexerIA64 ia64(text.c_str(), 0, 0, 1, 1, tabWidth, false);
  check(ia64, upToNul, tabWidth < 1 ? 1 : tabWidth);
  // The completer grammar, expanded tabs and a raw text lexer must not fail
  // either.
  Asm::IsIa64Mnemonic(upToNul.c_str());
  Asm::LexerIA32 expanded(text.c_str(), state, 0, 1, 1, tabWidth, true);
  Asm::LexerIA64 raw(text.c_str(), 3, 4, tabWidth, true);
  return 0;
}
