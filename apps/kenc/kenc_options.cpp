/*
 * Turns the kenc command line into the shared KencOptions reached through kencOpts(). kencOptions
 * looks each word up case-insensitively in optionTable. The entry's Form decides how many
 * following words it consumes and how its act or pairAct is called. Words that match no option
 * become the database name (the first) and then files. After the loop, finalChecks applies the
 * rules that span several options. The arg_ handlers resolve names to absolute paths and expand
 * "@name" list files through read_listfile. -msvc_add feeds a Visual C++ project's files, defines
 * and includes through those same handlers.
 */
#include "kenc/kenc_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "asm/asm_names.h"
#include "cfront/preprocessor/comp.h"
#include "cfront/projimport/msvc.h"
#include "kdb/kdb.h"
#include "kenc/kenc.h"
#include "kenc/kenc_console.h"
#include "kenc/kenc_list.h"
#include "kenc/kenc_maint.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/system/sys.h"

// Printed as is by -version and on the first line of kencUsage.
const char* const kKencProgramVersion = "1.4 (Build 410) ";

namespace {

// Null counts as not an option, so a lookahead past the end of argv never looks like one.
bool beginsWithDash(const char* word) { return word && word[0] == '-'; }

// "@name" names a list file (not "@@name").
bool isListFile(const char* value) { return value[0] == '@' && value[1] != '@'; }

// A copy of a new tagged text from the path library, freed.
std::string takeText(char* text, const char* tag) {
  // The copy is made before the buffer is freed, so the returned string does not depend on it; a
  // null text gives "" and is still passed to memFree.
  std::string out = text ? text : "";
  memFree(text, tag);
  return out;
}

// Handlers that collect file names into a list.
void addFileItem(KencList& list, const char* value, bool realCase) {
  // realCase goes straight to kencAbsName: true asks for the on-disk letter case, false keeps the
  // case of the absolute name.
  kencListAdd(list, kencAbsName(value, realCase));
}

// Files that must be regular files: the warning names the value as given.
bool checkFile(const char* value, const char* warning) {
  // The test uses the absolute name, but the warning shows the value as the user typed it; false
  // lets the caller skip the file and keep parsing.
  std::string abs = kencAbsName(value, false);
  if (filIsFile(abs.c_str())) return true;
  kencWarning(warning, value);
  return false;
}

// "@@name": "@" and the absolute name of the file, kept for the analyzer.
bool takeAtAt(KencList& list, const char* value) {
  // For "@@inc.h" the list gets "@" followed by the absolute name of inc.h; returning true stops
  // the caller from also reading it as a list file.
  if (value[0] != '@' || value[1] != '@') return false;
  std::string item = kencAbsName(value + 2, false);
  item.insert(item.begin(), '@');
  kencListAdd(list, item);
  return true;
}

// The first value is stored as given and later ones are appended after a comma: "c", then "cc"
// gives "c,cc".
void appendJoined(KencText& text, const char* value) {
  if (!text) text = value;
  else *text += std::string(",") + value;
}

// A checked name (assembler or compiler): the name as the list spells it,
// "" for "none", else the list of choices and status 1.
void checkedName(KencText& field, const char* value, const char* what, const char* const* names,
                 int count) {
  // The match ignores case but stores the spelling from names, so "FOO" is stored as "foo" when
  // the list has "foo". Listed names are tried before "none".
  if (value) {
    for (int i = 0; i < count; ++i)
      if (strICmp(names[i], value) == 0) {
        field = names[i];
        return;
      }
    if (strICmp(value, "none") == 0) {
      field = "";
      return;
    }
    std::printf("Error: unknown %s '%s'\n", what, value);
  } else {
    std::printf("Error: no %s specified\n", what);
  }
  std::printf(" Choose from:\n");
  for (int i = 0; i < count; ++i) std::printf("   %s\n", names[i]);
  std::fflush(stdout);
  // Closes the database before the error exit, as the other exiting paths in this file do.
  kdbDbClose();
  sysExitError();
}

// The Visual C++ project and target of -msvc_add / -msvc_sync: the project
// file must exist and the target must be one of its configurations, else the
// valid targets are listed and the program ends with status 1.
void kencMsvcTarget(const Msvc& msvc, const char* project, const char* target) {
  // A target matches only by exact, case-sensitive comparison with a configuration name. If the
  // configurations cannot be listed, the empty list makes every target invalid and prints no valid
  // targets.
  if (!filExists(project)) kencError("unable to open msvc project file '%s'", project);
  for (const std::string& file : msvc.Unreadable())
    kencWarning("unable to read msvc project file '%s'", file.c_str());
  std::vector<std::string> targets = msvc.ListConfigurations(nullptr).value_or(std::vector<std::string>{});
  for (const std::string& t : targets)
    if (target && t == target) return;
  if (target) std::printf("Error: invalid msvc target '%s'\n", target);
  else std::printf("Error: missing msvc target\n");
  std::printf("valid targets:\n");
  for (const std::string& t : targets) std::printf("  \"%s\"\n", t.c_str());
  std::fflush(stdout);
  kdbDbClose();
  sysExitError();
}

// ---- the option table ----

enum class Form { Switch, List, Next, Pair, Comment };

// One entry: comma-separated spellings, the value form and what it does.
// A Switch gets (option, null). A List gets (option, null) once, which makes
// its list present, then (option, value) per value. A Next gets
// (option, value or null). A Pair gets the option and the values through
// pairAct.
struct Option {
  const char* spellings;
  Form form;
  void (*act)(const char* option, const char* value);
  // Used only by Pair entries; act is null for them.
  void (*pairAct)(const char* project, const char* target) = nullptr;
  // A Next option without its value: this error (with the option for each
  // "%s"), or, when null, the act decides.
  const char* missing = nullptr;
};

// Has a single "%s"; kencOptions passes the option twice, so messages with two "%s" (such as the
// assembler-extensions one) show it both times.
constexpr const char* kMissingValue = "missing value after '%s'";

// Shorthand for the shared options, used by the table lambdas, which cannot capture.
KencOptions& O() { return kencOpts(); }

// list_count counts every listing switch, so any second one, even a repeat of the same switch, is
// rejected; list holds the last one assigned.
void listing(KencListing which) {
  if (++O().list_count > 1) kencError("only one -list option allowed at a time");
  O().list = which;
}

// A list value handler wrapped for the table: null touches the list.
#define LIST_OPTION(spellings, field, handler)                 \
  Option {                                                     \
    spellings, Form::List, [](const char*, const char* value) { \
      if (!value) {                                            \
        if (!O().field) O().field.emplace();                   \
      } else {                                                 \
        handler(value);                                        \
      }                                                        \
    }                                                          \
  }
// The statement runs inside a captureless lambda, so it can reach only O() and globals; a
// statement with a top-level comma must be parenthesised to stay one macro argument, as -create_c
// does.
#define SWITCH(spellings, statement) \
  Option { spellings, Form::Switch, [](const char*, const char*) { statement; } }
// Expands to two entries: the on spellings set the field to 1, the off spellings to 0; if neither
// is given, the field keeps its starting value.
#define TRI(on, off, field)                                     \
  SWITCH(on, O().field = 1), SWITCH(off, O().field = 0)
#define LISTING(spellings, which) SWITCH(spellings, listing(KencListing::which))

// Built once on first use. findOption returns the first entry whose spellings match, so an earlier
// entry would hide a later one with the same spelling.
const std::vector<Option>& optionTable() {
  static const std::vector<Option> table = {
      LIST_OPTION("-a,-add", add_files, arg_add),
      LIST_OPTION("-file,-files,-force", files, arg_file),
      LIST_OPTION("-reladd", reladd_files, arg_reladd),
      LIST_OPTION("-delete", delete_files, arg_delete),
      LIST_OPTION("-c,-cmode,-c_mode", c_files, arg_cmode),
      LIST_OPTION("-cadd,-c_add,-addc,-add_c", c_add_files, arg_cmode_add),
      LIST_OPTION("-c++,-c++mode,-c++_mode,-cpp,-cppmode,-cpp_mode", cpp_files, arg_cppmode),
      LIST_OPTION("-c++add,-c++_add,-cppadd,-cpp_add,-addc++,-add_c++,-addcpp,-add_cpp",
                  cpp_add_files, arg_cppmode_add),
      Option{"-dump", Form::List,
             [](const char*, const char* value) {
               // Set even when no file follows, so a bare -dump is valid and the file values are
               // optional.
               O().dump = true;
               if (value) arg_dump(value);
             }},
      LIST_OPTION("-d,-define", defines, arg_define),
      LIST_OPTION("-u,-undefine", undefines, arg_undefine),
      LIST_OPTION("-i,-include", includes, arg_include),
      LIST_OPTION("-relinc,-relinclude,-rel_inc,-rel_include", includes, arg_relinclude),
      LIST_OPTION("-autoinclude", auto_includes, arg_autoinclude),
      LIST_OPTION("-include_ignore,-ignore_include", ignore_includes, arg_include_ignore),
      Option{"-include_replace,-include_replaces,-include_replacement,-include_replace_text",
             Form::List,
             [](const char*, const char* value) {
               // The bare option creates both lists together, and each value adds one search and
               // one replace entry, so the two lists stay paired by position.
               if (!value) {
                 if (!O().replace_search) O().replace_search.emplace();
                 if (!O().replace_with) O().replace_with.emplace();
               } else {
                 arg_include_replace(value);
               }
             }},
      Option{"-msvc_tool,-msvc_tools", Form::List,
             [](const char*, const char* value) {
               // A bare -msvc_tool changes nothing; only values are joined.
               if (value) msvc_tool(value);
             }},
      // Options with one value.
      Option{"-db", Form::Next, [](const char*, const char* value) { arg_db(value); }, nullptr,
             "database not specified after '%s'"},
      Option{"-assembler,-assembly,-asm", Form::Next,
             [](const char*, const char* value) { arg_assembler(value); }},
      Option{"-assembler_extensions,-assembler_extension,-assembler_ext,-asm_ext,-asm_extensions,"
             "-asm_extension",
             Form::Next, [](const char*, const char* value) { arg_assembler_extensions(value); },
             nullptr, "nothing specified for '%s' (eg, %s .s)"},
      Option{"-compiler", Form::Next, [](const char*, const char* value) { arg_compiler(value); }},
      Option{"-build_script,-buildscript,-build", Form::Next, [](const char*, const char* value) { arg_build_script(value); },
             nullptr, kMissingValue},
      Option{"-ext_c", Form::Next, [](const char*, const char* value) { arg_ext_c(value); },
             nullptr, kMissingValue},
      Option{"-ext_cpp,-ext_c++", Form::Next, [](const char*, const char* value) { arg_ext_cpp(value); },
             nullptr, kMissingValue},
      Option{"-ext_header,-ext_h", Form::Next, [](const char*, const char* value) { arg_ext_header(value); },
             nullptr, kMissingValue},
      Option{"-tabsize,-tab", Form::Next,
             [](const char* option, const char* value) {
               // Only -tabsize rejects a following word that starts with '-'; other Next options
               // take the next word whatever it is. atoi makes "8x" give 8 and a non-numeric word
               // 0.
               if (!value || value[0] == '-') kencError(kMissingValue, option);
               O().tabsize = std::atoi(value);
             }},
      Option{"-comment,-comments", Form::Comment, nullptr},
      Option{"-msvc_add,-msvc", Form::Pair, nullptr, msvc_add},
      Option{"-msvc_sync,-msvc_synch", Form::Pair, nullptr, msvc_sync},
      // Project switches.
      TRI("-addfoundinclude,-addfoundincludes",
          "-noaddfoundinclude,-noaddfoundincludes,-no_addfoundinclude,-no_addfoundincludes",
          add_found_include),
      TRI("-addfoundsysinclude,-addfoundsysincludes",
          "-noaddfoundsysinclude,-noaddfoundsysincludes,-no_addfoundsysinclude,"
          "-no_addfoundsysincludes",
          add_found_sys_include),
      TRI("-cache,-inccache,-inclcache,-includecache,-inc_cache,-incl_cache,-include_cache",
          "-no_cache,-no_inccache,-no_includecache,-nocache,-noincludecache,-noinccache",
          cache_include),
      TRI("-implicit_members,-special_members,-implicit_special_members",
          "-no_implicit_members,-no_special_members,-no_implicit_special_members", special_members),
      TRI("-save_dupl_refs,-save_dupl,-dupl_refs,-duplrefs",
          "-no_save_dupl_refs,-no_save_dupl,-no_dupl_refs,-no_duplrefs", save_dupl_refs),
      TRI("-save_inactive_refs,-save_inactive,-inactive_refs,-inactive",
          "-no_save_inactive_refs,-no_save_inactive,-no_inactive_refs,-no_inactive",
          save_inactive_refs),
      TRI("-save_macro_expansion_text,-save_macro_expansion,-macro_expansion_text,-macro_expansion",
          "-no_save_macro_expansion_text,-no_save_macro_expansion,-no_macro_expansion_text,"
          "-no_macro_expansion",
          save_macro_expansion_text),
      TRI("-save_macro_final_expansion_refs", "-no_save_macro_final_expansion_refs",
          save_macro_final_expansion_refs),
      TRI("-refmacroexpand,-save_macro_intermediate_expansion_refs",
          "-norefmacroexpand,-no_save_macro_intermediate_expansion_refs",
          save_macro_intermediate_expansion_refs),
      TRI("-warn_undefined_macro,-warn_undefinedmacro",
          "-no_warn_undefined_macro,-no_warn_undefinedmacro,-hide_warn_undefined_macro,"
          "-hide_warn_undefinedmacro,-hide_undefined_macro,-hide_undefinedmacro",
          warn_undefined_macro),
      SWITCH("-lazyinclude,-lazyinc,-lazy", O().lazy_include = true),
      SWITCH("-no_lazyinclude,-no_lazyinc,-no_lazy,-nolazyinclude,-nolazyinc,-nolazy",
             O().no_lazy_include = true),
      SWITCH("-nocaseinclude,-nocase_include,-no_case_include", O().no_case_include = true),
      SWITCH("-no_nocaseinclude,-no_no_case_include", O().case_include = true),
      SWITCH("-system_as_user_include,-sys_as_user_inc,-sys_as_user", O().system_as_user = true),
      SWITCH("-no_system_as_user_include,-no_sys_as_user_inc,-no_sys_as_user",
             O().no_system_as_user = true),
      SWITCH("-old_count_line_code", O().old_count_line_code = true),
      SWITCH("-no_old_count_line_code", O().no_old_count_line_code = true),
      SWITCH("-no_comment,-nocomment", O().comment_style = 0),
      // Run and output switches.
      SWITCH("-create", O().create = true),
      SWITCH("-create_c", (O().create = true, O().create_language = 1)),
      SWITCH("-create_cpp,-create_c++", (O().create = true, O().create_language = 2)),
      SWITCH("-purge", O().purge = true),
      SWITCH("-set", O().set = true),
      SWITCH("-rebuild", {
        if (O().refresh != -1) kencError("incompatible specification of '-rebuild' with '-refresh'");
        O().rebuild = true;
      }),
      SWITCH("-refresh", {
        if (O().rebuild) kencError("incompatible specification of '-refresh' with '-rebuild'");
        O().refresh = 1;
      }),
      SWITCH("-norefresh,-no_refresh", O().refresh = 0),
      SWITCH("-absconvert,-abs_convert", O().absconvert = true),
      SWITCH("-relconvert,-rel_convert", O().relconvert = true),
      SWITCH("-info", O().info = true),
      SWITCH("-done", O().done = true),
      SWITCH("-v,-verbose", O().verbose = true),
      SWITCH("-q,-quiet", O().quiet = true),
      SWITCH("-percent", O().percent = true),
      SWITCH("-lines", O().lines = true),
      SWITCH("-show_includes,-showincludes,-show_incs,-incs", O().show_includes = true),
      SWITCH("-unix_format,-unix", O().unix_format = true),
      SWITCH("-h,-help,-?", {
        kencUsage();
        kdbDbClose();
        sysExitOk();
      }),
      SWITCH("-version", {
        std::printf("%s\n", kKencProgramVersion);
        std::fflush(stdout);
        kdbDbClose();
        sysExitOk();
      }),
      // Listings.
      LISTING("-list_asm,-list_assembler,-list_assemblers", Assemblers),
      LISTING("-list_comp,-list_compiler,-list_compilers", Compilers),
      LISTING("-l,-list,-list_file,-list_files", Files),
      LISTING("-list_define,-list_defines,-list_macro,-list_macros", Defines),
      LISTING("-list_depend,-list_depends", Depends),
      LISTING("-list_include,-list_includes", Includes),
      LISTING("-list_language,-list_languages", Languages),
      LISTING("-list_relfiles,-list_rel_files,-rellist,-rellist_file,-rellist_files", RelFiles),
      LISTING("-list_relstates,-list_rel_states,-relstates", RelStates),
      LISTING("-list_states,-states", States),
      LISTING("-list_undefine,-list_undefines", Undefines),
  };
  return table;
}

#undef LIST_OPTION
#undef SWITCH
#undef TRI
#undef LISTING

// Option spellings match regardless of case ("-DB" works), unlike the maintenance command words,
// which must match exactly.
const Option* findOption(const char* word) {
  for (const Option& option : optionTable())
    if (kencWordIn(word, option.spellings, 1)) return &option;
  return nullptr;
}

// The word after -comment, when it is one of the association words.
int commentWord(const char* word) {
  // -1 means the next word is not an association word and is left for the main loop, which then
  // uses style 2.
  if (!word) return -1;
  static const struct {
    const char* word;
    int style;
  } kWords[] = {{"before", 1}, {"after", 2}, {"on", 2}, {"never", 0}, {"none", 0}, {"off", 0}};
  for (const auto& w : kWords)
    if (strICmp(word, w.word) == 0) return w.style;
  return -1;
}

// Run once after the whole command line is read. Only the assembler and compiler listings may run
// without a database. The database file must already exist unless -create is given. The line-count
// and undefined-macro switches need -create, -rebuild or -set. warn_undefined_macro is tested
// against 1 and 0 only, so any other value (neither switch given) passes.
void finalChecks() {
  const KencOptions& o = O();
  bool listsWithoutDb = o.list == KencListing::Assemblers || o.list == KencListing::Compilers;
  if (!o.db && !listsWithoutDb) kencError("no database specified");
  if (o.db && !o.create && !filExists(o.db->c_str()))
    kencError("specified database '%s' doesn't exist -- use '-create' option", o.db->c_str());
  bool mayChangeMetrics = o.create || o.rebuild || o.set;
  if (o.old_count_line_code && !mayChangeMetrics)
    kencError("cannot specify -old_count_line_code without -create or -rebuild");
  if (o.no_old_count_line_code && !mayChangeMetrics)
    kencError("cannot specify -no_old_count_line_code without -create or -rebuild");
  if (o.warn_undefined_macro == 1 && !mayChangeMetrics)
    kencError("cannot specify -warn_undefined_macro without -create or -rebuild");
  if (o.warn_undefined_macro == 0 && !mayChangeMetrics)
    kencError("cannot specify -no_warn_undefined_macro without -create or -rebuild");
  if (o.absconvert && o.relconvert) kencError("cannot specify -absconvert and -relconvert");
}

}  // namespace

