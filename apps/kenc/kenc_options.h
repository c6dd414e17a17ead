// Command-line options of the project run.
//
// kencOptions reads the argument vector into kencOpts(): option spellings
// are compared without regard to case, in one ordered table where the first
// spelling that equals the argument decides. It returns only when the
// options are acceptable; -help, -version and every error end the program.
#pragma once

#include <string>

void kencOptions(int argc, char** argv);
void kencUsage();

// The version text of the program.
extern const char* const kKencProgramVersion;

// Argument handlers: each takes one value (an "@" list file where the option
// allows one) and adds what it names to its list of the options.
void arg_add(const char* value);
void arg_file(const char* value);
void arg_reladd(const char* value);
void arg_delete(const char* value);
void arg_cmode(const char* value);
void arg_cmode_add(const char* value);
void arg_cppmode(const char* value);
void arg_cppmode_add(const char* value);
void arg_dump(const char* value);
void arg_define(const char* value);
void arg_undefine(const char* value);
void arg_include(const char* value);
void arg_relinclude(const char* value);
void arg_autoinclude(const char* value);
void arg_include_ignore(const char* value);
void arg_include_replace(const char* value);
void arg_ext_c(const char* value);
void arg_ext_cpp(const char* value);
void arg_ext_header(const char* value);
void msvc_tool(const char* value);
void arg_assembler(const char* value);
void arg_assembler_extensions(const char* value);
void arg_compiler(const char* value);
void arg_build_script(const char* value);
void arg_db(const char* value);
void msvc_add(const char* project, const char* target);
void msvc_sync(const char* project, const char* target);

// The database file name for a name given on the command line: its
// extension (from the last dot of the file-name part) replaced by ".kdc", or
// ".kdc" appended.
std::string kencDbFileName(const char* name);
// The absolute, normalised form of a file name, optionally in the letter
// case stored on disk.
std::string kencAbsName(const char* name, bool realCase);
