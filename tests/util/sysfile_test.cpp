/*
 * Checks the file and descriptor wrappers inside a TempDir. Each call returns 0 or an error code
 * such as SYSFILE_SEEK, and sysfileStatus repeats that code. Covers reads with byte counts,
 * absolute and relative seeks, chunked copying, renames, mode changes, removal and creation of
 * nested directories.
 */
#include "util/system/sysfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "util/system/fil.h"
#include "util/fil_tempdir.h"

namespace {

TEST(Sysfile, DescriptorsReadSeekAndTell) {
  TempDir t;
  std::string p = t.write("data", "0123456789");
  int fd = -1;
  ASSERT_EQ(sysfileOpen(p.c_str(), 0, &fd), 0);
  EXPECT_EQ(sysfileLength(fd), 10);

  char buf[16] = {};
  int count = 0;
  EXPECT_EQ(sysfileRead(fd, buf, 4, &count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(sysfileTell(fd), 4);

  EXPECT_EQ(sysfileSeek(fd, -2), SYSFILE_SEEK);  // other negative values do not move
  EXPECT_EQ(sysfileStatus(), SYSFILE_SEEK);
  EXPECT_EQ(sysfileTell(fd), 4);
  EXPECT_EQ(sysfileSeek(fd, 7), 0);
  EXPECT_EQ(sysfileTell(fd), 7);
  // From 7, moving -3 gives 4; from 4, moving -10 would go before the start, so it fails.
  EXPECT_EQ(sysfileSeekRel(fd, -3), 0);
  EXPECT_EQ(sysfileTell(fd), 4);
  EXPECT_EQ(sysfileSeekRel(fd, -10), SYSFILE_SEEK);
  // -1 is the one negative offset accepted: it moves to the end, so the position becomes the
  // length, 10.
  EXPECT_EQ(sysfileSeek(fd, -1), 0);
  EXPECT_EQ(sysfileTell(fd), 10);
  EXPECT_EQ(sysfileSeek(fd, 0), 0);
  EXPECT_EQ(sysfileTell(fd), 0);

  // A short read still stores the 10 bytes it got; at end of file the next read fails, and count
  // may be null.
  EXPECT_EQ(sysfileRead(fd, buf, 16, &count), SYSFILE_READ);  // only 10 bytes there
  EXPECT_EQ(count, 10);
  EXPECT_EQ(sysfileRead(fd, buf, 1, nullptr), SYSFILE_READ);
  EXPECT_EQ(sysfileClose(fd), 0);
  // A second close of the same descriptor fails.
  EXPECT_EQ(sysfileClose(fd), SYSFILE_CLOSE);

  EXPECT_EQ(sysfileOpen((t / "missing").c_str(), 0, &fd), SYSFILE_OPEN);
  EXPECT_EQ(sysfileOpen((t / "missing").c_str(), 2, &fd), SYSFILE_OPEN);  // never creates
  EXPECT_EQ(filExists((t / "missing").c_str()), 0);
}

TEST(Sysfile, CreateCopyRenameRemove) {
  TempDir t;
  std::string a = t / "a";
  ASSERT_EQ(sysfileCreate(a.c_str()), 0);
  struct stat st;
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  // A new file is empty and has mode 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);

  // Larger than one copy chunk, not a multiple of it.
  std::string bytes;
  // Truncating i * 7 to char gives 25003 varied bytes, so a chunk written in the wrong place or a
  // wrong length changes the copy.
  for (int i = 0; i < 25003; ++i) bytes += static_cast<char>(i * 7);
  std::string src = t.write("src.bin", bytes);
  EXPECT_EQ(sysfileCopy(src.c_str(), (t / "dst.bin").c_str()), 0);
  EXPECT_EQ(slurp(t / "dst.bin"), bytes);
  // Copying over a longer file truncates it.
  t.write("dst2.bin", std::string(40000, 'x'));
  EXPECT_EQ(sysfileCopy(src.c_str(), (t / "dst2.bin").c_str()), 0);
  EXPECT_EQ(slurp(t / "dst2.bin"), bytes);
  EXPECT_EQ(sysfileCopy((t / "none").c_str(), (t / "x").c_str()), SYSFILE_OPEN);
  // A missing source gives SYSFILE_OPEN, and a missing destination directory gives SYSFILE_CREATE.
  EXPECT_EQ(sysfileCopy(src.c_str(), (t / "no/such/dir/x").c_str()), SYSFILE_CREATE);

  EXPECT_EQ(sysfileRename(a.c_str(), (t / "b").c_str()), 0);
  EXPECT_EQ(filExists((t / "b").c_str()), 1);
  // The source has already moved, so the rename fails with SYSFILE_MODE.
  EXPECT_EQ(sysfileRename(a.c_str(), (t / "c").c_str()), SYSFILE_MODE);
  sysfileStatusSet(42);
  // The Raw form reports failure without changing the status, so the 42 set before stays.
  EXPECT_NE(sysfileRenameRaw(a.c_str(), (t / "c").c_str()), 0);
  EXPECT_EQ(sysfileStatus(), 42);
  EXPECT_EQ(sysfileChmod((t / "none").c_str(), 0644), SYSFILE_MODE);
  // The NoFail form returns 0 for a missing file and sets the status to 0.
  EXPECT_EQ(sysfileChmodNoFail((t / "none").c_str(), 0644), 0);
  EXPECT_EQ(sysfileStatus(), 0);

  EXPECT_EQ(sysfileRemove((t / "b").c_str()), 0);
  EXPECT_EQ(sysfileRemove((t / "b").c_str()), SYSFILE_REMOVE);
  EXPECT_EQ(sysfileRmdir(nullptr), SYSFILE_REMOVE);
  EXPECT_EQ(sysfileSeparator(), '/');
}

TEST(Sysfile, MkdirsCreatesEveryMissingLevel) {
  TempDir t;
  // A trailing slash is accepted, and existing paths, null and empty all return 0.
  EXPECT_EQ(sysfileMkdirs((t / "a/b/c/").c_str()), 0);
  EXPECT_EQ(filIsDir((t / "a/b/c").c_str()), 1);
  EXPECT_EQ(sysfileMkdirs((t / "a/b/c").c_str()), 0);  // already there
  EXPECT_EQ(sysfileMkdirs(nullptr), 0);
  EXPECT_EQ(sysfileMkdirs(""), 0);

  t.write("file", "");
  // A regular file in the path, or a bare server or share path, fails with SYSFILE_MKDIR.
  EXPECT_EQ(sysfileMkdirs((t / "file/sub").c_str()), SYSFILE_MKDIR);
  EXPECT_EQ(sysfileMkdirs("\\\\server"), SYSFILE_MKDIR);
  EXPECT_EQ(sysfileMkdirs("\\\\server\\share"), SYSFILE_MKDIR);

  // Unlike sysfileMkdirs, sysfileMkdir fails on a directory that already exists.
  EXPECT_EQ(sysfileMkdir((t / "a").c_str()), SYSFILE_MKDIR);
  EXPECT_EQ(sysfileRmdir((t / "a").c_str()), SYSFILE_REMOVE);  // not empty
  EXPECT_EQ(sysfileRmdir((t / "a/b/c").c_str()), 0);
}

}  // namespace