// When realCase is off, or the absolute name is empty, that name is returned; a failed real-case
// lookup falls back to the absolute name instead of failing.
std::string kencAbsName(const char* name, bool realCase) {
  std::string abs = takeText(filMakeAbs(name), "kencAbsName");
  if (!realCase || abs.empty()) return abs;
  char* real = filMakeRealCase(abs.c_str(), nullptr);
  return real ? takeText(real, "kencAbsName") : abs;
}

// The name goes through filName together with "kdc", and the resulting buffer is copied and freed
// by takeText.
std::string kencDbFileName(const char* name) {
  return takeText(filName(nullptr, name, "kdc", nullptr), "kencDbFileName");
}

// Walks argv from index 1; each form advances i past the values it consumes, and a null entry ends
// the scan early.
void kencOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (!word) break;
    // Looks one word ahead without consuming it; null past the last argument.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[i + 1] : nullptr; };
    if (std::strcmp(word, "--demo") == 0) {
      O().demo = true;
      return;  // later arguments are not read, the final checks skipped
    }
    const Option* option = findOption(word);
    if (!option) {
      // The first plain word names the database and every later one goes to arg_file, so "kenc app
      // a.c" names the database app and the file a.c. An unknown word starting with '-' is an
      // error.
      if (beginsWithDash(word)) kencError("unknown option '%s'", word);
      if (!O().db) arg_db(word);
      else arg_file(word);
      continue;
    }
    switch (option->form) {
      case Form::Switch:
        option->act(word, nullptr);
        break;
      case Form::List:
        // The first call, with null, makes the list present even if no value follows. Every
        // following word that does not start with '-' is then a value: "-add a.c b.c -q" gives two
        // values and stops at -q. A file whose name starts with '-' cannot be given this way.
        option->act(word, nullptr);
        while (next() && !beginsWithDash(next())) option->act(word, argv[++i]);
        break;
      case Form::Next: {
        // Takes the next word even if it starts with '-'. Past the end, value stays null; the
        // missing message is reported if there is one, and act is still called with null.
        const char* value = next();
        if (value) ++i;
        else if (option->missing) kencError(option->missing, word, word);
        option->act(word, value);
        break;
      }
      case Form::Comment: {
        // The next word is consumed only when it is an association word, so "-comment a.c" sets
        // style 2 and leaves a.c to be read as a file.
        int style = commentWord(next());
        if (style >= 0) ++i;
        O().comment_style = style >= 0 ? style : 2;
        break;
      }
      case Form::Pair: {
        // Two following plain words give project and target ("-msvc_add app.proj Debug" consumes
        // both). One plain word gives a null target, which kencMsvcTarget always reports as a
        // missing target.
        const char* first = next();
        const char* second = i + 2 < argc ? argv[i + 2] : nullptr;
        if (first && !beginsWithDash(first) && second && !beginsWithDash(second)) {
          i += 2;
          option->pairAct(first, second);
        } else if (first && !beginsWithDash(first)) {
          i += 1;
          option->pairAct(first, nullptr);
        } else {
          kencError("must specify msvc project");
        }
        break;
      }
    }
  }
  // Reached only when the loop ends normally, not after "--demo".
  finalChecks();
}

