// The lexers on real assembler sources: zlib's MASM files and the IA64 test
// sources of gas and ld, laid out by scripts/corpus.sh (KW_CORPUS, default
// build/corpus). Skipped when the corpus is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asm/asm_lexer_ia32.h"
#include "asm/asm_lexer_ia64.h"
#include "asm/asm_preprocessor.h"
#include "asm/asm_symbol.h"
#include "asm/record_support.h"
#include "asm/lex_support.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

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
  // The loaded buffer is copied into text before memFree releases it.
  char* loaded = filLoad(path.c_str());
  ASSERT_NE(loaded, nullptr) << path;
  const std::string text = loaded;
  memFree(loaded, "test");
  std::string joined;
  Asm::Position expected{1, 1, lexer.GetFile()};
  int count = 0;
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) {
    const Asm::Position at = l->GetPosition();
    // Checking stops at the first gap or overlap, since every later position would be off as well.
    if (at.line != expected.line || at.column != expected.column || at.file != expected.file) {
      ADD_FAILURE() << path << ": lexeme " << l->GetIndex() << " '" << l->GetText() << "' at " << at.line << ":"
                    << at.column << ", expected " << expected.line << ":" << expected.column;
      return;
    }
    // Every lexeme, including whitespace and newlines, must have a nonzero kind.
    ASSERT_NE(l->GetKind(), 0);
    joined += l->GetText();
    // Each lexeme's end position becomes the expected start of the next one.
    expected = l->EndPosition(8);
    ++count;
  }
  // Joined in order, the lexeme texts must rebuild the loaded file byte for byte.
  EXPECT_EQ(joined, text) << path;
  EXPECT_GT(count, 0) << path;
}

// The kinds of a line's lexemes other than whitespace, punctuation, comments
// and newlines.
std::vector<int> wordKinds(Asm::Lexer& lexer, int line) {
  std::vector<int> kinds;
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) {
    const int k = l->GetKind();
    // Positions are compared by line only, so a lexeme counts for the line on which it starts.
    if (l->GetPosition().line == line && k != W && k != P && k != Cm && k != N) kinds.push_back(k);
  }
  return kinds;
}

TEST(AsmCorpus, MasmSources) {
  const std::vector<std::string> paths = files({"zlib/contrib/masmx86", "zlib/contrib/masmx64"}, ".asm");
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << corpusRoot() << " (scripts/corpus.sh lays it out)";
  // The two zlib MASM directories hold four .asm files.
  EXPECT_EQ(paths.size(), 4u);
  std::map<std::string, int> kindsSeen;
  for (const std::string& path : paths) {
    Asm::File file(path.c_str(), 8);
    Asm::LexerIA32 lexer(file, false);
    checkCovers(lexer, path);
    // Kinds are counted here by token name, while the IA64 test counts them by kind number.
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
  // The IA64 test directories of gas and ld hold at least 80 .s files.
  EXPECT_GE(paths.size(), 80u);
  std::map<int, int> kindsSeen;
  for (const std::string& path : paths) {
    Asm::File file(path.c_str(), 8);
    Asm::LexerIA64 lexer(file, false);
    checkCovers(lexer, path);
    for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) ++kindsSeen[l->GetKind()];
  }
  // Eleven different kinds occur across the IA64 files.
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

// The texts of the lexer's lexemes other than whitespace, in order.
std::vector<std::string> wordsOf(Asm::Lexer& lexer) {
  std::vector<std::string> out;
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next())
    if (!l->IsWhitespace()) out.push_back(l->GetText());
  return out;
}

// A name as C macros are written: a letter, '_' or '$', then also digits.
bool cName(const std::string& text) {
  // Empty text or a leading digit is rejected. After that, every character must be alphanumeric,
  // '_' or '$'.
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; });
}

template <class Pre>
std::vector<std::string> walk(Pre& pre) {
  std::vector<std::string> out;
  // Starts from Current() rather than Next(), so the lexeme the preprocessor holds after
  // construction is not lost. A leading whitespace lexeme is skipped to match wordsOf.
  Asm::Lexeme* l = pre.Current();
  if (l && l->IsWhitespace()) l = pre.Next();
  for (; l; l = pre.Next()) out.push_back(l->GetText());
  return out;
}

