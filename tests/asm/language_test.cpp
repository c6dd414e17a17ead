// The statements of the two language contexts, seen as the symbol
// handler's operations (its trace) and as the entities the record sink
// receives.
#include "asm/asm_language.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "asm/asm_project.h"
#include "asm/record_support.h"
#include "asm/tree_support.h"

namespace {

using Ops = std::vector<std::string>;

// Adds each entity's kind and type text to the recorded calls.
struct EntitySink : RecordingSink {
  // Records "entity NAME KIND". The type text and " global" are appended only when present, and
  // entities() strips the prefix again.
  void Entity(Asm::Entity* e) override {
    std::string line = std::string("entity ") + e->GetName() + " " + Asm::EntityKindName(e->GetKind());
    if (e->GetTypeText()) line += std::string(" type '") + e->GetTypeText() + "'";
    if (e->IsGlobal()) line += " global";
    calls.push_back(line);
  }
};

// What one analysis of one text leaves behind: trace operations, sink calls and messages.
struct Analysis {
  Ops ops;  // the handler's operations, "[line,column] word 'name' = 'value'"
  EntitySink sink;
  RecordingMessage message;
};

// Analyses the text as a file of the dialect.
void analyze(const char* dialect, const std::string& text, Analysis& a) {
  // Each call writes a.s into a new temporary tree, so no file or state carries over between
  // calls.
  Tree t;
  const std::string path = t.file("a.s", text);
  std::unique_ptr<Asm::Project> project = Asm::CreateAssemblerProject(dialect);
  // The assertion ends only this helper on an unknown dialect; the caller then sees empty results.
  ASSERT_TRUE(project);
  const std::string out = traceOutput("symbol", [&] { project->Analyze(Asm::File(path.c_str(), 8), &a.message, &a.sink); });
  std::istringstream lines(out);
  // Only trace lines that begin with "Symbol: [" are kept. substr(8) drops "Symbol: ", which is 8
  // characters, leaving "[line,column] ...".
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Symbol: [", 0) == 0) a.ops.push_back(line.substr(8));
}

Ops ops(const char* dialect, const std::string& text) {
  Analysis a;
  analyze(dialect, text, a);
  return a.ops;
}

// substr(7) drops the 7-character "entity " prefix written by EntitySink.
Ops entities(const Analysis& a) {
  Ops out;
  for (const std::string& c : a.sink.calls)
    if (c.rfind("entity ", 0) == 0) out.push_back(c.substr(7));
  return out;
}

struct Statement {
  std::string text;
  Ops ops;
};

// Each statement is analysed on its own through ops(), so rows cannot affect each other.
void expectStatements(const char* dialect, const std::vector<Statement>& table) {
  for (const Statement& s : table) EXPECT_EQ(ops(dialect, s.text), s.ops) << dialect << ": " << s.text;
}

TEST(AsmLanguage, MasmStatements) {
  expectStatements("MASM IA32", {
      {"foo proc uses ebx esi, a:word, b:ptr MYREC\n",
       {"[1,1] proc 'foo'", "[1,24] parameter 'a'", "[1,32] parameter 'b'"}},
      {"foo proc\nfoo endp\n", {"[1,1] proc 'foo'", "[2,5] endp"}},
      {"extrn bar:near\ncall bar\n", {"[1,7] use 'bar'"}},
      {"public a, \\\n  b\n", {"[1,8] use 'a'", "[2,3] use 'b'"}},
      // A word the procedure statement does not provide for ends nothing
      // early and stalls nothing: the next lines are statements again.
      {"_inflate_fast proc near\n  mov eax, x\n_inflate_fast endp\n",
       {"[1,1] proc '_inflate_fast'", "[3,15] endp"}},
      {"f proc c near, p:dword\nret\nf endp\n", {"[1,1] proc 'f'", "[1,16] parameter 'p'", "[3,3] endp"}},
      {"f proc <loadds> private, x:dword, ; more\n y:word\n",
       {"[1,1] proc 'f'", "[1,26] parameter 'x'", "[2,2] parameter 'y'"}},
  });
  Analysis a;
  analyze("MASM IA32", "foo proc uses ebx esi, a:word, b:ptr MYREC\n", a);
  // A parameter's type text is everything after its colon, with inner blanks kept ("ptr MYREC").
  EXPECT_EQ(entities(a), (Ops{"foo Procedure", "a Parameter type 'word'", "b Parameter type 'ptr MYREC'"}));
}

TEST(AsmLanguage, MasmProceduresOfBothBranchesOfAConditionalAreDefinedInTheFile) {
  Analysis a;
  analyze("MASM IA32", "IFDEF X\na proc near\nELSE\nb proc near\nENDIF\nret\nb endp\n", a);
  Ops refs;
  for (const std::string& c : a.sink.calls)
    if (c.rfind("ref ", 0) == 0) refs.push_back(c);
  EXPECT_EQ(refs, (Ops{"ref a.s 6 X 1:7", "ref a.s 2 a 2:1", "ref a.s 2 b 4:1", "ref b 3 b 7:3"}));
}

TEST(AsmLanguage, MasmIncludeForms) {
  for (const char* text : {"include <file.inc>\n", "include file.inc\n"}) {
    Analysis a;
    analyze("MASM IA32", text, a);
    // "include " is 8 characters, so text[8] is the first character after it. The name starts at
    // column 10 after '<' and at column 9 without it.
    EXPECT_EQ(a.ops, (Ops{std::string(text[8] == '<' ? "[1,10]" : "[1,9]") + " include 'file.inc'"})) << text;
  }
  Tree t;
  const std::string defs = t.file("inc/defs.inc", "d proc\nd endp\n");
  const std::string path = t.file("inc/a.asm", "include defs.inc\ne proc\ne endp\n");
  std::unique_ptr<Asm::Project> project = Asm::CreateAssemblerProject("masm ia32");
  // Registering defs.inc as a project file lets the include resolve. The sink shows defs.inc
  // analysed from begin to end before a.asm's own begin.
  project->AddProjectFile(defs.c_str());
  RecordingSink sink;
  RecordingMessage message;
  project->Analyze(Asm::File(path.c_str(), 8), &message, &sink);
  // The included file's statements are read from its first line on.
  EXPECT_EQ(sink.calls, (Ops{"begin defs.inc", "entity d", "ref defs.inc 2 d 1:1", "ref d 3 d 2:3", "end",
                             "begin a.asm", "entity defs.inc", "ref a.asm 5 defs.inc 1:9", "entity e",
                             "ref a.asm 2 e 2:1", "ref e 3 e 3:3", "end"}));
}

// ".pushsection .text" reports nothing, while a new section name is reported. "x = y + 1" reports
// the use of y before the assignment and gives the value without blanks. A trailing '#' is
// stripped from names but kept in the value text.
TEST(AsmLanguage, Ia64Statements) {
  expectStatements("Intel IA64", {
      {".global a, b\n", {"[1,9] global 'a'", "[1,12] global 'b'"}},
      {".section .text, \"ax\", \"progbits\"\n", {"[1,10] section '.text'"}},
      {".pushsection .text\n", {}},
      {".pushsection .mysec, \"a\"\n.popsection\n", {"[1,14] pushsection '.mysec'", "[2,1] popsection"}},
      {".text\n.data\n.previous\n", {"[1,1] section '.text'", "[2,1] section '.data'", "[3,1] previous"}},
      {"x == 5\n", {"[1,1] equate 'x' = '5'"}},
      {"x = y + 1\n", {"[1,5] use 'y'", "[1,1] assign 'x' = 'y+1'"}},
      {"foo# = bar#\n", {"[1,8] use 'bar'", "[1,1] assign 'foo' = 'bar#'"}},
      {"br.call.sptk.many b0 = foo#\n", {"[1,24] call 'foo'"}},
      {"L1: br.call b0 = foo#\n", {"[1,1] label 'L1'", "[1,18] use 'foo'"}},
      {"foo::\n", {"[1,1] global-label 'foo'"}},
      {".proc f\nf:\n br.ret.sptk.many b0\n.endp f\n",
       {"[1,7] proc 'f'", "[2,1] label 'f'", "[4,8] endp"}},
      {".endp", {"[1,6] endp"}},
      {".weak w\n.local l\n.hidden h\n.protected p\n",
       {"[1,7] weak 'w'", "[2,8] local 'l'", "[3,9] hidden 'h'", "[4,12] protected 'p'"}},
      // '@function' is a constant, and still the type word.
      {".type foo#, @function\n", {"[1,22] type 'foo' = '@function'"}},
      // ';' ends a statement; what follows ';;' is a statement of its own.
      {".type bar, object ;; x\n", {"[1,19] type 'bar' = 'object'", "[1,22] use 'x'"}},
      {"mov r8 = sym ;; use2\n", {"[1,10] use 'sym'", "[1,17] use 'use2'"}},
      {"a\nb\n", {"[1,1] use 'a'", "[2,1] use 'b'"}},
  });
}

TEST(AsmLanguage, Ia64LinesAndTypes) {
  Analysis a;
  analyze("Intel IA64", ".type foo#, @function\n.global foo\n\n", a);
  // The .type and .global statements together yield one entity: foo as a global Procedure.
  EXPECT_EQ(entities(a), (Ops{"foo Procedure global"}));
  // Newlines that end a handled statement are not reported.
  EXPECT_EQ(a.message.calls.size(), 3u);
  EXPECT_EQ(a.message.calls[1], "line 3");
}

}  // namespace
