// Fuzz target: arbitrary bytes as the text of every Visual C++ file that the
// import reads (workspace, project, solution, project file, property sheet).
//
// The bytes are served for any name by an in-memory file source, so that
// every file a workspace or solution lists reads the same text, itself
// included. Reading the model and every list of it must end without a crash;
// the first byte chooses the kind of the named file.
#include <cstdint>
#include <string>

#include "cfront/preprocessor/file.h"
#include "cfront/projimport/msvc.h"
#include "util/memory/mem.h"

namespace {

class SameText : public FileSource {
 public:
  std::string text;
  int ReadText(const char*, int, char** out) override {
    *out = memString(text.c_str(), "SameText");
    return 0;
  }
  bool Exists(const char*) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"/fuzz/w.dsw", "/fuzz/p.dsp", "/fuzz/s.sln", "/fuzz/p.vcproj"};
  if (size == 0) return 0;
  static SameText source;
  source.text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  fileSourceSet(&source);
  Msvc msvc(kNames[data[0] % 4], (data[0] & 4) ? "VCCLCompilerTool" : nullptr);
  for (const std::string& project : msvc.ListProjects()) {
    const char* p = project.c_str();
    for (const std::string& c : msvc.ListConfigurations(p).value_or(std::vector<std::string>{})) {
      msvc.ListDefines(c.c_str(), nullptr, p);
      msvc.ListIncludes(c.c_str(), nullptr, p, 1);
      msvc.ListAutoIncludes(c.c_str(), nullptr, p);
      for (const std::string& f : msvc.ListFiles(c.c_str(), p).value_or(std::vector<std::string>{}))
        msvc.ListDefines(c.c_str(), f.c_str(), p);
    }
  }
  msvc.ListFiles(nullptr, nullptr);
  msvc.ListIncludes(nullptr, nullptr, nullptr, 0);
  fileSourceSet(nullptr);
  return 0;
}
