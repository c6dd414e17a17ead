/*
 * Entry point of the kenc command line. It prepares the process, parses the options into the one
 * shared KencOptions, then runs the sample demo, runs the project steps on the named database, or
 * only prints the listing. projectRun fixes the order: open or create the database, add files,
 * apply the build script and Visual C++ synchronisation, delete files and save. Then it sets
 * languages and settings, prints the listing, analyses, converts names, dumps and prints the
 * version. Some option lists are consumed and reset along the way. The exit status is an error
 * when files were refused or sources failed to open, even if all else succeeded.
 */
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "cfront/kenc_modules.h"
#include "cfront/kenc_parse.h"
#include "cfront/reports/kenc_report.h"
#include "cfront/projimport/msvc_sync.h"
#include "graph/views/viewconfig.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/store/kdb_status.h"
#include "kenc/kenc.h"
#include "kenc/kenc_console.h"
#include "kenc/kenc_db.h"
#include "cfront/kenc_dbproject.h"
#include "kenc/kenc_list.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_options.h"
#include "kenc/kenc_sample.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/debug.h"
#include "util/system/faultnote.h"
#include "util/system/sys.h"
#include "util/system/vlthome.h"

KencOptions& kencOpts() {
  // One options object per process, built on first use; the code here reaches it only through this
  // call.
  static KencOptions options;
  return options;
}

void kencListAdd(KencList& list, const std::string& item) {
  // A list has no value until its first item, so its presence tells whether the option was given
  // at all.
  if (!list) list.emplace();
  list->push_back(item);
}

