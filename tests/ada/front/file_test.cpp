// The source-file module: loading, opening once per analysis, skipped line
// ranges, errors and absolute names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ada/front/eval.h"
#include "ada/front/file.h"
#include "ada/front/macro.h"
#include "ada/front/pp.h"
#include "recording_modules.h"
#include "util/fil_tempdir.h"

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { ada::file_Init(); }
  void TearDown() override { ada::file_Finish(); }
  // The walk starts with file_SkippedFirst and advances with file_SkippedNext until first comes
  // back 0, so a first line of 0 always ends the list.
  std::vector<std::pair<int, int>> ranges() {
    std::vector<std::pair<int, int>> out;
    int first = 0, last = 0;
    for (ada::file_SkippedFirst(&first, &last); first != 0; ada::file_SkippedNext(&first, &last))
      out.emplace_back(first, last);
    return out;
  }
  TempDir tmp_;
};

TEST_F(FileTest, CrLfFileLoadsAsItsLfTwin) {
  // Only CR LF pairs turn into LF; the lone CR between c and d stays, which is why the LF twin
  // keeps it too.
  std::string crlf = tmp_.write("crlf.adb", "a\r\nb\r\n\r\nc\rd\r\n");
  std::string lf = tmp_.write("lf.adb", "a\nb\n\nc\rd\n");
  std::string a, b;
  ASSERT_EQ(ada::fileLoadText(crlf, a), 0);
  ASSERT_EQ(ada::fileLoadText(lf, b), 0);
  EXPECT_EQ(a, b);  // only a CR before a LF goes
  // A missing file makes fileLoadText return 1.
  EXPECT_EQ(ada::fileLoadText(tmp_ / "none.adb", a), 1);
}

TEST_F(FileTest, ANameIsOpenedOncePerAnalysis) {
  AdaRecordingModules modules;
  std::string good = tmp_.write("a.adb", "package A is end A;\n");
  std::string missing = tmp_ / "missing.adb";
  EXPECT_EQ(ada::fileOpen(ada::ASYMHandle{}, missing), 103);
  // The first open of a missing name fails with 103 yet still records the name, so the second
  // attempt is refused with 104.
  EXPECT_EQ(ada::fileOpen(ada::ASYMHandle{}, missing), 104);  // refused although the first open failed
  EXPECT_EQ(ada::fileOpen(ada::ASYMHandle{}, good), 0);
  std::string name;
  EXPECT_EQ(ada::fileNameCurrent(name), 0);
  // The current name is the text passed to fileOpen, with nothing resolved.
  EXPECT_EQ(name, good);
  EXPECT_EQ(ada::fileClose(), 0);
  EXPECT_EQ(ada::fileOpen(ada::ASYMHandle{}, good), 104);
  // The extra ./ gives a different text, and since names compare as text, the file opens again.
  EXPECT_EQ(ada::fileOpen(ada::ASYMHandle{}, tmp_.path + "/./a.adb"), 0);  // names compare exactly
  EXPECT_EQ(ada::fileClose(), 0);
  // The two successful opens each hand the file's text to the scanner, the failed ones hand
  // nothing.
  ASSERT_EQ(modules.lexInputs.size(), 2u);
  EXPECT_EQ(modules.lexInputs[0], "package A is end A;\n");
  // Two calls each, one for each of the two files that were opened and closed.
  EXPECT_EQ(modules.with("cntFileStart").size(), 2u);
  EXPECT_EQ(modules.with("lexInputFree").size(), 2u);
  EXPECT_EQ(modules.with("cmmtReinit").size(), 2u);
  ada::file_Finish();
  ada::file_Init();  // a new analysis forgets the names
  // After a restart of the module the name list is empty and the same file opens again.
  EXPECT_EQ(ada::fileOpen(ada::ASYMHandle{}, good), 0);
}

TEST_F(FileTest, ErrorsWithoutACurrentFile) {
  ada::ASYMHandle h;
  std::string name;
  // Every query that needs a current file returns 107 when none is open.
  EXPECT_EQ(ada::fileClose(), 107);
  EXPECT_EQ(ada::fileErrPrint("ERROR: "), "ERROR: No file is currently open in the file module.");
  EXPECT_EQ(ada::fileHandleCurrent(&h), 107);
  EXPECT_EQ(ada::fileNameCurrent(name), 107);
  EXPECT_EQ(ada::file_GenericTable(), nullptr);
  // With no file open the line has nowhere to go and is dropped, so the walk below finds nothing.
  ada::file_SkippedLineAdd(3);  // ignored
  EXPECT_TRUE(ranges().empty());
  // After a fresh init the module has no current error; a null prefix prints the message alone.
  ada::file_Init();
  EXPECT_EQ(ada::fileErrPrint("ERROR: "), "ERROR: No current error in the  FILE module.");
  EXPECT_EQ(ada::fileErrPrint(nullptr), "No current error in the  FILE module.");
}

TEST_F(FileTest, SkippedLinesJoinIntoRanges) {
  ASSERT_EQ(ada::fileOpen(ada::ASYMHandle{}, tmp_.write("s.adb", "x\n")), 0);
  for (int line : {5, 6, 7, 10}) ada::file_SkippedLineAdd(line);
  EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{5, 7}, {10, 10}}));
  // Each walk starts at the first range again, so walking twice gives the same list.
  EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{5, 7}, {10, 10}}));  // first starts again
  ada::fileClose();
  ASSERT_EQ(ada::fileOpen(ada::ASYMHandle{}, tmp_.write("t.adb", "x\n")), 0);
  EXPECT_TRUE(ranges().empty());  // ranges belong to their file
}

TEST_F(FileTest, ThePreprocessorReportsInactiveLinesOfTheCurrentFile) {
  // The preprocessor needs the macro and evaluator tables, set up here as the scan fixture does.
  ada::macroInit();
  ada::evalInit();
  ada::ppModeSet(0);
  ASSERT_EQ(ada::fileOpen(ada::ASYMHandle{}, tmp_.write("p.adb", "x\n")), 0);
  ada::ppAnalyze("a\nPRAGMA IF FALSE\nb\nc\nPRAGMA ELSE\nd\nPRAGMA ENDIF\ne\n");
  // Directive lines of an active region are not inactive; the ENDIF that
  // restores an active state is not either.
  EXPECT_EQ(ranges(), (std::vector<std::pair<int, int>>{{3, 4}}));
  ada::macroFinish();
  ada::evalFinish();
}

TEST_F(FileTest, AbsoluteNamesJoinTheWorkingDirectory) {
  std::string cwd = std::filesystem::current_path().string();
  // A name with a leading slash comes back unchanged, its ./ kept.
  EXPECT_EQ(ada::fileNameAbsolute("/abs/./x.adb"), "/abs/./x.adb");
  // A relative name is joined to the working directory, and its . and .. parts are resolved:
  // a/./b/../c.adb becomes a/c.adb.
  EXPECT_EQ(ada::fileNameAbsolute("a/./b/../c.adb"), cwd + "/a/c.adb");
  EXPECT_EQ(ada::fileNameAbsolute("x.adb"), cwd + "/x.adb");
  EXPECT_EQ(ada::fileNameAbsolute("c:x.adb"), cwd + "/c:x.adb");  // only a leading '/' is absolute
  // Resolving names must not move the process, so the directory is checked again afterwards.
  EXPECT_EQ(std::filesystem::current_path().string(), cwd);     // the working directory stays
}

}  // namespace