// Printed by -h; it shows only some options and none of their alternative spellings.
void kencUsage() {
  static const char* const kLines[] = {
      "usage: kenc [-db] db [files] [Options]",
      "  Options:",
      "    -add                  {files}",
      "    -addfoundincludes",
      "    -asm                  assembler name",
      "    -asm_extensions       file extensions",
      "    -autoinclude          {files}",
      "    -comment              [before|after|never]",
      "    -compiler             compilername",
      "    -create               {or -create_c/-create_c++}",
      "    -define               {definitions}",
      "    -delete               {files}",
      "    -include              {includes}",
      "    -list_asm             ",
      "    -list_files",
      "    -list_defines",
      "    -list_includes",
      "    -list_undefines",
      "    -msvc_add             {project_file} {target_name}",
      "    -msvc_sync            {project_file} {target_name}",
      "    -no_cache",
      "    -quiet",
      "    -rebuild",
      "    -reladd               {files}",
      "    -relconvert",
      "    -rellist_files",
      "    -refresh",
      "    -show_includes",
      "    -verbose",
  };
  std::printf("version: %s\n", kKencProgramVersion);
  for (const char* line : kLines) std::printf("%s\n", line);
  std::printf("\n");
  std::fflush(stdout);
}

// ---- argument handlers ----

