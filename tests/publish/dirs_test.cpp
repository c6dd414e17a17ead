// The output tree, its purge, and the publish settings of the site.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/run.h"
#include "publish_support.h"

namespace {

using namespace publishtest;

// Each test routes run messages to capture, so saw() and runFailed() see them. TearDown clears the
// route so nothing later writes into this fixture's capture.
class OutputDirs : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    runReset(capture);
  }
  void TearDown() override {
    runReset(nullptr);
    PublishTest::TearDown();
  }
};

// With no output directory set, the root is "zp_" plus the project name and is created. The
// trailing slash of "out/" is dropped, and "/" stays as it is.
TEST_F(OutputDirs, RootFromTheProjectOrItsName) {
  createC({});
  dirsInit();
  EXPECT_EQ(dirsRoot(), "zp_demo");
  EXPECT_TRUE(exists(dir.file("zp_demo")));
  cProjSetZpOutputDir("out/");
  dirsInit();
  EXPECT_EQ(dirsRoot(), "out");
  EXPECT_TRUE(saw("Output dir = \"out\""));
  cProjSetZpOutputDir("/");
  dirsInit();
  EXPECT_EQ(dirsRoot(), "/");
}

// Only the third title, Metrics, is enabled. Metrics gets one directory for the project name
// "demo" and one per selected code set. Set names holding ".." or "/" become names inside metrics:
// "../up" gives "_.._up", so nothing is made above it.
TEST_F(OutputDirs, DirectoriesOfEnabledReportsOnly) {
  createC({});
  cProjSetZpOutputDir("out");
  const char* titles[] = {"Navigational/Maintenance view of Project (HTML)", "Code Review (PDF)",
                          "Metrics", "ApiDoc", "Kenwise Reports and Analysis of Project",
                          "Globals Used", "Globals Report"};
  const int flags[] = {0, 0, 1, 0, 0, 0, 0};
  cProjSetZpReports(titles, flags, 7);
  const char* sets[] = {"A", "B", "../up", ".."};
  cProjSetZpCollectionsSelected(sets, 4);
  dirsInit();
  EXPECT_EQ(dirsMetrics(), "out/metrics");
  for (const char* made : {"out/metrics/demo", "out/metrics/A", "out/metrics/B", "out/metrics/_.._up", "out/metrics/_.."})
    EXPECT_TRUE(exists(dir.file(made))) << made;
  EXPECT_FALSE(exists(dir.file("up")));
  // The paths of reports that are off are still reported, but their directories are not created
  // and the ioreports setting is not stored.
  EXPECT_EQ(dirsCr(), "out/cr");
  EXPECT_EQ(dirsIoreports(), "out/ioreports");
  EXPECT_FALSE(exists(dir.file("out/cr")));
  EXPECT_FALSE(exists(dir.file("out/ioreports")));
  const char* stored = nullptr;
  cProjGetZpIoreportsOutputDir(&stored);
  EXPECT_EQ(stored, nullptr);
  EXPECT_TRUE(saw("Creating directory \"out/metrics/A\""));
  EXPECT_FALSE(runFailed());
}

// A path below a regular file fails and marks the run failed with a message naming the path. An
// existing file counts as a failure too, and so does a null path, with its own message. A nested
// path is created in one call.
TEST_F(OutputDirs, DirectoryThatCannotBeMadeFailsTheRun) {
  write(dir.file("plain"), "x");
  EXPECT_FALSE(dirsCreateDir(dir.file("plain/sub").c_str()));
  EXPECT_TRUE(runFailed());
  EXPECT_TRUE(saw("Error: unable to create directory \"" + dir.file("plain/sub") + "\""));
  runReset(capture);
  EXPECT_FALSE(dirsCreateDir(dir.file("plain").c_str())) << "a file is no directory";
  runReset(capture);
  EXPECT_FALSE(dirsCreateDir(nullptr));
  EXPECT_TRUE(saw("Error: no directory specified"));
  runReset(capture);
  EXPECT_TRUE(dirsCreateDir(dir.file("a/b/c").c_str()));
  EXPECT_FALSE(runFailed());
}

