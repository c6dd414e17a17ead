// The whole analysis on real assembler sources (scripts/corpus.sh lays them
// out; skipped without them): the procedures of zlib's MASM files, and the
// symbols of the IA64 test sources of gas and ld against the symbol table
// that the IA64 cross-assembler and nm make of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "asm/asm_project.h"
#include "asm/tree_support.h"

namespace {

namespace fs = std::filesystem;

// Uses KW_CORPUS when it is set and not empty, otherwise build/corpus under the source tree. Both
// the zlib and the binutils directories are looked up beneath binutils-2.40.
fs::path analysisCorpusRoot() {
  const char* env = std::getenv("KW_CORPUS");
  const fs::path base = env && *env ? fs::path(env) : fs::path(KW_SOURCE_DIR) / "build" / "corpus";
  return base / "binutils-2.40";
}

// Lists only the directory's direct entries with the extension. A missing directory leaves ec set
// and the list empty, which makes the tests skip, and sorting gives a fixed order.
std::vector<std::string> corpusFiles(const std::string& dir, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(analysisCorpusRoot() / dir, ec))
    if (entry.path().extension() == extension) out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// What one analysis delivered: the entities by name with their final kind
// and flags, and the references by kind with their entity and line.
struct Delivered : Asm::Record {
  struct Seen {
    int kind;
    int global;
    int unresolved;
  };
  struct Ref {
    int kind;
    std::string entity;
    int line;
  };
  // Keyed by name, so a later entity with the same name replaces the earlier one.
  std::map<std::string, Seen> entities;
  std::vector<Ref> refs;
  // The number of BeginFile calls during one analysis.
  int groups = 0;

  void BeginFile(Asm::Entity* /*file*/) override { ++groups; }
  void Entity(Asm::Entity* e) override {
    entities[e->GetName()] = {e->GetKind(), e->IsGlobal(), e->IsUnresolved()};
  }
  void Reference(Asm::Reference* r) override { refs.push_back({r->Kind(), r->Entity()->GetName(), r->Line()}); }
};

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A trailing carriage return is dropped so that the line regexes also match DOS-style files.
    // Entry i holds source line i + 1.
    if (!line.empty() && line.back() == '\r') line.pop_back();  // DOS line ends
    lines.push_back(line);
  }
  return lines;
}

TEST(AsmCorpusAnalysis, MasmProceduresAndTheirEnds) {
  std::vector<std::string> paths = corpusFiles("zlib/contrib/masmx86", ".asm");
  for (const std::string& p : corpusFiles("zlib/contrib/masmx64", ".asm")) paths.push_back(p);
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << analysisCorpusRoot() << " (scripts/corpus.sh lays it out)";
  // The lines 'NAME proc ...' (the procedures ctags --languages=Asm reports
  // as labels on proc lines).
  const std::regex procLine(R"(^\s*([A-Za-z_@$?][\w@$?]*)\s+proc\b.*)", std::regex::icase);
  const std::regex endpLine(R"(^\s*[\w@$?]+\s+endp\b.*)", std::regex::icase);
  int procedures = 0;
  for (const std::string& path : paths) {
    const std::vector<std::string> lines = fileLines(path);
    Delivered sink;
    Asm::CreateAssemblerProject("MASM IA32")->Analyze(Asm::File(path.c_str(), 8), nullptr, &sink);
    // Each analysis of one file must open exactly one file group.
    EXPECT_EQ(sink.groups, 1) << path;
    std::set<std::pair<std::string, int>> defines;
    for (const Delivered::Ref& r : sink.refs) {
      // Define references are kept as (name, line) pairs so that each proc line below can be
      // looked up by its 1-based number.
      if (r.kind == Asm::ReferenceKind::Define) defines.insert({r.entity, r.line});
      if (r.kind == Asm::ReferenceKind::End) {
        // Each End reference must have a line of at least 1, and its source line must be an "endp"
        // line.
        ASSERT_GE(r.line, 1);
        EXPECT_TRUE(std::regex_match(lines[static_cast<size_t>(r.line - 1)], endpLine))
            << path << ":" << r.line << " " << lines[static_cast<size_t>(r.line - 1)];
      }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      std::smatch m;
      if (!std::regex_match(lines[i], m, procLine)) continue;
      ++procedures;
      const std::string name = m[1];
      // Every proc line needs a Define of its name at the same line, and an entity of kind
      // Procedure.
      EXPECT_TRUE(defines.count({name, static_cast<int>(i + 1)})) << path << ":" << i + 1 << " " << name;
      ASSERT_TRUE(sink.entities.count(name)) << name;
      EXPECT_EQ(sink.entities[name].kind, Asm::EntityKind::Procedure) << name;
    }
  }
  // The four zlib MASM files hold eight procedure lines between them.
  EXPECT_EQ(procedures, 8);
}

