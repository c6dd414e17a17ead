// Home directory lookup over environment and directory fixtures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "proc_support.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

namespace fs = std::filesystem;

namespace {

// Saves an environment variable and puts it back at the end.
class EnvGuard {
 public:
  // Records the current value, or its absence, at construction; only the name pointer is kept, so
  // the name must outlive the guard.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  // Restores the saved value, or unsets the variable if it was unset before.
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // std::nullopt removes the variable, while an empty string sets it to empty instead of removing
  // it.
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Creates an executable one-line shell script, making parent directories first; the temporary
// stream closes at the end of its statement, before the permissions change.
void makeProgram(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, fs::perms::owner_all);
}

// root/inst: bin/prog and conf (an installation); root/bare: bin/prog
// without conf; root/pathinst: bin and conf; root/empty.
struct HomeLookup : ::testing::Test {
  // Members are built in order and destroyed in reverse, so both variables are restored before the
  // temporary tree is removed.
  TempDir root;
  EnvGuard home{"VLTHOME"};
  EnvGuard path{"PATH"};
  // The working directory at construction; TearDown returns there because the tests move into the
  // temporary tree.
  std::string cwd = fs::current_path().string();

  // Resets the debug flags and the cached home so nothing carries over from an earlier test.
  void SetUp() override {
    makeProgram(root / "inst/bin/prog");
    fs::create_directories(root / "inst/conf");
    makeProgram(root / "bare/bin/prog");
    fs::create_directories(root / "pathinst/bin");
    fs::create_directories(root / "pathinst/conf");
    fs::create_directories(root / "empty");
    debugReset();
    vlthomeReset();
  }
  void TearDown() override {
    // Leaves the temporary tree before it is removed.
    fs::current_path(cwd);
    vlthomeReset();
    debugReset();
  }