namespace {

const char* c(const std::string& s) { return s.c_str(); }

// Tests whether the option was given, not how many items it holds.
bool present(const KencList& list) { return list.has_value(); }

// Synchronises with the Visual C++ project while C_MSVCSync is on; true when
// the project changed. A Visual C++ file that cannot be read changes nothing
// and is named in a warning.
bool kencMsvcSync() {
  // Without the sync flag the Visual C++ project is not consulted and nothing changes.
  if (!cProjGetMSVCSync()) return false;
  bool changed = kencModules()->MsvcSync();
  if (!kencMsvcUnreadable().empty())
    kencWarning("unable to read msvc project file '%s'; the imported files and settings are kept",
                kencMsvcUnreadable().c_str());
  return changed;
}

void openDatabase(const KencOptions& o) {
  const char* db = c(*o.db);
  // -create builds a new database before the normal open. -purge first opens it, tolerating an old
  // or unknown version, then purges and closes it, so the open below starts from the purged file.
  if (o.create) {
    kencDbError(kdbDbCreate(db, 5));
  } else if (o.purge) {
    int status = kdbDbOpenAnalyze(db, nullptr);
    if (status != Kdb_Okay && status != Kdb_DBOldVersion && status != Kdb_DBUnknownVersion)
      kencDbError(status);
    kencDbError(kencDbPurge());
    kdbDbClose();
  }
  if (o.dump) kdbProjectSetNameHashing(0);
  int status = kdbDbOpenAnalyze(db, nullptr);
  // A database that cannot be modified or is busy is accepted only under -info. Any status other
  // than okay and the two version cases is an error.
  bool opened = status == Kdb_Okay || status == Kdb_DBOldVersion ||
                status == Kdb_DBUnknownVersion ||
                ((status == Kdb_DBUnableModify || status == Kdb_DBBusy) && o.info);
  if (!opened) kencDbError(status);
}

// Adds each file of a list, echoing it under -verbose.
void addFiles(const KencList& files, int language) {
  // An option not given leaves the project untouched.
  if (!files) return;
  for (const std::string& file : *files) {
    cProjAddFile(c(file));
    if (kencOpts().verbose) std::printf("  add %s\n", c(file));
    // A language of -1 leaves the file's language unset here; C additions get 1 and C++ additions
    // 0.
    if (language >= 0) cProjSetLanguage(language, c(file));
  }
}

void addFilesInOrder(KencOptions& o) {
  addFiles(o.add_files, -1);
  addFiles(o.files, -1);
  // The plain file list is consumed and reset here, so it is added once.
  o.files.reset();
  addFiles(o.c_add_files, 1);
  addFiles(o.cpp_add_files, 0);
  if (o.reladd_files) {
    std::string dbAbs = kencAbsName(c(*o.db), false);
    for (const std::string& file : *o.reladd_files) {
      // As in the build script, -reladd stores names relative to the database directory and keeps
      // the name as given when that yields null.
      const char* rel = kdb_pFileNameRel(c(file), c(dbAbs), 1);
      std::string name = rel ? rel : file;
      cProjAddFile(c(name));
      if (o.verbose) std::printf("  reladd %s\n", c(name));
    }
  }
}

void setTri(int value, int (*setter)(int)) {
  // -1 marks an option that was not given; any other value is passed on.
  if (value != -1) setter(value);
}

void setText(const KencText& text, int (*setter)(const char*)) {
  if (text) setter(c(*text));
}

// Steps of the settings the options changed; true when any was given.
bool writeSettings(const KencOptions& o) {
  if (o.comment_style != -1) cProjSetCommentStyle(o.comment_style);
  // An empty -assembler value clears the setting by passing null.
  if (o.assembler) cProjSetAssembler(o.assembler->empty() ? nullptr : c(*o.assembler));
  setText(o.asm_extensions, cProjSetExtAsm);
  setText(o.compiler, cProjSetCompiler);
  setTri(o.add_found_include, cProjSetAddFoundInclude);
  setTri(o.add_found_sys_include, cProjSetAddFoundSysInclude);
  setText(o.ext_c, cProjSetExtC);
  setText(o.ext_cpp, cProjSetExtCpp);
  setText(o.ext_header, cProjSetExtHeader);
  setTri(o.save_dupl_refs, cProjSetSaveDuplRefs);
  setTri(o.save_inactive_refs, cProjSetStoreInactiveRefs);
  setTri(o.save_macro_expansion_text, cProjSetSaveMacroExpansionText);
  setTri(o.save_macro_final_expansion_refs, cProjSetStoreMacroFinalExpansionRefs);
  setTri(o.save_macro_intermediate_expansion_refs, cProjSetStoreMacroExpansionRefs);
  setTri(o.cache_include, cProjSetCacheInclude);
  // When both forms of a switch are given, the first one tested wins. no_lazy_include beats
  // lazy_include, old_count_line_code beats its negation, and case_include and no_system_as_user
  // beat theirs.
  if (o.no_lazy_include) cProjSetLazyInclude(0);
  else if (o.lazy_include) cProjSetLazyInclude(1);
  if (o.old_count_line_code) cProjSetMetricOldCountLineCode(1);
  else if (o.no_old_count_line_code) cProjSetMetricOldCountLineCode(0);
  setTri(o.special_members, cProjSetCreateSpecialMembers);
  setTri(o.warn_undefined_macro, cProjSetWarnUndefinedMacro);
  if (o.case_include) cProjSetNoCaseInclude(0);
  else if (o.no_case_include) cProjSetNoCaseInclude(1);
  if (o.no_system_as_user) cProjSetSystemAsUserInclude(0);
  else if (o.system_as_user) cProjSetSystemAsUserInclude(1);
  if (o.tabsize > 0) cProjSetTabsize(o.tabsize);

  bool lists = false;
  // Applies one list, echoes each item under -verbose and records that some list was given.
  auto each = [&](const KencList& list, const char* echo, auto add) {
    if (!list) return;
    lists = true;
    for (const std::string& item : *list) {
      add(c(item));
      if (o.verbose) std::printf(echo, c(item));
    }
  };
  each(o.defines, "  define %s\n", [](const char* d) { cProjDefineAdd(d, nullptr); });
  each(o.undefines, "  undefine %s\n", [](const char* u) { cProjUndefineAdd(u); });
  each(o.includes, "  include %s\n", [](const char* i) { cProjIncludeAdd(i, nullptr); });
  each(o.auto_includes, "  auto include %s\n", [](const char* a) { cProjAutoIncludeAdd(a); });
  each(o.ignore_includes, "  ignore include %s\n", [](const char* i) { cProjIncludeignoreAdd(i); });
  if (o.replace_search && o.replace_with) {
    lists = true;
    // Search and replacement strings pair by position; three searches with two replacements add
    // only the first two pairs.
    for (size_t i = 0; i < o.replace_search->size() && i < o.replace_with->size(); ++i) {
      cProjIncludeReplaceAdd(c((*o.replace_search)[i]), c((*o.replace_with)[i]));
      if (o.verbose)
        std::printf("  include replace %s = %s\n", c((*o.replace_search)[i]), c((*o.replace_with)[i]));
    }
  }
  // Covers the steps above plus the C and C++ file lists, which projectRun applies itself. The
  // caller uses the result to warn about settings left unsaved.
  return lists || present(o.c_files) || present(o.cpp_files) || o.comment_style != -1 ||
         o.assembler || o.asm_extensions || o.compiler || o.ext_c || o.ext_cpp || o.ext_header ||
         o.add_found_include != -1 || o.add_found_sys_include != -1 || o.save_dupl_refs != -1 ||
         o.save_inactive_refs != -1 || o.save_macro_expansion_text != -1 ||
         o.save_macro_final_expansion_refs != -1 ||
         o.save_macro_intermediate_expansion_refs != -1 || o.cache_include != -1 ||
         o.lazy_include || o.no_lazy_include || o.old_count_line_code ||
         o.no_old_count_line_code || o.special_members != -1 || o.warn_undefined_macro != -1 ||
         o.no_case_include || o.case_include || o.system_as_user || o.no_system_as_user ||
         o.tabsize > 0;
}

// Names the files whose records the analysis could not write (the store has
// said why); what was stored before stays.
void reportNotStored() {
  KdbFdb* fdb = kdbDbFdb();
  // Nothing prints when every file was stored.
  if (!fdb || fdb->notStored.empty()) return;
  std::printf("Error: %d files were not stored:\n", static_cast<int>(fdb->notStored.size()));
  for (const std::string& file : fdb->notStored) std::printf("  %s\n", c(file));
  std::fflush(stdout);
}

// Ctrl-C: the store holds the interrupt back while the database is being
// changed, so this runs only where the file is whole.
void interrupted() {
  // Flushes every open output stream, then _exit ends the process without running exit handlers or
  // static destructors.
  std::fflush(nullptr);
  _exit(130);
}

// The rebuild flag of the analysis, or -1 for none.
int analysisMode(const KencOptions& o) {
  // -rebuild gives 1 ahead of everything, and an explicit refresh of 1 gives 0.
  if (o.rebuild) return 1;
  if (o.refresh == 1) return 0;
  // Without -refresh, analysis runs only when no other action was asked. "-db x.kdb -list files"
  // gives -1 and no analysis, while "-db x.kdb" alone gives 0. An explicit refresh of 0 always
  // gives -1.
  bool suppressed = present(o.add_files) || present(o.reladd_files) || o.build_script ||
                    present(o.delete_files) || o.info || o.list != KencListing::None || o.purge ||
                    o.absconvert || o.relconvert;
  if (o.refresh == -1 && !suppressed) return 0;
  return -1;
}

void projectRun(KencOptions& o) {
  openDatabase(o);
  addFilesInOrder(o);
  // The build script runs after the command-line files are added, so its per-file settings can
  // reach those files too.
  if (o.build_script) do_buildscript();
  if (o.msvc_project) {
    cProjSetMSVCProject(c(*o.msvc_project));
    cProjSetMSVCTarget(o.msvc_target ? c(*o.msvc_target) : nullptr);
    cProjSetMSVCSync(1);
  }
  if (kencMsvcSync() && o.verbose) std::printf("Synchronize with msvc project\n");
  if (o.msvc_tool) cProjSetMSVCTool(c(*o.msvc_tool));
  if (o.delete_files)
    for (const std::string& file : *o.delete_files) {
      cProjDeleteFile(c(file));
      if (o.verbose) std::printf("  delete %s\n", c(file));
    }
  // This first save holds the additions, sync and deletions. Under -info a database that cannot be
  // modified or is busy is tolerated, as at open.
  int saved = cProjSave();
  if (!((saved == Kdb_DBUnableModify || saved == Kdb_DBBusy) && o.info)) kencDbError(saved);

  cProjSetLanguage(o.create_language == 1 ? 1 : o.create_language == 2 ? 0 : 2, nullptr);
  if (o.c_files)
    for (const std::string& file : *o.c_files) cProjSetLanguage(1, c(file));
  if (o.cpp_files)
    for (const std::string& file : *o.cpp_files) cProjSetLanguage(0, c(file));
  bool edited = writeSettings(o);
  // Languages and settings are saved here only with -create or -set.
  if (o.create || o.set) kencDbError(cProjSave());

  // The listing comes after the settings, so it shows the values this run just set.
  kencPrintListing();
  int mode = analysisMode(o);
  if (mode >= 0) {
    kencProgressReset();
    int parsed = kencParse(kencProgressCB, mode, nullptr);
    // Files that could not be stored are named before a parse failure is reported.
    reportNotStored();
    kencDbError(parsed);
  } else if (edited && !o.create && !o.set) {
    // Nothing else saves these edits: closing does not.
    kencWarning("project settings given without -set were not saved");
  }
  // -relconvert wins when both conversions are asked for; either runs after the analysis.
  if (o.relconvert) do_relconvert();
  else if (o.absconvert) do_absconvert();
  if (o.dump) kencDump();
  if (o.info) kencPrintVersion();
}

}  // namespace

