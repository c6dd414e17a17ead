// What an installed compiler predefines: asked of the compiler itself at run
// time, so a definition that stands for "the installed gcc" follows the
// compiler actually present instead of a fixed list that goes stale.
//
// The compiler is started directly (fork and exec with an argument vector,
// no shell) under the C locale, twice: "-dM -E" gives its predefined macros,
// "-v -E" its include directories. Each compiler is asked once per process.
#pragma once

#include <string>
#include <vector>

struct CompProbe {
  bool ok = false;                        // the compiler ran and answered
  std::vector<std::string> macros;        // "NAME=BODY" or "NAME(PARAMS)=BODY"
  std::vector<std::string> includeDirs;   // in the compiler's search order
};

// The answer of the named compiler program (looked up on PATH unless it
// holds a '/'); kept for the rest of the process.
const CompProbe& compProbe(const std::string& program);

// The macros of "#define" lines (the output of -dM -E) in the project-define
// text form; other lines are passed over.
std::vector<std::string> comp_probeMacros(const std::string& text);
// The directories listed between "#include <...> search starts here:" and
// "End of search list." (the diagnostic output of -v -E).
std::vector<std::string> comp_probeIncludeDirs(const std::string& text);
