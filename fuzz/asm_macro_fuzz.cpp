// Fuzz target: the line expansion and the IA64 preprocessor's macro calls.
//
// The input's lines up to the first empty line are project defines; the
// rest is assembler text. The text is expanded as a line, then written to a
// scratch file and walked through the preprocessor; the walk must end with
// the lexer stack empty and every lexeme handed on must have a token kind.
// A broken rule stops the run with a trap.
#include <cstdint>
#include <string>

#include "asm/asm_preprocessor.h"
#include "asm/asm_stream.h"
#include "asm/asm_symbol.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string all = std::string(reinterpret_cast<const char*>(data), size).c_str();  // up to a NUL
  const size_t split = all.find("\n\n");
  const std::string defines = split == std::string::npos ? std::string() : all.substr(0, split);
  const std::string text = split == std::string::npos ? all : all.substr(split + 2);

  Asm::Record sink;
  Asm::SymbolIA64 symbols(&sink);
  for (size_t start = 0; start < defines.size();) {
    size_t end = defines.find('\n', start);
    if (end == std::string::npos) end = defines.size();
    symbols.DefineText(defines.substr(start, end - start).c_str());
    start = end + 1;
  }
  (void)Asm::macroExpandLine(text.c_str(), &symbols);

  const std::string path = fuzz::directory("asm_macro_fuzz") + "/input.s";
  fuzz::writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const Asm::File file(path.c_str(), 8);
  Asm::Include include;
  Asm::PreprocessorIA64 pre(&sink, nullptr, &include, &symbols, file);
  pre.SetSaveMacroExpansionText(1);
  for (Asm::Lexeme* l = pre.Current(); l; l = pre.Next(1))
    if (l->GetKind() == 0) __builtin_trap();
  // An empty file leaves its used-up lexer until the next lexeme is asked
  // for.
  if (pre.Next() != nullptr || pre.Depth() != 0) __builtin_trap();
  return 0;
}
