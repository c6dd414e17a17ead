// Fuzz target: the whole analysis of one assembler file in both dialects.
//
// The input is written to a scratch file and analysed by a "MASM IA32" and
// an "Intel IA64" project (directives, conditionals, macros, statements,
// the symbol handlers and the record sink's groups). The analysis must end
// and deliver exactly one group for the file; a broken rule stops the run
// with a trap.
#include <cstdint>
#include <memory>
#include <string>

#include "asm/asm_project.h"
#include "fuzz_files.h"

namespace {

// Counts the groups and checks that they nest.
struct GroupSink : Asm::Record {
  int open = 0;
  int groups = 0;
  void BeginFile(Asm::Entity* file) override {
    if (!file) __builtin_trap();
    ++open;
  }
  void EndFile() override {
    if (--open < 0) __builtin_trap();
    ++groups;
  }
  void Inactive(int first, int last) override {
    if (first > last) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::directory("asm_project_fuzz") + "/input.s";
  fuzz::writeFile(path, data, size);
  for (const char* dialect : {"MASM IA32", "Intel IA64"}) {
    std::unique_ptr<Asm::Project> project = Asm::CreateAssemblerProject(dialect);
    project->AddProjectDefine("F(x) x+x");
    project->AddProjectDefine("ONE 1");
    project->SetSaveMacroExpansionText(1);
    GroupSink sink;
    project->Analyze(Asm::File(path.c_str(), 8), nullptr, &sink);
    if (sink.open != 0 || sink.groups != 1) __builtin_trap();
  }
  return 0;
}