void kencDemo() {
  std::string path;
  int status = kencSampleProject(path);
  // On failure the sample path is printed before the error is reported.
  if (status != 0) {
    std::printf("demo: %s\n", c(path));
    kencDbError(status);
  }
  // Loaded at open: an up-to-date sample writes nothing anew, and its reports
  // still need every entity.
  status = kdbDbOpen(c(path));
  if (status != Kdb_Okay && status != Kdb_DBOldVersion && status != Kdb_DBUnknownVersion)
    kencDbError(status);
  kencProgressReset();
  kencDbError(kencParse(kencProgressCB, 0, nullptr));
  // The report statuses share the database's numbers for reports.
  kencDbError(kencReport(kencProgressCB));
  const char* htmlDir = nullptr;
  cProjGetHtmlDir(&htmlDir);
  // Both report paths are copied while the database is open and printed after it is closed.
  const std::string html = htmlDir ? htmlDir : "";
  const char* textFile = cProjGetTextFile();
  const std::string text = textFile ? textFile : "";
  kdbDbClose();
  std::printf("Database: %s\n", c(path));
  if (!html.empty())
    std::printf("HTML reports: %s%sindex.html\n", c(html), html.back() == '/' ? "" : "/");
  if (!text.empty()) std::printf("Text report: %s\n", c(text));
  std::fflush(stdout);
  sysExitOk();
}

