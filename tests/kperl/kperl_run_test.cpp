// The kperl_run tool as a user runs it: a script's output, its failures as
// exit status 1 with a clear text (never a signal), a database, and the
// interpreter's start on a given installation.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "lang/lang_profiles.h"
#include "util/fil_tempdir.h"

namespace {

// Holds the wait status as waitpid gave it and both output streams; exited(code) is true only for
// a normal exit with that code, so a run killed by a signal never passes.
struct ToolResult {
  int status = 0;
  std::string out, err;
  bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  // Reads until end of file or a read error, then closes the descriptor.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Runs kperl_run with the arguments; with home, VLTHOME names it.
ToolResult runTool(const std::vector<std::string>& args, const std::string& home = "") {
  // Standard output comes through a pipe and standard error through a file named after this
  // process's pid, which is read and removed once the child has been waited for.
  std::string errPath = std::filesystem::temp_directory_path() / ("kperl_run_err_" + std::to_string(::getpid()));
  int out[2];
  // Without a pipe or a child the test cannot go on, so the process aborts.
  if (::pipe(out) != 0) std::abort();
  pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out[1], 1);
    ::dup2(err, 2);
    ::close(out[0]);
    // With no home the variable is removed, so the child never inherits VLTHOME from the test's
    // own environment.
    if (home.empty()) ::unsetenv("VLTHOME");
    else ::setenv("VLTHOME", home.c_str(), 1);
    // The tool path is argv[0]; execv takes char*, hence the casts, and args outlives the call.
    std::vector<char*> argv{const_cast<char*>(KPERL_RUN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KPERL_RUN, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ToolResult r;
  // The read ends only when every write end is closed; the parent closed its own just before, so
  // this returns once the child exits.
  r.out = readAll(out[0]);
  ::waitpid(pid, &r.status, 0);
  // Read only after waitpid, when the child has written all of standard error.
  r.err = slurp(errPath);
  ::unlink(errPath.c_str());
  return r;
}

class KperlRunTest : public ::testing::Test {
 protected:
  // Each script is s.pl in the test directory, replacing the one before.
  std::string Script(const std::string& text) { return dir.write("s.pl", text); }
  TempDir dir;
};

TEST_F(KperlRunTest, RunsAScriptWithItsArguments) {
  std::string script = Script(
      "use POSIX;\n"
      "Kenwise::Api::print(Kenwise::Api::util_checksum('abc') . \"\\n\");\n"
      "Kenwise::Api::print(Kenwise::Api::version() . \"\\n\");\n"
      "Kenwise::Api::print(join('|', map { \"<$_>\" } @ARGV) . \"\\n\");\n"
      "my $e = Kenwise::Ent->new(3);\n"
      "Kenwise::Api::print(ref($e) . ' ' . $$e . ' ' . $e->id . ' ' . POSIX::floor(7.9) . \"\\n\");\n"
      "Kenwise::Api::gui_progress_bar(50, 0, 'half');\n");
  // The tool splits the second argument: the quotes keep "b c" together and the two spaces before
  // d give an empty argument, hence "<a>|<b c>|<>|<d>".
  ToolResult r = runTool({script, "a \"b c\"  d"});
  EXPECT_TRUE(r.exited(0)) << r.err;
  // Ent->new(3) is blessed into Kenwise::Ent with 3 as both its scalar and its id, and
  // POSIX::floor(7.9) gives 7.
  EXPECT_EQ(r.out,
            "900150983CD24FB0D6963F7D28E17F72\n410\n<a>|<b c>|<>|<d>\nKenwise::Ent 3 3 7\n");
  // gui_progress_bar writes "(50%) half" to standard error.
  EXPECT_EQ(r.err, "(50%) half\n");
}

TEST_F(KperlRunTest, FailuresEndWithStatusOneAndAText) {
  struct Case {
    const char* script;  // null: a missing file
    const char* err;     // the start of standard error
  } cases[] = {
      {"die \"boom\\n\";", "boom\n"},
      {"my $x = ;\n", "syntax error at "},
      {nullptr, "Cannot open script "},
      {"Kenwise::Api::print();", "Usage: Kenwise::Api::print(string) at "},
      {"Kenwise::Api::print('out'); exit 2;", ""},
      {"my $h = 7; Kenwise::Api::object(\\$h, 'obj', 'method');",
       "Kenwise::Api::object: the first argument is not the handle of a live object bridge at "},
      {"CORE::exit(9);", ""},
  };
  // Every case, a script's own exit 2 and CORE::exit(9) included, must end with status 1; an empty
  // err prefix matches any standard error, since rfind of "" at 0 gives 0.
  for (const Case& c : cases) {
    // A null script names a file that is never written.
    std::string script = c.script ? Script(c.script) : dir / "missing.pl";
    ToolResult r = runTool({script});
    EXPECT_TRUE(r.exited(1)) << (c.script ? c.script : "missing") << " status " << r.status << "\n" << r.err;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
  }
  std::string script = Script("Kenwise::Api::print('out'); exit 2;");
  ToolResult r = runTool({script});
  EXPECT_EQ(r.out, "out");
  // The exit 2 case keeps what the script printed and reports "<script>: exit status 2" on
  // standard error.
  EXPECT_EQ(r.err, script + ": exit status 2\n");
}

TEST_F(KperlRunTest, OpensTheDatabase) {
  langInstall();
  std::string db = dir / "p.kdc";
  // Creates a database file for -db to open.
  ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
  std::string script = Script("my $db = Kenwise::Api::Gui::db(); Kenwise::Api::print(ref($db) . ' ' . $$db);");
  ToolResult r = runTool({"-db", db, script});
  EXPECT_TRUE(r.exited(0)) << r.err;
  EXPECT_EQ(r.out, "Kenwise::Db 42");

  r = runTool({script});
  EXPECT_TRUE(r.exited(0)) << r.err;
  // Without -db, db() gives undef, so ref and the dereference both print nothing and only the
  // space between them remains.
  EXPECT_EQ(r.out, " ") << "no database: undef";

  r = runTool({"-db", dir / "none.kdc", script});
  EXPECT_TRUE(r.exited(1));
  EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
  // With no arguments at all the tool also ends with 1.
  EXPECT_TRUE(runTool({}).exited(1));
}

// A home directory of its own: conf and what the test puts into bin/Perl.
struct Installation {
  // A temporary home with a conf directory; add creates the parent directories before writing, as
  // nested names like auto/Kenwise/Api/Api.so need.
  TempDir home;
  Installation() { home.mkdir("conf"); }
  std::string perl(const std::string& name) const { return home / ("bin/Perl/" + name); }
  void add(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(perl(name)).parent_path());
    home.write("bin/Perl/" + name, text);
  }
};

TEST_F(KperlRunTest, AFailedStartKeepsPerlsText) {
  Installation none;  // no Kenwise module anywhere
  ToolResult r = runTool({Script("Kenwise::Api::print('never');")}, none.home.path);
  EXPECT_TRUE(r.exited(1)) << r.status;
  EXPECT_EQ(r.out, "");
  // The start fails before the script runs, so nothing is printed and Perl's own text reaches
  // standard error.
  EXPECT_NE(r.err.find("Can't locate Kenwise.pm in @INC"), std::string::npos) << r.err;

  Installation broken;
  // Kenwise.pm with an unclosed brace, so the error names a line of it.
  broken.add("VLT/Kenwise.pm", "package Kenwise; sub {\n");
  r = runTool({Script("1;")}, broken.home.path);
  EXPECT_TRUE(r.exited(1));
  EXPECT_NE(r.err.find("Kenwise.pm line"), std::string::npos) << r.err;
}

TEST_F(KperlRunTest, ObsoleteFilesAreRemovedAtTheFirstStart) {
  Installation old;
  // The real module from the source tree, so the start can succeed beside the old files.
  old.add("VLT/Kenwise.pm", slurp(KW_SOURCE_DIR "/home/bin/Perl/VLT/Kenwise.pm"));
  old.add("Kenwise.pm", "die 'the old module';\n");
  old.add("Kenwise.html", "<html>");
  old.add("auto/Kenwise/Api/Api.so", "binary");
  old.add("auto/Kenwise/keep.txt", "mine");
  old.add("VLT/Kenwise/Graph.pm", "1;");
  old.add("auto/Other/Api.so", "not ours");
  // The run succeeds although the top-level Kenwise.pm dies when loaded.
  ToolResult r = runTool({Script("Kenwise::Api::print('ran');")}, old.home.path);
  EXPECT_TRUE(r.exited(0)) << r.err;
  EXPECT_EQ(r.out, "ran");
  namespace fs = std::filesystem;
  // auto/Kenwise/Api goes with its only file.
  for (const char* gone : {"Kenwise.pm", "Kenwise.html", "auto/Kenwise/Api/Api.so", "auto/Kenwise/Api",
                           "VLT/Kenwise/Graph.pm"})
    EXPECT_FALSE(fs::exists(old.perl(gone))) << gone;
  // auto/Kenwise stays, holding keep.txt, and auto/Other is left alone.
  for (const char* kept : {"auto/Kenwise/keep.txt", "auto/Other/Api.so", "VLT/Kenwise.pm", "VLT/Kenwise"})
    EXPECT_TRUE(fs::exists(old.perl(kept))) << kept << ": a directory that is not empty stays";
}

}  // namespace
