// Host platforms and the compiler configuration files of the home directory.
//
// Each known compiler is described by one key:value file ending in ".cfg"
// (any letter case) in "conf/kenwise/compilers" under the home directory; its
// keys "Compiler" (the name) and "Include" (the predefined include path) are
// read here, their values without leading blanks. The files are listed in
// byte order of their paths, so every run sees them in the same order.
// Lists and texts handed out belong to this module until the next call of the
// same function.
#pragma once

// The default compiler name of the platform this system was built for.
const char* cCompilerDefault();
// The configuration files (full paths, a list terminated by none); their count.
int cCompilerFileList(const char* const** files);
// The path of the first file whose "Compiler" equals the name ignoring case.
const char* cCompilerFile(const char* compiler);
// The "Include" value of the compiler's file, or none.
const char* cCompilerInclude(const char* compiler);
// The distinct compiler names in string order; their count.
int cCompilerList(const char* const** compilers);
