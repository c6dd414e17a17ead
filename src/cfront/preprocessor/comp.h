// Compiler definitions (module `comp`).
//
// A compiler definition is a key:value file "<name>.cfg" in
// conf/kenwise/compilers under the home directory that names a compiler
// (Compiler) and lists what it adds to standard C and C++: inline assembler
// syntax (Asm), predefined macros (Macro), words to drop (Ignore), interrupt
// syntax codes (Interrupt), text patterns to blank (RegexIgnore), type words
// (Type), named extensions (Extension) and its include path (Include, read
// through the project key C_CompilerInclude). A definition that stands for an
// installed compiler names its program (Probe); the compiler's predefined
// macros and include directories are then asked of it at run time. The
// project key C_Compiler selects one at the start of every analysis.
#pragma once

#include <string>
#include <vector>

struct Ls;

// One loaded definition file.
struct CompDefn {
  std::string path;
  bool hasName = false;
  std::string name;
  std::vector<std::string> asmOptions, macros, types, ignores, interrupts, regexIgnores,
      extensions;
  std::string probe;  // the compiler program to ask, or empty
};

// The full paths of the definition files in listing order: a new list whose
// items are tagged texts (freed by the list); empty when the directory
// cannot be read.
Ls* comp_dirList();
// *defn gets the loaded definition (freed with comp_defnFree), or nullptr
// when the file cannot be opened.
void comp_defnLoad(const char* path, CompDefn** defn);
CompDefn* comp_defnAlloc();
void comp_defnFree(CompDefn* defn);

// The names of all definitions, sorted in byte order, each once. The array
// and its texts are the module's until the next call.
void compList(char*** names, int* count);
// Applies the definition whose name equals the given one exactly; nothing
// when none does.
void compSelect(const char* name);
// The include directories of the installed compiler that the selected
// definition asks (Probe), in its search order; empty for other definitions.
const std::vector<std::string>& compIncludeDirs();