// The output of a command, or nothing when it fails.
bool commandOutput(const std::string& command, std::string* out) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out->append(buffer, n);
  // pclose returns the command's exit status, so any nonzero status counts as failure even when
  // some output was read.
  return ::pclose(pipe) == 0;
}

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

TEST(AsmCorpusAnalysis, Ia64SymbolsAgreeWithTheCrossAssemblersSymbolTable) {
  std::vector<std::string> paths = corpusFiles("gas/testsuite/gas/ia64", ".s");
  // Files before this index come from gas, and only those take part in the global-flag comparison.
  const size_t gasFiles = paths.size();
  for (const std::string& p : corpusFiles("ld/testsuite/ld-ia64", ".s")) paths.push_back(p);
  if (paths.empty()) GTEST_SKIP() << "no corpus at " << analysisCorpusRoot() << " (scripts/corpus.sh lays it out)";
  std::string version;
  if (!commandOutput("ia64-linux-gnu-as --version 2>/dev/null", &version))
    GTEST_SKIP() << "no IA64 cross-assembler (Debian package binutils-ia64-linux-gnu)";
  Tree tree;
  const std::string object = tree.path("x.o");
  int files = 0, symbols = 0, agreed = 0, globals = 0, globalsAgreed = 0;
  std::vector<std::string> disagreements;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    std::string table, ignored;
    // Sources the cross-assembler rejects, or whose object nm cannot read, are skipped and not
    // counted. The same object path is overwritten on each pass.
    if (!commandOutput("ia64-linux-gnu-as -o " + shellQuoted(object) + " " + shellQuoted(path) + " >/dev/null 2>&1", &ignored)) continue;
    if (!commandOutput("ia64-linux-gnu-nm " + shellQuoted(object) + " 2>/dev/null", &table)) continue;
    ++files;
    Delivered sink;
    Asm::CreateAssemblerProject("Intel IA64")->Analyze(Asm::File(path.c_str(), 8), nullptr, &sink);
    std::istringstream rows(table);
    for (std::string row; std::getline(rows, row);) {
      // "value type name", or "type name" for an undefined symbol.
      std::istringstream words(row);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      // The type letter is the second-to-last word, so rows with and without a value are both
      // handled.
      if (w.size() < 2) continue;
      const std::string type = w[w.size() - 2];
      const std::string name = w.back();
      // Only text, data, bss and undefined symbols are compared. Any other nm type letter is
      // skipped.
      if (type.size() != 1 || std::string("TtDdBbU").find(type[0]) == std::string::npos) continue;
      ++symbols;
      const auto found = sink.entities.find(name);
      bool ok = false;
      if (found != sink.entities.end()) {
        const Delivered::Seen& e = found->second;
        // An undefined symbol must be an unresolved entity, and a defined one must be a label,
        // procedure or symbol.
        if (type == "U") ok = e.unresolved != 0;
        else
          ok = e.kind == Asm::EntityKind::Label || e.kind == Asm::EntityKind::Procedure ||
               e.kind == Asm::EntityKind::Symbol;
        if (ok && type != "U" && i < gasFiles) {
          ++globals;
          // In nm output an uppercase type letter marks a global symbol, which is compared with
          // the entity's global flag.
          const bool upper = std::isupper(static_cast<unsigned char>(type[0])) != 0;
          if ((e.global != 0) == upper) ++globalsAgreed;
          else disagreements.push_back(path.substr(path.rfind('/') + 1) + ": " + name + " " + type + " global flag");
        }
      }
      if (ok) ++agreed;
      else disagreements.push_back(path.substr(path.rfind('/') + 1) + ": " + name + " " + type);
    }
  }
  ASSERT_GT(files, 40);
  ASSERT_GT(symbols, 100);
  const double agreement = 100.0 * agreed / symbols;
  // With no global comparisons made, the global agreement counts as 100 so that its threshold
  // cannot fail.
  const double globalAgreement = globals ? 100.0 * globalsAgreed / globals : 100.0;
  std::printf("IA64 corpus: %d files assembled, %d symbols, %d agree (%.1f %%); global flag %d of %d (%.1f %%)\n",
              files, symbols, agreed, agreement, globalsAgreed, globals, globalAgreement);
  for (const std::string& d : disagreements) std::printf("  %s\n", d.c_str());
  EXPECT_GE(agreement, 95.0);
  EXPECT_GE(globalAgreement, 95.0);
}

}  // namespace