  // Replaces every "{root}", 6 characters long, with the temporary root path, so "{root}/inst"
  // becomes "<root>/inst".
  std::string expand(std::string text) const {
    for (std::size_t p; (p = text.find("{root}")) != std::string::npos;) text.replace(p, 6, root.path);
    return text;
  }
};

TEST_F(HomeLookup, SourcesInOrder) {
  struct Case {
    const char* name;
    const char* setValue;                // vlthomeSet before the lookup
    std::optional<std::string> vlthome;  // the VLTHOME variable
    std::string pathVar;
    const char* cwd;  // under root
    const char* argv0;
    std::string home;
    std::string trace;
  };
  // Sources are tried in order: the vlthomeSet value, then a non-empty VLTHOME taken as given,
  // then the program path, then PATH, then /opt/vlt/. A program path counts only when its
  // directory is bin with a sibling conf, and homes found that way end in "/". Where bare/bin
  // holds the program or sits on PATH, the trace rejects it twice before the next candidate; a
  // program outside bin yields no reject line at all.
  const Case cases[] = {
      {"set value first", "{root}/setdir", "{root}/inst", "{root}/pathinst/bin", "", "{root}/inst/bin/prog",
       "{root}/setdir", "VLTHOME: [{root}/setdir] from vlthomeSet()\n"},
      {"VLTHOME without conf check", nullptr, "{root}/nowhere", "{root}/pathinst/bin", "",
       "{root}/inst/bin/prog", "{root}/nowhere", "VLTHOME: [{root}/nowhere] from $VLTHOME variable\n"},
      {"empty VLTHOME is no setting", nullptr, "", "", "", "{root}/inst/bin/prog", "{root}/inst/",
       "VLTHOME: [{root}/inst/] from abs argv0 '{root}/inst/bin/prog'\n"},
      {"absolute program path", nullptr, std::nullopt, "", "", "{root}/inst/bin/../bin/prog", "{root}/inst/",
       "VLTHOME: [{root}/inst/] from abs argv0 '{root}/inst/bin/../bin/prog'\n"},
      {"no conf beside bin: PATH", nullptr, std::nullopt, "{root}/empty:{root}/bare/bin:{root}/pathinst/bin/",
       "", "{root}/bare/bin/prog", "{root}/pathinst/",
       "VLTHOME: reject path for no '{root}/bare/conf'\n"
       "VLTHOME: reject path for no '{root}/bare/conf'\n"
       "VLTHOME: [{root}/pathinst/] from PATH\n"},
      {"nothing found: default", nullptr, std::nullopt, "{root}/bare/bin", "", "{root}/bare/bin/prog",
       "/opt/vlt/",
       "VLTHOME: reject path for no '{root}/bare/conf'\n"
       "VLTHOME: reject path for no '{root}/bare/conf'\n"
       "VLTHOME: [/opt/vlt/] hardcoded\n"},
      {"program outside bin", nullptr, std::nullopt, "", "", "{root}/inst/conf/prog", "/opt/vlt/",
       "VLTHOME: [/opt/vlt/] hardcoded\n"},
      {"relative program path", nullptr, std::nullopt, "", "inst", "bin/prog", "{root}/inst/",
       "VLTHOME: [{root}/inst/] from rel argv0 'bin/prog'\n"},
      {"relative path with dots", nullptr, std::nullopt, "", "empty", "../inst/./bin/prog", "{root}/inst/",
       "VLTHOME: [{root}/inst/] from rel argv0 '../inst/./bin/prog'\n"},
      {"bare name on PATH", nullptr, std::nullopt, "{root}/empty:{root}/inst/bin:{root}/pathinst/bin", "",
       "prog", "{root}/inst/", "VLTHOME: [{root}/inst/] from argv0 'prog' on PATH\n"},
      {"bare name on PATH without conf", nullptr, std::nullopt, "{root}/bare/bin:{root}/pathinst/bin", "",
       "prog", "{root}/pathinst/",
       "VLTHOME: reject path for no '{root}/bare/conf'\n"
       "VLTHOME: reject path for no '{root}/bare/conf'\n"
       "VLTHOME: [{root}/pathinst/] from PATH\n"},
      {"bare name in the current directory", nullptr, std::nullopt, "", "inst/bin", "prog", "{root}/inst/",
       "VLTHOME: [{root}/inst/] from dos .\n"},
      {"no program path", nullptr, std::nullopt, "{root}/inst/bin", "", nullptr, "{root}/inst/",
       "VLTHOME: [{root}/inst/] from PATH\n"},
  };
  // Each case starts from a fresh lookup with tracing on, and sets the value, environment and
  // working directory before vlthomeInit, since relative program paths resolve against the current
  // directory.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vlthomeReset();
    debugFlagSet("vlthome", "trace", "on");
    if (c.setValue) vlthomeSet(expand(c.setValue).c_str());
    home.set(c.vlthome ? std::optional<std::string>(expand(*c.vlthome)) : std::nullopt);
    path.set(expand(c.pathVar));
    // An empty cwd leaves the test at the root itself.
    fs::current_path(root / c.cwd);
    // A null argv0 is passed on as null, not as an empty string.
    std::string argv0 = c.argv0 ? expand(c.argv0) : "";
    // The trace goes to standard output, captured around the init call only.
    testing::internal::CaptureStdout();
    vlthomeInit(c.argv0 ? argv0.c_str() : nullptr);
    std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(vlthomeGet()), expand(c.home));
    EXPECT_EQ(trace, expand(c.trace));
  }
}