void arg_add(const char* value) {
  // "@name" hands the rest of the name and this same handler to read_listfile. A name that is not
  // a regular file is warned about and skipped; the others are stored absolute, in their real
  // case.
  if (isListFile(value)) return read_listfile(value + 1, arg_add);
  if (!checkFile(value, "unable to add file '%s'")) return;
  addFileItem(O().add_files, value, true);
}

void arg_file(const char* value) {
  // Unlike arg_add, this performs no check that the file exists.
  if (isListFile(value)) return read_listfile(value + 1, arg_file);
  addFileItem(O().files, value, true);
}

void arg_reladd(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_reladd);
  addFileItem(O().reladd_files, value, true);
}

void arg_delete(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_delete);
  // Neither checked for existence nor case-corrected: realCase is false here.
  addFileItem(O().delete_files, value, false);
}

void arg_cmode(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_cmode);
  // The C and C++ mode handlers skip unreadable files with a warning, exactly as arg_add does, and
  // differ only in the target list.
  if (checkFile(value, "unable to read file '%s'")) addFileItem(O().c_files, value, true);
}

void arg_cmode_add(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_cmode_add);
  if (checkFile(value, "unable to read file '%s'")) addFileItem(O().c_add_files, value, true);
}

void arg_cppmode(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_cppmode);
  if (checkFile(value, "unable to read file '%s'")) addFileItem(O().cpp_files, value, true);
}