void kencMain(int argc, char** argv) {
  // The debug and fault-note handlers get argc and argv by pointer, ahead of kencOptions, which
  // parses what they leave.
  debugParseArgs(&argc, argv);
  FaultNote::ProcessArgs(&argc, &argv, 1);
  sysOnInterrupt(interrupted);
  // A write past the file-size limit then fails with EFBIG, which the store
  // undoes, instead of killing the program halfway through a block.
  std::signal(SIGXFSZ, SIG_IGN);
  vlthomeInit(argc > 0 ? argv[0] : nullptr);
  kencDbProjectInstall();
  configInstall();  // every database open reads the view definitions
  // "-kdb" as the first argument hands the remaining arguments to kencMaintenance.
  if (argc > 1 && std::strcmp(argv[1], "-kdb") == 0) kencMaintenance(argv + 2);
  kencOptions(argc, argv);
  KencOptions& o = kencOpts();
  if (o.demo) kencDemo();
  // Without a database only the listing prints, such as the available assemblers or compilers.
  if (o.db) {
    projectRun(o);
  } else {
    kencPrintListing();
  }
  // Closing is called on every path that reaches here, including runs that only listed.
  kdbDbClose();
  if (o.done) std::printf("Done\n");
  std::fflush(stdout);
  // Refused files make the exit an error even when the run otherwise finished.
  if (kencFilesRefused()) sysExitError();
  // A source that could not be loaded was not analysed: not a success.
  if (kencOpenFailures() > 0) sysExitError();
  sysExitOk();
}
