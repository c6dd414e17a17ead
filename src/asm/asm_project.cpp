#include "asm/asm_project.h"

#include <strings.h>

#include "asm/asm_language.h"
#include "asm/asm_lexer_ia32.h"
#include "asm/asm_lexer_ia64.h"

namespace Asm {

int ProjectIA32::TokenKinds(const Token** table) const {
  int count = 0;
  const Token* rows = TokenKindsIA32(&count);
  if (table) *table = rows;
  return count;
}

std::unique_ptr<Lexer> ProjectIA32::CreateLexer(const char* text, int state, int word, int line, int column,
                                                int tabWidth, bool expandTabs) const {
  return std::make_unique<LexerIA32>(text, state, word, line, column, tabWidth, expandTabs);
}

void ProjectIA32::Analyze(const File& file, Asm::Message* message, Asm::Record* record) {
  LanguageIA32 context(message, record, &Includes());
  Configure(context);
  context.Analyze(file);
}

int ProjectIA64::TokenKinds(const Token** table) const {
  int count = 0;
  const Token* rows = TokenKindsIA64(&count);
  if (table) *table = rows;
  return count;
}

std::unique_ptr<Lexer> ProjectIA64::CreateLexer(const char* text, int state, int word, int line, int column,
                                                int tabWidth, bool expandTabs) const {
  return std::make_unique<LexerIA64>(text, state, word, line, column, tabWidth, expandTabs);
}

void ProjectIA64::Analyze(const File& file, Asm::Message* message, Asm::Record* record) {
  LanguageIA64 context(message, record, &Includes());
  Configure(context);
  context.Analyze(file);
}

std::unique_ptr<Project> CreateAssemblerProject(const char* name) {
  if (!name) return nullptr;
  if (strcasecmp(name, "Intel IA64") == 0) return std::make_unique<ProjectIA64>();
  if (strcasecmp(name, "MASM IA32") == 0) return std::make_unique<ProjectIA32>();
  return nullptr;
}

}  // namespace Asm