void arg_cppmode_add(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_cppmode_add);
  if (checkFile(value, "unable to read file '%s'")) addFileItem(O().cpp_add_files, value, true);
}

// No list-file expansion here: "@x" is stored as an ordinary file name.
void arg_dump(const char* value) { addFileItem(O().dump_files, value, true); }

// Defines and undefines are stored exactly as written.
void arg_define(const char* value) { kencListAdd(O().defines, value); }

void arg_undefine(const char* value) { kencListAdd(O().undefines, value); }

void arg_include(const char* value) {
  if (takeAtAt(O().includes, value)) return;
  if (isListFile(value)) return read_listfile(value + 1, arg_include);
  // Names starting with '%' or '$' are kept unresolved; the others become absolute directory
  // names.
  if (value[0] == '%' || value[0] == '$') return kencListAdd(O().includes, value);
  kencListAdd(O().includes, takeText(filMakeAbsDir(value), "arg_include"));
}

void arg_relinclude(const char* value) {
  if (takeAtAt(O().includes, value)) return;
  if (isListFile(value)) return read_listfile(value + 1, arg_relinclude);
  // Kept relative and unchanged, but in the same includes list as -include, so both kinds stay in
  // command-line order.
  kencListAdd(O().includes, value);
}

void arg_autoinclude(const char* value) {
  if (takeAtAt(O().auto_includes, value)) return;
  if (isListFile(value)) return read_listfile(value + 1, arg_autoinclude);
  if (value[0] == '%' || value[0] == '$') return kencListAdd(O().auto_includes, value);
  // Unlike -include, the name is made absolute as a file name through kencAbsName, not as a
  // directory.
  kencListAdd(O().auto_includes, kencAbsName(value, false));
}

