// The lexers on real assembler sources: zlib's MASM files and the IA64 test
// sources of gas and ld, laid out by scripts/corpus.sh (KW_CORPUS, default
// build/corpus). Skipped when the corpus is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asm/asm_lexer_ia32.h"
#include "asm/asm_lexer_ia64.h"
#include "asm/lex_support.h"
#include "util/fil.h"
#include "util/mem.h"

namespace {

namespace fs = std::filesystem;
using namespace K;

fs::path corpusRoot() {
  const char* env = std::getenv("KW_CORPUS");
  const fs::path base = env && *env ? fs::path(env) : fs::path(KW_SOURCE_DIR) / "build" / "corpus";
  return base / "binutils-2.40";
}

// The files of the directories that end in one of the extensions, sorted.
std::vector<std::string> files(const std::vector<std::string>& dirs, const std::string& extension) {
  std::vector<std::string> out;
  for (const std::string& d : dirs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(corpusRoot() / d, ec))
      if (entry.path().extension() == extension) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// With tab expansion off, the lexemes give the loaded text back exactly and
// each one ends where the next begins.
void checkCovers(Asm::Lexer& lexer, const std::string& path) {
  char* loaded = filLoad(path.c_str());
  ASSERT_NE(loaded, nullptr) << path;
  const std::string text = loaded;
  memFree(loaded, "test");
  std::string joined;
  Asm::Position expected{1, 1, lexer.GetFile()};
  int count = 0;
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) {
    const Asm::Position at = l->GetPosition();
    if (at.line != expected.line || at.column != expected.column || at.file != expected.file) {
      ADD_FAILURE() << path << ": lexeme " << l->GetIndex() << " '" << l->GetText() << "' at " << at.line << ":"
                    << at.column << ", expected " << expected.line << ":" << expected.column;
      return;
    }
    ASSERT_NE(l->GetKind(), 0);
    joined += l->GetText();
    expected = l->EndPosition(8);
    ++count;
  }
  EXPECT_EQ(joined, text) << path;
  EXPECT_GT(count, 0) << path;
}

// The kinds of a line's lexemes other than whitespace, punctuation, comments
// and newlines.
std::vector<int> wordKinds(Asm::Lexer& lexer, int line) {
  std::vector<int> kinds;
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) {
    const int k = l->GetKind();
    if (l->GetPosition().line == line && k != W && k != P && k != Cm && k != N) kinds.push_back(k);
  }
  return kinds;
}

TEST(AsmCorpus, MasmSources) {
  const std::vector<std::string> paths = files({"zlib/contrib/masmx86", "zlib/contrib/masmx64"}, ".asm");
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << corpusRoot() << " (scripts/corpus.sh lays it out)";
  EXPECT_EQ(paths.size(), 4u);
  std::map<std::string, int> kindsSeen;
  for (const std::string& path : paths) {
    Asm::File file(path.c_str(), 8);
    Asm::LexerIA32 lexer(file, false);
    checkCovers(lexer, path);
    for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) ++kindsSeen[l->GetToken()->GetName()];
  }
  // Every kind occurs in real MASM text.
  EXPECT_EQ(kindsSeen.size(), 12u);

  const fs::path inffas = corpusRoot() / "zlib/contrib/masmx86/inffas32.asm";
  Asm::File file(inffas.c_str(), 8);
  Asm::LexerIA32 lexer(file, true);
  EXPECT_EQ(wordKinds(lexer, 161), (std::vector<int>{I, D, Rs}));  // _inflate_fast proc near
  const fs::path match = corpusRoot() / "zlib/contrib/masmx86/match686.asm";
  Asm::File file2(match.c_str(), 8);
  Asm::LexerIA32 lexer2(file2, true);
  EXPECT_EQ(wordKinds(lexer2, 194), (std::vector<int>{I, D, Rs}));  // longest_match proc near
}

TEST(AsmCorpus, Ia64Sources) {
  const std::vector<std::string> paths = files({"gas/testsuite/gas/ia64", "ld/testsuite/ld-ia64"}, ".s");
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << corpusRoot() << " (scripts/corpus.sh lays it out)";
  EXPECT_GE(paths.size(), 80u);
  std::map<int, int> kindsSeen;
  for (const std::string& path : paths) {
    Asm::File file(path.c_str(), 8);
    Asm::LexerIA64 lexer(file, false);
    checkCovers(lexer, path);
    for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) ++kindsSeen[l->GetKind()];
  }
  EXPECT_EQ(kindsSeen.size(), 11u);

  const fs::path tls = corpusRoot() / "gas/testsuite/gas/ia64/tls.s";
  Asm::File file(tls.c_str(), 8);
  Asm::LexerIA64 lexer(file, true);
  // br.call.sptk.many b0 = __tls_get_addr;;
  EXPECT_EQ(wordKinds(lexer, 45), (std::vector<int>{M, R, I}));
  const fs::path pic = corpusRoot() / "ld/testsuite/ld-ia64/tlsbinpic.s";
  Asm::File file2(pic.c_str(), 8);
  Asm::LexerIA64 lexer2(file2, true);
  // br.call.sptk.many b0 = __tls_get_addr#
  EXPECT_EQ(wordKinds(lexer2, 56), (std::vector<int>{M, R, I}));
}

}  // namespace
