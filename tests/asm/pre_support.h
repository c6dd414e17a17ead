// One preprocessor over a file with recording sinks, for comparing the
// lexemes it hands on and the records it makes with expected tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asm/asm_preprocessor.h"
#include "asm/asm_symbol.h"
#include "asm/record_support.h"
#include "asm/tree_support.h"

using Lines = std::vector<std::string>;

inline std::string shown(const Asm::Lexeme* l) {
  if (!l) return "<null>";
  std::string out;
  for (char c : std::string(l->GetText())) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

inline std::string place(const Asm::Lexeme* l) {
  const Asm::Position p = l->GetPosition();
  return shown(l) + "@" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

// One analysis of a file: sinks, include locator, handler, preprocessor.
template <class Handler, class Pre>
struct PreAnalysis {
  RecordingSink sink;
  RecordingMessage message;
  Asm::Include include;
  Handler symbols{&sink};
  std::unique_ptr<Pre> pre;

  explicit PreAnalysis(const std::vector<const char*>& defines = {}, Asm::Message* messages = nullptr) {
    for (const char* d : defines) symbols.DefineText(d);
    messages_ = messages ? messages : &message;
  }
  void Open(const std::string& path, int save = 0) {
    file_ = std::make_unique<Asm::File>(path.c_str(), 8);
    pre = std::make_unique<Pre>(&sink, messages_, &include, &symbols, *file_);
    pre->SetSaveMacroExpansionText(save);
  }
  // Every lexeme handed on, the current one first; at a lexeme with the
  // text of includeAt, the named file is included.
  Lines Walk(const char* includeAt = nullptr, const char* name = nullptr, int keepWhitespace = 0) {
    Lines out;
    for (Asm::Lexeme* l = pre->Current(); l; l = pre->Next(keepWhitespace)) {
      out.push_back(shown(l));
      if (includeAt && out.back() == includeAt) {
        includeAt = nullptr;
        pre->IncludeFile(name, l->GetPosition());
        out.push_back("[" + shown(pre->Current()) + "]");
      }
    }
    return out;
  }
  // The references the sink received, once the preprocessor is gone.
  Lines Refs() {
    pre.reset();
    Lines out;
    for (const std::string& c : sink.calls)
      if (c.rfind("ref ", 0) == 0 || c.rfind("expansion ", 0) == 0) out.push_back(c);
    return out;
  }

 private:
  Asm::Message* messages_ = nullptr;
  std::unique_ptr<Asm::File> file_;
};

using Ia64 = PreAnalysis<Asm::SymbolIA64, Asm::PreprocessorIA64>;
using Ia32 = PreAnalysis<Asm::SymbolIA32, Asm::PreprocessorIA32>;