void arg_include_ignore(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_include_ignore);
  kencListAdd(O().ignore_includes, value);
}

void arg_include_replace(const char* value) {
  if (isListFile(value)) return read_listfile(value + 1, arg_include_replace);
  // The split is at the first '=': "A=B=C" gives search "A" and replacement "B=C"; "=x" gives an
  // empty search text.
  const char* equals = std::strchr(value, '=');
  if (!equals) {
    std::printf("Error: include_replace text must of the form search=replace\n");
    std::fflush(stdout);
    kdbDbClose();
    sysExitError();
  }
  kencListAdd(O().replace_search, std::string(value, static_cast<size_t>(equals - value)));
  kencListAdd(O().replace_with, equals + 1);
}

// These accumulate across repeats: "-ext_c c -ext_c cc" leaves "c,cc".
void arg_ext_c(const char* value) { appendJoined(O().ext_c, value); }
void arg_ext_cpp(const char* value) { appendJoined(O().ext_cpp, value); }
void arg_ext_header(const char* value) { appendJoined(O().ext_header, value); }
void msvc_tool(const char* value) { appendJoined(O().msvc_tool, value); }

void arg_assembler(const char* value) {
  const char* const* names = nullptr;
  // The assembler names come from asmAvailableAssemblers, which also gives their count.
  int count = asmAvailableAssemblers(&names);
  checkedName(O().assembler, value, "assembler", names, count);
}