// A purge that starts at a symbolic link returns ENOTDIR. "/", "" and "//" all return EINVAL.
TEST_F(OutputDirs, PurgeNeverFollowsLinksNorLeavesItsPath) {
  const std::string outside = dir.file("outside");
  write(outside + "/keep.txt", "keep");
  age(outside + "/keep.txt", 3600);
  const time_t now = time(nullptr);
  // A purge that starts at a link leaves link and target alone.
  ASSERT_EQ(::symlink(outside.c_str(), dir.file("link").c_str()), 0);
  EXPECT_EQ(dirsPurge(dir.file("link"), now), ENOTDIR);
  EXPECT_TRUE(exists(outside + "/keep.txt"));
  EXPECT_EQ(dirsPurge("/", now), EINVAL);
  EXPECT_EQ(dirsPurge("", now), EINVAL);
  EXPECT_EQ(dirsPurge("//", now), EINVAL);

  // Every entry under tree is older than the cutoff of now - 1, so files, the file link and then
  // the emptied directories go. The link's target outside survives.
  write(dir.file("tree/a/old.txt"), "old");
  age(dir.file("tree/a/old.txt"), 3600);
  ASSERT_EQ(::symlink((outside + "/keep.txt").c_str(), dir.file("tree/a/filelink").c_str()), 0);
  age(dir.file("tree/a/filelink"), 3600);
  EXPECT_EQ(dirsPurge(dir.file("tree/"), now - 1), 0);
  EXPECT_FALSE(exists(dir.file("tree")));  // everything was old: all gone
  EXPECT_TRUE(exists(outside + "/keep.txt"));
}

// dirsPurgeOutput only takes a path strictly below the output root. A path outside it, one that
// leaves it through "..", and the root itself all return EINVAL, and nothing outside is touched.
TEST_F(OutputDirs, CleanupStaysBelowTheOutputRootAndNeverAtTheFileSystemRoot) {
  createC({});
  const time_t later = time(nullptr) + 10;
  cProjSetZpOutputDir(dir.file("out").c_str());
  dirsInit();
  write(dir.file("out/nav/a.html"), "a");
  write(dir.file("elsewhere/b.html"), "b");
  EXPECT_EQ(dirsPurgeOutput(dir.file("elsewhere"), later), EINVAL);
  EXPECT_EQ(dirsPurgeOutput(dir.file("out/nav/../../elsewhere"), later), EINVAL);
  EXPECT_EQ(dirsPurgeOutput(dir.file("out"), later), EINVAL);
  EXPECT_TRUE(exists(dir.file("elsewhere/b.html")));
  EXPECT_EQ(dirsPurgeOutput(dir.file("out/nav"), later), 0);
  EXPECT_FALSE(exists(dir.file("out/nav")));
  // With the file system's root as the output root nothing is purged (the
  // paths only: nothing here is created or removed under "/").
  cProjSetZpOutputDir("/");
  dirsInit();
  EXPECT_EQ(dirsPurgeOutput("/kw-no-such-dir-for-the-test", later), EINVAL);
}

// A CGI bin of "Local" reads back as ".". dirsSetPublishDir keeps the loaded value when given a
// URL-style value, whatever the case of its scheme.
TEST_F(OutputDirs, PublishSettings) {
  createC({});
  cProjSetZpCGIBin("Local");
  cProjSetZpPublish("/srv/pub");
  dirsPublishLoad();
  EXPECT_EQ(dirsCgiBin(), ".");
  EXPECT_EQ(dirsPublishDir(), "/srv/pub");
  dirsSetPublishDir("HTTP://example.org/");
  EXPECT_EQ(dirsPublishDir(), "/srv/pub");
  dirsSetPublishDir("File:/x");
  EXPECT_EQ(dirsPublishDir(), "/srv/pub");
  cProjSetZpCGIBin("/cgi");
  dirsPublishLoad();
  EXPECT_EQ(dirsCgiBin(), "/cgi");
  EXPECT_EQ(dirsProjectName(), "demo");

  // After "s" and "e", option 6 tests true and option 1 false; setting "x" does not make option 2
  // true.
  siteOptionSet("s");
  siteOptionSet("e");
  EXPECT_TRUE(siteOptionTest(6));
  EXPECT_FALSE(siteOptionTest(1));
  siteOptionSet("x");
  EXPECT_FALSE(siteOptionTest(2));
}

}  // namespace
