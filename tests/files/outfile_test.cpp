/*
 * Runs the output-file functions on real files in a scratch folder. Opening creates a hidden
 * temporary beside the target, writes go there, and a commit renames it to the final name while a
 * discard removes it. The tests therefore check both the target's content and the number of
 * entries left in the folder.
 */
#include "hosts/files/outfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "scratch_fixture.h"

namespace fs = std::filesystem;

namespace {

using Outfile = Scratch;

TEST_F(Outfile, AppearsOnlyWhenCommitted) {
  OUTFILE out;
  ASSERT_TRUE(outfile_open(&out, (dir / "a.txt").string()));
  ASSERT_TRUE(outfile_write(&out, "hello", 5));
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_EQ(entries(), 1u);  // the hidden temporary
  EXPECT_EQ(out.temp.find((dir / ".a.txt.").string()), 0u);
  ASSERT_TRUE(outfile_commit(&out));
  EXPECT_EQ(read(dir / "a.txt"), "hello");
  EXPECT_EQ(entries(), 1u);
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // expected mode is 0666 & ~022 = 0644, that of an ordinarily created file.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(dir / "a.txt").permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(Outfile, DiscardLeavesTheOldFile) {
  std::ofstream(dir / "b.txt") << "old";
  OUTFILE out;
  ASSERT_TRUE(outfile_open(&out, (dir / "b.txt").string()));
  outfile_write(&out, "new", 3);
  outfile_discard(&out);
  EXPECT_EQ(read(dir / "b.txt"), "old");
  EXPECT_EQ(entries(), 1u);
}

// Renaming replaces the link itself; opening the final name for writing would have changed victim.
TEST_F(Outfile, ReplacesASymlinkInsteadOfWritingThroughIt) {
  std::ofstream(dir / "victim") << "precious";
  fs::create_symlink(dir / "victim", dir / "c.txt");
  OUTFILE out;
  ASSERT_TRUE(outfile_open(&out, (dir / "c.txt").string()));
  outfile_write(&out, "x", 1);
  ASSERT_TRUE(outfile_commit(&out));
  EXPECT_EQ(read(dir / "victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "c.txt"));
  EXPECT_EQ(read(dir / "c.txt"), "x");
}

TEST_F(Outfile, TemporariesAreUniqueAndNeverReuseAName) {
  OUTFILE a, b;
  ASSERT_TRUE(outfile_open(&a, (dir / "d").string()));
  // Both are open for the same target at once, so a name derived from the target alone would
  // collide.
  ASSERT_TRUE(outfile_open(&b, (dir / "d").string()));
  EXPECT_NE(a.temp, b.temp);
  outfile_discard(&a);
  outfile_discard(&b);
  EXPECT_EQ(entries(), 0u);
}

TEST_F(Outfile, FailuresLeaveNothing) {
  OUTFILE out;
  EXPECT_FALSE(outfile_open(&out, (dir / "missing" / "e").string()));
  // A directory under the final name: the rename fails, the temporary goes.
  fs::create_directory(dir / "f");
  ASSERT_TRUE(outfile_open(&out, (dir / "f").string()));
  outfile_write(&out, "x", 1);
  EXPECT_FALSE(outfile_commit(&out));
  // The one entry is the folder f, so neither failed attempt left a temporary.
  EXPECT_EQ(entries(), 1u);
  // A device that takes no bytes is written directly, and the failure shows at the commit.
  ASSERT_TRUE(outfile_open(&out, "/dev/full"));
  // An empty temp marks a target that is written directly, with nothing to rename.
  EXPECT_TRUE(out.temp.empty());
  outfile_write(&out, "x", 1);
  EXPECT_FALSE(outfile_commit(&out));
}

TEST_F(Outfile, PrivateDirectoryNextToTheFile) {
  const std::string d = outfile_private_dir((dir / "v.mp4").string());
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(fs::path(d).parent_path(), dir);
  EXPECT_EQ(fs::status(d).permissions(), fs::perms::owner_all);
  // Failure is reported as an empty string.
  EXPECT_TRUE(outfile_private_dir((dir / "missing" / "v.mp4").string()).empty());
}

}  // namespace
