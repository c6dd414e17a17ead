// The kenc program: one run over one C/C++ analysis database.
//
// kencMain reads the command line into the run's settings (KencOptions,
// filled by kencOptions), then does one of three things: one maintenance
// command (first argument "-kdb"), the demonstration on the installation's
// sample project ("--demo"), or one project run: create or open the
// database, edit its project settings, save, print at most one listing,
// analyse, convert names, dump entities, close.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A list the options collect. An absent list (no option touched it) differs
// from an empty one: only absent lists leave the default analysis on.
using KencList = std::optional<std::vector<std::string>>;
using KencText = std::optional<std::string>;

// The one listing a run may print, in the order of precedence.
enum class KencListing {
  None,
  Assemblers,
  Compilers,
  Files,
  Defines,
  Depends,
  Includes,
  Languages,
  RelFiles,
  RelStates,
  States,
  Undefines,
};

struct KencOptions {
  KencText db;  // with the extension ".kdc"
  bool create = false;
  int create_language = 0;  // 0 none, 1 -create_c, 2 -create_c++
  bool purge = false;
  bool set = false;
  bool demo = false;
  bool info = false;
  bool done = false;
  bool dump = false;
  KencList dump_files;
  KencList add_files;
  KencList files;
  KencList reladd_files;
  KencList c_files, cpp_files;
  KencList c_add_files, cpp_add_files;
  KencList delete_files;
  KencList defines, undefines;
  KencList includes;
  KencList auto_includes;
  KencList ignore_includes;
  KencList replace_search, replace_with;  // parallel
  KencText build_script;
  KencText assembler;  // empty: none
  KencText asm_extensions;
  KencText compiler;  // empty: none
  KencText ext_c, ext_cpp, ext_header;
  KencText msvc_project, msvc_target;
  KencText msvc_tool;
  int comment_style = -1;  // 0 never, 1 before, 2 after
  // Tri-state project switches: -1 not given, else 0 or 1.
  int add_found_include = -1;
  int add_found_sys_include = -1;
  int special_members = -1;
  int cache_include = -1;
  int save_dupl_refs = -1;
  int save_inactive_refs = -1;
  int save_macro_expansion_text = -1;
  int save_macro_final_expansion_refs = -1;
  int save_macro_intermediate_expansion_refs = -1;
  int warn_undefined_macro = -1;
  int refresh = -1;  // 1 -refresh, 0 -norefresh
  // Paired switches; which of a pair wins is decided where they are written.
  bool lazy_include = false, no_lazy_include = false;
  bool no_case_include = false, case_include = false;
  bool system_as_user = false, no_system_as_user = false;
  bool old_count_line_code = false, no_old_count_line_code = false;
  int tabsize = 0;
  bool rebuild = false;
  KencListing list = KencListing::None;
  int list_count = 0;
  bool absconvert = false, relconvert = false;
  bool verbose = false, quiet = false, percent = false, lines = false, show_includes = false,
       unix_format = false;
};

// The settings of this run (program lifetime).
KencOptions& kencOpts();

// Appends to a collected list, making it present.
void kencListAdd(KencList& list, const std::string& item);

// The program entry: never returns (status 0 or 1).
[[noreturn]] void kencMain(int argc, char** argv);
// The demonstration run on the installation's sample project.
[[noreturn]] void kencDemo();