// Unlike the ext_ options, a repeated value replaces the earlier one; -build_script behaves the
// same way.
void arg_assembler_extensions(const char* value) { O().asm_extensions = value; }

void arg_compiler(const char* value) {
  char** names = nullptr;
  int count = 0;
  compList(&names, &count);
  checkedName(O().compiler, value, "compiler", names, count);
}

void arg_build_script(const char* value) { O().build_script = value; }

void arg_db(const char* value) {
  // A second database fails even when the first came from a plain word, as in "kenc app -db
  // other".
  if (O().db) kencError("duplicate specification of database");
  O().db = kencDbFileName(value);
}

namespace {
// The tool names given so far (-msvc_tool), or none.
const char* msvcTools() { return O().msvc_tool ? O().msvc_tool->c_str() : nullptr; }
}  // namespace

// Validates the target first, then passes the project's files to arg_add (existence checked), its
// defines to arg_define, and its includes to arg_relinclude (kept as written). Lists that cannot
// be produced count as empty. msvcTools reads only the -msvc_tool values given so far, so those
// must come before this option.
void msvc_add(const char* project, const char* target) {
  Msvc msvc(project, msvcTools());
  kencMsvcTarget(msvc, project, target);
  for (const std::string& file : msvc.ListFiles(target, nullptr).value_or(std::vector<std::string>{}))
    arg_add(file.c_str());
  for (const std::string& define :
       msvc.ListDefines(target, nullptr, nullptr).value_or(std::vector<std::string>{}))
    arg_define(define.c_str());
  for (const std::string& include :
       msvc.ListIncludes(target, nullptr, nullptr, 0).value_or(std::vector<std::string>{}))
    arg_relinclude(include.c_str());
}

// Validates the project and target just as -msvc_add does, but only records them instead of
// expanding the project's contents.
void msvc_sync(const char* project, const char* target) {
  kencMsvcTarget(Msvc(project, msvcTools()), project, target);
  O().msvc_project = project;
  if (target) O().msvc_target = target;
}
