// The demonstration's HTML site as the built kenc writes it: run in a home
// of its own (the installation's configuration and a copy of the sample
// project), every link of the site must lead to an existing page and anchor.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront/html_crawl.h"
#include "util/fil_tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(KencDemoSite, EveryLinkResolves) {
  const std::string kenc = KW_BINARY_DIR "/bin/kenc";
  if (!fs::exists(kenc)) GTEST_SKIP() << "kenc is not built";
  TempDir home;
  ASSERT_FALSE(home.path.empty());
  fs::create_directory_symlink(KW_SOURCE_DIR "/home/conf", home / "conf");
  fs::copy(KW_SOURCE_DIR "/home/sample", home / "sample", fs::copy_options::recursive);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child writes nothing to the test's output and never returns here.
    if (freopen("/dev/null", "w", stdout) == nullptr || chdir(home.path.c_str()) != 0) _exit(127);
    setenv("VLTHOME", home.path.c_str(), 1);
    execl(kenc.c_str(), "kenc", "--demo", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "kenc --demo ended with " << status;

  size_t pages = 0;
  EXPECT_EQ(htmlCrawl(home / "sample/kenwise_c/fastgrep/html", &pages), std::vector<std::string>{});
  EXPECT_GT(pages, 20u);
}

}  // namespace