TEST_F(HomeLookup, TraceIsOffByDefaultAndOnFromTheEnvironment) {
  // With PATH leading to inst, the traced run has a known output line.
  path.set(root / "inst/bin");
  EnvGuard traceVar("DEBUG_VLTHOME_TRACE");
  // With the variable unset and no debugFlagSet call, the lookup prints nothing.
  traceVar.set(std::nullopt);
  testing::internal::CaptureStdout();
  vlthomeInit(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // The debug state is reset before the variable is set, so the next init traces; that call
  // repeats the lookup instead of reusing the first result.
  debugReset();
  traceVar.set("1");
  testing::internal::CaptureStdout();
  vlthomeInit(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expand("VLTHOME: [{root}/inst/] from PATH\n"));
}

TEST_F(HomeLookup, LookupRunsOnceUnlessAProgramPathComes) {
  path.set(root / "pathinst/bin");
  EXPECT_EQ(std::string(vlthomeGet()), expand("{root}/pathinst/"));  // lazy lookup
  // A program path given after the lazy lookup still replaces its result.
  vlthomeInitArgv0(expand("{root}/inst/bin/prog").c_str());
  const char* h = nullptr;
  // This overload hands the home back through its argument.
  vlthomeGet(&h);
  EXPECT_EQ(std::string(h), expand("{root}/inst/"));
  vlthomeInitArgv0(expand("{root}/bare/bin/prog").c_str());  // ignored: already looked up from argv
  EXPECT_EQ(std::string(vlthomeGet()), expand("{root}/inst/"));
  // A null program path leaves the home found from argv.
  vlthomeInitArgv0(nullptr);
  EXPECT_EQ(std::string(vlthomeGet()), expand("{root}/inst/"));

  // A set value replaces the home at once and wins later lookups.
  vlthomeSet(expand("{root}/setdir").c_str());
  EXPECT_EQ(std::string(vlthomeGet()), expand("{root}/setdir"));
  vlthomeInit(expand("{root}/inst/bin/prog").c_str());
  EXPECT_EQ(std::string(vlthomeGet()), expand("{root}/setdir"));
  // A null set value keeps the home set earlier.
  vlthomeSet(nullptr);
  EXPECT_EQ(std::string(vlthomeGet()), expand("{root}/setdir"));
}

TEST_F(HomeLookup, Builders) {
  // Both spellings of the setting, with and without the trailing slash, must give identical
  // results, so the builders add a separator only when one is missing.
  for (const char* setting : {"{root}/inst", "{root}/inst/"}) {
    vlthomeReset();
    home.set(expand(setting));
    struct Built {
      char* text;
      std::string expected;
    };
    char* out = nullptr;
    // Each builder joins its arguments under the home and folds "..", so "conf/kenwise/../zp/"
    // becomes "conf/zp/"; the Dir and BinPath forms end with "/".
    Built built[] = {
        {vlthomeBuildFile("conf/x.cfg"), "{root}/inst/conf/x.cfg"},
        {vlthomeBuildDir("conf"), "{root}/inst/conf/"},
        {vlthomeBuildDir("conf/kenwise/../zp/"), "{root}/inst/conf/zp/"},
        {vlthomeBuildName("conf/kenwise", "../zp/a.txt"), "{root}/inst/conf/zp/a.txt"},
        {vlthomeBuildBinPath("tools"), "{root}/inst/bin/tools/"},
        {vlthomeBuildBin("faultnote", &out), "{root}/inst/bin/faultnote"},
    };
    // vlthomeBuildBin also hands back the very pointer it returns through out.
    EXPECT_EQ(out, built[5].text);
    for (Built& b : built) {
      EXPECT_EQ(std::string(b.text), expand(b.expected));
      // Each built text is heap memory the caller frees with memFree.
      memFree(b.text, "HomeLookup.Builders");
    }
  }
}

// The running program's own path: a program in <dir>/bin finds <dir> when it
// holds conf, with nothing set in the environment.
TEST(HomeOfRunningProgram, FoundThroughProcSelfExe) {
  // Runs a helper binary copied into dir/bin with PATH limited to /usr/bin:/bin, so the program's
  // own path, read via /proc/self/exe, is the source that can lead to dir.
  for (bool withConf : {true, false}) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    if (withConf) fs::create_directories(dir / "conf");
    std::string probe = dir / "bin/kw_probe";
    fs::copy_file(std::string(KW_BINARY_DIR) + "/tests/util_crash_probe", probe);
    std::vector<std::string> env = proctest::crashChildEnv("/usr/bin:/bin");
    env.push_back("DEBUG_VLTHOME_TRACE=1");
    // The child runs in dir with the "home" argument and prints the trace, followed by the home it
    // found.
    proctest::ChildResult r = proctest::runChild({probe, "-no_crash_log", "home"}, env, dir.path);
    EXPECT_TRUE(r.exitedWith(0)) << r.err;
    if (withConf) {
      EXPECT_EQ(r.out, "VLTHOME: [" + dir.path + "/] from /proc/self/exe '" + probe + "'\n" +
                           dir.path + "/\n");
    } else {
      // Without conf the output must start with the reject line, since rfind at position 0 is a
      // prefix test, and must never report dir/ as the home.
      EXPECT_EQ(r.out.rfind("VLTHOME: reject path for no '" + dir.path + "/conf'\n", 0), 0u) << r.out;
      EXPECT_EQ(r.out.find(dir.path + "/\n"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
