// The assembler project: dialect names, token kinds and lexers, and the
// groups the record sink receives for a file and its includes.
#include "asm/asm_project.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/record_support.h"
#include "asm/tree_support.h"

namespace {

using Calls = std::vector<std::string>;

TEST(AsmProject, DialectNames) {
  // Dialect names match in any letter case but otherwise exactly. A leading space, a mixed dialect
  // pair, a partial name or null gives no project.
  for (const char* name : {"MASM IA32", "masm ia32", "Masm Ia32", "Intel IA64", "INTEL IA64", "intel ia64"})
    EXPECT_TRUE(Asm::CreateAssemblerProject(name)) << name;
  for (const char* name : std::vector<const char*>{"MASM IA64", "Intel IA32", "", " MASM IA32", "IA64", nullptr})
    EXPECT_FALSE(Asm::CreateAssemblerProject(name)) << (name ? name : "null");
  const Asm::Token* rows = nullptr;
  // TokenKinds returns the row count and points rows at the table; the last IA32 row has id 12.
  EXPECT_EQ(Asm::CreateAssemblerProject("MASM IA32")->TokenKinds(&rows), 12);
  EXPECT_EQ(rows[11].GetId(), 12);
  EXPECT_EQ(Asm::CreateAssemblerProject("Intel IA64")->TokenKinds(&rows), 11);
  EXPECT_STREQ(rows[9].GetName(), "Identifier");
}

TEST(AsmProject, LexersOfBothDialects) {
  struct Row {
    const char* dialect;
    const char* text;
    std::vector<int> kinds;
  };
  // The numbers are token ids. The IA32 line gives Identifier, Whitespace, Directive, Newline. The
  // IA64 line gives Mnemonic, Register, Punctuation, Constant and Comment, each followed by
  // Whitespace except the last, then Newline.
  const std::vector<Row> rows = {
      {"MASM IA32", "f proc\n", {10, 1, 8, 2}},
      {"Intel IA64", "mov r1 = 2 // c\n", {9, 1, 11, 1, 3, 1, 5, 1, 6, 2}},
  };
  for (const Row& r : rows) {
    std::unique_ptr<Asm::Lexer> lexer = Asm::CreateAssemblerProject(r.dialect)->CreateLexer(r.text, 0, 0, 0, 0, 8, false);
    std::vector<int> kinds;
    for (Asm::Lexeme* l = lexer->First(); l; l = lexer->Next()) {
      kinds.push_back(l->GetKind());
      EXPECT_EQ(l->GetPosition().line, 0);  // line 0: positions are not tracked
    }
    EXPECT_EQ(kinds, r.kinds) << r.dialect;
  }
}

TEST(AsmProject, EmptyFileGivesAnEmptyGroup) {
  Tree t;
  const std::string path = t.file("e.s", "");
  for (const char* dialect : {"MASM IA32", "Intel IA64"}) {
    RecordingSink sink;
    RecordingMessage message;
    Asm::CreateAssemblerProject(dialect)->Analyze(Asm::File(path.c_str(), 8), &message, &sink);
    // The sink names the file by its base name, while the message receiver gets the full path that
    // was given.
    EXPECT_EQ(sink.calls, (Calls{"begin e.s", "end"})) << dialect;
    EXPECT_EQ(message.calls, (Calls{"begin " + path, "end"})) << dialect;
  }
  // A file that cannot be read still gets its group.
  RecordingSink sink;
  // The message receiver may be null here.
  Asm::CreateAssemblerProject("Intel IA64")->Analyze(Asm::File(t.path("none.s").c_str(), 8), nullptr, &sink);
  EXPECT_EQ(sink.calls, (Calls{"begin none.s", "end"}));
}

TEST(AsmProject, IncludedProjectFileGroupComesFirst) {
  Tree t;
  const std::string inc = t.file("src/inc.s", "x = 1\n");
  const std::string other = t.file("src/other.s", "y = 2\n");
  const std::string main = t.file("src/main.s", "#include \"inc.s\"\n#include \"other.s\"\nz = x\n");
  std::unique_ptr<Asm::Project> project = Asm::CreateAssemblerProject("Intel IA64");
  project->AddProjectFile(inc.c_str());
  RecordingSink sink;
  RecordingMessage message;
  project->Analyze(Asm::File(main.c_str(), 8), &message, &sink);
  // other.s is no project file: no group of its own, only the include
  // reference.
  EXPECT_EQ(sink.calls, (Calls{"begin inc.s", "entity x", "ref inc.s 2 x 1:1", "end", "begin main.s",
                               "entity inc.s", "ref main.s 5 inc.s 1:1", "entity other.s",
                               "ref main.s 5 other.s 2:1", "entity x", "ref main.s 6 x 3:5", "entity z", "ref main.s 2 z 3:1",
                               "end"}));
}

TEST(AsmProject, DefinesIncludePathsAndExpansionText) {
  Tree t;
  t.file("inc/defs.h", "#define FROM_HEADER 1\n");
  const std::string main = t.file("src/main.s",
                                  "#include <defs.h>\n"
                                  "#if FROM_PROJECT && FROM_HEADER\n"
                                  "a = TWICE(3)\n"
                                  "#else\n"
                                  "b = 1\n"
                                  "#endif\n");
  std::unique_ptr<Asm::Project> project = Asm::CreateAssemblerProject("Intel IA64");
  project->AddProjectDefine("FROM_PROJECT");
  project->AddProjectDefine("TWICE(x) ((x)*2)");
  project->AddIncludePath(t.path("inc").c_str());
  project->SetSaveMacroExpansionText(1);
  RecordingSink sink;
  RecordingMessage message;
  project->Analyze(Asm::File(main.c_str(), 8), &message, &sink);
  Calls tail(sink.calls.end() - 5, sink.calls.end());
  EXPECT_EQ(tail, (Calls{"entity a", "ref main.s 2 a 3:1", "inactive 4-5",
                         "expansion TWICE=((3)*2) 3:5", "end"}));
  // No missing message appears, because defs.h is found through the added include path.
  for (const std::string& m : message.calls) EXPECT_EQ(m.rfind("missing", 0), std::string::npos) << m;
}

}  // namespace
