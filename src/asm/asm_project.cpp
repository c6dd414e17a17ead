/*
 * Binds each dialect to its lexer class, token table and language context, and makes a project
 * from a dialect name. Both Analyze overrides go through AnalyzeWith, which builds a fresh context
 * per call. It hands that context the project's include locator, its defines in the order added
 * and the save flag before analysing the file.
 */
#include "asm/asm_project.h"

#include <strings.h>

#include "asm/asm_language.h"
#include "asm/asm_lexer_ia32.h"
#include "asm/asm_lexer_ia64.h"

namespace Asm {

namespace {

int tokenKinds(const Token* (*kinds)(int*), const Token** table) {
  int count = 0;
  const Token* rows = kinds(&count);
  // table may be null to ask only for the count.
  if (table) *table = rows;
  return count;
}

}  // namespace

// The analysis of one file is the same in both dialects but for the
// classes of the context.
template <class Context>
void Project::AnalyzeWith(const File& file, Asm::Message* message, Asm::Record* record) {
  // The context lives only for this call; the include locator is passed by address, so it is
  // shared rather than rebuilt for each analysis.
  Context context(message, record, &include_);
  context.SetSaveMacroExpansionText(saveExpansion_);
  for (const std::string& d : defines_) context.AddProjectDefine(d.c_str());
  context.Analyze(file);
}

int ProjectIA32::TokenKinds(const Token** table) const { return tokenKinds(TokenKindsIA32, table); }

std::unique_ptr<Lexer> ProjectIA32::CreateLexer(const char* text, int state, int word, int line, int column,
                                                int tabWidth, bool expandTabs) const {
  return std::make_unique<LexerIA32>(text, state, word, line, column, tabWidth, expandTabs);
}

void ProjectIA32::Analyze(const File& file, Asm::Message* message, Asm::Record* record) {
  AnalyzeWith<LanguageIA32>(file, message, record);
}

int ProjectIA64::TokenKinds(const Token** table) const { return tokenKinds(TokenKindsIA64, table); }

std::unique_ptr<Lexer> ProjectIA64::CreateLexer(const char* text, int state, int word, int line, int column,
                                                int tabWidth, bool expandTabs) const {
  return std::make_unique<LexerIA64>(text, state, word, line, column, tabWidth, expandTabs);
}

void ProjectIA64::Analyze(const File& file, Asm::Message* message, Asm::Record* record) {
  AnalyzeWith<LanguageIA64>(file, message, record);
}

std::unique_ptr<Project> CreateAssemblerProject(const char* name) {
  if (!name) return nullptr;
  // Case is ignored, so 'intel ia64' also gives an IA64 project.
  if (strcasecmp(name, "Intel IA64") == 0) return std::make_unique<ProjectIA64>();
  if (strcasecmp(name, "MASM IA32") == 0) return std::make_unique<ProjectIA32>();
  return nullptr;
}

}  // namespace Asm
