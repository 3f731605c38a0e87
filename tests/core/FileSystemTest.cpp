/*
 * Asks the file-system helpers about real entries that each test makes in a temporary folder of
 * its own. The entries are picked so that a helper which follows links where it should not, or
 * does not where it should, gives a wrong answer. Links, the fifo and the folder are made under
 * ASSERT, so a test stops before its expectations if one of them cannot be made.
 */
#include "core/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::TempDir;

TEST(GetFileSize, MeasuresRegularFilesOnly) {
    TempDir dir;
    test::WriteFile(dir.Path("empty"), test::Bytes{});
    test::WriteFile(dir.Path("three"), test::Bytes{1, 2, 3});
    // 4294967296 is 2 to the power 32: a size cut to 32 bits would read as 0.
    test::MakeSparseFile(dir.Path("huge"), 4294967296LL);
    ASSERT_EQ(::symlink(dir.Path("three").c_str(), dir.Path("link").c_str()), 0);

    EXPECT_EQ(GetFileSize(dir.Path("missing")), -1);
    EXPECT_EQ(GetFileSize(""), -1);
    EXPECT_EQ(GetFileSize(dir.Dir()), -1);
    // A device exists and can be opened, so only a check of the file's type gives -1 here.
    EXPECT_EQ(GetFileSize("/dev/null"), -1);
    EXPECT_EQ(GetFileSize(dir.Path("empty")), 0);
    EXPECT_EQ(GetFileSize(dir.Path("three")), 3);
    // The link's own size would be the length of its target's path; 3 shows that the link is
    // followed.
    EXPECT_EQ(GetFileSize(dir.Path("link")), 3);
    EXPECT_EQ(GetFileSize(dir.Path("huge")), 4294967296LL);
}

TEST(IsSameFile, SeesThroughHardAndSymbolicLinks) {
    TempDir dir;
    test::WriteFile(dir.Path("a"), test::Bytes{1});
    // The same byte as in "a", so that comparing contents would take the two for one file.
    test::WriteFile(dir.Path("b"), test::Bytes{1});
    ASSERT_EQ(::link(dir.Path("a").c_str(), dir.Path("hard").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path("a").c_str(), dir.Path("soft").c_str()), 0);

    EXPECT_TRUE(IsSameFile(dir.Path("a"), dir.Path("a")));
    EXPECT_TRUE(IsSameFile(dir.Path("a"), dir.Path("hard")));
    EXPECT_TRUE(IsSameFile(dir.Path("soft"), dir.Path("a")));
    EXPECT_FALSE(IsSameFile(dir.Path("a"), dir.Path("b")));
    EXPECT_FALSE(IsSameFile(dir.Path("a"), dir.Path("missing")));
}

TEST(NameIsTaken, ByAnythingButAFolder) {
    TempDir dir;
    test::WriteFile(dir.Path("file"), test::Bytes{});
    // The target is never made: a check that follows the link finds nothing, one that looks at the
    // entry itself finds the name in use.
    ASSERT_EQ(::symlink(dir.Path("missing").c_str(), dir.Path("dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.Path("folder").c_str(), 0755), 0);

    EXPECT_TRUE(NameIsTaken(dir.Path("file")));
    EXPECT_TRUE(NameIsTaken(dir.Path("dangling")));
    EXPECT_TRUE(NameIsTaken(dir.Path("fifo")));
    EXPECT_FALSE(NameIsTaken(dir.Path("folder")));
    // A folder and a missing name both count as not taken; IsFolder tells them apart.
    EXPECT_TRUE(IsFolder(dir.Path("folder")));
    EXPECT_FALSE(NameIsTaken(dir.Path("missing")));
    EXPECT_FALSE(IsFolder(dir.Path("missing")));
}

} // namespace
} // namespace kuzo