TEST(AsmCorpus, MasmPreprocessorHandsOnEveryLexemeAndReportsEachLine) {
  const std::vector<std::string> paths = files({"zlib/contrib/masmx86", "zlib/contrib/masmx64"}, ".asm");
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << corpusRoot() << " (scripts/corpus.sh lays it out)";
  for (const std::string& path : paths) {
    Asm::File file(path.c_str(), 8);
    Asm::LexerIA32 lexer(file, true);
    const std::vector<std::string> words = wordsOf(lexer);
    RecordingSink sink;
    RecordingMessage message;
    Asm::Include include;
    Asm::SymbolIA32 symbols(&sink);
    std::vector<std::string> handed;
    {
      Asm::PreprocessorIA32 pre(&sink, &message, &include, &symbols, file);
      handed = walk(pre);
      EXPECT_EQ(pre.Depth(), 0);
    }
    EXPECT_EQ(handed, words) << path;
    // One "line ..." message is expected for each newline lexeme the lexer gives.
    const auto lines = std::count_if(message.calls.begin(), message.calls.end(),
                                     [](const std::string& c) { return c.rfind("line ", 0) == 0; });
    EXPECT_EQ(lines, std::count(words.begin(), words.end(), "\n")) << path;
    EXPECT_EQ(message.calls.front(), "begin " + path);
    EXPECT_EQ(message.calls.back(), "end");
  }
}

// Every IA64 source once as it is and once with its first identifier given
// as a project define that names itself twice: each occurrence becomes two,
// gets a Use reference and, while saving, an expansion record.
TEST(AsmCorpus, Ia64PreprocessorExpandsAProjectDefineThroughRealSources) {
  const std::vector<std::string> paths = files({"gas/testsuite/gas/ia64", "ld/testsuite/ld-ia64"}, ".s");
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << corpusRoot() << " (scripts/corpus.sh lays it out)";
  int expanded = 0;
  for (const std::string& path : paths) {
    Asm::File file(path.c_str(), 8);
    Asm::LexerIA64 lexer(file, true);
    const std::vector<std::string> words = wordsOf(lexer);
    std::string name;
    for (Asm::Lexeme* l = lexer.First(); l && name.empty(); l = lexer.Next())
      if (l->IsIdentifier() && l->GetIndex() > 1 && cName(l->GetText())) name = l->GetText();
    // Counts the chosen name among the whitespace-free words, which gives the number of expansions
    // expected with the define.
    const auto occurrences = std::count(words.begin(), words.end(), name);
    for (int define : {0, 1}) {
      RecordingSink sink;
      RecordingMessage message;
      Asm::Include include;
      Asm::SymbolIA64 symbols(&sink);
      // Defines name with the body "name name". Each occurrence is handed on as two names and not
      // expanded further, so the handed list grows by one word per occurrence.
      if (define) symbols.DefineText((name + " " + name + " " + name).c_str());
      std::vector<std::string> handed;
      {
        Asm::PreprocessorIA64 pre(&sink, &message, &include, &symbols, file);
        // Turns on the expansion records that are counted below.
        pre.SetSaveMacroExpansionText(1);
        handed = walk(pre);
        EXPECT_EQ(pre.Depth(), 0);
      }
      // Without the define, or without a usable name, the preprocessor must hand on exactly the
      // lexer's words.
      if (!define || name.empty()) {
        EXPECT_EQ(handed, words) << path;
        continue;
      }
      EXPECT_EQ(static_cast<long>(handed.size()), static_cast<long>(words.size()) + occurrences) << path;
      long uses = 0, records = 0;
      for (const std::string& c : sink.calls) {
        // A "ref" record carrying the name after the field " 6 " is counted as a use, and an
        // "expansion name=name name" record as an expansion.
        if (c.rfind("ref ", 0) == 0 && c.find(" 6 " + name + " ") != std::string::npos) ++uses;
        if (c.rfind("expansion " + name + "=" + name + " " + name + " ", 0) == 0) ++records;
      }
      EXPECT_EQ(uses, occurrences) << path;
      EXPECT_EQ(records, occurrences) << path;
      // Counts the files where the define actually expanded at least once.
      expanded += occurrences > 0;
    }
  }
  // At least 50 of the IA64 files must contain their chosen name and so exercise the expansion.
  EXPECT_GE(expanded, 50);
}

}  // namespace
